#ifndef TESTKIT_RANDOM_PLAYER_H
#define TESTKIT_RANDOM_PLAYER_H

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "SDL_events.h"

#include "Math/Rect.h"
#include "Math/Vector2i.h"

namespace TestKit
{
	// A player who presses keys and buttons at random, from a seed: each frame's SDL events as a player at the keyboard
	// and mouse makes them and SDL delivers them. Keys and buttons are held for some frames (a held key repeats, and
	// types while text input is on), the mouse moves, drags and turns the wheel, text is typed, and at times several
	// events reach one frame, as a slow frame gathers a player's quick inputs. The player favours what the screen shown
	// offers (its keys and buttons, the main menu's New and Test) but also presses the keys the README lists anywhere.
	// At times it pursues an aim over many frames, among its stray inputs: it sets the Test launcher's type, place and
	// weather by its selectors before a Test start; in the game world it turns to a door, gate, stairs, person or thing
	// in view, walks up to it and clicks it (or presses E at the reticle); it talks on in a conversation; and it opens
	// the world map, picks a province and a place on it and travels. The same seed and the same screens give the same
	// events.
	class RandomPlayer
	{
	public:
		struct Key
		{
			SDL_Keycode keycode;
			uint16_t modifiers; // The modifier keys its binding needs held.
		};

		struct Target
		{
			std::string name; // The UI element's.
			Rect rect;        // Window points.
		};

		// What the game world's view shows at a point of its scene.
		enum class SightKind
		{
			Entrance, // Into a building or a den.
			Gate,     // A city gate.
			Exit,     // Out of an interior.
			Stairs,
			Door,
			Person,
			Thing, // Items, chests, corpses.
			Creature
		};

		struct Sight
		{
			SightKind kind;
			Int2 point;      // Window points.
			double distance; // From the eye.
		};

		// A step towards an aim the driver gives from its reading of the game (tests/kit/ReachGuide.h). The player takes it
		// by its events, among its stray inputs.
		struct Guide
		{
			enum class Kind
			{
				None, // No aim: the player plays on its own.
				Wait, // Let the screen go on.
				Click,
				Key,
				Text,  // Typed, then Return.
				Turn,  // By the degrees across (right when positive) and up.
				Walk,  // Forward for some frames, turning first when the way lies aside.
				Back,  // A step back.
				Swing, // The weapon, at what the view's middle shows.
			};

			Kind kind = Kind::None;
			Rect rect;                          // Click: somewhere in it (window points).
			uint8_t button = 1;                 // Click: SDL's button.
			SDL_Keycode keycode = SDLK_UNKNOWN; // Key.
			std::string text;                   // Text.
			double degreesAcross = 0.0;         // Turn, Walk.
			double degreesUp = 0.0;             // Turn.
			std::string description;            // For the account.
			bool quiet = false;                 // Wait: not even a stray input (a voice is listened to).
		};

		// What the player sees when a frame begins.
		struct Screen
		{
			std::string contextName;        // The top-most screen or pop-up.
			std::vector<Key> keys;          // Bound by the active input maps.
			std::vector<Target> targets;    // The top-most context's buttons and lists.
			std::vector<Rect> exitTargets;  // Buttons among them that end the program.
			std::vector<Rect> worldTargets; // Where a click reaches into the game world (doors, loot, people).
			std::vector<Sight> sights;      // What the game world's view shows where (empty on other screens).
			Int2 viewCentre;                // The middle of the game world's scene, where the reticle acts.
			bool modernInterface = false;
			std::vector<Rect> mapPlaces; // What a click on the world or province map picks: provinces, locations.
			Rect travelButton;           // The province map's Travel; empty elsewhere.
			Int2 windowSize;
			bool textInput = false; // SDL's text input is on: printable keys type.
			std::vector<int> mapPlaceIDs;     // Beside mapPlaces: the province or the location each picks.
			Rect searchButton;                // The province map's Search; empty elsewhere.
			double frameSeconds = 1.0 / 60.0; // The frame's pace.
			Guide guide;                      // The driver's aim's next step.
		};

		explicit RandomPlayer(uint32_t seed);

		// The frame's events: releases of keys and buttons whose time has come, then what the player does now.
		std::vector<SDL_Event> play(const Screen &screen);

		// How much longer than the pace the frame takes: mostly nothing, at times a slow frame of up to a second. A slow
		// frame's next frame gets several events.
		int64_t makeExtraFrameNanoseconds();

		// What the player is after, for the account: "approach a person", "travel", the guide's step and so on; empty when
		// nothing.
		std::string describeAim() const;

		// "key-down Escape", "button-up left (300, 200)", "text \"ab\"" and so on, for a replay's account.
		static std::string describe(const SDL_Event &event);

	private:
		// What the player is after over several frames.
		enum class Aim
		{
			None,
			SetUpTest, // Steps through the launcher's selectors, then starts.
			Approach,  // Walks up to a sight of a kind and clicks it.
			Converse,  // Picks a conversation's options.
			Travel     // World map, province, place, Travel.
		};

		struct HeldKey
		{
			SDL_Keycode keycode;
			int framesLeft; // Released when it reaches 0.
			int framesHeld = 0;
		};

		struct HeldButton
		{
			uint8_t button;
			int framesLeft;
			bool drags; // Moves the mouse every frame while held.
		};

		std::mt19937 generator;
		std::vector<HeldKey> heldKeys;
		std::vector<HeldButton> heldButtons;
		Int2 mousePosition;
		uint16_t modState = 0;
		bool afterSlowFrame = false;
		Aim aim = Aim::None;
		int aimFramesLeft = 0;
		std::vector<std::string> selectorClicks; // The launcher's buttons still to click, in order.
		SightKind approachKind = SightKind::Entrance;
		int wanderFrames = 0;     // Turning (then walking) to look for a sight.
		bool pickedPlace = false; // The province map's place is picked: Travel next.
		int travelTries = 0;      // The world map's key pressed in the game world.
		std::string guideDescription; // The guide followed this frame; empty when none.
		int guideCooldownFrames = 0;  // Until the screen has answered the last guided step.
		int swingDragPending = 0;     // Window points the mouse moves down in the next frame, the right button held.

		int roll(int count); // 0 to count - 1.
		bool chance(int percent);
		int pickHoldFrames(bool long_);
		Int2 pickPoint(const Rect &rect);
		Int2 pickWindowPoint(const Screen &screen);
		Int2 pickClickPoint(const Screen &screen); // Seldom on a button that ends the program.

		bool isKeyHeld(SDL_Keycode keycode) const;
		bool isButtonHeld(uint8_t button) const;
		uint32_t getButtonMask() const;

		// Whether a press of the key types its letter.
		bool typesOnKey(SDL_Keycode keycode, const Screen &screen) const;

		SDL_Event makeKeyEvent(SDL_Keycode keycode, bool down, bool repeat) const;
		SDL_Event makeTextEvent(const std::string &text) const;
		SDL_Event makeMotionEvent(const Int2 &position, const Screen &screen);
		SDL_Event makeButtonEvent(uint8_t button, bool down) const;
		SDL_Event makeWheelEvent(int amount) const;

		// Presses the key (typing its letter while text input is on), to be released after the frames (0: in this
		// frame); the key's modifiers are pressed with it.
		void pressKey(SDL_Keycode keycode, uint16_t modifiers, int holdFrames, const Screen &screen, std::vector<SDL_Event> &events);
		void releaseKey(SDL_Keycode keycode, std::vector<SDL_Event> &events);
		// Lets the key up if it is held.
		void releaseHeldKey(SDL_Keycode keycode, std::vector<SDL_Event> &events);
		void click(uint8_t button, const Int2 &position, int holdFrames, bool drags, const Screen &screen, std::vector<SDL_Event> &events);
		void typeText(const Screen &screen, std::vector<SDL_Event> &events);

		// One thing the player does.
		void act(const Screen &screen, std::vector<SDL_Event> &events);

		// Takes up an aim at times, by the screen shown; false when it takes none.
		bool chooseAim(const Screen &screen);

		// One step towards the aim; false when the screen doesn't serve it (the player acts at random instead).
		bool pursueAim(const Screen &screen, std::vector<SDL_Event> &events);
		bool setUpTest(const Screen &screen, std::vector<SDL_Event> &events);
		bool approach(const Screen &screen, std::vector<SDL_Event> &events);
		bool converse(const Screen &screen, std::vector<SDL_Event> &events);
		bool travel(const Screen &screen, std::vector<SDL_Event> &events);

		// One step of the guide's; false when it asks for nothing now.
		bool followGuide(const Screen &screen, std::vector<SDL_Event> &events);
		void swing(const Screen &screen, std::vector<SDL_Event> &events);
		void typeGuideText(const std::string &text, const Screen &screen, std::vector<SDL_Event> &events);

		// Turns by the window points across (left when negative): keys in the classic interface, the mouse in the modern.
		void turn(int windowPoints, const Screen &screen, std::vector<SDL_Event> &events);
		void clickTarget(const Rect &rect, const Screen &screen, std::vector<SDL_Event> &events);
	};
} // namespace TestKit

#endif
