/*
 * Checks settings given as key and value text, which handlers found by key apply to Application
 * and Screen. The built-in keys are tried with good and bad values, then the splitting of
 * key=value arguments, handlers for whole groups of keys, and the list of registered settings. A
 * refused value must log an error and leave the state as it was, which the tests show by comparing
 * snapshots taken before and after. Application is reset around each test, while handlers stay
 * registered until they are removed by key.
 */
#include "engine/platform/RunnerSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"

using namespace engine;

namespace {

/// Everything a built-in setting can change, to show a rejected value changed nothing.
struct Snapshot {
    // The member initializers read the live global state, so creating a Snapshot is what takes it;
    // there is no separate capture step.
    RuntimePlatform platform = Application::platform();
    std::string version = Application::version();
    SystemLanguage language = Application::systemLanguage();
    NetworkReachability reachability = Application::internetReachability();
    std::string dataDir = Application::persistentDataPath();
    int width = Screen::width, height = Screen::height;
    ScreenOrientation orientation = Screen::orientation;

    // The defaulted comparison takes in members added later, so a new setting needs just a new
    // field here.
    bool operator==(const Snapshot&) const = default;
};

class PlatformRunnerSettings : public ::testing::Test {
protected:
    void SetUp() override {
        Application::ResetForTests();
        // Runs again before each test in the same process, so registering the built-ins must be
        // repeatable; the last test checks that.
        RunnerSettings::RegisterBuiltins();
    }
    void TearDown() override { Application::ResetForTests(); }
};

// One setting to apply, with a condition on the global state that must be true afterwards.
struct GoodCase {
    std::string key, value;
    std::function<bool()> holds;
};

TEST_F(PlatformRunnerSettings, BuiltinsAcceptGoodValues) {
    // On the upright 720x1280 display the game keeps its 16:9 shape at full width: 720 * 9 / 16 =
    // 405 lines. A data folder is stored as an absolute path with ".." folded away, and a relative
    // one starts from the working folder.
    const std::vector<GoodCase> cases{
        {"screen", "1280x720",
         [] { return Screen::width == 1280 && Screen::height == 720 && Screen::orientation == ScreenOrientation::LandscapeLeft; }},
        {"screen", "720x1280",
         [] {
             // An upright display holds the landscape game letterboxed across its width.
             return Screen::displayWidth == 720 && Screen::displayHeight == 1280 && Screen::width == 720 &&
                    Screen::height == 405 && Screen::orientation == ScreenOrientation::Portrait;
         }},
        {"platform", "IPhonePlayer",
         [] { return Application::platform() == RuntimePlatform::IPhonePlayer && Application::isMobilePlatform(); }},
        {"platform", "Desktop",
         [] { return Application::platform() == RuntimePlatform::Desktop && !Application::isMobilePlatform(); }},
        {"language", "Catalan", [] { return Application::systemLanguage() == SystemLanguage::Catalan; }},
        {"language", "spanish", [] { return Application::systemLanguage() == SystemLanguage::Spanish; }},
        {"reachability", "none", [] { return Application::internetReachability() == NetworkReachability::NotReachable; }},
        {"reachability", "carrier",
         [] { return Application::internetReachability() == NetworkReachability::ReachableViaCarrierDataNetwork; }},
        {"version", "2.5.1 (beta)", [] { return Application::version() == "2.5.1 (beta)"; }},
        {"dataDir", "/tmp/some/../where", [] { return Application::persistentDataPath() == "/tmp/where"; }},
        {"dataDir", "rel", [] { return Application::persistentDataPath() == (std::filesystem::current_path() / "rel").string(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + "=" + c.value);
        // Without this reset a case could pass on what an earlier one left behind, as with the two
        // platform or the two language rows.
        Application::ResetForTests();
        LogCapture cap;
        EXPECT_TRUE(RunnerSettings::Apply(c.key, c.value));
        EXPECT_TRUE(c.holds());
        EXPECT_EQ(cap.Count(LogLevel::Error), 0);
    }
}

TEST_F(PlatformRunnerSettings, BadValuesAreLoggedAndChangeNothing) {
    // The screen rows show that a size is two plain digit runs around one "x": signs, blanks,
    // exponents and a third number are refused, as are a zero width and one of 99999. A version
    // may not contain a line break.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"screen", "0x5"},       {"screen", "abc"},          {"screen", "1920x"},   {"screen", "x1080"},
        {"screen", "-5x3"},      {"screen", "+5x3"},         {"screen", "12 x 9"},  {"screen", "1920x1080x2"},
        {"screen", "99999x100"}, {"screen", "1e3x10"},       {"screen", ""},        {"platform", "Windows"},
        {"platform", ""},        {"language", "Klingon"},    {"reachability", "wifi"}, {"version", ""},
        {"version", "1\n2"},     {"dataDir", ""},
    };
    // Start away from the defaults so a reset-to-default counts as a change.
    ASSERT_TRUE(RunnerSettings::Apply("screen", "800x600"));
    ASSERT_TRUE(RunnerSettings::Apply("platform", "Desktop"));
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key + "=" + value);
        // Must be taken before Apply, since it reads the globals at this moment. The comparison
        // below builds a second one to see the state afterwards.
        const Snapshot before;
        LogCapture cap;
        EXPECT_FALSE(RunnerSettings::Apply(key, value));
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "Bad value for setting " + key + ": " + value));
        EXPECT_TRUE(Snapshot() == before);
    }
}

TEST_F(PlatformRunnerSettings, UnknownKeysAreLogged) {
    // Keys are matched with their case, unlike names such as "spanish" among the values, and a
    // plain key does not take the keys under it: "screen.x" is not handled by "screen".
    for (const char* key : {"nope", "Screen", "screen.x", ""}) {
        SCOPED_TRACE(key);
        LogCapture cap;
        EXPECT_FALSE(RunnerSettings::Apply(key, "1"));
        EXPECT_TRUE(cap.Contains(LogLevel::Error, std::string("Unknown setting: ") + key));
    }
}

TEST_F(PlatformRunnerSettings, ArgumentsSplitAtTheFirstEquals) {
    LogCapture cap;
    // The value keeps any further equals sign: "version=a=b" gives the key version and the value
    // "a=b". An argument with no equals sign, or with nothing before it, is refused before any
    // handler is looked up.
    EXPECT_TRUE(RunnerSettings::ApplyArgument("version=a=b"));
    EXPECT_EQ(Application::version(), "a=b");
    EXPECT_FALSE(RunnerSettings::ApplyArgument("screen"));
    EXPECT_FALSE(RunnerSettings::ApplyArgument("=5"));
    EXPECT_EQ(cap.Count(LogLevel::Error, "expected key=value"), 2);
}

TEST_F(PlatformRunnerSettings, PrefixKeysTakeEveryKeyUnderThem) {
    std::vector<std::string> wide, narrow;
    std::string exact;
    // Three handlers overlap on purpose: "test.*" and "test.fill." take groups of keys, and
    // "test.fill.exact" takes one. The longest match has to win whatever the order of
    // registration, and here the widest is registered first.
    RunnerSettings::Register(
        "test.*",
        RunnerSettings::KeyValueHandler([&](std::string_view key, std::string_view value) {
            // Noted before the verdict, so a refused value is listed too and the test can see that
            // the handler was really asked.
            wide.push_back(std::string(key) + "=" + std::string(value));
            return value != "reject";
        }),
        "wide");
    RunnerSettings::Register(
        "test.fill.",
        RunnerSettings::KeyValueHandler([&](std::string_view key, std::string_view) {
            // The handler gets the full key, with the prefix still on it.
            narrow.emplace_back(key);
            return true;
        }),
        "narrow");
    RunnerSettings::Register("test.fill.exact", [&](std::string_view value) {
        exact = value;
        return true;
    }, "exact");

    LogCapture cap;
    EXPECT_TRUE(RunnerSettings::Apply("test.latency", "2"));
    EXPECT_TRUE(RunnerSettings::Apply("test.fill.rate", "0.5"));
    EXPECT_TRUE(RunnerSettings::Apply("test.fill.exact", "yes"));
    EXPECT_FALSE(RunnerSettings::Apply("test.latency", "reject"));
    // The bare prefix names no setting under it, and "test" lacks the dot, so both count as
    // unknown and reach no handler. They are the two errors counted below.
    EXPECT_FALSE(RunnerSettings::Apply("test.", "1"));
    EXPECT_FALSE(RunnerSettings::Apply("test", "1"));

    EXPECT_EQ(wide, (std::vector<std::string>{"test.latency=2", "test.latency=reject"}));
    EXPECT_EQ(narrow, std::vector<std::string>{"test.fill.rate"});
    EXPECT_EQ(exact, "yes");
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Bad value for setting test.latency: reject"));
    EXPECT_EQ(cap.Count(LogLevel::Error, "Unknown setting: "), 2);

    // The handlers hold references to locals of this test and the registry outlives it, so they
    // must be removed before it returns. Each is removed under the text it was registered with,
    // star or final dot included.
    for (const char* key : {"test.*", "test.fill.", "test.fill.exact"}) RunnerSettings::Unregister(key);
    EXPECT_FALSE(RunnerSettings::Apply("test.latency", "2"));
}

TEST_F(PlatformRunnerSettings, RegisteringBuiltinsTwiceListsEachKeyOnce) {
    // The second registration, after the one in SetUp; it must replace the rows and not add to
    // them.
    RunnerSettings::RegisterBuiltins();
    const auto list = RunnerSettings::List();
    for (const char* key : {"screen", "platform", "language", "reachability", "version", "dataDir"}) {
        SCOPED_TRACE(key);
        const auto count = std::count_if(list.begin(), list.end(), [&](const auto& row) { return row.first == key; });
        EXPECT_EQ(count, 1);
        const auto row = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.first == key; });
        // Stops the test before the iterator is used if the key is not in the list.
        ASSERT_NE(row, list.end());
        EXPECT_FALSE(row->second.empty());
    }
    // Rows are pairs of key and description, so this order is by key first.
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
}

} // namespace
