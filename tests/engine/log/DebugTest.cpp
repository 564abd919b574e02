/*
 * Nested log captures: the inner one takes messages while it lives, and the outer one resumes when
 * that scope ends.
 */
#include "engine/log/Debug.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Log, CaptureNestsAndRestoresTheOuterOne) {
    LogCapture outer;
    Debug::Log("first");
    {
        LogCapture inner;
        Debug::LogWarning("[AdManager] second");
        EXPECT_TRUE(inner.Contains(LogLevel::Warning, "[AdManager]"));
        EXPECT_EQ(inner.Count(LogLevel::Info), 0);
    }
    Debug::LogError("third");
    // The warning went to inner alone, leaving "first" and "third" here.
    ASSERT_EQ(outer.Records().size(), 2u);
    EXPECT_EQ(outer.Records()[0].message, "first");
    EXPECT_EQ(outer.Records()[1].level, LogLevel::Error);
}
