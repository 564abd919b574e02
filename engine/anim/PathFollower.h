#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Moves its object along `points` (world space), straight from point to
/// point at `speed` × `velocityBias` units a second; a closed path runs on
/// from the last point back to the first for ever, an open one stops at its end.
class PathFollower : public Component {
public:
    static void Fields(FieldTable<PathFollower>& t);

    std::vector<Vector3> points;
    bool closed = false;
    float speed = 1.0f;
    float velocityBias = 1.0f;
    bool playOnAwake = true;
    /// Turns the object's forward along the way it moves.
    bool faceDirection = false;

    void Play();
    void Pause();
    /// Back to the first point, not playing.
    void Rewind();
    bool isPlaying() const { return playing; }
    /// Distance travelled along the path (within one lap when closed).
    float distance() const { return travelled; }
    /// 0 at the start, 1 at the end (or a whole lap).
    float progress() const;
    /// Length of the path, with the closing leg when closed.
    float length() const;
    /// The point `along` units from the start.
    Vector3 PointAt(float along) const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Place();
    Vector3 DirectionAt(float along) const;

    float travelled = 0.0f;
    bool playing = false;
};

} // namespace engine
