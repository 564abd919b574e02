#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/GameComponents.h"
#include "kit/KitComponents.h"
#include "tests/support/ScriptRun.h"

namespace customizetest {

/// The game's own data (clothes, outfits, prefabs) with `user` as the data
/// folder; every component registered. Undo with Forget.
inline void UseGameData(const std::filesystem::path& user) {
    engine::RegisterEngineComponents();
    BramwickKit::RegisterKitComponents();
    game::RegisterGameComponents();
    setenv("PLAYHOUSE_DATA", (testsupport::SourceDir() + "/data").c_str(), 1);
    engine::Application::ResetForTests();
    engine::Application::SetDataDir(user.string());
    engine::PlayerPrefs::ResetForTests();
}

inline void Forget() {
    unsetenv("PLAYHOUSE_DATA");
    engine::Application::ResetForTests();
    engine::PlayerPrefs::ResetForTests();
}

/// A file of tests/game/customize/fixtures.
inline std::string Fixture(const std::string& name) {
    std::ifstream in(testsupport::SourceDir() + "/tests/game/customize/fixtures/" + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace customizetest
