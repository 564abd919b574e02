/*
 * Gives each kind of interactable a fixed number and pairs it with its text name in a table usable
 * at compile time. EnumTable takes a value only so that the enum's type selects the overload; the
 * value itself is not read.
 */
#pragma once
#include <array>
#include <cstdint>
#include <utility>

/// The kind of an interactable. The core gives the kinds no behaviour;
/// receivers compare them to decide what they accept.
enum class InteractableType : std::int32_t {
    // The numbers are written out, so moving a line does not change a kind's value. A
    // zero-initialised InteractableType is GENERIC.
    GENERIC = 0,
    CHARACTER = 1,
    WATERING_CAN = 2,
    BUCKET = 3,
    BEDPILLOW = 4,
    BOWL = 5,
    BOWL_REFILLER = 6,
    COOKINGPAN = 7,
    COOKING_INGREDIENT = 8,
    TEAPOT = 9,
    TEACUP = 10,
    JUG = 11,
    GLASS = 12,
    GLASSFILLER = 13,
    FORK = 14,
    SPOON = 15,
    HAT_SLEEP = 16,
    FRUIT = 17,
    BLENDER = 18,
    PLUSH = 19,
    BATH_TOY = 20,
    BALLOON = 21,
};

constexpr auto EnumTable(InteractableType) {
    using T = InteractableType;
    // The array's length is deduced from the rows, so adding one needs no count. The compiler does
    // not notice an enumerator without a row, so a new kind has to be added in both places. The
    // literals decay to const char*, which gives names of different lengths the one element type
    // the deduction needs.
    return std::array{std::pair{T::GENERIC, "GENERIC"},
                      std::pair{T::CHARACTER, "CHARACTER"},
                      std::pair{T::WATERING_CAN, "WATERING_CAN"},
                      std::pair{T::BUCKET, "BUCKET"},
                      std::pair{T::BEDPILLOW, "BEDPILLOW"},
                      std::pair{T::BOWL, "BOWL"},
                      std::pair{T::BOWL_REFILLER, "BOWL_REFILLER"},
                      std::pair{T::COOKINGPAN, "COOKINGPAN"},
                      std::pair{T::COOKING_INGREDIENT, "COOKING_INGREDIENT"},
                      std::pair{T::TEAPOT, "TEAPOT"},
                      std::pair{T::TEACUP, "TEACUP"},
                      std::pair{T::JUG, "JUG"},
                      std::pair{T::GLASS, "GLASS"},
                      std::pair{T::GLASSFILLER, "GLASSFILLER"},
                      std::pair{T::FORK, "FORK"},
                      std::pair{T::SPOON, "SPOON"},
                      std::pair{T::HAT_SLEEP, "HAT_SLEEP"},
                      std::pair{T::FRUIT, "FRUIT"},
                      std::pair{T::BLENDER, "BLENDER"},
                      std::pair{T::PLUSH, "PLUSH"},
                      std::pair{T::BATH_TOY, "BATH_TOY"},
                      std::pair{T::BALLOON, "BALLOON"}};
}
