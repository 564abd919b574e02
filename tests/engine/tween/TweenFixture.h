#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace tweentest {

/// Plain values for the generic tweens, and a count of every write so a test
/// can see that a dead target is never written to.
class Dial : public engine::Component {
public:
    float value = 0.0f;
    engine::Vector2 point;
    engine::Vector3 offset;
    engine::Color tint = engine::Color::white();
    int writes = 0;
};

/// A fresh world per case, frames of 1/60 s, and what the callbacks did.
class TweenFixture : public ::testing::Test {
protected:
    engine::Transform* Object(const char* name, engine::Vector3 position = {}) {
        engine::Transform* t = engine::GameObject::Create(name)->transform();
        t->SetPosition(position);
        return t;
    }
    Dial* MakeDial(const char* name = "Dial") { return engine::GameObject::Create(name)->AddComponent<Dial>(); }
    /// A float tween of `dial->value`, bound to the dial.
    engine::TweenHandle TweenValue(Dial* dial, float end, float seconds) {
        return engine::Tween::To(
                   dial, [dial] { return dial->value; },
                   [dial](float v) {
                       dial->value = v;
                       ++dial->writes;
                   },
                   end, seconds)
            ->SetEase(engine::Ease::Linear);
    }
    static void Frames(int n) { engine::FrameLoop::Run(n); }
    /// A callback that writes "<what>@<frame>" into `events`.
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back(what + "@" + std::to_string(engine::Time::frameCount())); };
    }

    engine::World world;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

} // namespace tweentest
