#ifndef UI_IMAGE_H
#define UI_IMAGE_H

// Shows a UI texture that it does not own.
struct UiImage
{
	int textureID;

	UiImage()
		: textureID(-1) { }
};

#endif
