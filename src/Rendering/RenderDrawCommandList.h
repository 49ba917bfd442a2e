#ifndef RENDER_DRAW_COMMAND_LIST_H
#define RENDER_DRAW_COMMAND_LIST_H

#include "RenderDrawCall.h"

#include "utilities/Span.h"

// The frame's scene draws as spans of the callers' own draw calls: adding never copies a draw call,
// so every span must stay alive and unchanged until the frame is submitted.
struct RenderDrawCommandList
{
	static constexpr int MAX_ENTRIES = 16;

	Span<const RenderDrawCall> entries[MAX_ENTRIES];
	int entryCount;

	RenderDrawCommandList();

	// An empty span is ignored; one more than the list holds is dropped with an error line.
	void addDrawCalls(Span<const RenderDrawCall> drawCalls);

	int getTotalDrawCallCount() const;

	void clear();
};

#endif
