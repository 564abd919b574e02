#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/math/Vector3.h"

namespace engine {
class Scene;
}

namespace playhouse {

/// What must hold after every frame of a toddler's play, checked over the
/// components of every loaded scene, so it grows with the game: each slot and
/// seat holds at most one thing which names its holder back, stored and worn
/// objects are kinematic, every interactable stays where a child can reach
/// it, the five built-in characters exist, the heap stops growing, and no
/// address is opened before a parental gate has been passed.
class MonkeyInvariants {
public:
    /// How long an interactable may be out of reach, in seconds (thrown
    /// things fly a while, and the game brings a lost one back in less).
    float outOfReachSeconds = 8;
    /// How long a character may be out of its room's picture while nothing
    /// holds it: the game's lost-thing time, its look interval and its pop.
    float characterOutOfSightSeconds = 3;
    /// The heap may grow this much over what the same scenes held once the
    /// first minute had passed.
    std::size_t heapGrowthBytes = 64u << 20;
    /// Loading and the first visits fill caches; the heap is watched after this.
    float heapSettleSeconds = 60;

    /// The first breach, or empty. `frame` is the frame that just ran.
    std::string Check(int frame);

    /// Bytes the allocator holds for the program now (0 when unknown).
    static std::size_t HeapBytes();

private:
    std::string CheckCharacters();
    std::string CheckSlots();
    std::string CheckSeats();
    std::string CheckStorage();
    std::string CheckReach(float now);
    std::string CheckHeap(float now);
    std::string CheckLinks();

    struct Reach {
        engine::Vector3 low, high; ///< the box of the scene's floors and walls and where its interactables started
        bool walled = false;       ///< the floors and walls are in the box
        bool empty = true;         ///< no point in the box yet
        std::map<std::uint64_t, engine::Vector3> starts;
        std::map<std::uint64_t, float> outSince;
    };
    std::map<const engine::Scene*, Reach> reach;
    std::set<const engine::Scene*> scenesWithCharacters;
    std::map<std::string, std::size_t> heapBaseline; ///< by the loaded scenes' names
    float nextHeapCheck = 0;
    bool gatePassed = false;
    std::optional<std::uintmax_t> linksAtStart; ///< the links file's size at the first check
};

} // namespace playhouse
