/*
 * Checks the application's process-wide settings: which links are recorded or refused, where data
 * folders are looked for, what the defaults are, and how quality levels and shadow sizes are
 * limited. As this state is static, it outlives a test, so tests put it back to its defaults
 * before and after. Those that touch environment variables or the working folder change them only
 * for their own span. Results are read from the getters, from captured log entries and from the
 * links file on disk.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/support/EnvOverride.h"
#include "tests/support/TempDir.h"
#include "engine/log/Debug.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"

using namespace engine;
using testsupport::EnvOverride;
using testsupport::ReadFile;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

class PlatformApplication : public ::testing::Test {
protected:
    // Reset on both sides: before, so that a test does not depend on what ran earlier, and after,
    // so that it leaves nothing behind.
    void SetUp() override { Application::ResetForTests(); }
    void TearDown() override { Application::ResetForTests(); }
};

std::vector<nlohmann::json> ReadLines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(ReadFile(file));
    // With exceptions turned off, a line that is not valid JSON becomes a discarded value instead
    // of throwing. Callers find it because is_object is then false.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
}

TEST_F(PlatformApplication, OpenUrlRecordsAllowedAddresses) {
    TempDir dir;
    // Neither folder exists yet, so recording a link has to create the whole path first.
    const fs::path dataDir = dir.path / "not" / "yet";
    Application::SetDataDir(dataDir.string());
    const std::vector<std::string> urls{
        "https://example.org/app?id=1&x=%20",
        "http://example.org",
        "HTTPS://example.org/upper",
        "mailto:hello@example.org",
        "market://details?id=org.example.toddler",
        "itms-apps://apps.example.com/app/id123",
        "fb://profile/100000000000001",
    };
    LogCapture cap;
    for (const auto& url : urls) Application::OpenURL(url);

    const auto lines = ReadLines(dataDir / "links.jsonl");
    ASSERT_EQ(lines.size(), urls.size());
    for (std::size_t i = 0; i < urls.size(); ++i) {
        SCOPED_TRACE(urls[i]);
        // Must stop the test here, because value throws on anything that is not an object.
        ASSERT_TRUE(lines[i].is_object());
        // The address has to be recorded unchanged, including the upper-case scheme and the
        // percent escape.
        EXPECT_EQ(lines[i].value("url", ""), urls[i]);
        EXPECT_TRUE(lines[i]["time"].is_number());
        EXPECT_TRUE(cap.Contains(LogLevel::Info, "OpenURL: " + urls[i]));
    }
}

TEST_F(PlatformApplication, OpenUrlRefusesOtherAddresses) {
    TempDir dir;
    Application::SetDataDir(dir.path.string());
    // The list covers no scheme, schemes that are not accepted, accepted schemes with nothing
    // usable after them, and control characters. The explicit length of 11 keeps the zero byte and
    // the b after it; built from the literal alone, the string would end at the a.
    const std::vector<std::string> urls{
        "", "example.org", "ftp://example.org", "javascript:alert(1)", "file:///etc/passwd",
        "http:", "https:/x", "mailto:", "fb:", "https://example.org/\nsecond-line", std::string("https://a\0b", 11),
        "https://example.org/\x7f",
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        // A new capture for each address, so the counts of one warning and no info entry belong to
        // that address alone.
        LogCapture cap;
        Application::OpenURL(url);
        EXPECT_EQ(cap.Count(LogLevel::Warning, "OpenURL refused"), 1);
        EXPECT_EQ(cap.Count(LogLevel::Info), 0);
    }
    // A refusal must not even create the file.
    EXPECT_FALSE(fs::exists(dir.path / "links.jsonl"));
}

TEST_F(PlatformApplication, ResetForTestsRestoresEveryDefault) {
    // SetUp has just reset everything, so these are the defaults. Each one is then changed to
    // something different, as a value equal to its default would pass even if the reset skipped
    // it. Screen and quality settings are included because the one reset call has to cover them
    // too.
    const auto platform = Application::platform();
    const auto version = Application::version();
    const auto language = Application::systemLanguage();
    const auto reachability = Application::internetReachability();
    const auto dataDir = Application::persistentDataPath();
    const int frameRate = Application::targetFrameRate;
    const int width = Screen::width, height = Screen::height;
    const auto orientation = Screen::orientation;
    const int quality = QualitySettings::GetQualityLevel();

    Application::SetPlatform(RuntimePlatform::Desktop);
    Application::SetVersion("9.9");
    Application::SetSystemLanguage(SystemLanguage::Korean);
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    Application::SetDataDir("/elsewhere");
    Application::targetFrameRate = 30;
    Screen::width = 10;
    Screen::height = 20;
    Screen::orientation = ScreenOrientation::Portrait;
    QualitySettings::SetQualityLevel(0);
    Application::ResetForTests();

    EXPECT_EQ(Application::platform(), platform);
    EXPECT_EQ(Application::version(), version);
    EXPECT_EQ(Application::systemLanguage(), language);
    EXPECT_EQ(Application::internetReachability(), reachability);
    EXPECT_EQ(Application::persistentDataPath(), dataDir);
    EXPECT_EQ(Application::targetFrameRate, frameRate);
    EXPECT_EQ(Screen::width, width);
    EXPECT_EQ(Screen::height, height);
    EXPECT_EQ(Screen::orientation, orientation);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), quality);
}

TEST_F(PlatformApplication, DefaultsMatchTheRunnersTable) {
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_TRUE(Application::isMobilePlatform());
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::English);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Application::version(), PLAYHOUSE_VERSION);
    EXPECT_EQ(Screen::width, 1920);
    EXPECT_EQ(Screen::height, 1080);
}

TEST_F(PlatformApplication, DefaultDataDirFollowsTheEnvironment) {
    TempDir cwd;
    const fs::path oldCwd = fs::current_path();
    // The working folder changes before the table is built, because the last row's expectation is
    // taken from it. That fallback then lies inside the temporary folder.
    fs::current_path(cwd.path);
    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    // XDG_DATA_HOME counts only when it is an absolute path; a relative, empty or absent one gives
    // way to .local/share under HOME. With neither variable, the working folder is used.
    const std::vector<Case> cases{
        {"/xdg/data", "/home/kid", "/xdg/data/playhouse"},
        {"relative/data", "/home/kid", "/home/kid/.local/share/playhouse"},
        {"", "/home/kid", "/home/kid/.local/share/playhouse"},
        {std::nullopt, "/home/kid", "/home/kid/.local/share/playhouse"},
        {std::nullopt, std::nullopt, (fs::current_path() / "playhouse-data").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both overrides last for one round. The path is asked for without a reset in between, so
        // it has to follow the environment at the time of the call.
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(Application::persistentDataPath(), c.expected);
    }
    fs::current_path(oldCwd);
}

TEST_F(PlatformApplication, GameDataFolderComesFromTheEnvironmentFirst) {
    TempDir dir;
    {
        EnvOverride data("PLAYHOUSE_DATA", dir.path.string());
        // The reset comes after the variable is changed, so that the folder is looked up under the
        // new environment.
        Application::ResetForTests();
        EXPECT_EQ(Application::dataPath(), dir.path.string());
        EXPECT_EQ(Application::streamingAssetsPath(), dir.path.string());
    }
    // Without it, some existing data/ folder is found (next to the build,
    // the working folder or the sources).
    EnvOverride data("PLAYHOUSE_DATA", std::nullopt);
    Application::ResetForTests();
    const fs::path found = Application::dataPath();
    // Which folder is found depends on where the tests run, so only its name and its existence are
    // checked.
    EXPECT_EQ(found.filename(), "data");
    EXPECT_TRUE(fs::is_directory(found)) << found;
}

TEST_F(PlatformApplication, WorkingFolderDataIsUsedWhenNothingSitsBesideTheExecutable) {
    // On Linux this link names the running program. For a program at /b/bin/tests the path becomes
    // /b/data. A folder there would be found before the working folder's, so the test can say
    // nothing and is skipped.
    const fs::path beside = (fs::read_symlink("/proc/self/exe").parent_path() / ".." / "data").lexically_normal();
    if (fs::is_directory(beside)) GTEST_SKIP() << "a data folder sits beside the build: " << beside;
    TempDir cwd;
    fs::create_directory(cwd.path / "data");
    const fs::path oldCwd = fs::current_path();
    fs::current_path(cwd.path);
    EnvOverride data("PLAYHOUSE_DATA", std::nullopt);
    Application::ResetForTests();
    const std::string found = Application::dataPath();
    // The answer has been copied by now. Going back first means the temporary folder is no longer
    // the working folder when it is cleaned up.
    fs::current_path(oldCwd);
    EXPECT_EQ(fs::path(found), cwd.path / "data");
}

TEST(PlatformQualitySettings, LevelsAreClampedWithAWarning) {
    QualitySettings::Reset();
    const int last = static_cast<int>(QualitySettings::names().size()) - 1;
    EXPECT_EQ(QualitySettings::names().at(QualitySettings::GetQualityLevel()), "High");
    struct Case {
        int requested, expected;
        bool warns;
    };
    // The two end levels are accepted silently; one step beyond either end is pulled back to it
    // with a single warning.
    for (const Case c : {Case{0, 0, false}, Case{last, last, false}, Case{-1, 0, true}, Case{last + 1, last, true}}) {
        SCOPED_TRACE(c.requested);
        LogCapture cap;
        QualitySettings::SetQualityLevel(c.requested);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.expected);
        EXPECT_EQ(cap.Count(LogLevel::Warning), c.warns ? 1 : 0);
    }
    QualitySettings::Reset();
}

TEST(PlatformQualitySettings, EachLevelSetsTheShadowMapSizeWhichCanBeSetOnItsOwnAfter) {
    QualitySettings::Reset();
    EXPECT_EQ(QualitySettings::shadowResolution(), 2048);
    struct Case {
        int level, size; // the level, then a size asked for on its own (-1: none)
        int expected;
    };
    // A size of 0 or below gives 0. Other sizes are held between 256 and 4096, as 1 and 100000
    // show, and 1000 comes out as 1024. A size set afterwards wins over the level, even over level
    // 0, whose own size is 0.
    for (const Case c : {Case{0, -1, 0}, Case{1, -1, 1024}, Case{2, -1, 2048}, Case{2, 0, 0}, Case{0, 1000, 1024},
                         Case{2, 1, 256}, Case{1, 100000, 4096}, Case{2, -7, 0}}) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.size));
        QualitySettings::SetQualityLevel(c.level);
        if (c.size != -1) QualitySettings::SetShadowResolution(c.size);
        EXPECT_EQ(QualitySettings::shadowResolution(), c.expected);
    }
    // The last row left level 2 with its size at 0. Passing through level 0 makes the return to 2
    // a real change, which must bring back 2048.
    QualitySettings::SetQualityLevel(0);
    QualitySettings::SetQualityLevel(2); // a level change sets the size again
    EXPECT_EQ(QualitySettings::shadowResolution(), 2048);
    QualitySettings::Reset();
}

} // namespace
