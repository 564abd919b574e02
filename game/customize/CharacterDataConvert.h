#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/customize/CharacterData.h"
#include "kit/Singleton.h"

/// Keeps the saved outfits between runs in `character_cloths.json`. Lives in
/// the persistent scene, so the file is read before any play scene's dock
/// looks at the outfits. The file is written whole through a temp file and a
/// rename, so a crash mid-save leaves the old file or the new one; a file
/// that cannot be read whole is moved aside, never half-applied.
class CharacterDataConvert : public Singleton<CharacterDataConvert> {
public:
    static void Fields(engine::FieldTable<CharacterDataConvert>& t);

    static constexpr const char* FileName = "character_cloths.json";

    engine::Ref<CharacterData> dataSO; ///< the outfits read into and written from

    /// Kept across scene loads: the customize screen saves through it.
    void Awake() override;
    void Start() override { ReadData(); }

    /// Loads the file into dataSO; a missing or unreadable file leaves it as built.
    void ReadData();
    /// Writes dataSO to the file in the persistent data folder. False (with an
    /// error logged) when it could not; the file on disk is then as it was.
    bool WriteData();

    /// Where the file is read: the persistent data folder when it exists, else
    /// the read-only streaming assets.
    static std::string DataPath();
    /// Where it is written: always the persistent data folder.
    static std::string WritePath();

    /// What a file says, read whole before anything is applied.
    struct Parsed {
        std::string problem;                    ///< why the file is unusable; empty when it is usable
        std::vector<CharacterClothData> slots;  ///< one per slot object of the file
        std::vector<std::string> warnings;      ///< names refused (and left empty)
    };
    static Parsed Parse(std::string_view text);
    /// The file's text for these slots: pretty-printed, ten keys a slot.
    static std::string Serialize(const std::vector<CharacterClothData>& slots);
    /// Copies parsed slots into `data`; slots beyond the asset's are dropped
    /// with a warning. Returns how many were copied.
    static std::size_t Apply(const std::vector<CharacterClothData>& slots, CharacterData& data);

private:
    /// A bad file that could not be moved aside: writing would overwrite it.
    std::optional<std::string> corruptNotMoved;
};
