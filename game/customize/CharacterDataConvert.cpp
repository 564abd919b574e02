/*
 * Moves outfit records between the shared asset and a JSON file. Loading picks a path, reads the
 * text, checks all of it and then copies the records over; saving turns the asset's records into
 * text and writes that. One table of keys drives both directions, so they agree on names and
 * types. A bad file that could not be moved away is remembered by the load, and a later save tries
 * the move again before it writes.
 */
#include "game/customize/CharacterDataConvert.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"
#include "game/customize/ClothResources.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// One JSON key and the member it fills. Exactly one of `text` and `flag` is set: Parse and
// Serialize test `flag` and otherwise go through `text`, so a row with neither would use a null
// member pointer.
struct Key {
    const char* name;
    std::string CharacterClothData::*text = nullptr;
    bool CharacterClothData::*flag = nullptr;
};

// The file's keys, in the order they are written.
const Key Keys[] = {
    {"m_hairMesh", &CharacterClothData::m_hairMesh},
    {"m_hairMaterial", &CharacterClothData::m_hairMaterial},
    {"m_shirtMesh", &CharacterClothData::m_shirtMesh},
    {"m_sleeveL", &CharacterClothData::m_sleeveL},
    {"m_sleeveR", &CharacterClothData::m_sleeveR},
    {"m_shirtMaterial", &CharacterClothData::m_shirtMaterial},
    {"m_isDress", nullptr, &CharacterClothData::m_isDress},
    {"m_shortMesh", &CharacterClothData::m_shortMesh},
    {"m_shortMaterial", &CharacterClothData::m_shortMaterial},
    {"m_hasData", nullptr, &CharacterClothData::m_hasData},
};

constexpr const char* ListKey = "characterCloths";

} // namespace

void CharacterDataConvert::Fields(engine::FieldTable<CharacterDataConvert>& t) {
    t.Field("dataSO", &CharacterDataConvert::dataSO);
}

void CharacterDataConvert::Awake() { engine::DontDestroyOnLoad(transform()->root()->gameObject()); }

std::string CharacterDataConvert::DataPath() {
    const fs::path persistent = engine::Application::persistentDataPath();
    std::error_code ec;
    // The folder is tested, not the file: with the folder there but no file in it, the path still
    // points into it and the streaming assets are not tried. An error from the test counts as no
    // folder.
    if (fs::is_directory(persistent, ec)) return (persistent / FileName).string();
    return (fs::path(engine::Application::streamingAssetsPath()) / FileName).string();
}

std::string CharacterDataConvert::WritePath() {
    return (fs::path(engine::Application::persistentDataPath()) / FileName).string();
}

// A problem ends the parse at once and may leave earlier records in `slots`, so callers must look
// at `problem` first. A warning costs just the one name.
CharacterDataConvert::Parsed CharacterDataConvert::Parse(std::string_view text) {
    Parsed out;
    const ordered_json doc = ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return out.problem = "not valid JSON", out;
    if (!doc.is_object()) return out.problem = "not a JSON object", out;
    const auto list = doc.find(ListKey);
    if (list == doc.end() || !list->is_array())
        return out.problem = std::string("no \"") + ListKey + "\" list", out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const ordered_json& slot = (*list)[i];
        const std::string where = "slot " + std::to_string(i);
        if (!slot.is_object()) return out.problem = where + " is not an object", out;
        CharacterClothData record;
        // Each key is required: a slot 2 without m_sleeveL makes the whole file unusable, with the
        // problem "slot 2 has no "m_sleeveL"".
        for (const Key& key : Keys) {
            const auto value = slot.find(key.name);
            if (value == slot.end()) return out.problem = where + " has no \"" + key.name + "\"", out;
            if (key.flag) {
                if (!value->is_boolean()) return out.problem = where + " \"" + key.name + "\" is not true/false", out;
                record.*key.flag = value->get<bool>();
                continue;
            }
            if (!value->is_string()) return out.problem = where + " \"" + key.name + "\" is not a text", out;
            const std::string& name = value->get_ref<const std::string&>();
            // An empty name is valid and means no asset. A refused one is quoted through dump,
            // which escapes control characters, so a line break in it can't split the log line.
            if (!name.empty() && !ClothResources::IsPlainAssetName(name)) {
                out.warnings.push_back(where + " \"" + key.name + "\" = " + ordered_json(name).dump(-1, ' ', false, ordered_json::error_handler_t::replace) +
                                       " is not a plain asset name; left empty");
                continue;
            }
            record.*key.text = name;
        }
        out.slots.push_back(std::move(record));
    }
    return out;
}

// m_index is not written: a record's place in the list is its number.
std::string CharacterDataConvert::Serialize(const std::vector<CharacterClothData>& slots) {
    ordered_json list = ordered_json::array();
    for (const CharacterClothData& record : slots) {
        ordered_json slot = ordered_json::object();
        for (const Key& key : Keys) {
            if (key.flag) slot[key.name] = record.*key.flag;
            else slot[key.name] = record.*key.text;
        }
        list.push_back(std::move(slot));
    }
    ordered_json doc = ordered_json::object();
    doc[ListKey] = std::move(list);
    // Names can come from models, and dump throws on invalid UTF-8 by default; `replace` writes a
    // substitute character instead.
    return doc.dump(4, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

// With 5 slots in the file and 3 in the asset, 3 are copied; with 2 in the file, the asset's third
// keeps what it had.
std::size_t CharacterDataConvert::Apply(const std::vector<CharacterClothData>& slots, CharacterData& data) {
    const std::size_t count = std::min(slots.size(), data.characterCloths.size());
    if (slots.size() > count)
        engine::Debug::LogWarning("CharacterData: the file has " + std::to_string(slots.size()) + " slots, the game " +
                                  std::to_string(count) + "; the extra ones are ignored");
    for (std::size_t i = 0; i < count; ++i) {
        // Parsed records carry no index, so the asset's own is saved across the copy.
        const std::int32_t index = data.characterCloths[i].m_index;
        data.characterCloths[i] = slots[i];
        data.characterCloths[i].m_index = index;
    }
    return count;
}

void CharacterDataConvert::ReadData() {
    if (!dataSO) {
        engine::Debug::LogError("CharacterData SO is null.");
        return;
    }
    const std::string path = DataPath();
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        // The first run has no file yet: nothing has gone wrong.
        engine::Debug::Log("JSON file not found at: " + path);
        return;
    }
    const std::optional<std::string> text = engine::AtomicFile::ReadWhole(path);
    // A failed read is given the shape of a failed parse, so both take the same way out below.
    Parsed parsed = text ? Parse(*text) : Parsed{"cannot be read", {}, {}};
    if (!parsed.problem.empty()) {
        // Only the persistent copy is ours to move; the shipped one is read-only.
        if (path != WritePath()) {
            engine::Debug::LogError("CharacterData: " + path + " is unreadable (" + parsed.problem +
                                    "); keeping the built-in outfits");
            return;
        }
        const std::optional<fs::path> aside = engine::AtomicFile::MoveAside(path, ec);
        if (aside) {
            engine::Debug::LogError("CharacterData: " + path + " is unreadable (" + parsed.problem + "); moved to " +
                                    aside->string() + ", keeping the built-in outfits");
        } else {
            engine::Debug::LogError("CharacterData: " + path + " is unreadable (" + parsed.problem +
                                    ") and could not be moved aside: " + ec.message() +
                                    "; keeping the built-in outfits");
            // Without this note the next WriteData would replace the file that is still there.
            corruptNotMoved = path;
        }
        return;
    }
    for (const std::string& warning : parsed.warnings) engine::Debug::LogWarning("CharacterData: " + path + ": " + warning);
    Apply(parsed.slots, *dataSO);
    engine::Debug::Log("CharacterData imported from JSON file: " + path);
}

bool CharacterDataConvert::WriteData() {
    if (!dataSO) {
        engine::Debug::LogError("CharacterData SO is null.");
        return false;
    }
    const std::string path = WritePath();
    if (corruptNotMoved && *corruptNotMoved == path) {
        std::error_code ec;
        // The move is tried again at save time. If the file has gone in the meantime there is
        // nothing to protect, and the save goes on.
        if (fs::exists(path, ec) && !engine::AtomicFile::MoveAside(path, ec)) {
            engine::Debug::LogError("CharacterData: not exported, " + path + " would overwrite the unreadable file");
            return false;
        }
        corruptNotMoved.reset();
    }
    if (!engine::AtomicFile::Write(path, Serialize(dataSO->characterCloths))) {
        engine::Debug::LogError("CharacterData: could not export to " + path + "; the outfits stay in memory");
        return false;
    }
    engine::Debug::Log("Exported CharacterData to: " + path);
    return true;
}
