#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "SDL_keycode.h"
#include "SDL_mouse.h"

#include "RandomPlayer.h"
#include "SdlEvents.h"

namespace
{
	// The keys the README's controls table lists, wherever they act.
	constexpr SDL_Keycode LISTED_KEYS[] = { SDLK_w, SDLK_s,  SDLK_a,  SDLK_d, SDLK_SPACE,  SDLK_e,      SDLK_f,
		                                    SDLK_c, SDLK_p,  SDLK_r,  SDLK_n, SDLK_m,      SDLK_TAB,    SDLK_l,
		                                    SDLK_v, SDLK_F2, SDLK_F8, SDLK_u, SDLK_ESCAPE, SDLK_RETURN, SDLK_BACKSPACE,
		                                    SDLK_h, SDLK_b,  SDLK_g,  SDLK_t };

	// Keys a player holds for a while.
	constexpr SDL_Keycode MOVEMENT_KEYS[] = { SDLK_w, SDLK_s, SDLK_a, SDLK_d, SDLK_SPACE };

	// SDL's key repeat: after half a second, 30 a second (a repeat every other frame at 60 frames a second).
	constexpr int REPEAT_DELAY_FRAMES = 30;
	constexpr int REPEAT_INTERVAL_FRAMES = 2;

	// What a player may type; some letters take more than one byte, and some come without a key (composed).
	// clang-format off
	const char *const TYPED_PIECES[] = {
		"a", "b", "e", "k", "q", "s", "z", "A", "M", "Z", "0", "7", "9", " ", ".", "-", "'", "!",
		"\xC3\xA9", "\xC3\x9F", "\xC3\x98", "\xD0\xB6", "\xE2\x82\xAC", "\xE6\x97\xA5", "\xF0\x9F\x98\x80"
	};
	// clang-format on

	// How often a guided player puts a stray input among the guide's steps, and how long it then holds a key at most.
	constexpr int GUIDED_STRAY_PERCENT = 6;
	constexpr int GUIDED_LONGEST_HOLD_FRAMES = 10;

	// The main menu's keys that start a game: New and Test.
	constexpr SDL_Keycode MAIN_MENU_START_KEYS[] = { SDLK_s, SDLK_f };

	bool isModifierKey(SDL_Keycode keycode)
	{
		return (keycode == SDLK_LCTRL) || (keycode == SDLK_LSHIFT);
	}

	uint16_t getModifierOf(SDL_Keycode keycode)
	{
		return (keycode == SDLK_LCTRL) ? KMOD_LCTRL : ((keycode == SDLK_LSHIFT) ? KMOD_LSHIFT : 0);
	}

	const char *getButtonName(uint8_t button)
	{
		return (button == SDL_BUTTON_LEFT) ? "left" : ((button == SDL_BUTTON_RIGHT) ? "right" : "middle");
	}

	std::string describeModifiers(uint16_t mod)
	{
		std::string text;
		if ((mod & KMOD_LCTRL) != 0)
		{
			text += "+LCtrl";
		}

		if ((mod & KMOD_LSHIFT) != 0)
		{
			text += "+LShift";
		}

		return text;
	}

	std::string describePoint(int x, int y)
	{
		return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
	}
} // namespace

namespace TestKit
{
	RandomPlayer::RandomPlayer(uint32_t seed) : generator(seed) {}

	int RandomPlayer::roll(int count)
	{
		return (count <= 1) ? 0 : static_cast<int>(this->generator() % static_cast<uint32_t>(count));
	}

	bool RandomPlayer::chance(int percent)
	{
		return this->roll(100) < percent;
	}

	int RandomPlayer::pickHoldFrames(bool long_)
	{
		if (long_)
		{
			return 5 + this->roll(115);
		}

		const int kind = this->roll(100);
		if (kind < 40)
		{
			return 0; // Down and up in the same frame.
		}
		else if (kind < 75)
		{
			return 1 + this->roll(3);
		}
		else if (kind < 95)
		{
			return 4 + this->roll(17);
		}

		return 20 + this->roll(70);
	}

	Int2 RandomPlayer::pickPoint(const Rect &rect)
	{
		return Int2(rect.x + this->roll(std::max(rect.width, 1)), rect.y + this->roll(std::max(rect.height, 1)));
	}

	Int2 RandomPlayer::pickWindowPoint(const Screen &screen)
	{
		return this->pickPoint(Rect(0, 0, std::max(screen.windowSize.x, 1), std::max(screen.windowSize.y, 1)));
	}

	Int2 RandomPlayer::pickClickPoint(const Screen &screen)
	{
		constexpr int ATTEMPTS = 10;
		Int2 point = this->pickWindowPoint(screen);
		for (int i = 1; i < ATTEMPTS; i++)
		{
			const bool exits = std::any_of(screen.exitTargets.begin(), screen.exitTargets.end(),
			                               [&point](const Rect &target) { return target.contains(point); });
			if (!exits || !this->chance(97))
			{
				break;
			}

			point = this->pickWindowPoint(screen);
		}

		return point;
	}

	bool RandomPlayer::isKeyHeld(SDL_Keycode keycode) const
	{
		return std::any_of(this->heldKeys.begin(), this->heldKeys.end(), [keycode](const HeldKey &key) { return key.keycode == keycode; });
	}

	bool RandomPlayer::isButtonHeld(uint8_t button) const
	{
		return std::any_of(this->heldButtons.begin(), this->heldButtons.end(),
		                   [button](const HeldButton &held) { return held.button == button; });
	}

	uint32_t RandomPlayer::getButtonMask() const
	{
		uint32_t mask = 0;
		for (const HeldButton &held : this->heldButtons)
		{
			mask |= SDL_BUTTON(held.button);
		}

		return mask;
	}

	bool RandomPlayer::typesOnKey(SDL_Keycode keycode, const Screen &screen) const
	{
		// SDL types no control character (Ctrl with a letter).
		return screen.textInput && (keycode >= SDLK_SPACE) && (keycode < SDLK_DELETE) && ((this->modState & KMOD_CTRL) == 0);
	}

	SDL_Event RandomPlayer::makeKeyEvent(SDL_Keycode keycode, bool down, bool repeat) const
	{
		return TestKit::makeKeyEvent(keycode, down, this->modState, repeat);
	}

	SDL_Event RandomPlayer::makeTextEvent(const std::string &text) const
	{
		SDL_Event event = {};
		event.type = SDL_TEXTINPUT;
		std::strncpy(event.text.text, text.c_str(), sizeof(event.text.text) - 1);
		return event;
	}

	SDL_Event RandomPlayer::makeMotionEvent(const Int2 &position, const Screen &screen)
	{
		const Int2 clamped(std::clamp(position.x, 0, std::max(screen.windowSize.x - 1, 0)),
		                   std::clamp(position.y, 0, std::max(screen.windowSize.y - 1, 0)));
		SDL_Event event = {};
		event.type = SDL_MOUSEMOTION;
		event.motion.state = this->getButtonMask();
		event.motion.x = clamped.x;
		event.motion.y = clamped.y;
		event.motion.xrel = clamped.x - this->mousePosition.x;
		event.motion.yrel = clamped.y - this->mousePosition.y;
		this->mousePosition = clamped;
		return event;
	}

	SDL_Event RandomPlayer::makeButtonEvent(uint8_t button, bool down) const
	{
		return makeMouseButtonEvent(button, down, this->mousePosition);
	}

	SDL_Event RandomPlayer::makeWheelEvent(int amount) const
	{
		SDL_Event event = {};
		event.type = SDL_MOUSEWHEEL;
		event.wheel.y = amount;
		event.wheel.preciseY = static_cast<float>(amount);
		event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
		event.wheel.mouseX = this->mousePosition.x;
		event.wheel.mouseY = this->mousePosition.y;
		return event;
	}

	void RandomPlayer::pressKey(SDL_Keycode keycode, uint16_t modifiers, int holdFrames, const Screen &screen,
	                            std::vector<SDL_Event> &events)
	{
		if ((screen.contextName == "MainMenu") && (keycode == SDLK_e) && this->chance(95))
		{
			keycode = MAIN_MENU_START_KEYS[this->roll(2)]; // Seldom the main menu's Exit, which ends the run.
		}

		for (const SDL_Keycode modifierKey : { SDLK_LCTRL, SDLK_LSHIFT })
		{
			if (((modifiers & getModifierOf(modifierKey)) != 0) && !this->isKeyHeld(modifierKey))
			{
				// Let go of together with the key, a frame after it.
				this->pressKey(modifierKey, 0, holdFrames + 1, screen, events);
			}
		}

		if (this->isKeyHeld(keycode))
		{
			return;
		}

		this->modState |= getModifierOf(keycode);
		events.push_back(this->makeKeyEvent(keycode, true, false));
		if (this->typesOnKey(keycode, screen))
		{
			const bool upper = ((this->modState & KMOD_LSHIFT) != 0) && (keycode >= SDLK_a) && (keycode <= SDLK_z);
			events.push_back(this->makeTextEvent(std::string(1, static_cast<char>(upper ? (keycode - 32) : keycode))));
		}

		if (holdFrames == 0)
		{
			this->modState &= ~getModifierOf(keycode);
			events.push_back(this->makeKeyEvent(keycode, false, false));
			return;
		}

		this->heldKeys.push_back({ keycode, holdFrames });
	}

	void RandomPlayer::releaseKey(SDL_Keycode keycode, std::vector<SDL_Event> &events)
	{
		this->modState &= ~getModifierOf(keycode);
		events.push_back(this->makeKeyEvent(keycode, false, false));
	}

	void RandomPlayer::releaseHeldKey(SDL_Keycode keycode, std::vector<SDL_Event> &events)
	{
		const auto held =
		    std::find_if(this->heldKeys.begin(), this->heldKeys.end(), [keycode](const HeldKey &key) { return key.keycode == keycode; });
		if (held != this->heldKeys.end())
		{
			this->heldKeys.erase(held);
			this->releaseKey(keycode, events);
		}
	}

	void RandomPlayer::click(uint8_t button, const Int2 &position, int holdFrames, bool drags, const Screen &screen,
	                         std::vector<SDL_Event> &events)
	{
		if (this->isButtonHeld(button))
		{
			return;
		}

		if (position != this->mousePosition)
		{
			events.push_back(this->makeMotionEvent(position, screen));
		}

		events.push_back(this->makeButtonEvent(button, true));
		if (holdFrames == 0)
		{
			events.push_back(this->makeButtonEvent(button, false));
			return;
		}

		this->heldButtons.push_back({ button, holdFrames, drags });
	}

	void RandomPlayer::typeText(const Screen &screen, std::vector<SDL_Event> &events)
	{
		const int pieceCount = this->chance(10) ? (20 + this->roll(30)) : (1 + this->roll(8));
		for (int i = 0; i < pieceCount; i++)
		{
			const std::string piece = TYPED_PIECES[this->roll(static_cast<int>(std::size(TYPED_PIECES)))];
			const char first = piece[0];
			if ((piece.size() == 1) && (((first >= 'a') && (first <= 'z')) || ((first >= '0') && (first <= '9')) || (first == ' ')))
			{
				this->pressKey(static_cast<SDL_Keycode>(first), 0, 0, screen, events);
			}
			else
			{
				// Capitals, punctuation and letters beyond ASCII: as SDL gives a composed or shifted letter, text alone.
				events.push_back(this->makeTextEvent(piece));
			}
		}
	}

	void RandomPlayer::act(const Screen &screen, std::vector<SDL_Event> &events)
	{
		// The main menu mostly starts a game, by New or Test, or sets the test launcher's place, type and weather first
		// (unless the player is on its way through the launcher's selectors).
		if ((screen.contextName == "MainMenu") && (this->aim != Aim::SetUpTest) && this->chance(50))
		{
			std::vector<Rect> settings;
			for (const Target &target : screen.targets)
			{
				if (std::find(screen.exitTargets.begin(), screen.exitTargets.end(), target.rect) == screen.exitTargets.end())
				{
					settings.push_back(target.rect);
				}
			}

			if (settings.empty() || this->chance(60))
			{
				this->pressKey(MAIN_MENU_START_KEYS[this->roll(2)], 0, this->pickHoldFrames(false), screen, events);
			}
			else
			{
				this->click(SDL_BUTTON_LEFT, this->pickPoint(settings[this->roll(static_cast<int>(settings.size()))]), 0, false, screen,
				            events);
			}

			return;
		}

		if (!screen.worldTargets.empty() && this->chance(8))
		{
			const Rect &target = screen.worldTargets[this->roll(static_cast<int>(screen.worldTargets.size()))];
			this->click(this->chance(75) ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT, this->pickPoint(target), this->chance(70) ? 0 : 1, false,
			            screen, events);
			return;
		}

		const int kind = this->roll(100);
		if (kind < 30)
		{
			if (screen.keys.empty())
			{
				this->pressKey(LISTED_KEYS[this->roll(static_cast<int>(std::size(LISTED_KEYS)))], 0, this->pickHoldFrames(false), screen,
				               events);
				return;
			}

			const Key &key = screen.keys[this->roll(static_cast<int>(screen.keys.size()))];
			const bool movement = std::find(std::begin(MOVEMENT_KEYS), std::end(MOVEMENT_KEYS), key.keycode) != std::end(MOVEMENT_KEYS);
			this->pressKey(key.keycode, key.modifiers, this->pickHoldFrames(movement && this->chance(70)), screen, events);
		}
		else if (kind < 45)
		{
			const SDL_Keycode keycode = LISTED_KEYS[this->roll(static_cast<int>(std::size(LISTED_KEYS)))];
			const bool movement = std::find(std::begin(MOVEMENT_KEYS), std::end(MOVEMENT_KEYS), keycode) != std::end(MOVEMENT_KEYS);
			this->pressKey(keycode, 0, this->pickHoldFrames(movement && this->chance(70)), screen, events);
		}
		else if (kind < 47)
		{
			const SDL_Keycode modifierKey = this->chance(80) ? SDLK_LCTRL : SDLK_LSHIFT;
			this->pressKey(modifierKey, 0, 1 + this->roll(30), screen, events);
		}
		else if (kind < 65)
		{
			const uint8_t button = this->chance(80) ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
			Int2 point;
			if (screen.targets.empty())
			{
				point = this->pickWindowPoint(screen);
			}
			else
			{
				const Rect &target = screen.targets[this->roll(static_cast<int>(screen.targets.size()))].rect;
				const bool exits = std::find(screen.exitTargets.begin(), screen.exitTargets.end(), target) != screen.exitTargets.end();
				point = (exits && this->chance(97)) ? this->pickClickPoint(screen) : this->pickPoint(target);
			}

			this->click(button, point, this->chance(70) ? 0 : (1 + this->roll(5)), false, screen, events);
		}
		else if (kind < 72)
		{
			const uint8_t button = this->chance(60) ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
			this->click(button, this->pickClickPoint(screen), this->chance(60) ? 0 : (1 + this->roll(10)), false, screen, events);
		}
		else if (kind < 77)
		{
			const uint8_t button = this->chance(60) ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
			this->click(button, this->pickClickPoint(screen), 3 + this->roll(40), true, screen, events);
		}
		else if (kind < 87)
		{
			const Int2 point =
			    this->chance(50) ? this->pickWindowPoint(screen) : (this->mousePosition + Int2(this->roll(81) - 40, this->roll(81) - 40));
			events.push_back(this->makeMotionEvent(point, screen));
		}
		else if (kind < 91)
		{
			const int amount = 1 + this->roll(3);
			events.push_back(this->makeWheelEvent(this->chance(50) ? amount : -amount));
		}
		else if (kind < 99)
		{
			if (screen.textInput)
			{
				this->typeText(screen, events);
			}
			else
			{
				this->pressKey(static_cast<SDL_Keycode>('a' + this->roll(26)), 0, this->pickHoldFrames(false), screen, events);
			}
		}
		else
		{
			this->pressKey(this->chance(20) ? SDLK_PRINTSCREEN : SDLK_F4, 0, 0, screen, events);
		}
	}

	std::vector<SDL_Event> RandomPlayer::play(const Screen &screen)
	{
		std::vector<SDL_Event> events;

		// Held keys repeat (and type while text input is on) or come up; held buttons drag or come up.
		for (size_t i = 0; i < this->heldKeys.size();)
		{
			HeldKey &held = this->heldKeys[i];
			held.framesLeft--;
			if (held.framesLeft <= 0)
			{
				const SDL_Keycode keycode = held.keycode;
				this->heldKeys.erase(this->heldKeys.begin() + static_cast<std::ptrdiff_t>(i));
				this->releaseKey(keycode, events);
				continue;
			}

			// Only the key pressed last repeats, as a keyboard does.
			held.framesHeld++;
			const bool last = std::none_of(this->heldKeys.begin() + static_cast<std::ptrdiff_t>(i) + 1, this->heldKeys.end(),
			                               [](const HeldKey &later) { return !isModifierKey(later.keycode); });
			if (!isModifierKey(held.keycode) && last && (held.framesHeld >= REPEAT_DELAY_FRAMES) &&
			    (((held.framesHeld - REPEAT_DELAY_FRAMES) % REPEAT_INTERVAL_FRAMES) == 0))
			{
				events.push_back(this->makeKeyEvent(held.keycode, true, true));
				if (this->typesOnKey(held.keycode, screen))
				{
					events.push_back(this->makeTextEvent(std::string(1, static_cast<char>(held.keycode))));
				}
			}

			i++;
		}

		for (size_t i = 0; i < this->heldButtons.size();)
		{
			HeldButton &held = this->heldButtons[i];
			held.framesLeft--;
			if (held.drags)
			{
				events.push_back(this->makeMotionEvent(this->mousePosition + Int2(this->roll(61) - 30, this->roll(41) - 20), screen));
			}

			if (held.framesLeft <= 0)
			{
				const uint8_t button = held.button;
				this->heldButtons.erase(this->heldButtons.begin() + static_cast<std::ptrdiff_t>(i));
				events.push_back(this->makeButtonEvent(button, false));
				continue;
			}

			i++;
		}

		if (this->swingDragPending != 0)
		{
			// The swing's drag, with the right button held since the frame before.
			events.push_back(this->makeMotionEvent(this->mousePosition + Int2(0, this->swingDragPending), screen));
			this->swingDragPending = 0;
		}

		this->guideDescription = screen.guide.description;
		if (screen.guide.kind != Guide::Kind::None)
		{
			// The guide's steps, one at a time as the screen answers them, and now and then a stray input among them.
			this->aim = Aim::None;
			this->afterSlowFrame = false;
			this->guideCooldownFrames = std::max(this->guideCooldownFrames - 1, 0);

			// Stray keys are let go of soon, so that they don't hold the guide's steps up.
			for (HeldKey &held : this->heldKeys)
			{
				held.framesLeft = std::min(held.framesLeft, GUIDED_LONGEST_HOLD_FRAMES);
			}

			if (screen.guide.quiet)
			{
				return events;
			}

			if (this->chance(GUIDED_STRAY_PERCENT))
			{
				this->act(screen, events);
			}
			else if (this->guideCooldownFrames == 0)
			{
				this->followGuide(screen, events);
			}

			return events;
		}

		int actionCount = 0;
		const int burst = this->roll(100);
		if (this->afterSlowFrame || (burst >= 93))
		{
			actionCount = 2 + this->roll(7);
		}
		else if (burst >= 82)
		{
			actionCount = 2;
		}
		else if (burst >= 55)
		{
			actionCount = 1;
		}

		this->afterSlowFrame = false;
		if ((this->aim == Aim::None) || (--this->aimFramesLeft <= 0))
		{
			this->aim = Aim::None;
			actionCount += this->chooseAim(screen) ? 1 : 0;
		}

		for (int i = 0; i < actionCount; i++)
		{
			// Stray inputs go on among the aim's steps.
			if ((this->aim != Aim::None) && this->chance(85) && this->pursueAim(screen, events))
			{
				continue;
			}

			this->act(screen, events);
		}

		return events;
	}

	bool RandomPlayer::chooseAim(const Screen &screen)
	{
		if ((screen.contextName == "MainMenu") && this->chance(90))
		{
			// Any type, place, interior variant and weather: the selectors wrap around.
			this->selectorClicks.clear();
			const std::pair<const char *, int> selectors[] = { { "TestTypeDownButton", 5 },
				                                               { "TestIndexDownButton", this->chance(50) ? 4 : 18 },
				                                               { "TestIndex2UpButton", 8 },
				                                               { "TestWeatherDownButton", 8 } };

			for (const auto &[name, range] : selectors)
			{
				this->selectorClicks.insert(this->selectorClicks.end(), static_cast<size_t>(this->roll(range)), name);
			}

			this->selectorClicks.push_back(this->chance(85) ? "TestButton" : "NewGameButton");
			this->aim = Aim::SetUpTest;
			this->aimFramesLeft = 120;
			return true;
		}

		if (screen.contextName == "GameWorld")
		{
			if (this->chance(4))
			{
				// Mostly something in view.
				constexpr SightKind KINDS[] = { SightKind::Entrance, SightKind::Gate,   SightKind::Exit,  SightKind::Stairs,
					                            SightKind::Door,     SightKind::Person, SightKind::Thing, SightKind::Entrance };
				this->approachKind = (!screen.sights.empty() && this->chance(70))
				                         ? screen.sights[this->roll(static_cast<int>(screen.sights.size()))].kind
				                         : KINDS[this->roll(static_cast<int>(std::size(KINDS)))];
				this->aim = Aim::Approach;
				this->aimFramesLeft = 200 + this->roll(400);
				this->wanderFrames = 0;
				return true;
			}

			if (this->chance(1))
			{
				this->aim = Aim::Travel;
				this->aimFramesLeft = 300 + this->roll(300);
				this->pickedPlace = false;
				this->travelTries = 0;
				return true;
			}
		}

		if ((screen.contextName == "GameWorldConversationModal") && this->chance(30))
		{
			this->aim = Aim::Converse;
			this->aimFramesLeft = 60 + this->roll(240);
			return true;
		}

		return false;
	}

	bool RandomPlayer::pursueAim(const Screen &screen, std::vector<SDL_Event> &events)
	{
		switch (this->aim)
		{
		case Aim::SetUpTest:
			return this->setUpTest(screen, events);
		case Aim::Approach:
			return this->approach(screen, events);
		case Aim::Converse:
			return this->converse(screen, events);
		case Aim::Travel:
			return this->travel(screen, events);
		default:
			return false;
		}
	}

	void RandomPlayer::clickTarget(const Rect &rect, const Screen &screen, std::vector<SDL_Event> &events)
	{
		this->click(SDL_BUTTON_LEFT, this->pickPoint(rect), this->chance(80) ? 0 : 1, false, screen, events);
	}

	bool RandomPlayer::setUpTest(const Screen &screen, std::vector<SDL_Event> &events)
	{
		if ((screen.contextName != "MainMenu") || this->selectorClicks.empty())
		{
			this->aim = Aim::None;
			return false;
		}

		const std::string name = this->selectorClicks.front();
		this->selectorClicks.erase(this->selectorClicks.begin());
		const auto target =
		    std::find_if(screen.targets.begin(), screen.targets.end(), [&name](const Target &candidate) { return candidate.name == name; });
		if (this->selectorClicks.empty() && this->chance(50))
		{
			// Started by its key.
			this->pressKey((name == "TestButton") ? SDLK_f : SDLK_s, 0, this->pickHoldFrames(false), screen, events);
		}
		else if (target != screen.targets.end())
		{
			this->clickTarget(target->rect, screen, events);
		}

		return true;
	}

	void RandomPlayer::turn(int windowPoints, const Screen &screen, std::vector<SDL_Event> &events)
	{
		if (screen.modernInterface)
		{
			// The mouse looks around by its motion; the pointer stays put.
			SDL_Event event = this->makeMotionEvent(this->mousePosition, screen);
			event.motion.xrel = std::clamp(windowPoints / 3, -60, 60);
			event.motion.yrel = this->roll(5) - 2;
			events.push_back(event);
			return;
		}

		// A and D turn while W and S are up.
		this->releaseHeldKey(SDLK_w, events);
		this->releaseHeldKey(SDLK_s, events);

		const int frames = std::clamp(std::abs(windowPoints) / std::max(screen.windowSize.x / 24, 1), 1, 6);
		this->pressKey((windowPoints < 0) ? SDLK_a : SDLK_d, 0, frames, screen, events);
	}

	bool RandomPlayer::approach(const Screen &screen, std::vector<SDL_Event> &events)
	{
		if (screen.contextName != "GameWorld")
		{
			return false;
		}

		// Within reach, something of the kind where a click (classic) or the reticle (modern) acts on it; else the
		// nearest of the kind.
		constexpr double REACH = 1.2; // Within the reach of a click, talk and the doors'.
		const auto isClickable = [this, &screen](const Sight &sight)
		{
			return (sight.kind == this->approachKind) && (sight.distance <= REACH) &&
			       (screen.modernInterface ? (std::abs(sight.point.x - screen.viewCentre.x) <= (screen.windowSize.x / 16))
			                               : (screen.worldTargets.empty() || screen.worldTargets.front().contains(sight.point)));
		};

		const auto clickable = std::find_if(screen.sights.begin(), screen.sights.end(), isClickable);
		if (clickable != screen.sights.end())
		{
			if (screen.modernInterface)
			{
				this->pressKey(SDLK_e, 0, 0, screen, events);
			}
			else
			{
				this->click(SDL_BUTTON_LEFT, clickable->point, 0, false, screen, events);
			}

			// Clicked: mostly done; stairs are walked into.
			if ((this->approachKind != SightKind::Stairs) && this->chance(70))
			{
				this->aim = Aim::None;
			}

			return true;
		}

		const Sight *nearest = nullptr;
		for (const Sight &sight : screen.sights)
		{
			if ((sight.kind == this->approachKind) && ((nearest == nullptr) || (sight.distance < nearest->distance)))
			{
				nearest = &sight;
			}
		}

		if (nearest == nullptr)
		{
			// Looks around, then walks a little, for something of the kind.
			if (this->wanderFrames <= 0)
			{
				this->wanderFrames = 10 + this->roll(40);
				this->turn((this->chance(50) ? 1 : -1) * (screen.windowSize.x / 4 + this->roll(screen.windowSize.x / 2 + 1)), screen,
				           events);
			}
			else if (--this->wanderFrames < 8)
			{
				this->pressKey(SDLK_w, 0, 4 + this->roll(12), screen, events);
			}

			return true;
		}

		this->wanderFrames = 0;
		const int across = nearest->point.x - screen.viewCentre.x;
		if ((nearest->distance <= REACH) && (std::abs(across) <= (screen.windowSize.x / 16)))
		{
			// In reach but out of the click's region, above or below: back off a step to see it whole.
			this->pressKey(SDLK_s, 0, 1 + this->roll(3), screen, events);
			return true;
		}

		if (std::abs(across) > (screen.windowSize.x / 10))
		{
			this->turn(across, screen, events);
		}
		else
		{
			this->pressKey(SDLK_w, 0, 3 + this->roll(10), screen, events);
		}

		return true;
	}

	bool RandomPlayer::converse(const Screen &screen, std::vector<SDL_Event> &events)
	{
		if (screen.contextName != "GameWorldConversationModal")
		{
			this->aim = (screen.contextName == "GameWorld") ? Aim::None : this->aim;
			return false;
		}

		// The options' keys and buttons, seldom the way out.
		std::vector<Key> keys;
		std::copy_if(screen.keys.begin(), screen.keys.end(), std::back_inserter(keys),
		             [](const Key &key) { return (key.keycode != SDLK_ESCAPE) && (key.keycode != SDLK_e); });
		if (!keys.empty() && (screen.targets.empty() || this->chance(60)))
		{
			const Key &key = keys[this->roll(static_cast<int>(keys.size()))];
			this->pressKey(key.keycode, key.modifiers, this->pickHoldFrames(false), screen, events);
		}
		else if (!screen.targets.empty())
		{
			this->clickTarget(screen.targets[this->roll(static_cast<int>(screen.targets.size()))].rect, screen, events);
		}
		else
		{
			return false;
		}

		return true;
	}

	bool RandomPlayer::travel(const Screen &screen, std::vector<SDL_Event> &events)
	{
		if (screen.contextName == "GameWorld")
		{
			// The world map doesn't open inside or with enemies near: the player gives up after a few tries.
			if (++this->travelTries > 3)
			{
				this->aim = Aim::None;
				return false;
			}

			this->pressKey(SDLK_m, 0, this->pickHoldFrames(false), screen, events);
		}
		else if ((screen.contextName == "WorldMap") && !screen.mapPlaces.empty())
		{
			this->clickTarget(screen.mapPlaces[this->roll(static_cast<int>(screen.mapPlaces.size()))], screen, events);
		}
		else if ((screen.contextName == "ProvinceMap") && (!this->pickedPlace || this->chance(20)) && !screen.mapPlaces.empty())
		{
			this->clickTarget(screen.mapPlaces[this->roll(static_cast<int>(screen.mapPlaces.size()))], screen, events);
			this->pickedPlace = true;
		}
		else if ((screen.contextName == "ProvinceMap") && !screen.travelButton.isEmpty())
		{
			this->clickTarget(screen.travelButton, screen, events);
		}
		else if (screen.contextName == "ProvinceMapTextPopUp")
		{
			// The journey's estimate: read, then closed.
			if (!this->chance(10))
			{
				return true;
			}

			this->click(SDL_BUTTON_LEFT, this->pickWindowPoint(screen), 0, false, screen, events);
		}
		else
		{
			return false;
		}

		return true;
	}

	void RandomPlayer::swing(const Screen &screen, std::vector<SDL_Event> &events)
	{
		if (screen.modernInterface)
		{
			this->click(SDL_BUTTON_RIGHT, screen.viewCentre, 0, false, screen, events);
			return;
		}

		// A drag down the view's middle with the right button: pressed here, dragged in the next frame, let go after it.
		const int reach = std::max(std::min(screen.windowSize.x, screen.windowSize.y) / 4, 8);
		events.push_back(this->makeMotionEvent(screen.viewCentre - Int2(0, reach / 2), screen));
		if (!this->isButtonHeld(SDL_BUTTON_RIGHT))
		{
			events.push_back(this->makeButtonEvent(SDL_BUTTON_RIGHT, true));
			this->heldButtons.push_back({ SDL_BUTTON_RIGHT, 2, false });
		}

		this->swingDragPending = reach;
	}

	void RandomPlayer::typeGuideText(const std::string &text, const Screen &screen, std::vector<SDL_Event> &events)
	{
		for (const char character : text)
		{
			const bool isLetter = (character >= 'a') && (character <= 'z');
			const bool isDigit = (character >= '0') && (character <= '9');
			if (isLetter || isDigit || (character == ' '))
			{
				this->pressKey(static_cast<SDL_Keycode>(character), 0, 0, screen, events);
			}
			else
			{
				events.push_back(this->makeTextEvent(std::string(1, character)));
			}
		}

		this->pressKey(SDLK_RETURN, 0, 0, screen, events);
	}

	bool RandomPlayer::followGuide(const Screen &screen, std::vector<SDL_Event> &events)
	{
		// The classic interface turns 400 degrees a second with A or D held; the modern one a degree for every 1/400 of the
		// window's smaller side the mouse moves.
		const double CLASSIC_DEGREES_PER_FRAME = 400.0 * screen.frameSeconds;
		constexpr double MODERN_DEGREES_PER_SIDE = 400.0;
		constexpr double WALK_TURN_DEGREES = 25.0;
		const Guide &guide = screen.guide;
		const auto turnBy = [&](double across, double up)
		{
			if (screen.modernInterface)
			{
				const double pointsPerDegree =
				    static_cast<double>(std::min(screen.windowSize.x, screen.windowSize.y)) / MODERN_DEGREES_PER_SIDE;
				SDL_Event event = this->makeMotionEvent(this->mousePosition, screen);
				event.motion.xrel = static_cast<int>(std::lround(across * pointsPerDegree));
				event.motion.yrel = static_cast<int>(std::lround(-up * pointsPerDegree));
				events.push_back(event);
				// The view turns by a motion a frame later: a second turn before then would double it.
				this->guideCooldownFrames = 2;
				return;
			}

			this->releaseHeldKey(SDLK_w, events);
			this->releaseHeldKey(SDLK_s, events);

			const int frames = std::clamp(static_cast<int>(std::lround(std::abs(across) / CLASSIC_DEGREES_PER_FRAME)), 1, 8);
			const SDL_Keycode turnKey = (across < 0.0) ? SDLK_a : SDLK_d;
			if (this->isKeyHeld(turnKey) || this->isKeyHeld(SDLK_LCTRL))
			{
				// Held already, or Ctrl held would step aside: wait for the keys to come up.
				this->guideCooldownFrames = 1;
				return;
			}

			this->pressKey(turnKey, 0, frames, screen, events);
			this->guideCooldownFrames = frames + 1;
		};

		switch (guide.kind)
		{
		case Guide::Kind::Wait:
			return true;
		case Guide::Kind::Click:
			this->click(guide.button, this->pickPoint(guide.rect), 0, false, screen, events);
			this->guideCooldownFrames = 3;
			return true;
		case Guide::Kind::Key:
			this->pressKey(guide.keycode, 0, 0, screen, events);
			this->guideCooldownFrames = 3;
			return true;
		case Guide::Kind::Text:
			this->typeGuideText(guide.text, screen, events);
			this->guideCooldownFrames = 3;
			return true;
		case Guide::Kind::Turn:
			turnBy(guide.degreesAcross, guide.degreesUp);
			return true;
		case Guide::Kind::Walk:
			if (std::abs(guide.degreesAcross) > WALK_TURN_DEGREES)
			{
				turnBy(guide.degreesAcross, 0.0);
			}
			else
			{
				// Longer on a heading that holds, shorter where the way bends.
				const int frames = (std::abs(guide.degreesAcross) < (WALK_TURN_DEGREES / 2.0)) ? (8 + this->roll(8)) : (3 + this->roll(6));
				if (this->isKeyHeld(SDLK_LCTRL) || this->isKeyHeld(SDLK_a) || this->isKeyHeld(SDLK_d))
				{
					// W with them steps aside.
					this->guideCooldownFrames = 1;
					return true;
				}

				this->pressKey(SDLK_w, 0, frames, screen, events);
				this->guideCooldownFrames = frames;
			}

			return true;
		case Guide::Kind::Back:
			this->pressKey(SDLK_s, 0, 2, screen, events);
			this->guideCooldownFrames = 3;
			return true;
		case Guide::Kind::Swing:
			this->swing(screen, events);
			this->guideCooldownFrames = 12;
			return true;
		default:
			return false;
		}
	}

	int64_t RandomPlayer::makeExtraFrameNanoseconds()
	{
		constexpr int64_t NANOSECONDS_PER_MILLISECOND = 1000000;
		if (!this->chance(3))
		{
			return 0;
		}

		this->afterSlowFrame = true;
		return static_cast<int64_t>(50 + this->roll(950)) * NANOSECONDS_PER_MILLISECOND;
	}

	std::string RandomPlayer::describeAim() const
	{
		if (!this->guideDescription.empty())
		{
			return this->guideDescription;
		}

		constexpr const char *SIGHT_NAMES[] = {
			"an entrance", "a gate", "an exit", "stairs", "a door", "a person", "a thing", "a creature"
		};
		switch (this->aim)
		{
		case Aim::SetUpTest:
			return "set up the launcher";
		case Aim::Approach:
			return std::string("approach ") + SIGHT_NAMES[static_cast<int>(this->approachKind)];
		case Aim::Converse:
			return "converse";
		case Aim::Travel:
			return "travel";
		default:
			return std::string();
		}
	}

	std::string RandomPlayer::describe(const SDL_Event &event)
	{
		switch (event.type)
		{
		case SDL_KEYDOWN:
		case SDL_KEYUP:
			return std::string((event.type == SDL_KEYDOWN) ? "key-down " : "key-up ") + SDL_GetKeyName(event.key.keysym.sym) +
			       describeModifiers(event.key.keysym.mod) + ((event.key.repeat != 0) ? " (repeat)" : "");
		case SDL_TEXTINPUT:
			return std::string("text \"") + event.text.text + "\"";
		case SDL_MOUSEBUTTONDOWN:
		case SDL_MOUSEBUTTONUP:
			return std::string((event.type == SDL_MOUSEBUTTONDOWN) ? "button-down " : "button-up ") + getButtonName(event.button.button) +
			       " " + describePoint(event.button.x, event.button.y);
		case SDL_MOUSEMOTION:
			return "motion " + describePoint(event.motion.x, event.motion.y);
		case SDL_MOUSEWHEEL:
			return "wheel " + std::string((event.wheel.y > 0) ? "+" : "") + std::to_string(event.wheel.y);
		case SDL_QUIT:
			return "quit";
		default:
			return "event " + std::to_string(event.type);
		}
	}
} // namespace TestKit
