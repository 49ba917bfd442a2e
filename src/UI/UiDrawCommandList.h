#ifndef UI_DRAW_COMMAND_LIST_H
#define UI_DRAW_COMMAND_LIST_H

#include "RenderElement2D.h"

#include "utilities/Span.h"

// The frame's UI elements as spans of the callers' own elements, drawn in order after the scene. The
// spans must stay valid until the frame is submitted.
struct UiDrawCommandList
{
	static constexpr int MAX_ENTRIES = 8;

	Span<const RenderElement2D> entries[MAX_ENTRIES];
	int entryCount;

	UiDrawCommandList();

	// One span more than the list holds is dropped with an error line.
	void addElements(Span<const RenderElement2D> elements);

	int getTotalElementCount() const;

	void clear();
};

#endif
