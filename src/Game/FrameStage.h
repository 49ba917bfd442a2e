#ifndef FRAME_STAGE_H
#define FRAME_STAGE_H

// The stages of every frame of the frame loop, in the order they run.
enum class FrameStage
{
	Input,
	Tick,
	LateTick,
	Render,
	CleanUp
};

#endif
