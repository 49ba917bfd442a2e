#include <optional>
#include <utility>

#include "Renderer.h"
#include "ScopedObjectTextureRef.h"

#include "debug/Debug.h"

ScopedObjectTextureRef::ScopedObjectTextureRef()
{
	this->id = -1;
	this->renderer = nullptr;
	this->width = -1;
	this->height = -1;
}

ScopedObjectTextureRef::ScopedObjectTextureRef(int id, Renderer &renderer)
	: ScopedObjectTextureRef()
{
	this->init(id, renderer);
}

ScopedObjectTextureRef::ScopedObjectTextureRef(ScopedObjectTextureRef &&other) noexcept
	: ScopedObjectTextureRef()
{
	*this = std::move(other);
}

ScopedObjectTextureRef::~ScopedObjectTextureRef()
{
	this->destroy();
}

ScopedObjectTextureRef &ScopedObjectTextureRef::operator=(ScopedObjectTextureRef &&other) noexcept
{
	if (this != &other)
	{
		this->destroy();
		this->id = other.id;
		this->renderer = other.renderer;
		this->width = other.width;
		this->height = other.height;
		other.id = -1;
		other.renderer = nullptr;
		other.width = -1;
		other.height = -1;
	}

	return *this;
}

void ScopedObjectTextureRef::init(int id, Renderer &renderer)
{
	DebugAssert(id >= 0);
	this->destroy();
	this->id = id;
	this->renderer = &renderer;
	this->setDims();
}

void ScopedObjectTextureRef::setDims()
{
	DebugAssert(this->renderer != nullptr);
	const std::optional<Int2> dims = this->renderer->tryGetObjectTextureDims(this->id);
	if (!dims.has_value())
	{
		DebugCrashFormat("Couldn't get object texture dimensions (ID %d).", this->id);
	}

	this->width = dims->x;
	this->height = dims->y;
}

int ScopedObjectTextureRef::getID() const
{
	return this->id;
}

int ScopedObjectTextureRef::getWidth() const
{
	return this->width;
}

int ScopedObjectTextureRef::getHeight() const
{
	return this->height;
}

void ScopedObjectTextureRef::destroy()
{
	if (this->renderer != nullptr)
	{
		this->renderer->freeObjectTexture(this->id);
	}

	this->renderer = nullptr;
	this->id = -1;
	this->width = -1;
	this->height = -1;
}
