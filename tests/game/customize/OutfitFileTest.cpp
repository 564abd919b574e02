/*
 * Checks the outfit file from name cleaning to a save cut off by a kill. The fixture ties one
 * CharacterData to one CharacterDataConvert: WriteData turns the slots in memory into the file,
 * and ReadData brings the file back into the same slots, so a test changes one side and compares
 * the other. Tests of reading first place a file with Put, and bad input has to leave the slots as
 * they were. The kill test uses fork, pipes and signals, so it needs a POSIX system.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/scene/Resources.h"
#include "game/GameComponents.h"
#include "game/customize/CharacterData.h"
#include "game/customize/CharacterDataConvert.h"
#include "game/customize/ClothResources.h"
#include "game/customize/PartCharacter.h"
#include "kit/KitComponents.h"
#include "tests/game/customize/CustomizeFixture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using customizetest::Fixture;

// A file that is missing or cannot be opened reads as an empty string, so a comparison with
// expected text fails instead of throwing.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A full outfit in which only the hair differs from call to call, so the hair name tells one slot
// from another in the checks.
CharacterClothData Dressed(const std::string& hair) {
    CharacterClothData d;
    d.m_hairMesh = hair;
    d.m_hairMaterial = "Hair_Blonde";
    d.m_shirtMesh = "Shirt_Tee";
    d.m_sleeveL = "Shirt_Tee_Sleeve_L";
    d.m_sleeveR = "Shirt_Tee_Sleeve_R";
    d.m_shirtMaterial = "Cloth_Red";
    d.m_shortMesh = "Pants_Dungarees";
    d.m_shortMaterial = "Cloth_LightDenim";
    d.m_hasData = true;
    return d;
}

/// The outfit file's owner on a world of its own, with the game's data and
/// a data folder of its own ("user", not created until something writes).
class OutfitFile : public ::testing::Test {
protected:
    void SetUp() override {
        customizetest::UseGameData(user);
        CharacterDataConvert::ResetForTests();
        data = engine::Resources::Load<CharacterData>("C/Character/CharacterClothData");
        ASSERT_NE(data, nullptr);
        // The tests below index slots up to 3 and loop to 4, so another count has to stop them
        // here before they run past the end.
        ASSERT_EQ(data->characterCloths.size(), 4u);
        convert = engine::GameObject::Create("Convert")->AddComponent<CharacterDataConvert>();
        convert->dataSO = data;
    }
    void TearDown() override { customizetest::Forget(); }
    fs::path File() const { return user / CharacterDataConvert::FileName; }
    // Makes the folder first, since an ofstream does not, and replaces what the file held. The
    // stream is a temporary, closed at the end of its statement, so the text is written out before
    // ReadData opens the file.
    void Put(const std::string& text) const {
        fs::create_directories(user);
        std::ofstream(File()) << text;
    }

    testsupport::TempDir temp;
    // Built from temp.path, so temp has to stay declared above it.
    fs::path user = temp.path / "user";
    engine::World world;
    CharacterData* data = nullptr;
    CharacterDataConvert* convert = nullptr;
};

TEST(OutfitNames, RemoveSubGivesTheAssetsOwnName) {
    // Each form of the suffix is dropped once: "Clothes (Instance) Instance" loses one of each and
    // gives "Clothes", while a second copy of the same form stays.
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {
        {"Cloth_Red (Instance)", "Cloth_Red"},
        {"Hair_Bun Instance", "Hair_Bun"},
        {"Shirt_Tee", "Shirt_Tee"},
        {"Clothes (Instance) Instance", "Clothes"},
        {"A (Instance) (Instance)", "A (Instance)"}, // only the first copy suffix goes
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(CharacterData::RemoveSub(c.input), c.expected);
    }
}

TEST(OutfitNames, OnlyPlainAssetNamesAreLookedUp) {
    for (const char* good : {"Hair_Bun", "Character_KShirt_Sleeve_L", "Cloth Red 2"}) {
        SCOPED_TRACE(good);
        EXPECT_TRUE(ClothResources::IsPlainAssetName(good));
    }
    // Separators, a colon, a control character, a leading space and the empty name are each
    // refused. A space inside a name is fine, as "Cloth Red 2" above shows.
    for (const char* bad : {"", "../prefs", "..", "/etc/passwd", "Character/CustomCharacter", "a\\b", "Models:X", " x",
                            "tab\there"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ClothResources::IsPlainAssetName(bad));
    }
}

TEST_F(OutfitFile, ASavedSlotIsWrittenWithEverySlotInOrderAndReadsBackTheSame) {
    // Some names go in with an instance suffix and some without; the slot has to keep the bare
    // ones, so "Cloth_Pink (Instance)" is expected in the file as "Cloth_Pink".
    data->SaveData(2, "Hair_Pigtails Instance", "Hair_Blonde (Instance)", "Dress_Pink", "Dress_Pink_Sleeve_L",
                   "Dress_Pink_Sleeve_R", "Cloth_Pink (Instance)", true, "Character_KShorts", "Clothes (Instance)");
    engine::LogCapture log;
    ASSERT_TRUE(convert->WriteData());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Exported CharacterData to: " + File().string()));

    // ordered_json keeps the keys as the file has them. Plain json sorts them by name, and the
    // check of the key order below would then say nothing about the file.
    const auto doc = nlohmann::ordered_json::parse(ReadText(File()));
    ASSERT_EQ(doc["characterCloths"].size(), 4u);
    const auto& slot = doc["characterCloths"][2];
    std::vector<std::string> keys;
    for (const auto& [key, value] : slot.items()) keys.push_back(key);
    const std::vector<std::string> fileOrder{"m_hairMesh",      "m_hairMaterial", "m_shirtMesh", "m_sleeveL",
                                             "m_sleeveR",       "m_shirtMaterial", "m_isDress",  "m_shortMesh",
                                             "m_shortMaterial", "m_hasData"};
    EXPECT_EQ(keys, fileOrder);
    EXPECT_EQ(slot["m_hairMesh"], "Hair_Pigtails");
    EXPECT_EQ(slot["m_shirtMaterial"], "Cloth_Pink");
    EXPECT_EQ(slot["m_isDress"], true);
    EXPECT_EQ(slot["m_hasData"], true);
    EXPECT_EQ(doc["characterCloths"][0]["m_hasData"], false);

    // A copy, not a reference: the slots are emptied next, so equality afterwards proves that
    // ReadData restored them from the file.
    const std::vector<CharacterClothData> saved = data->characterCloths;
    for (int i = 0; i < 4; ++i) data->RemoveData(i);
    convert->ReadData();
    EXPECT_EQ(data->characterCloths, saved);
}

TEST_F(OutfitFile, AFileOfFewerSlotsUpdatesOnlyTheFirstAndOneOfMoreIgnoresTheRestWithAWarning) {
    // Set in memory only. Slot 3 lies beyond the two slots of the first file, so this outfit has
    // to survive that read and be replaced by the six-slot one.
    data->characterCloths[3] = Dressed("Hair_Bob");
    Put(Fixture("two_slots.json"));
    convert->ReadData();
    EXPECT_EQ(data->characterCloths[0].m_hairMesh, "Hair_Pigtails");
    EXPECT_FALSE(data->characterCloths[1].m_hasData);
    EXPECT_EQ(data->characterCloths[3].m_hairMesh, "Hair_Bob"); // beyond the file: kept

    Put(Fixture("six_slots.json"));
    engine::LogCapture log;
    convert->ReadData();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the extra ones are ignored"));
    EXPECT_EQ(data->characterCloths.size(), 4u);
    EXPECT_EQ(data->characterCloths[3].m_hairMesh, "Hair_Pigtails");
    EXPECT_TRUE(fs::exists(File())); // a usable file stays where it is
}

TEST_F(OutfitFile, AMalformedFileIsMovedAsideAndTheBuiltInOutfitsStay) {
    for (const char* name : {"cut_short.json", "wrong_type.json", "missing_keys.json", "not_an_object.json"}) {
        SCOPED_TRACE(name);
        // Starting each case without the folder keeps the name of the moved file at ".corrupt-1";
        // leftovers of the case before would also confuse the checks that follow.
        fs::remove_all(user);
        // An outfit set by hand differs from the loaded data, so both a partly applied file and a
        // reset to the defaults would show.
        data->characterCloths[1] = Dressed("Hair_Curly");
        const std::vector<CharacterClothData> before = data->characterCloths;
        const std::string text = Fixture(name);
        Put(text);
        engine::LogCapture log;
        convert->ReadData();
        EXPECT_EQ(data->characterCloths, before); // nothing half-applied
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, File().string()));
        EXPECT_FALSE(fs::exists(File()));
        const fs::path aside = File().string() + ".corrupt-1";
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(ReadText(aside), text);
        // The next save writes a new file and leaves the bad one for a person to see.
        ASSERT_TRUE(convert->WriteData());
        EXPECT_EQ(ReadText(aside), text);
        // An empty problem text is how Parse reports a file it could use.
        EXPECT_FALSE(CharacterDataConvert::Parse(ReadText(File())).problem.size());
    }
}

TEST_F(OutfitFile, NamesThatArePathsAreSkippedAndLogged) {
    Put(Fixture("path_names.json"));
    engine::LogCapture log;
    convert->ReadData();
    const CharacterClothData& slot = data->characterCloths[0];
    EXPECT_TRUE(slot.m_hasData);
    EXPECT_EQ(slot.m_hairMesh, "");
    EXPECT_EQ(slot.m_shirtMesh, "");
    EXPECT_EQ(slot.m_sleeveR, "");
    EXPECT_EQ(slot.m_shortMesh, "");
    EXPECT_EQ(slot.m_sleeveL, "Shirt_Tee_Sleeve_L");
    // One warning for each of the four names blanked above. A bad name costs only its own field:
    // the left sleeve and the slot itself are still taken.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "not a plain asset name"), 4);
    // Nor are they looked up when they come another way.
    EXPECT_EQ(PartCharacter::LoadMesh("../Prefabs/Character"), nullptr);
    EXPECT_EQ(PartCharacter::LoadMesh("Character/CustomCharacter"), nullptr);
    // Plain names do load, so the nulls above come from the form of the name and not from missing
    // game data.
    EXPECT_NE(PartCharacter::LoadMesh("Shirt_Tee"), nullptr);
    EXPECT_NE(PartCharacter::LoadMaterial("Cloth_Red"), nullptr);
}

TEST_F(OutfitFile, ReadingFallsBackToTheShippedFileButWritingGoesToTheDataFolder) {
    testsupport::TempDir shipped;
    shipped.Write(CharacterDataConvert::FileName, Fixture("two_slots.json"));
    setenv("PLAYHOUSE_DATA", shipped.path.c_str(), 1);
    engine::Application::ResetForTests();
    engine::Application::SetDataDir(user.string());
    ASSERT_FALSE(fs::exists(user));
    // With no file in the data folder, the path for reading is the one in the folder named by
    // PLAYHOUSE_DATA.
    EXPECT_EQ(CharacterDataConvert::DataPath(), (shipped.path / CharacterDataConvert::FileName).string());
    convert->ReadData();
    EXPECT_EQ(data->characterCloths[0].m_hairMesh, "Hair_Pigtails");

    data->SaveData(1, "Hair_Bun", "Hair_Black", "", "", "", "", false, "", "");
    ASSERT_TRUE(convert->WriteData());
    EXPECT_TRUE(fs::exists(File())); // the folder was made
    // Reading came from this file, yet saving must not touch it: its text is still the fixture's.
    EXPECT_EQ(ReadText(shipped.path / CharacterDataConvert::FileName), Fixture("two_slots.json"));
}

TEST_F(OutfitFile, AWriteThatFailsIsAnErrorNotAnExport) {
    // A folder cannot be made below a regular file, whatever the user's rights, so the write fails
    // even when the tests run as root.
    std::ofstream(temp.path / "blocker") << "a file where the folder should be";
    engine::Application::SetDataDir((temp.path / "blocker" / "user").string());
    engine::LogCapture log;
    EXPECT_FALSE(convert->WriteData());
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "Exported CharacterData to: "));
}

TEST_F(OutfitFile, ASaveKilledAtAnyPointLeavesTheOldFileOrTheNewOne) {
    // Two outfits of clearly different length, so a torn write cannot pass for either.
    std::vector<CharacterClothData> oldSlots(4), newSlots(4, Dressed("Hair_Ponytail"));
    oldSlots[0] = Dressed("Hair_Bun");
    // The round checks compare whole texts, so Serialize has to give exactly what WriteData puts
    // in the file.
    const std::string oldText = CharacterDataConvert::Serialize(oldSlots);
    const std::string newText = CharacterDataConvert::Serialize(newSlots);
    data->characterCloths = oldSlots;
    ASSERT_TRUE(convert->WriteData());

    // The fixed seed repeats the same save counts and delays on each run; where the kill lands
    // still depends on the scheduler.
    std::mt19937 random(7);
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this block, so it cannot go on to run the rest of the test. It
        // works on its own copy of memory, and only the file and the pipe are shared with the
        // parent.
        if (child == 0) {
            ::close(pipeFds[0]);
            engine::LogCapture quiet;
            for (int i = 0;; ++i) {
                // Saves alternate, new outfits first and then old, so the file's content changes
                // with each save.
                data->characterCloths = i % 2 ? oldSlots : newSlots;
                convert->WriteData();
                (void)!::write(pipeFds[1], "s", 1);
            }
        }
        ::close(pipeFds[1]);
        // Let it finish a few saves, then kill it somewhere inside the next one.
        const int saves = 1 + static_cast<int>(random() % 3);
        char c;
        // Each byte stands for one finished save, so this waits for one to three of them. The
        // parent has closed its writing end, so a child that dies early gives 0 here and fails the
        // test instead of hanging it.
        for (int i = 0; i < saves; ++i) ASSERT_EQ(::read(pipeFds[0], &c, 1), 1);
        // volatile keeps the compiler from removing the empty loop, whose 0 to 199999 turns shift
        // the moment of the kill.
        volatile unsigned spin = 0;
        for (unsigned n = random() % 200000; n > 0; --n) spin = spin + 1;
        ::kill(child, SIGKILL);
        // Waiting for the child's end before reading the file makes sure that no write is still
        // going on.
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeFds[0]);
        const std::string text = ReadText(File());
        // Comparing the whole text also catches a missing, empty or half-written file, since none
        // of these equals either version.
        ASSERT_TRUE(text == oldText || text == newText) << text.size() << " bytes: " << text.substr(0, 80);
    }
}

} // namespace
