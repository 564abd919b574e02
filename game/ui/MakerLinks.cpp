/*
 * Turns a JSON file into a set of outgoing addresses and derives variants of them on request. Get
 * builds the path and calls Load, which starts from empty strings and fills in what it can read,
 * so a failure at any stage still returns a usable object. The address methods keep an empty
 * source empty, which lets callers test a single string before opening it.
 */
#include "game/ui/MakerLinks.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/log/Debug.h"
#include "engine/platform/Application.h"

using BramwickKit::SupportedLanguage;

MakerLinks MakerLinks::Load(const std::string& path) {
    MakerLinks links;
    std::ifstream in(path);
    if (!in) {
        engine::Debug::LogWarning("[MakerLinks] No links file at " + path + ": the maker's links stay closed");
        return links;
    }
    // The last argument turns parse exceptions off: malformed text yields a discarded value, which
    // is_object rejects along with valid JSON such as an array.
    const nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    if (!data.is_object()) {
        engine::Debug::LogWarning("[MakerLinks] " + path + " is not a JSON object: the maker's links stay closed");
        return links;
    }
    const auto read = [&](const char* key, std::string& into) {
        const auto it = data.find(key);
        // A missing key is passed over without a log; a key holding a number or null gets the
        // warning below.
        if (it == data.end()) return;
        if (it->is_string()) into = it->get<std::string>();
        else engine::Debug::LogWarning(std::string("[MakerLinks] ") + key + " is not text: left empty");
    };
    read("supportPage", links.supportPage);
    read("newsletterPage", links.newsletterPage);
    read("helpPage", links.helpPage);
    read("facebookPageId", links.facebookPageId);
    read("twitterPage", links.twitterPage);
    read("youtubePage", links.youtubePage);
    return links;
}

MakerLinks MakerLinks::Get() { return Load(engine::Application::dataPath() + "/config/maker_links.json"); }

std::string MakerLinks::ContactAddress(SupportedLanguage language) const {
    // Without this check Spanish would return a bare "?lang=es", which callers would take for a
    // real address.
    if (supportPage.empty()) return {};
    switch (language) {
    case SupportedLanguage::Spanish: return supportPage + "?lang=es";
    case SupportedLanguage::Portuguese: return supportPage + "?lang=br";
    default: return supportPage;
    }
}

std::string MakerLinks::FacebookAppAddress() const {
    return facebookPageId.empty() ? std::string() : "fb://profile/" + facebookPageId;
}

std::string MakerLinks::FacebookWebAddress() const {
    return facebookPageId.empty() ? std::string() : "https://www.facebook.com/" + facebookPageId;
}
