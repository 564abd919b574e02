/*
 * Builds the list of promotable apps from the files of an unpacked bundle. Read parses the
 * catalogue, then takes each entry through Text for its strings and Picture for its images. Both
 * helpers append the reason for a failure to the shared `problems` list and return an empty value,
 * so Read decides whether the gap costs a field, an artwork or the whole app. Accepted units keep
 * the order of the JSON array. The two store id checks are public because StoreLink applies them
 * again when it builds a link.
 */
#include "services/crosspromo/MoreAppsCatalogue.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/render/Image.h"

using nlohmann::json;

namespace services {
namespace {

// A missing key gives an empty string without a report, so optional fields stay quiet. A value of
// the wrong type or over the limit is reported and dropped whole, never cut short. The limit
// counts bytes, not characters: in UTF-8 an accented letter takes two, so 100 of them just fit in
// 200.
std::string Text(const json& unit, const char* key, std::vector<std::string>& problems, const std::string& who) {
    const auto it = unit.find(key);
    if (it == unit.end()) return {};
    if (!it->is_string()) {
        problems.push_back(who + ": " + key + " is not text");
        return {};
    }
    std::string value = it->get<std::string>();
    if (value.size() > MoreAppsCatalogue::MaxTextLength) {
        problems.push_back(who + ": " + key + " is longer than " + std::to_string(MoreAppsCatalogue::MaxTextLength) +
                           " bytes");
        return {};
    }
    return value;
}

bool IsSafeId(std::string_view id) {
    // The lambda takes unsigned char because std::isalnum is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    });
}

/// The picture a catalogue entry names, decoded; none (with the reason) otherwise.
engine::Texture2DPtr Picture(const json& entry, const char* key, const std::map<std::string, std::string>& files,
                             std::vector<std::string>& problems, const std::string& who) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_string()) {
        problems.push_back(who + ": " + key + " does not name a picture");
        return nullptr;
    }
    const std::string& name = it->get_ref<const std::string&>();
    // The name must match a key of the file map exactly; no path is resolved.
    const auto file = files.find(name);
    if (file == files.end()) {
        problems.push_back(who + ": picture \"" + name + "\" is not in the bundle");
        return nullptr;
    }
    engine::Image image;
    std::string error;
    if (!engine::Image::DecodePng(file->second, image, error)) {
        problems.push_back(who + ": picture \"" + name + "\" does not decode (" + error + ")");
        return nullptr;
    }
    // `name` refers to the string inside `entry`, so it is valid here only because the JSON
    // document outlives this call.
    return std::make_shared<engine::Texture2D>(std::move(image), name);
}

} // namespace

bool MoreAppsCatalogue::IsSafePackageName(std::string_view id) {
    return !id.empty() && id.size() <= 150 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_';
    });
}

bool MoreAppsCatalogue::IsNumericStoreId(std::string_view id) {
    // Compares with '0' to '9' directly, so the result does not depend on the C locale. An empty
    // id fails, as it does in the package name check.
    return !id.empty() && id.size() <= 20 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return c >= '0' && c <= '9';
    });
}

// No value means that the catalogue itself could not be used. An empty moreAppsUnits array, or one
// whose entries were all refused, still returns a list with nothing in it.
std::optional<std::vector<MoreAppsUnit>> MoreAppsCatalogue::Read(const std::map<std::string, std::string>& files,
                                                                 std::vector<std::string>& problems) {
    const auto file = files.find(FileName);
    if (file == files.end()) {
        problems.push_back(std::string("the bundle has no ") + FileName);
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which the next test
    // catches. That test must call contains before indexing, because operator[] on a const JSON
    // object requires the key to exist.
    const json doc = json::parse(file->second, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("moreAppsUnits") || !doc["moreAppsUnits"].is_array()) {
        problems.push_back(std::string(FileName) + " is not an object with a moreAppsUnits array");
        return std::nullopt;
    }
    std::vector<MoreAppsUnit> units;
    std::set<std::string> seen;
    for (const json& entry : doc["moreAppsUnits"]) {
        // The cap counts accepted units, so refused entries do not use it up. Once 64 are in, the
        // next entry ends the loop whatever it holds.
        if (units.size() >= MaxUnits) {
            problems.push_back("more than " + std::to_string(MaxUnits) + " apps: the rest are left out");
            break;
        }
        // The number is the slot this entry would take among the accepted units, not its index in
        // the array.
        const std::string where = "app " + std::to_string(units.size() + 1);
        if (!entry.is_object()) {
            problems.push_back(where + " is not an object");
            continue;
        }
        MoreAppsUnit unit;
        unit.id = Text(entry, "id", problems, where);
        // The || keeps an unsafe id from being inserted into `seen`. A plain id is remembered at
        // once, so it stays taken even if its app is dropped later for want of an icon.
        if (!IsSafeId(unit.id) || !seen.insert(unit.id).second) {
            problems.push_back(where + ": id \"" + unit.id + "\" is missing, repeated or not a plain name");
            continue;
        }
        const std::string who = "app \"" + unit.id + "\"";
        unit.iosAppId = Text(entry, "iosAppId", problems, who);
        // An empty store id is allowed and not reported. A malformed one is cleared while the app
        // stays, so later code finds either a well-formed id or none.
        if (!unit.iosAppId.empty() && !IsNumericStoreId(unit.iosAppId)) {
            problems.push_back(who + ": iosAppId is not a numeric store id; no App Store link");
            unit.iosAppId.clear();
        }
        unit.androidAppId = Text(entry, "androidAppId", problems, who);
        if (!unit.androidAppId.empty() && !IsSafePackageName(unit.androidAppId)) {
            problems.push_back(who + ": androidAppId is not a package name; no Play Store link");
            unit.androidAppId.clear();
        }
        unit.titleEN = Text(entry, "titleEN", problems, who);
        unit.titleES = Text(entry, "titleES", problems, who);
        unit.titleBR = Text(entry, "titleBR", problems, who);
        unit.subtitleEN = Text(entry, "subtitleEN", problems, who);
        unit.subtitleES = Text(entry, "subtitleES", problems, who);
        unit.subtitleBR = Text(entry, "subtitleBR", problems, who);
        unit.icon = Picture(entry, "icon", files, problems, who);
        // The icon is the one required picture. Its loss is reported twice: the cause by Picture,
        // the consequence here.
        if (!unit.icon) {
            problems.push_back(who + " is left out: it has no icon");
            continue;
        }
        if (const auto ads = entry.find("fullScreenAds"); ads != entry.end()) {
            if (!ads->is_array()) {
                problems.push_back(who + ": fullScreenAds is not an array");
            } else {
                for (const json& ad : *ads) {
                    if (!ad.is_object()) {
                        problems.push_back(who + ": an artwork entry is not an object");
                        continue;
                    }
                    FullScreenAd art;
                    art.appId = unit.id;
                    art.adName = Text(ad, "adName", problems, who);
                    if (art.adName.empty()) {
                        problems.push_back(who + ": an artwork has no adName");
                        continue;
                    }
                    art.adSprite = Picture(ad, "adSprite", files, problems, who + " artwork \"" + art.adName + "\"");
                    // No report is needed here when the picture is null, because Picture has
                    // already given the reason.
                    if (art.adSprite) unit.fullScreenAds.push_back(std::move(art));
                }
            }
        }
        units.push_back(std::move(unit));
    }
    return units;
}

} // namespace services
