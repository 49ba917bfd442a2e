#ifndef TESTKIT_BOOTED_GAME_TEST_H
#define TESTKIT_BOOTED_GAME_TEST_H

#include <string>

#include "gtest/gtest.h"

#include "BootedGame.h"
#include "TestPatterns.h"

#include "Game/Game.h"

namespace TestKit
{
	// A test of a game booted from the CD edition's synthetic installation over the recording backend; start-up's log
	// is kept out of the test's output unless start-up fails.
	class BootedGameTest : public testing::Test
	{
	protected:
		BootedGame booted;

		void SetUp() override
		{
			bool started = false;
			std::string error;
			const std::string log = captureStderr([&]() { started = this->booted.boot(false, &error); });
			ASSERT_TRUE(started) << error << log;
		}

		Game &game() { return *this->booted.game; }
	};
} // namespace TestKit

#endif
