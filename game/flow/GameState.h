#pragma once
#include <array>
#include <cstdint>
#include <utility>

/// Where the game is: the studio intro, a title screen, play, or a room change.
enum class GameState : std::int32_t { Intro = 0, GameTitle = 1, Playing = 2, Paused = 3 };

constexpr auto EnumTable(GameState) {
    return std::array{std::pair{GameState::Intro, "Intro"}, std::pair{GameState::GameTitle, "GameTitle"},
                      std::pair{GameState::Playing, "Playing"}, std::pair{GameState::Paused, "Paused"}};
}
