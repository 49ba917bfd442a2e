#ifndef SCOPED_OBJECT_TEXTURE_REF_H
#define SCOPED_OBJECT_TEXTURE_REF_H

class Renderer;

// Owns one object texture and frees it when destroyed. Movable, not copyable.
class ScopedObjectTextureRef
{
private:
	int id; // -1 when empty.
	Renderer *renderer; // Null when empty.
	int width, height; // Cached; -1 when empty.
public:
	ScopedObjectTextureRef();
	ScopedObjectTextureRef(int id, Renderer &renderer);
	ScopedObjectTextureRef(ScopedObjectTextureRef &&other) noexcept;
	ScopedObjectTextureRef(const ScopedObjectTextureRef&) = delete;
	~ScopedObjectTextureRef();

	ScopedObjectTextureRef &operator=(ScopedObjectTextureRef &&other) noexcept;
	ScopedObjectTextureRef &operator=(const ScopedObjectTextureRef&) = delete;

	// Takes ownership of the texture; an ID the backend doesn't know is fatal.
	void init(int id, Renderer &renderer);

	// Reads the dimensions from the backend again.
	void setDims();

	int getID() const;
	int getWidth() const;
	int getHeight() const;

	// Frees the texture, if any, and becomes empty.
	void destroy();
};

#endif
