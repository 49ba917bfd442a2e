#include "SDL_events.h"

#include "BootedGame.h"
#include "GameRig.h"
#include "TestPatterns.h"

#include "debug/Debug.h"

namespace TestKit
{
	FrameLoopHost FakeFrameClock::makeHost()
	{
		FrameLoopHost host;
		host.getNanoseconds = [this]() { return this->now; };
		host.sleepFor = [this](int64_t nanoseconds)
		{
			this->sleepCount++;
			if (nanoseconds > 0)
			{
				this->now += nanoseconds;
				this->sleptNanoseconds += nanoseconds;
			}
		};

		host.yield = [this]()
		{
			this->yieldCount++;
			this->now += this->yieldNanoseconds;
		};

		return host;
	}

	BootedGame::BootedGame(bool recordingBackend)
	{
		Debug::setMessageBoxEnabled(false);
		this->game = recordingBackend ? std::make_unique<Game>(makeRecordingBackendFactory(this->backend)) : std::make_unique<Game>();
	}

	BootedGame::~BootedGame()
	{
		this->game = nullptr;
		Options::resetMissingValueWarnings();
	}

	bool BootedGame::boot(bool floppyVersion, std::string *outLog, const std::function<void()> &beforeInit)
	{
		std::string error;
		if (!this->folders.write(floppyVersion, &error))
		{
			*outLog = "Couldn't write the start-up folders: " + error;
			return false;
		}

		if (beforeInit)
		{
			beforeInit();
		}

		bool success = false;
		*outLog = captureStderr([&]() { success = this->game->init(); });
		return success;
	}

	void BootedGame::runFrames(int frameCount, FrameLoopHost host, const std::function<void(int frame, FrameStage stage)> &onStage)
	{
		int frame = 0;
		host.onStageBegin = [&frame, frameCount, &onStage](FrameStage stage)
		{
			if (stage == FrameStage::Input)
			{
				frame++;
				if (frame == frameCount)
				{
					pushQuitEvent();
				}
			}

			if (onStage)
			{
				onStage(frame, stage);
			}
		};

		this->game->loop(host);
	}

	void pushQuitEvent()
	{
		SDL_Event event = { };
		event.type = SDL_QUIT;
		pushEvent(event);
	}
}
