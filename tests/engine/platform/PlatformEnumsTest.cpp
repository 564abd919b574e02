/*
 * Checks that the platform, network and language enums convert to names and back. One template
 * walks the values of an enum through ToString and its parser, and a second test covers other
 * spellings, the short aliases and names that must be refused.
 */
#include <gtest/gtest.h>

#include "engine/platform/NetworkReachability.h"
#include "engine/platform/RuntimePlatform.h"
#include "engine/platform/SystemLanguage.h"

using namespace engine;

namespace {

// Every member prints a name that parses back to it, so no row of a name
// table is missing or duplicated.
template <class E>
void ExpectRoundTrip(int count, std::optional<E> (*parse)(std::string_view)) {
    // The cast relies on the enumerators running from 0 to count - 1 without gaps.
    for (int i = 0; i < count; ++i) {
        const E value = static_cast<E>(i);
        const std::string_view name = ToString(value);
        SCOPED_TRACE(name);
        EXPECT_NE(name, "?");
        EXPECT_EQ(parse(name), value);
    }
}

TEST(PlatformEnums, NamesRoundTrip) {
    ExpectRoundTrip<RuntimePlatform>(3, ParseRuntimePlatform);
    ExpectRoundTrip<NetworkReachability>(3, ParseNetworkReachability);
    // Unknown has to stay the last enumerator, because its value plus one serves as the count; a
    // language added after it would go untested.
    ExpectRoundTrip<SystemLanguage>(static_cast<int>(SystemLanguage::Unknown) + 1, ParseSystemLanguage);
}

TEST(PlatformEnums, ParsingIgnoresCaseAndRejectsOtherNames) {
    EXPECT_EQ(ParseSystemLanguage("catalan"), SystemLanguage::Catalan);
    EXPECT_EQ(ParseRuntimePlatform("iphoneplayer"), RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(ParseNetworkReachability("none"), NetworkReachability::NotReachable);
    EXPECT_EQ(ParseNetworkReachability("LAN"), NetworkReachability::ReachableViaLocalAreaNetwork);
    // A trailing blank or a shortened name is no match: the parser compares whole names and does
    // not trim.
    for (const char* bad : {"", "Windows", "Android ", "Andro"}) EXPECT_FALSE(ParseRuntimePlatform(bad)) << bad;
    EXPECT_FALSE(ParseSystemLanguage("Klingon"));
    EXPECT_FALSE(ParseNetworkReachability("wifi"));
}

} // namespace
