/*
 * Fetches a bundle of promoted apps and picks units and full-screen ads from it. Start launches
 * two coroutines: VersionCheck fills moreAppsInfo from the endpoint or from saved preferences,
 * while BundleLoad waits for an address there, then downloads, unpacks and publishes the
 * catalogue. If no address is accepted, BundleLoad keeps waiting and nothing is loaded. Until the
 * catalogue exists, the getters return an empty ad, an empty unit or null.
 */
#include "services/crosspromo/AdBundleLoader.h"

#include <charconv>
#include <chrono>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/net/BundleCache.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Application.h"
#include "engine/platform/BundleArchive.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/time/Random.h"
#include "services/crosspromo/MoreAppsCatalogue.h"
#include "services/sdk/LocalClock.h"

using engine::Debug;
using engine::PlayerPrefs;

namespace services {
namespace {

constexpr const char* Green = "<color=green>Ad Bundle Loader Event: ";
constexpr const char* EndColor = "</color>";

bool OnAndroid() { return engine::Application::platform() == engine::RuntimePlatform::Android; }

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(sdk::LocalClock::Now().time_since_epoch()).count();
}

} // namespace

void AdBundleLoader::Fields(engine::FieldTable<AdBundleLoader>& t) {
    t.Field("bundleInfoPHP", &AdBundleLoader::bundleInfoPHP);
    t.Field("debugAdBundleLoader", &AdBundleLoader::debugAdBundleLoader);
    t.Field("secondsToCheckWebsite", &AdBundleLoader::secondsToCheckWebsite);
    t.Field("appDefinition", &AdBundleLoader::appDefinition);
    t.State("isAdBundleLoaded", &AdBundleLoader::loaded);
    t.State("loadedMoreAppsAssetBundle", &AdBundleLoader::catalogue);
}

// The app version is part of the key, so the show counts start again from 0 after an update.
// Version 1.2 and unit abc give FullScreenAd_1.2_abc.
std::string AdBundleLoader::FullScreenAdKey(const std::string& unitId) {
    return "FullScreenAd_" + engine::Application::version() + "_" + unitId;
}

std::int64_t AdBundleLoader::LastCheckDate() {
    const std::string text = PlayerPrefs::GetString(DateKey);
    if (!text.empty()) {
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be one non-negative number: "123x" stops at the x and is refused.
        // Returning 0 makes the last check look very old, so the endpoint is asked again.
        if (error == std::errc() && end == text.data() + text.size() && value >= 0) return value;
        Debug::LogWarning("[AdBundleLoader] " + std::string(DateKey) + " is not a date: asking again");
        return 0;
    }
    // Older builds kept 32-bit seconds; read past 2038 as unsigned.
    return static_cast<std::uint32_t>(PlayerPrefs::GetInt(DateKey, 0));
}

// Stored as text to keep all 64 bits. It does not save the preferences; VersionCheck does that
// after writing the address and version too.
void AdBundleLoader::SetLastCheckDate(std::int64_t secondsSince1970) {
    PlayerPrefs::SetString(DateKey, std::to_string(secondsSince1970));
}

std::string AdBundleLoader::appNameID() const { return appDefinition ? appDefinition->appNameID : std::string(); }

void AdBundleLoader::Log(const std::string& text) const {
    if (debugAdBundleLoader) Debug::Log(Green + text + EndColor);
}

void AdBundleLoader::Start() {
    // Must come before the coroutines, which read config and bundleInfoPHP. An address already set
    // in the field wins over the configured one.
    config = MoreAppsSettings::Get();
    if (bundleInfoPHP.empty()) bundleInfoPHP = config.InfoAddress();
    StartCoroutine(VersionCheck());
    StartCoroutine(BundleLoad());
}

// Returns the reason for refusing an address, or an empty string to accept it. Host and port must
// both equal the endpoint's, and plain http passes only for a loopback host. An endpoint that does
// not parse refuses every address.
std::string AdBundleLoader::UnsafeBundleAddress(const std::string& url) const {
    const auto parts = engine::UrlParts::Parse(url);
    if (!parts) return "\"" + url + "\" is not an http(s) address";
    const auto endpoint = engine::UrlParts::Parse(bundleInfoPHP);
    if (!endpoint || parts->host != endpoint->host || parts->port != endpoint->port)
        return "\"" + url + "\" is not on the endpoint's host";
    if (parts->scheme != "https" && !(parts->scheme == "http" && parts->IsLoopback()))
        return "\"" + url + "\" is not https";
    return {};
}

// Every platform other than Android uses the iOS path.
std::string AdBundleLoader::BundleAddress() const {
    return OnAndroid() ? moreAppsInfo.bundlepathandroid : moreAppsInfo.bundlepathios;
}

void AdBundleLoader::UseCachedVersion() {
    const std::string path = PlayerPrefs::GetString(PathKey);
    const int version = PlayerPrefs::GetInt(VersionKey, 0);
    if (!path.empty() && version > 0) {
        if (const std::string why = UnsafeBundleAddress(path); !why.empty()) {
            Debug::LogWarning("[AdBundleLoader] The cached bundle address is refused: " + why);
            return;
        }
    }
    // PathKey holds just the path chosen for this platform, so both fields get it and
    // BundleAddress finds it either way. An empty path leaves BundleLoad waiting.
    moreAppsInfo.bundlepathios = moreAppsInfo.bundlepathandroid = path;
    moreAppsInfo.bundleversion = version;
}

engine::Routine AdBundleLoader::VersionCheck() {
    const std::int64_t now = Now();
    // With a last check at 1000 and an interval of 600, the saved version is used up to and
    // including 1600; from 1601 the endpoint is asked.
    if (LastCheckDate() + secondsToCheckWebsite >= now) {
        UseCachedVersion();
        co_return;
    }
    // Carries the first failure through the nested steps; each goes on only while it is empty.
    std::string error;
    if (bundleInfoPHP.empty()) {
        error = "no more-apps host is set";
    } else {
        engine::HttpRequestPtr request = engine::HttpClient::Get(bundleInfoPHP, {15.0, 64 * 1024});
        co_await request;
        const engine::HttpResponse& response = request->response();
        error = response.problem();
        if (error.empty()) {
            std::optional<MoreAppsInfo> info = MoreAppsInfo::Parse(response.body, error);
            if (info) {
                const std::string path = OnAndroid() ? info->bundlepathandroid : info->bundlepathios;
                error = UnsafeBundleAddress(path);
                if (error.empty()) {
                    // Nothing is stored until the reply has parsed and its address is accepted.
                    // The date is written only here, so a failed attempt is not counted as a
                    // check.
                    moreAppsInfo = *info;
                    PlayerPrefs::SetString(PathKey, path);
                    PlayerPrefs::SetInt(VersionKey, info->bundleversion);
                    SetLastCheckDate(now);
                    PlayerPrefs::Save();
                    co_return;
                }
            }
        }
    }
    Debug::LogWarning("[AdBundleLoader] The more-apps info was not taken: " + error);
    Log("Error retrieving More Apps Info - " + error);
    // Falls back to the last version accepted, if there was one.
    if (PlayerPrefs::GetInt(VersionKey, 0) != 0) UseCachedVersion();
}

engine::Routine AdBundleLoader::BundleLoad() {
    co_await engine::WaitUntil{[this] { return !BundleAddress().empty(); }};
    co_await engine::WaitUntil{[] { return engine::BundleCache::ready(); }};
    // Read after both waits, since VersionCheck may fill them late. The local copies keep the
    // download, the log lines and Forget on the same address and version.
    const std::string url = BundleAddress();
    const int version = moreAppsInfo.bundleversion;
    engine::HttpRequestOptions options;
    options.timeoutSeconds = 60;
    options.maxBytes = config.maxBundleBytes;
    engine::BundleRequestPtr request = engine::BundleCache::LoadFromCacheOrDownload(url, version, options);
    co_await request;
    if (!request->error().empty()) {
        Debug::LogWarning("[AdBundleLoader] The bundle could not be fetched: " + request->error());
        Log("Error downloading bundle - " + request->error());
        // Ends the routine with no retry; the catalogue stays unset until a later Start.
        co_return;
    }
    engine::BundleArchive::Limits limits;
    // Unpacked data may be up to four times the download limit, for one file and for the total
    // alike: a limit of 10 MB allows 40 MB.
    limits.maxFileBytes = limits.maxTotalBytes = config.maxBundleBytes * 4;
    const engine::BundleArchive::Result archive = engine::BundleArchive::Read(request->bytes(), limits);
    std::vector<std::string> problems;
    std::optional<std::vector<MoreAppsUnit>> units;
    if (archive.ok()) units = MoreAppsCatalogue::Read(archive.files, problems);
    else problems.push_back("the archive is refused: " + archive.error);
    // Problems are logged even when units were read; only missing units make the bundle unusable.
    for (const std::string& problem : problems) Debug::LogWarning("[AdBundleLoader] Bundle " + url + ": " + problem);
    if (!units) {
        // Fetched again on the next start rather than kept broken.
        engine::BundleCache::Forget(url, version);
        Log("Error downloading bundle - unreadable bundle");
        co_return;
    }
    engine::GameObject* root = engine::GameObject::Create("MoreAppsAssetBundle", transform());
    auto* bundle = root->AddComponent<MoreAppsAssetBundle>();
    bundle->moreAppsUnits = std::move(*units);
    // Set after the units are in place, so the getters do not see a half-filled catalogue.
    catalogue = bundle;
    loaded = true;
    Log("Bundle Loaded");
}

// Takes the first unit in catalogue order that is not this app, has ads and is below its limit, so
// later units get a turn only when earlier ones are used up.
FullScreenAd AdBundleLoader::GetFullScreenAd() {
    if (!catalogue) return {};
    const std::string own = appNameID();
    for (const MoreAppsUnit& unit : catalogue->moreAppsUnits) {
        if (unit.id == own || unit.fullScreenAds.empty()) continue;
        const std::string key = FullScreenAdKey(unit.id);
        const int count = PlayerPrefs::GetInt(key, 0);
        // If TimesPerVersion were 3, counts 0, 1 and 2 would qualify and 3 would not; a stored -1
        // also rules the unit out.
        if (count == -1 || count >= TimesPerVersion) continue;
        const int pick = engine::Random::Range(0, static_cast<int>(unit.fullScreenAds.size()));
        // Counted and saved when the ad is handed out, before the caller shows it.
        PlayerPrefs::SetInt(key, count + 1);
        PlayerPrefs::Save();
        return unit.fullScreenAds[static_cast<std::size_t>(pick)];
    }
    return {};
}

MoreAppsUnit AdBundleLoader::GetMoreAppsUnit(const std::string& id) const {
    if (catalogue)
        for (const MoreAppsUnit& unit : catalogue->moreAppsUnits)
            if (unit.id == id) return unit;
    return {};
}

// The pointer leads into the catalogue's own list, so use it only while that catalogue exists and
// its list is unchanged. GetMoreAppsUnit returns a copy instead.
const MoreAppsUnit* AdBundleLoader::GetMoreAppsUnitForButton() const {
    if (!catalogue) return nullptr;
    const std::string own = appNameID();
    for (const MoreAppsUnit& unit : catalogue->moreAppsUnits)
        if (unit.id != own) return &unit;
    return nullptr;
}

} // namespace services
