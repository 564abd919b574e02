#pragma once
#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/scene/SceneLoader.h"

namespace proptest {

/// Loads `text` as a scene of its own: it loads when `error` is empty, else
/// the load fails with an error line holding `error`.
inline void ExpectLoadOutcome(engine::World& world, const std::string& name, const std::string& text,
                              const std::string& error) {
    engine::Scene* scene = world.CreateScene("Room " + name);
    engine::LogCapture log;
    const bool ok = engine::SceneLoader::LoadInto(scene, engine::Json::parse(text), "room.json");
    EXPECT_EQ(ok, error.empty());
    if (!ok) {
        ASSERT_FALSE(log.Records().empty());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, error)) << log.Records()[0].message;
    }
}

} // namespace proptest
