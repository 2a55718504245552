#include "MapGame.h"

namespace Autoryn::Playtest
{
namespace
{
using MissionLimits = Testing::MapGame;

// The driving test has a timer and a speed limit. Flat out, it is failed for speeding.
TEST_F(MissionLimits, TellWhatTheRunningMissionHasUsedAndKeepItWhenItEnds)
{
    Pass("school", 3);
    OpenMap();
    Play(R"(click Actions/StartButton
            until limits.time.0.used > 3
            expect limits.mission == school_4
            expect limits.time.0.limit == 600
            expect limits.speed.higher.limit == 35
            mark used limits.time.0.used
            wait 2
            expect limits.time.0.used >= $used+1.95
            expect limits.time.0.used <= $used+2.05
            key Up down)");
    float before = 0.0f;
    for (int frame = 0; _session.Limits().Last().GetString("mission") != "school_4"; ++frame)
    {
        ASSERT_LT(frame, 3600) << "it is not over after a minute";
        before = _session.Limits().Running()["time"][0].GetFloat("used");
        _session.RunFrame();
    }
    Play("key Up up\nuntil dialog MissionComplete");

    const Json last = _session.Limits().Last();
    EXPECT_EQ(last.GetString("mission"), "school_4");
    EXPECT_EQ(last.GetString("result"), "failed");
    EXPECT_TRUE(_session.Limits().Running().IsNull());
    // What it had used in its last frame, not what the timer reads once it is reset.
    EXPECT_NEAR(last["time"][0].GetFloat("used"), before, 0.05f);
    EXPECT_EQ(last["time"].Size(), 1u);
    const Json& speed = last["speed"];
    EXPECT_GT(speed["higher"].GetFloat("top"), 35.0f);
    EXPECT_GE(speed.GetFloat("top"), speed["higher"].GetFloat("top"));
    EXPECT_EQ(last["health"].GetFloat("start"), 1.0f);
    EXPECT_EQ(last["cargo"].GetInt("lost"), 0);
}

// The wedding car must reach the pump within so many metres.
TEST_F(MissionLimits, TellHowFarTheOdometerHasCounted)
{
    Own("chevy");
    Pass("school");
    Pass("parking", 5);
    Pass("challenge");
    OpenMap();
    SelectPack("parking");
    Play(R"(click Actions/StartButton
            through ConfirmButton
            until limits.distance.0.limit == 280
            expect limits.mission == parking_6
            expect limits.distance.0.used < 1
            key Up down
            wait 3
            key Up up
            expect limits.distance.0.used > 5)");
    EXPECT_EQ(_session.Limits().Running()["time"].Size(), 0u);
}
}
}
