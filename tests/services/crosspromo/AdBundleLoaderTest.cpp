/*
 * Tests how the more-apps bundle is found, downloaded, checked, cached and offered to the player.
 * The loader first asks an info endpoint for a version and an address and then fetches the bundle
 * from there; an answer less than a week old and a cached bundle save both requests. A local
 * server gives good, slow or broken answers and counts what it is asked, so tests prepare it
 * before they call Start. PlayerPrefs keeps the address, version and date of the last good answer
 * as well as a count of offers per app. Restart continues from that stored state at a given date,
 * while Fresh clears it between table rows.
 */
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/net/BundleCache.h"
#include "tests/support/TarEntry.h"
#include "tests/services/crosspromo/CrossPromoFixture.h"

using engine::LogLevel;
using engine::PlayerPrefs;

namespace crosspromotest {
namespace {

// Seconds since the epoch by the services' own clock, which follows the dates given to Restart, so
// it can be compared with the loader's stored date.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               services::sdk::LocalClock::Now().time_since_epoch())
        .count();
}

using ServicesAdBundleLoader = CrossPromoFixture;

TEST_F(ServicesAdBundleLoader, TheFirstStartAsksDownloadsAndKeepsTheAnswer) {
    Start();
    ASSERT_TRUE(loader->isAdBundleLoaded());
    const auto& units = loader->loadedMoreAppsAssetBundle()->moreAppsUnits;
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0].titleEN, "Tiny Tugboat");
    // The accented letter shows that text outside ASCII survives packing, download and parsing.
    EXPECT_EQ(units[2].titleBR, "Sapo da Poça");
    EXPECT_EQ(units[1].icon->width(), 256);
    EXPECT_EQ(units[1].fullScreenAds.size(), 2u);
    EXPECT_EQ(loader->transform()->Find("MoreAppsAssetBundle") != nullptr, true);
    EXPECT_EQ(server.infoRequests(), 1);
    EXPECT_EQ(server.bundleRequests(), 1);
    EXPECT_EQ(PlayerPrefs::GetString(AdBundleLoader::PathKey), BundleUrl(1));
    EXPECT_EQ(PlayerPrefs::GetInt(AdBundleLoader::VersionKey), 1);
    // One second of tolerance, since the clock may tick between the storing of the date and this
    // check.
    EXPECT_NEAR(AdBundleLoader::LastCheckDate(), Now(), 1);
    // The cache is asked by address and version together, so a new version at a new address is a
    // separate entry.
    EXPECT_TRUE(engine::BundleCache::IsCached(BundleUrl(1), 1));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "<color=green>Ad Bundle Loader Event: Bundle Loaded</color>"));
}

TEST_F(ServicesAdBundleLoader, TheEndpointIsAskedAtMostOnceAWeek) {
    struct Case {
        const char* later;
        int infoRequests, bundleRequests, version;
    };
    const Case cases[] = {
        {"2030-03-07T10:00:00", 1, 1, 1}, // 6 days: the cached answer and the cached bundle
        {"2030-03-09T10:00:00", 2, 2, 2}, // 8 days: asked again, the new bundle downloaded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.later);
        // Brings back a first run with the server's counts at zero; without it the second row
        // would add to the requests of the first.
        Fresh();
        Start();
        ASSERT_TRUE(loader->isAdBundleLoaded());
        // Version 2 appears after the first start. The loader can learn of it only by asking the
        // endpoint, so after 6 days it still uses version 1 and after 8 days it has version 2.
        server.SetBundle(sample, 2);
        Restart(c.later);
        EXPECT_TRUE(loader->isAdBundleLoaded());
        EXPECT_EQ(server.infoRequests(), c.infoRequests);
        EXPECT_EQ(server.bundleRequests(), c.bundleRequests);
        EXPECT_EQ(loader->moreAppsInfo.bundleversion, c.version);
        EXPECT_EQ(PlayerPrefs::GetInt(AdBundleLoader::VersionKey), c.version);
        EXPECT_TRUE(engine::BundleCache::IsCached(BundleUrl(c.version), c.version));
    }
}

TEST_F(ServicesAdBundleLoader, TheLastAskIsKeptIn64BitsAndOld32BitValuesAreStillRead) {
    // An older build's 32-bit value, 6 days old: not asked again.
    PlayerPrefs::SetInt(AdBundleLoader::DateKey, static_cast<int>(Now() - 6 * 86400));
    // With a recent date, the stored version and address are enough to fetch the bundle without
    // asking the endpoint, which is why no info request is expected although the bundle loads.
    PlayerPrefs::SetInt(AdBundleLoader::VersionKey, 1);
    PlayerPrefs::SetString(AdBundleLoader::PathKey, BundleUrl(1));
    Start();
    EXPECT_EQ(server.infoRequests(), 0);
    EXPECT_TRUE(loader->isAdBundleLoaded());

    // Past 2038 the date no longer fits 32 bits and still comes back whole.
    Restart("2040-06-01T10:00:00");
    EXPECT_EQ(server.infoRequests(), 1);
    const std::int64_t asked = AdBundleLoader::LastCheckDate();
    EXPECT_GT(asked, std::numeric_limits<std::int32_t>::max());
    EXPECT_NEAR(asked, Now(), 1);
    // A date cut to 32 bits would read as far in the past and cause a second request here, so the
    // unchanged count shows that the full value is read back.
    Restart("2040-06-05T10:00:00");
    EXPECT_EQ(server.infoRequests(), 1) << "asked 4 days ago";
}

TEST_F(ServicesAdBundleLoader, ABadAnswerIsNeverStoredAsASuccess) {
    struct Case {
        const char* name;
        CatalogueServer::Mode mode;
        std::string body;
    };
    // Differs from the server's own address in the port only, to show that the port is compared as
    // well as the host.
    const std::string other = "http://127.0.0.1:" + std::to_string(server.port() + 1) + "/moreapps/bundle-1.bundle";
    // Inserts `version` into the JSON as it stands, so a row can pass a number, a fraction or
    // quoted text: info("\"2\"", path) yields "bundleversion": "2". Both platforms get the same
    // path, so the result does not depend on which one is read.
    const auto info = [](const std::string& version, const std::string& path) {
        return R"({"bundleversion": )" + version + R"(, "bundlepathios": ")" + path + R"(", "bundlepathandroid": ")" +
               path + "\"}";
    };
    const Case cases[] = {
        {"server error", CatalogueServer::Mode::Fail, ""},
        {"malformed", CatalogueServer::Mode::Malformed, ""},
        {"redirected", CatalogueServer::Mode::Redirect, ""},
        {"version zero", CatalogueServer::Mode::Ok, info("0", BundleUrl(1))},
        {"negative version", CatalogueServer::Mode::Ok, info("-3", BundleUrl(1))},
        {"version as text", CatalogueServer::Mode::Ok, info("\"2\"", BundleUrl(1))},
        {"fractional version", CatalogueServer::Mode::Ok, info("1.5", BundleUrl(1))},
        {"no android path", CatalogueServer::Mode::Ok, R"({"bundleversion": 2, "bundlepathios": "x"})"},
        {"an array", CatalogueServer::Mode::Ok, "[1, 2]"},
        {"another host", CatalogueServer::Mode::Ok, info("2", "https://elsewhere.example/b.bundle")},
        {"another port", CatalogueServer::Mode::Ok, info("2", other)},
        {"another scheme", CatalogueServer::Mode::Ok, info("2", "ftp://127.0.0.1/b.bundle")},
        {"empty path", CatalogueServer::Mode::Ok, info("2", "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row is a first run, with no earlier good answer to fall back on.
        Fresh();
        server.SetInfoMode(c.mode);
        server.SetInfoBody(c.body);
        Start();
        EXPECT_FALSE(loader->isAdBundleLoaded());
        EXPECT_FALSE(Stored());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "[AdBundleLoader] The more-apps info was not taken"));
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Ad Bundle Loader Event: Error retrieving More Apps Info - "));
        // The address is judged before it is used: a refused answer leads to no bundle request at
        // all.
        EXPECT_EQ(server.bundleRequests(), 0);
        // Only five minutes later. Had the bad answer's date been stored, the weekly limit would
        // suppress this request and the count would stay at 1.
        Restart("2030-03-01T10:05:00");
        EXPECT_EQ(server.infoRequests(), 2) << "not taken as this week's answer";
    }
}

TEST_F(ServicesAdBundleLoader, AFailedAskFallsBackToTheLastGoodAnswer) {
    Start();
    const std::int64_t asked = AdBundleLoader::LastCheckDate();
    server.SetInfoMode(CatalogueServer::Mode::Fail);
    Restart("2030-03-09T10:00:00");
    EXPECT_EQ(server.infoRequests(), 2);
    EXPECT_TRUE(loader->isAdBundleLoaded()) << "the cached bundle";
    // Still the one download of the first start, so the second run took its bundle from the cache.
    EXPECT_EQ(server.bundleRequests(), 1);
    // A failed ask does not move the stored date, so the next start will ask again instead of
    // waiting a week.
    EXPECT_EQ(AdBundleLoader::LastCheckDate(), asked);
}

TEST_F(ServicesAdBundleLoader, AFirstStartWithoutAnAnswerShowsNothingAllRun) {
    server.Stop();
    Start();
    // More frames after the failed start, to show that nothing turns up later in the same run.
    engine::FrameLoop::Run(120);
    EXPECT_FALSE(loader->isAdBundleLoaded());
    EXPECT_FALSE(Stored());
    // With nothing loaded the button's unit is a null pointer, while the full-screen ad is an
    // object with empty fields; callers must test each in its own way.
    EXPECT_EQ(loader->GetMoreAppsUnitForButton(), nullptr);
    EXPECT_TRUE(loader->GetFullScreenAd().adName.empty());
}

TEST_F(ServicesAdBundleLoader, SlowAnswersArriveWhileTheGameGoesOn) {
    server.SetInfoMode(CatalogueServer::Mode::Slow);
    server.SetBundleMode(CatalogueServer::Mode::Slow);
    // Created by hand because Start comes back only when loading has ended, and this test needs to
    // look while the answers are still on their way.
    loader = engine::GameObject::Create("AdBundleLoader")->AddComponent<AdBundleLoader>();
    loader->appDefinition = &app;
    // The frames run on while the answers are outstanding; a loader that waited for them inside a
    // frame would already be loaded at the next check.
    engine::FrameLoop::Run(5);
    EXPECT_FALSE(loader->isAdBundleLoaded());
    Settle();
    EXPECT_TRUE(loader->isAdBundleLoaded());
}

TEST_F(ServicesAdBundleLoader, ABadBundleIsRefusedWithALogLineAndNotKept) {
    const std::string png = Png();
    const std::string catalogue =
        R"({"moreAppsUnits": [{"id": "a.b", "androidAppId": "a.b", "icon": "i.png"}]})";
    std::string noise(300000, '\0'); // does not compress
    std::uint32_t seed = 7;
    // A simple generator whose state wraps modulo 2^32; the top byte is used because the high bits
    // vary best. From seed 7 the first state is 1025555898, which gives the byte 61. The fixed
    // seed makes the same noise in every run.
    for (char& ch : noise) ch = static_cast<char>((seed = seed * 1664525u + 1013904223u) >> 24);
    struct Case {
        const char* name;
        std::string bytes;
        CatalogueServer::Mode mode;
        const char* line;
    };
    // `line` is the part of the warning that tells one refusal from another, so a bundle refused
    // for the wrong reason fails its row.
    const Case cases[] = {
        {"too large", Bundle({{"catalogue.json", catalogue}, {"i.png", png}, {"pad", noise}}),
         CatalogueServer::Mode::Ok, "larger than 200000 bytes"},
        {"server error", sample, CatalogueServer::Mode::Fail, "HTTP 500"},
        {"cut short", sample, CatalogueServer::Mode::Malformed, "the archive is refused"},
        {"no catalogue", Bundle({{"i.png", png}}), CatalogueServer::Mode::Ok, "the bundle has no catalogue.json"},
        {"not an archive", "just text", CatalogueServer::Mode::Ok, "the archive is refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Lowers the size limit to 200000 bytes. The 300000 bytes of noise stay above it even when
        // packed, where a padding of zeros would shrink to almost nothing.
        Config(R"({"maxBundleBytes": 200000})");
        ASSERT_TRUE(services::MoreAppsSettings::SetHostOverride(server.host()));
        server.SetBundle(c.bytes, 1);
        server.SetBundleMode(c.mode);
        Start();
        EXPECT_FALSE(loader->isAdBundleLoaded());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.line));
        // A bad bundle left in the cache would be taken from there at the next start instead of
        // being downloaded again.
        EXPECT_FALSE(engine::BundleCache::IsCached(BundleUrl(1), 1)) << "fetched again next time";
    }
}

TEST_F(ServicesAdBundleLoader, UnsafeArchiveEntriesRefuseTheBundle) {
    // Our writer refuses these names, so the archives are made by hand.
    for (const std::string name : {"../evil.png", "/tmp/evil.png", "icons/../../evil.png"}) {
        SCOPED_TRACE(name);
        Fresh();
        // The catalogue entry comes first and has a harmless name, so the refusal is due to the
        // second entry. In "icons/../../evil.png" the first ".." cancels "icons" and the second
        // one leaves the target folder.
        server.SetBundle(testsupport::Tar(testsupport::TarEntry("catalogue.json", "{}") + testsupport::TarEntry(name, "x")), 1);
        Start();
        EXPECT_FALSE(loader->isAdBundleLoaded());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "unsafe entry name"));
    }
}

TEST_F(ServicesAdBundleLoader, APictureThatDoesNotDecodeLeavesOutOnlyWhatItBelongsTo) {
    const std::string png = Png();
    // Four apps, each hit differently: "one" is whole, "two" has half a PNG as its icon, "three"
    // has a good icon but one broken advert, and "four" has a complete picture that is 2100 pixels
    // in size.
    server.SetBundle(Bundle({{"catalogue.json", R"({"moreAppsUnits": [
        {"id": "one", "icon": "good.png", "fullScreenAds": [{"adName": "a", "adSprite": "good.png"}]},
        {"id": "two", "icon": "broken.png"},
        {"id": "three", "icon": "good.png", "fullScreenAds": [{"adName": "b", "adSprite": "broken.png"},
                                                               {"adName": "c", "adSprite": "good.png"}]},
        {"id": "four", "icon": "huge.png"}]})"},
                             {"good.png", png},
                             {"broken.png", png.substr(0, png.size() / 2)},
                             {"huge.png", Png(2100)}}),
                     1);
    Start();
    ASSERT_TRUE(loader->isAdBundleLoaded());
    const auto& units = loader->loadedMoreAppsAssetBundle()->moreAppsUnits;
    // An app without a usable icon is dropped, so "two" and "four" are gone. A broken advert costs
    // only itself, so "three" stays with its advert "c".
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].id, "one");
    EXPECT_EQ(units[1].id, "three");
    ASSERT_EQ(units[1].fullScreenAds.size(), 1u);
    EXPECT_EQ(units[1].fullScreenAds[0].adName, "c");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "app \"two\": picture \"broken.png\" does not decode"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "app \"four\": picture \"huge.png\" does not decode (picture of 2100"));
}

TEST_F(ServicesAdBundleLoader, EachOtherAppsArtworkIsOfferedSixTimesPerVersionAndNeverAfterItsLink) {
    const std::string png = Png();
    // This app's own entry stands first in the catalogue, so a loader that simply took the first
    // unit would be caught.
    server.SetBundle(Bundle({{"catalogue.json", std::string(R"({"moreAppsUnits": [
        {"id": ")") + OwnId + R"(", "icon": "p.png", "fullScreenAds": [{"adName": "own", "adSprite": "p.png"}]},
        {"id": "a", "icon": "p.png", "fullScreenAds": [{"adName": "a1", "adSprite": "p.png"}, {"adName": "a2", "adSprite": "p.png"}]},
        {"id": "b", "icon": "p.png", "fullScreenAds": [{"adName": "b1", "adSprite": "p.png"}]}]})"},
                             {"p.png", png}}),
                     1);
    Start();
    ASSERT_TRUE(loader->isAdBundleLoaded());
    ASSERT_NE(loader->GetMoreAppsUnitForButton(), nullptr);
    EXPECT_EQ(loader->GetMoreAppsUnitForButton()->id, "a") << "this app's own entry is skipped";
    EXPECT_EQ(loader->GetMoreAppsUnit("b").id, "b");
    // An unknown id gives a unit with an empty id, not a null pointer.
    EXPECT_TRUE(loader->GetMoreAppsUnit("nothing").id.empty());
    std::string picks;
    // Thirteen picks are six for "a", six for "b" and one more to show that nothing is left. App
    // "a" has two adverts but still gets six offers in all, because the count is kept per app.
    for (int i = 0; i < 13; ++i) {
        const services::FullScreenAd ad = loader->GetFullScreenAd();
        picks += ad.appId.empty() ? "-" : ad.appId;
        if (!ad.appId.empty()) {
            // The advert names begin with their app's id, as in "a1" for "a", so this checks that
            // an advert is handed out with the right app.
            EXPECT_EQ(ad.adName.substr(0, 1), ad.appId);
        }
    }
    EXPECT_EQ(picks, "aaaaaabbbbbb-");
    EXPECT_EQ(PlayerPrefs::GetInt(AdBundleLoader::FullScreenAdKey("a")), 6);

    // Both apps have used up their six offers, so only the change of version can explain that "a"
    // is offered again.
    engine::Application::SetVersion("9.9.9");
    EXPECT_EQ(loader->GetFullScreenAd().appId, "a") << "a new version offers it again";
    // -1 in place of a count marks an app whose link was followed. The next pick therefore skips
    // "a", although it has offers left under the new version.
    PlayerPrefs::SetInt(AdBundleLoader::FullScreenAdKey("a"), -1); // the parent followed its link
    EXPECT_EQ(loader->GetFullScreenAd().appId, "b");
}

} // namespace
} // namespace crosspromotest
