#ifndef TESTKIT_BOOTED_GAME_H
#define TESTKIT_BOOTED_GAME_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "RecordingRenderBackend.h"
#include "StartUpFolders.h"

#include "Game/FrameLoopHost.h"
#include "Game/FrameStage.h"
#include "Game/Game.h"

namespace TestKit
{
	// A steady clock for the frame loop that moves only when the loop sleeps or yields on it, or when a test
	// moves it.
	class FakeFrameClock
	{
	public:
		int64_t now = 1000000000;
		int64_t yieldNanoseconds = 1000; // Each yield moves the clock on by this much.
		int64_t sleptNanoseconds = 0;
		int sleepCount = 0;
		int yieldCount = 0;

		// The host reading and moving this clock; the clock must outlive it.
		FrameLoopHost makeHost();
	};

	// A Game started by Game::init from StartUpFolders, as the program starts, drawing through the recording
	// backend (or the program's own backends). The frame loop runs once per game.
	class BootedGame
	{
	public:
		StartUpFolders folders;
		RecordingRenderBackend *backend = nullptr; // Owned by the game's renderer; null with the program's backends.
		std::unique_ptr<Game> game;

		explicit BootedGame(bool recordingBackend = true);
		BootedGame(const BootedGame&) = delete;
		~BootedGame();

		BootedGame &operator=(const BootedGame&) = delete;

		// Writes the folders with the installation of the edition, lets the test change them and runs
		// Game::init. False, with a reason when the folders can't be written, when start-up fails.
		bool boot(bool floppyVersion, std::string *outError, const std::function<void()> &beforeInit = {});

		// Runs the frame loop on the host until the given frame (counted from 1) has run: a quit event is pushed
		// in that frame's input stage. onStage, when given, is called at the start of every stage.
		void runFrames(int frameCount, FrameLoopHost host, const std::function<void(int frame, FrameStage stage)> &onStage = {});

		// The same, calling onInput at the start of each frame's input stage alone: where a test sends its events.
		void runFramesAtInput(int frameCount, FrameLoopHost host, const std::function<void(int frame)> &onInput);
	};

	void pushQuitEvent();
}

#endif
