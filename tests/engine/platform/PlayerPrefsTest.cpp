/*
 * Checks the store of typed key and value preferences that lives in memory and is kept as
 * prefs.json in the data folder. The fixture points Application at a temporary folder, and Reload
 * drops the values in memory so that the next access has to load the file. The tests follow values
 * through set, save and reload, then turn to deletion, saving at quit, a change of folder, damaged
 * files and failed writes. PlayerPrefs and Application keep static state, so the fixture resets
 * both before and after a test.
 */
#include "engine/platform/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"

using namespace engine;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;
namespace fs = std::filesystem;

namespace {

class PlatformPlayerPrefs : public ::testing::Test {
protected:
    // The folder is set after Application's reset, which would otherwise undo it, and before any
    // preference is touched. The assertion matters because with an empty path prefs.json would be
    // a relative name, and the tests would write into the working folder.
    void SetUp() override {
        ASSERT_FALSE(dir.path.empty());
        Application::ResetForTests();
        Application::SetDataDir(dir.path.string());
        PlayerPrefs::ResetForTests();
    }
    void TearDown() override {
        // Runs while the temporary folder still exists, since the fixture's members are destroyed
        // after TearDown.
        PlayerPrefs::ResetForTests();
        Application::ResetForTests();
    }
    /// Drops memory so the next read comes from the file.
    static void Reload() { PlayerPrefs::ResetForTests(); }
    fs::path File() const { return dir.path / "prefs.json"; }

    TempDir dir;
};

TEST_F(PlatformPlayerPrefs, ValuesSurviveSaveAndReload) {
    PlayerPrefs::SetInt("coins", -42);
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetString("name", "Ana \"la\" \xc3\xb1");
    ASSERT_TRUE(PlayerPrefs::Save());
    // The temporary file that a save writes first must not be left behind once the save has
    // succeeded.
    EXPECT_FALSE(fs::exists(dir.path / "prefs.json.tmp"));

    Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), -42);
    // Compared exactly: the number in the file needs enough digits to give back the same float,
    // though 0.1 has no exact binary form.
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ana \"la\" \xc3\xb1");

    // A save after a fresh load keeps the keys it did not touch.
    Reload();
    // This set is the first access after the reload, so it must load the file before it changes
    // anything. Otherwise the save would write level alone and coins would be lost.
    PlayerPrefs::SetInt("level", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), -42);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
}

TEST_F(PlatformPlayerPrefs, MissingKeysGiveTheCallersDefault) {
    EXPECT_EQ(PlayerPrefs::GetInt("none", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("none", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("none", "dflt"), "dflt");
    EXPECT_FALSE(PlayerPrefs::HasKey("none"));
}

TEST_F(PlatformPlayerPrefs, TypesStayApartInMemoryAndOnDisk) {
    PlayerPrefs::SetInt("i", 2);
    PlayerPrefs::SetFloat("f", 2.0f); // whole-valued: must not come back as an int
    PlayerPrefs::SetString("s", "2");
    // The first pass looks at the values just set; its Save and Reload at the bottom make the
    // second pass read them from the file. A getter of another type must return its default and
    // never convert, so the int 2 is not readable as 2.0 or as "2".
    for (const bool reloaded : {false, true}) {
        SCOPED_TRACE(reloaded ? "after reload" : "in memory");
        EXPECT_EQ(PlayerPrefs::GetFloat("i", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
        EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetFloat("f", -1), 2.0f);
        EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetFloat("s", -1), -1);
        ASSERT_TRUE(PlayerPrefs::Save());
        Reload();
    }
}

TEST_F(PlatformPlayerPrefs, SettingAnotherTypeReplacesTheValue) {
    PlayerPrefs::SetInt("k", 1);
    PlayerPrefs::SetString("k", "x");
    // A key holds one value of one type. Were the int kept beside the string, this would give 1
    // instead of the default.
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "x");
}

TEST_F(PlatformPlayerPrefs, DeletionsReachTheFileOnSave) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetInt("c", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteKey("a");
    // Deleting a key that does not exist is allowed and must not disturb the others.
    PlayerPrefs::DeleteKey("never-set");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    ASSERT_TRUE(PlayerPrefs::Save());
    Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

    PlayerPrefs::DeleteAll();
    // The deletion shows in memory at once; the check of "c" after the reload shows that it
    // reached the file too.
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    ASSERT_TRUE(PlayerPrefs::Save());
    Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
}

// The game saves at quit with SaveIfChanged: what was set but never saved
// must reach the file, and a run that only read must leave the folder alone.
TEST_F(PlatformPlayerPrefs, AtQuitOnlyAChangeIsWritten) {
    // Neither a read that falls back to the default nor the deletion of an unknown key may count
    // as a change.
    EXPECT_EQ(PlayerPrefs::GetInt("rate_game"), 0);
    PlayerPrefs::DeleteKey("never-set");
    ASSERT_TRUE(PlayerPrefs::SaveIfChanged());
    EXPECT_FALSE(fs::exists(File())) << "a run that only read wrote the file";

    PlayerPrefs::SetInt("rate_game", 1);
    ASSERT_TRUE(PlayerPrefs::SaveIfChanged());
    Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("rate_game"), 1) << "a value set without Save was lost at quit";

    // Saved already: quitting does not write again over what is on disk.
    PlayerPrefs::SetInt("music", 0);
    ASSERT_TRUE(PlayerPrefs::Save());
    // The file is altered behind the store's back: memory holds 0 and the disk 5. A needless write
    // at quit would put the 0 back, so finding the 5 shows that nothing was written.
    WriteFile(File(), R"({"music": {"type": "int", "value": 5}})");
    ASSERT_TRUE(PlayerPrefs::SaveIfChanged());
    EXPECT_NE(ReadFile(File()).find("5"), std::string::npos);

    // Deleting counts as a change as well, so this time SaveIfChanged has to write.
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::SaveIfChanged());
    Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("rate_game"));
}

TEST_F(PlatformPlayerPrefs, ChangingDataDirReadsThatFoldersFile) {
    PlayerPrefs::SetInt("where", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // A second folder without a prefs file. The value loaded for the first folder must not show
    // through here, and it has to come back once the path is switched again.
    TempDir other;
    Application::SetDataDir(other.path.string());
    EXPECT_FALSE(PlayerPrefs::HasKey("where"));
    Application::SetDataDir(dir.path.string());
    EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
}

TEST_F(PlatformPlayerPrefs, TextThatIsNotUtf8DoesNotBreakSave) {
    // The bytes 0xff and 0xfe never occur in UTF-8, and by default the JSON library throws when
    // asked to write such text. The test asks that the key survives, not that the bytes come back
    // unchanged.
    PlayerPrefs::SetString("bad", "\xff\xfe");
    LogCapture cap;
    EXPECT_TRUE(PlayerPrefs::Save());
    Reload();
    EXPECT_TRUE(PlayerPrefs::HasKey("bad"));
    EXPECT_EQ(cap.Count(LogLevel::Error), 0);
}

// One damaged prefs file. The name becomes part of the test's name, where GoogleTest allows
// letters, digits and underscores.
struct CorruptCase {
    const char* name;
    std::string content;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const CorruptCase& c, std::ostream* out) { *out << c.name; }

class PlatformPlayerPrefsCorrupt : public PlatformPlayerPrefs,
                                   public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PlatformPlayerPrefsCorrupt, FileIsSetAsideAndDefaultsApply) {
    // The text is kept so that the file set aside can be compared with it byte for byte, both
    // right after the load and after a later save.
    const std::string content = GetParam().content;
    WriteFile(File(), content);
    const fs::path aside = dir.path / "prefs.json.corrupt-1";
    {
        LogCapture cap;
        // This first read triggers the load, which moves the bad file away and logs a warning with
        // its path. The default 9 differs from the 12 in some of the files, so a value taken from
        // a damaged file would be noticed.
        EXPECT_EQ(PlayerPrefs::GetInt("coins", 9), 9);
        EXPECT_TRUE(cap.Contains(LogLevel::Warning, File().string()));
    }
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(ReadFile(aside), content);

    PlayerPrefs::SetInt("coins", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reload();
    // A new capture begins after the reload, so the count covers just the load of the newly
    // written file, which must be sound again.
    LogCapture quiet;
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
    EXPECT_EQ(quiet.Count(LogLevel::Warning), 0);
    EXPECT_EQ(ReadFile(aside), content);
}

// The text has 81 characters, so the half used for the truncated case is 40 long and ends after
// the comma behind the first entry. The coins entry is complete there, yet the load must not pick
// it out of a broken file.
std::string GoodFile() { return R"({"coins": {"type": "int", "value": 12}, "name": {"type": "string", "value": "x"}})"; }

// One bad entry condemns the whole file: the case with the float has a valid coins entry of 12,
// and the test still expects the default. The int 99999999999 is above the 32-bit limit of
// 2147483647, and -1e39 fits a double but not a float, whose range ends near 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Platform, PlatformPlayerPrefsCorrupt,
    ::testing::Values(CorruptCase{"InvalidJson", "this is not json"},
                      CorruptCase{"Truncated", GoodFile().substr(0, GoodFile().size() / 2)},
                      CorruptCase{"Empty", ""},
                      CorruptCase{"Array", "[1, 2, 3]"},
                      CorruptCase{"EntryNotAnObject", R"({"coins": 12})"},
                      CorruptCase{"ValueOfWrongType", R"({"coins": {"type": "int", "value": "twelve"}})"},
                      CorruptCase{"IntOutOfRange", R"({"coins": {"type": "int", "value": 99999999999}})"},
                      // Read as infinity it would be saved as null, and the next start would lose the file.
                      CorruptCase{"FloatOutOfRange", R"({"coins": {"type": "int", "value": 12},
                                                          "volume": {"type": "float", "value": -1e39}})"},
                      CorruptCase{"UnknownType", R"({"coins": {"type": "bool", "value": true}})"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PlatformPlayerPrefs, EarlierSetAsideFilesAreNeverOverwritten) {
    WriteFile(dir.path / "prefs.json.corrupt-1", "first");
    WriteFile(File(), "second");
    LogCapture cap;
    // Called for its side effect: any access loads the file, which is not JSON and so has to be
    // set aside. Number 1 is taken, so the next free number is used.
    PlayerPrefs::HasKey("x");
    EXPECT_EQ(ReadFile(dir.path / "prefs.json.corrupt-1"), "first");
    EXPECT_EQ(ReadFile(dir.path / "prefs.json.corrupt-2"), "second");
}

TEST_F(PlatformPlayerPrefs, SaveIntoAFolderUnderAFileFails) {
    WriteFile(dir.path / "plain-file", "x");
    // No folder can be made below a plain file, so the save fails whatever rights the user running
    // the test has.
    Application::SetDataDir((dir.path / "plain-file" / "sub").string());
    PlayerPrefs::SetInt("a", 1);
    LogCapture cap;
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "prefs.json"));
    EXPECT_EQ(ReadFile(dir.path / "plain-file"), "x");
}

TEST_F(PlatformPlayerPrefs, FailedSaveLeavesTheOldFileIntact) {
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = ReadFile(File());
    // A folder where the temp file must go blocks the write, even for root.
    fs::create_directory(dir.path / "prefs.json.tmp");
    // The 2 exists in memory only. After the failed save and the reload, the old file must still
    // give 1.
    PlayerPrefs::SetInt("a", 2);
    LogCapture cap;
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(cap.Contains(LogLevel::Error, File().string()));
    EXPECT_EQ(ReadFile(File()), before);
    Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

} // namespace
