#include <string>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "kit/EntityRig.h"
#include "kit/TestPatterns.h"

#include "Time/Clock.h"
#include "Time/ClockLibrary.h"
#include "World/MapLogic.h"

namespace
{
	Clock makeClock(int hours, int minutes, int seconds, double fraction = 0.0)
	{
		Clock clock;
		clock.init(hours, minutes, seconds);
		clock.currentSecond = fraction;
		return clock;
	}

	// Two street lights (one without an "Activated" state) and a plain decoration that has one, in two chunks.
	class MapLogicTest : public testing::Test
	{
	protected:
		TestKit::EntityRig rig;
		ClockLibrary clockLibrary;
		EntityInstanceID lampID = -1, brokenLampID = -1, signID = -1;

		void SetUp() override
		{
			ASSERT_TRUE(this->rig.init());
			ASSERT_TRUE(
			    this->clockLibrary.initFromText("[Clocks]\nLamppostActivate = 17,45,0\nLamppostDeactivate = 6,15,0\n", "Clocks.txt"));
			this->rig.addChunk(Int2(0, 0));
			this->rig.addChunk(Int2(1, 0));

			const auto addDecoration = [this](bool isStreetlight, bool hasActivated)
			{
				std::vector<TestKit::EntityAnimStateSpec> states = { { "Idle" } };
				if (hasActivated)
				{
					states.push_back({ "Activated" });
				}

				EntityDefinition def;
				def.initDecoration(0, 1.0, false, false, false, isStreetlight, false, 0, TestKit::makeEntityAnimation(states));
				return this->rig.addDefinition(std::move(def));
			};

			const auto create = [this](int defID, double x)
			{
				EntityInitInfo initInfo;
				initInfo.defID = defID;
				initInfo.position = Double3(x, 0.0, 2.5);
				initInfo.initialAnimStateIndex = 0;
				return this->rig.create(initInfo);
			};

			this->lampID = create(addDecoration(true, true), 2.5);
			this->brokenLampID = create(addDecoration(true, false), 70.5);
			this->signID = create(addDecoration(false, true), 3.5);
		}

		const EntityAnimationInstance &getAnimation(EntityInstanceID id) const
		{
			const EntityChunkManager &entities = *this->rig.entities;
			return entities.getAnimationInstance(entities.getEntity(id).animInstID);
		}
	};
} // namespace

TEST_F(MapLogicTest, StreetLightsSwitchOnlyWhenTheStepReachesTheirTime)
{
	EntityChunkManager &entities = *this->rig.entities;
	MapLogic::setStreetlightsActive(entities, makeClock(17, 44, 59, 0.9), makeClock(17, 44, 59, 0.99), this->clockLibrary);
	EXPECT_EQ(this->getAnimation(this->lampID).currentStateIndex, 0);

	// Reaching the time exactly counts; the missing state is one error line and the others still switch.
	std::string log = TestKit::captureStderr(
	    [&]() { MapLogic::setStreetlightsActive(entities, makeClock(17, 44, 59, 0.9), makeClock(17, 45, 0), this->clockLibrary); });
	EXPECT_EQ(this->getAnimation(this->lampID).currentStateIndex, 1);
	EXPECT_EQ(this->getAnimation(this->lampID).progressPercent, 0.0);
	EXPECT_EQ(this->getAnimation(this->brokenLampID).currentStateIndex, 0);
	EXPECT_EQ(this->getAnimation(this->signID).currentStateIndex, 0);
	EXPECT_EQ(TestKit::countOccurrences(log, "Error: "), 1) << log;
	EXPECT_THAT(log, testing::HasSubstr("[World/MapLogic.cpp("));
	EXPECT_THAT(log, testing::HasSubstr("Error: Couldn't find \"Activated\" animation state for streetlight entity \"" +
	                                    std::to_string(this->brokenLampID) + "\".\n"));

	// Starting at the time is no crossing; passing the morning time puts them out.
	MapLogic::setStreetlightsActive(entities, makeClock(17, 45, 0), makeClock(17, 46, 0), this->clockLibrary);
	EXPECT_EQ(this->getAnimation(this->lampID).currentStateIndex, 1);
	log = TestKit::captureStderr(
	    [&]() { MapLogic::setStreetlightsActive(entities, makeClock(6, 0, 0), makeClock(6, 30, 0), this->clockLibrary); });
	EXPECT_EQ(this->getAnimation(this->lampID).currentStateIndex, 0);
	EXPECT_EQ(log, "");
}
