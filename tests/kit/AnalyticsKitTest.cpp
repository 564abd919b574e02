/*
 * Checks that an analytics kit passes posted events on to a sink, and how single values are
 * written as text. The fixture installs a sink that records into a vector, so a test posts through
 * the kit and then reads the names and data back in posting order. The sink belongs to the class
 * and not to one kit, so it is set and cleared around each fixture test.
 */
#include "kit/AnalyticsKit.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"

using BramwickKit::AnalyticsData;
using BramwickKit::AnalyticsKit;
using BramwickKit::AnalyticsValue;

namespace {

class KitAnalyticsKit : public ::testing::Test {
protected:
    void SetUp() override {
        AnalyticsKit::SetSink([this](const std::string& name, const AnalyticsData& data) { posted.emplace_back(name, data); });
        kit = engine::GameObject::Create("AnalyticsKit")->AddComponent<AnalyticsKit>();
    }
    // The sink captures this fixture by pointer, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { AnalyticsKit::SetSink({}); }

    engine::World world;
    AnalyticsKit* kit = nullptr;
    std::vector<std::pair<std::string, AnalyticsData>> posted;
};

TEST_F(KitAnalyticsKit, PostHandsTheEventAndItsDataToTheSinkAsGiven) {
    kit->Post("ParentalControl_RateButton");
    kit->Post("RateThisAppPopup_RateButton", {{"Rating", std::int64_t{4}}});
    kit->Post("TimeSpentInRoom", {{"TimeSpent", 3.25}, {"RoomNumber", "2"}});
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0].first, "ParentalControl_RateButton");
    EXPECT_TRUE(posted[0].second.empty());
    // Variants compare equal only when they hold the same alternative, so a 4 stored as a double
    // would fail here.
    EXPECT_EQ(posted[1].second, (AnalyticsData{{"Rating", std::int64_t{4}}}));
    // Order as the caller listed it, each value keeping its type.
    ASSERT_EQ(posted[2].second.size(), 2u);
    EXPECT_EQ(posted[2].second[0].first, "TimeSpent");
    EXPECT_EQ(std::get<double>(posted[2].second[0].second), 3.25);
    // std::get throws if the text literal was stored as another type, such as bool.
    EXPECT_EQ(std::get<std::string>(posted[2].second[1].second), "2");
}

TEST_F(KitAnalyticsKit, WithoutASinkEventsAreDroppedWithAWarning) {
    AnalyticsKit::SetSink({});
    engine::LogCapture log;
    kit->Post("Popup_CloseButton", {{"AdVersion", "app - Version: x"}});
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "dropped event Popup_CloseButton"));
}

TEST(KitAnalyticsValue, ToTextWritesEachValueAsPeopleReadIt) {
    const std::pair<AnalyticsValue, const char*> cases[] = {
        {std::int64_t{5}, "5"},   {std::int64_t{-120}, "-120"}, {2.5, "2.5"}, {0.1, "0.1"},
        {true, "true"},           {false, "false"},             {std::string("text"), "text"},
        {std::string(""), ""},
    };
    // 0.1 must come out in its short form, without the extra digits of its inexact binary value.
    for (const auto& [value, text] : cases) EXPECT_EQ(BramwickKit::ToText(value), text);
}

} // namespace
