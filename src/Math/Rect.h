#ifndef RECT_H
#define RECT_H

#include "Vector2i.h"

// An integer rectangle. In screen space (y growing downwards) the position is the top-left corner.
struct Rect
{
	int x, y, width, height;

	Rect();

	// Asserts that the size is not negative; the position may be.
	Rect(int x, int y, int width, int height);

	// A rectangle at the origin.
	Rect(int width, int height);

	bool operator==(const Rect &other) const = default;

	bool isEmpty() const;

	// Edges: left and top inclusive, right and bottom exclusive (x + width, y + height).
	int getLeft() const;
	int getRight() const;
	int getTop() const;
	int getBottom() const;

	Int2 getTopLeft() const;
	Int2 getSize() const;
	Int2 getCenter() const;

	// True for points on the left and top edges, false for the right and bottom edges.
	bool contains(const Int2 &point) const;

	// True when the two share at least one pixel.
	bool intersects(const Rect &other) const;
};

#endif
