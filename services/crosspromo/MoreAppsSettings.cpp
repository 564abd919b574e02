/*
 * Reads the cross-promotion settings and derives the endpoint address from them. Load starts from
 * the defaults and replaces a field only when the file holds a usable value, so one bad entry does
 * not spoil the others. Get then puts the process-wide host override on top. File host and
 * override both pass IsPlainHost, so InfoAddress can join the host into a URL without escaping it.
 */
#include "services/crosspromo/MoreAppsSettings.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/log/Debug.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Application.h"
#include "engine/platform/RunnerSettings.h"

namespace services {
namespace {

std::string& HostOverride() {
    // A function-local static is built on first use, so the override can be set whatever the order
    // in which static objects start.
    static std::string host;
    return host;
}

bool IsPlainHost(std::string_view host) {
    if (host.empty() || host.size() > 255) return false;
    // The character test comes first so that "/", "@", "?" or a space cannot change the meaning of
    // the URL parsed below. "localhost:8080" gets past it, "a/b" does not.
    if (!std::all_of(host.begin(), host.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '-' || c == ':'; }))
        return false;
    const auto parts = engine::UrlParts::Parse("https://" + std::string(host) + "/");
    return parts.has_value();
}

} // namespace

MoreAppsSettings MoreAppsSettings::Load(const std::string& path) {
    MoreAppsSettings settings;
    std::ifstream in(path);
    // A file that does not open leaves a null JSON value, so it takes the same exit as malformed
    // text or a non-object.
    const nlohmann::json doc = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    if (!doc.is_object()) {
        engine::Debug::LogWarning("[MoreAppsSettings] " + path + " is missing or not a JSON object: no more-apps catalogue");
        return settings;
    }
    if (const auto it = doc.find("host"); it != doc.end()) {
        if (it->is_string() && IsPlainHost(it->get<std::string>())) settings.host = it->get<std::string>();
        else engine::Debug::LogWarning("[MoreAppsSettings] host is not a plain host name: no more-apps catalogue");
    }
    if (const auto it = doc.find("storeProviderToken"); it != doc.end() && it->is_string())
        settings.storeProviderToken = it->get<std::string>();
    if (const auto it = doc.find("maxBundleBytes"); it != doc.end()) {
        // Negative and fractional numbers fail the unsigned test. Exactly 268435456 bytes is still
        // accepted; on refusal the default stays.
        if (it->is_number_unsigned() && *it > 0u && *it <= 256u * 1024 * 1024) settings.maxBundleBytes = *it;
        else engine::Debug::LogWarning("[MoreAppsSettings] maxBundleBytes is not a size up to 256 MiB: kept " +
                                       std::to_string(settings.maxBundleBytes));
    }
    return settings;
}

MoreAppsSettings MoreAppsSettings::Get() {
    MoreAppsSettings settings = Load(engine::Application::dataPath() + "/config/more_apps.json");
    if (!HostOverride().empty()) settings.host = HostOverride();
    return settings;
}

std::string MoreAppsSettings::InfoAddress() const {
    if (host.empty()) return {};
    // This URL is parsed only to ask whether the host is loopback. If it does not parse, the
    // address falls back to https.
    const auto parts = engine::UrlParts::Parse("http://" + host + "/");
    const bool loopback = parts && parts->IsLoopback();
    return (loopback ? "http://" : "https://") + host + InfoPath;
}

bool MoreAppsSettings::SetHostOverride(std::string_view value) {
    // An empty value skips the check and removes the override. A refused value leaves the earlier
    // override in force.
    if (!value.empty() && !IsPlainHost(value)) return false;
    HostOverride() = std::string(value);
    return true;
}

void MoreAppsSettings::RegisterSettings() {
    engine::RunnerSettings::Register(
        "moreApps.host", [](std::string_view value) { return SetHostOverride(value); },
        "host[:port] of the more-apps endpoint (default from data/config/more_apps.json); a loopback host is "
        "asked over plain http");
}

void MoreAppsSettings::ResetForTests() { HostOverride().clear(); }

} // namespace services
