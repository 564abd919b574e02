/*
 * Checks how store ids from a catalogue become store links on each platform. The catalogue is read
 * first, which drops ids of a wrong form and reports them, and StoreLink is then asked for a link
 * per unit and platform. An empty link stands for no link.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/crosspromo/MoreAppsCatalogue.h"
#include "services/crosspromo/StoreLink.h"
#include "tests/services/crosspromo/CrossPromoFixture.h"

using engine::RuntimePlatform;
using services::MoreAppsCatalogue;
using services::MoreAppsUnit;

namespace crosspromotest {
namespace {

TEST(ServicesStoreLink, OnlySafeStoreIdsBecomeLinksWithTheCampaignEncoded) {
    const std::string png = Png();
    // One good unit and three whose ids hold spaces, shell or query characters, or path parts.
    const std::string catalogue = R"({"moreAppsUnits": [
        {"id": "good", "androidAppId": "games.maker.good_1", "iosAppId": "123456", "icon": "p.png"},
        {"id": "shell", "androidAppId": "x; rm -rf /", "iosAppId": "12 34", "icon": "p.png"},
        {"id": "query", "androidAppId": "a.b&referrer=evil", "iosAppId": "1&mt=9", "icon": "p.png"},
        {"id": "path", "androidAppId": "../../etc", "iosAppId": "-5", "icon": "p.png"}]})";
    std::vector<std::string> problems;
    const auto units = MoreAppsCatalogue::Read({{"catalogue.json", catalogue}, {"p.png", png}}, problems);
    ASSERT_TRUE(units);
    // A refused id does not remove its unit, so the indexes in the cases below match the
    // catalogue's order.
    ASSERT_EQ(units->size(), 4u);
    struct Case {
        std::size_t unit;
        RuntimePlatform platform;
        std::string link;
    };
    // Campaign and token are percent-encoded: "my app&x" becomes my%20app%26x and "tok&en" becomes
    // tok%26en, so their "&" cannot begin a new parameter. Desktop gets no link even for good ids.
    const Case cases[] = {
        {0, RuntimePlatform::Android, "market://details?id=games.maker.good_1"},
        {0, RuntimePlatform::IPhonePlayer,
         "itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/viewSoftware?pt=tok%26en&ct=MoreAppsPopup-my%20app%26x&id=123456&mt=8"},
        {0, RuntimePlatform::Desktop, ""},
        {1, RuntimePlatform::Android, ""},
        {1, RuntimePlatform::IPhonePlayer, ""},
        {2, RuntimePlatform::Android, ""},
        {2, RuntimePlatform::IPhonePlayer, ""},
        {3, RuntimePlatform::Android, ""},
        {3, RuntimePlatform::IPhonePlayer, ""},
    };
    for (const Case& c : cases) {
        const MoreAppsUnit& unit = (*units)[c.unit];
        SCOPED_TRACE(unit.id + " " + std::string(engine::ToString(c.platform)));
        EXPECT_EQ(services::StoreLink(unit, "MoreAppsPopup-", "my app&x", c.platform, "tok&en"), c.link);
    }
    // Three units with two bad ids each make 6.
    EXPECT_EQ(problems.size(), 6u) << "each refused id is told";
    // Ids read elsewhere are checked again where the link is made.
    MoreAppsUnit raw;
    // Filled in directly, so the catalogue reader has not filtered these ids.
    raw.androidAppId = "a b";
    raw.iosAppId = "1/2";
    EXPECT_EQ(services::StoreLink(raw, "", "", RuntimePlatform::Android, ""), "");
    EXPECT_EQ(services::StoreLink(raw, "", "", RuntimePlatform::IPhonePlayer, ""), "");
}

} // namespace
} // namespace crosspromotest
