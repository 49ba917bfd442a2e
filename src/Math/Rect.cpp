#include "Rect.h"

#include "debug/Debug.h"

Rect::Rect()
{
	this->x = 0;
	this->y = 0;
	this->width = 0;
	this->height = 0;
}

Rect::Rect(int x, int y, int width, int height)
{
	DebugAssert(width >= 0);
	DebugAssert(height >= 0);
	this->x = x;
	this->y = y;
	this->width = width;
	this->height = height;
}

Rect::Rect(int width, int height)
	: Rect(0, 0, width, height) { }

bool Rect::isEmpty() const
{
	return (this->width == 0) || (this->height == 0);
}

int Rect::getLeft() const
{
	return this->x;
}

int Rect::getRight() const
{
	return this->x + this->width;
}

int Rect::getTop() const
{
	return this->y;
}

int Rect::getBottom() const
{
	return this->y + this->height;
}

Int2 Rect::getTopLeft() const
{
	return Int2(this->x, this->y);
}

Int2 Rect::getSize() const
{
	return Int2(this->width, this->height);
}

Int2 Rect::getCenter() const
{
	return Int2(this->x + (this->width / 2), this->y + (this->height / 2));
}

bool Rect::contains(const Int2 &point) const
{
	return (point.x >= this->getLeft()) && (point.x < this->getRight()) && (point.y >= this->getTop()) && (point.y < this->getBottom());
}

bool Rect::intersects(const Rect &other) const
{
	if (this->isEmpty() || other.isEmpty())
	{
		return false;
	}

	return (this->getLeft() < other.getRight()) && (other.getLeft() < this->getRight()) && (this->getTop() < other.getBottom()) &&
		(other.getTop() < this->getBottom());
}
