#ifndef GLOBAL_LISTENERS_H
#define GLOBAL_LISTENERS_H

class Game;

// The listeners of the "Global" UI context, which work on every screen for the whole run.
namespace GlobalListeners
{
	// Registers, in this order: application exit (ends the frame loop), window resized (resizes the render
	// targets), render targets reset (rebuilds them), the action "Screenshot" (saves the frame to the
	// screenshot folder) and the action "DebugProfiler" (cycles the option ProfilerLevel). The "Global"
	// context must exist.
	void add(Game &game);
}

#endif
