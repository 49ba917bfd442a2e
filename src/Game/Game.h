#ifndef GAME_H
#define GAME_H

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "FrameLoopHost.h"
#include "GameState.h"
#include "Options.h"

#include "Assets/TextureManager.h"
#include "Audio/AudioManager.h"
#include "Input/InputManager.h"
#include "Interface/CharacterCreationState.h"
#include "Interface/CharacterLevelUpState.h"
#include "Interface/DebugVoxelVisibilityQuadtreeState.h"
#include "Interface/DialogueManager.h"
#include "Interface/MainMenuUiMVC.h"
#include "Math/DovraRandom.h"
#include "Math/Random.h"
#include "Physics/PhysicsSystem.h"
#include "Player/CombatReactions.h"
#include "Player/Player.h"
#include "Rendering/Renderer.h"
#include "Rendering/Window.h"
#include "UI/UiCursorOverrideState.h"
#include "UI/UiManager.h"
#include "World/SceneManager.h"

struct ExeDataStatus;

// The one central object: it owns every manager for the whole run, the two random generators and the
// frame-time history, and keeps the IDs of the "Global" UI context's objects. Screens, ticks and map logic
// receive it and reach every manager through it. Members are constructed in declaration order and destroyed
// in reverse, so the renderer goes before the window that SDL closes with it, and the audio manager last.
class Game
{
public:
	static constexpr int FRAME_TIME_HISTORY_COUNT = 30;
	static constexpr double CHASM_ANIM_PERIOD_SECONDS = 0.5; // The chasm animation's seconds run from 0 to below this.
	static constexpr int GLOBAL_CONTEXT_DRAW_ORDER = 100;
	static constexpr int MAX_PHYSICS_BODIES = 250000;

	AudioManager audioManager;
	InputManager inputManager;
	Options options;
	Window window;
	Renderer renderer;
	TextureManager textureManager;
	Physics::PhysicsSystem physicsSystem; // Initialised by the frame loop.
private:
	std::string nextContextName; // Empty when no switch is pending.
	std::string initFailureAdvice; // What the player can do about a failed start-up; empty when start-up knows nothing.
	std::string initFailureFile;   // The file the advice sends the player to; empty when none.
	std::unique_ptr<CharacterCreationState> charCreationState; // Only while a character is being made.
	CombatReactions *gameWorldReactions; // The game-world screen's, or null.
public:
	std::unique_ptr<CharacterLevelUpState> charLevelUpState; // From the level-up pop-up's close until the "LevelUp" screen is done.
	Random random; // Seeded from the steady clock.
	DovraRandom dovraRandom; // The original game's rolls.
	MainMenuUiModel::SeedSource quickStartSeedSource; // Orders the quick start's locations: the operating system's random device.
	std::array<double, FRAME_TIME_HISTORY_COUNT> frameTimeHistory; // Each frame's own time in seconds, however long; newest first.
	SceneManager sceneManager;
	UiManager uiManager;
	DialogueManager dialogueManager; // Initialised once the UI manager is.
	int globalContextID; // -1 until start-up makes it, likewise the three below.
	int cursorImageElementID;
	int defaultCursorTextureID; // Owned: freed with the game.
	int debugTextBoxElementID;
	DebugVoxelVisibilityQuadtreeState debugQuadtreeState; // Textures owned: freed with the game.
	GameState gameState;
	Player player; // Its physics characters are released with the collision bodies when the frame loop ends.
	bool shouldSimulateScene; // The game world advances; cleared while it is paused.
	bool shouldRenderScene; // The 3D scene is drawn.
	bool running; // The frame loop goes on while it is set.

	Game();

	// Draws through the backends the factory makes instead of the program's own.
	explicit Game(const Renderer::BackendFactory &backendFactory);

	Game(const Game&) = delete;
	~Game();

	Game &operator=(const Game&) = delete;

	// Start-up: options, the original game, window, renderer, input, fonts, the process-wide libraries, the
	// scene and the "Global" UI context. False after an error line when the program can't go on; a missing
	// or damaged GLOBAL.BSA throws. What was set up stays set up.
	bool init();

	// After init returned false: a sentence telling the player what to do about it, for the message that ends the
	// program; empty when the failure has none. Where it sends the player to a file, the advice ends before the
	// file's path, which is apart so that the message box can give it lines of its own.
	const std::string &getInitFailureAdvice() const;
	const std::string &getInitFailureFile() const;

	// Runs frames until the running flag is cleared, then releases the physics bodies and saves the changed
	// options. An exception in a stage ends the program with that stage's message. Runs once per game.
	void loop();

	// The same on the given clock, with its stage hook called inside every stage.
	void loop(const FrameLoopHost &host);

	// Rewrites the debug text box for the option ProfilerLevel (1 to 3).
	void updateDebugInfoText();

	// Start-up pieces, in the order start-up calls them; each returns false after an error line.

	// Opens the window the graphics options describe.
	bool initWindow();

	// The renderer of the backend the options choose, drawing into the window.
	bool initRenderer(const std::string &dataFolderPath);

	// Needs the renderer, which gives the window its pixel size.
	void initInputManager();

	// The "Global" context, which lives for the whole run: the mouse cursor showing the given texture (the
	// game takes it over) and the listeners for quitting, resizing, render-target resets, screenshots and
	// the profiler key. The UI manager must be initialised.
	void initGlobalContext(int defaultCursorTextureID);

	// The debug text box of the "Global" context, in the debug font, which the font library must hold.
	void initDebugTextBox();

	// Asks for a UI context switch; the last request before the switch is applied wins.
	void setNextContext(const char *contextName);
	const std::string &getNextContextName() const;

	// Applies a requested switch: the top-most screen (an active context with an end function, else the top-most
	// active context other than "Global") is ended, with the pop-ups it made over it, and the requested one begun.
	// A pop-up its end leaves active is closed with an error line. A switch the begin function itself asks for is
	// dropped.
	void handleContextChanges();

	// A screen's own cursor, or the default arrow without one; scaled by the option CursorScale.
	void setCursorOverride(const std::optional<UiCursorOverrideState> &cursorOverride);

	// The record of the character being made. Asking for it while none is held is fatal, so a screen of the
	// creation chain never works on a record that isn't there. Setting replaces (or, with null, ends) it.
	bool characterCreationIsActive() const;
	CharacterCreationState &getCharacterCreationState() const;
	void setCharacterCreationState(std::unique_ptr<CharacterCreationState> state);

	// Where the world's outcomes go (texts, pop-ups, the hurt flash, the controller's answers): the game-world
	// screen's reactions, which it sets when it opens and clears (null) before it goes. The world is simulated
	// only while that screen is open, so asking with none set is a fault and fatal. An outcome that has a
	// meaning on any screen (the death vision) goes to the game-world controller directly.
	bool hasGameWorldReactions() const;
	CombatReactions &getGameWorldReactions();
	void setGameWorldReactions(CombatReactions *reactions);

	// A random main-menu piece, or silence with a warning when the library has none: before the first frame and
	// whenever a screen returns to the main menu.
	void startMainMenuMusic();

	// Whether a map and a level of it are active: the scene is ticked and drawn only then, whatever the screen asks.
	bool isSceneLoaded() const;

	// The tick stage of a frame: the game world advances by dt (seconds, with that many physics sub-steps) while
	// the scene is simulated and a map and level are active; the audio manager's update runs every frame.
	void tick(double deltaTime, int physicsStepCount);

	// The status text a frame shows when the player caught a disease or became paralysed since the values given,
	// the disease going first; without its last character. None when neither happened.
	static std::optional<std::string> makeStatusEffectText(int prevDiseaseID, double prevParalysisSeconds, const Player &player,
	                                                       const ExeDataStatus &status);

private:
	// Row by row as start-up fills them; false after the failing row's error line.
	bool initLibraries(const std::string &dataFolderPath, bool isFloppyVersion);

	// The frame's stages.
	void handleInput(double frameSeconds, double deltaTime);
	void tickWorld(double dt, int physicsStepCount);
	void applySceneChange();
	void render();
	void endFrame();

	// After the last frame.
	void releasePhysics();
};

#endif
