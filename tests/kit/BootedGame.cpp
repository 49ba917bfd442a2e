#include <utility>

#include "SDL_events.h"

#include "BootedGame.h"
#include "GameRig.h"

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
	}

	bool BootedGame::boot(bool floppyVersion, std::string *outError, const std::function<void()> &beforeInit)
	{
		if (!this->folders.write(floppyVersion, outError))
		{
			*outError = "Couldn't write the start-up folders: " + *outError;
			return false;
		}

		if (beforeInit)
		{
			beforeInit();
		}

		return this->game->init();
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

	void BootedGame::runFramesAtInput(int frameCount, FrameLoopHost host, const std::function<void(int frame)> &onInput)
	{
		this->runFrames(frameCount, std::move(host),
		                [&onInput](int frame, FrameStage stage)
		                {
			                if (stage == FrameStage::Input)
			                {
				                onInput(frame);
			                }
		                });
	}

	void pushQuitEvent()
	{
		SDL_Event event = { };
		event.type = SDL_QUIT;
		pushEvent(event);
	}
}
