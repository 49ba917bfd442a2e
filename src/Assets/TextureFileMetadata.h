#ifndef TEXTURE_FILE_METADATA_H
#define TEXTURE_FILE_METADATA_H

#include <optional>
#include <string>

#include "Math/Vector2i.h"
#include "utilities/Buffer.h"

// What is known about one image file without its texels: its name, each image's size, each image's
// screen offset (for the kinds that place their images) and, for FLC and CEL animations, the frame time.
class TextureFileMetadata
{
private:
	std::string filename;
	Buffer<Int2> dimensions;
	Buffer<Int2> offsets; // Empty when the file's images carry no placement.
	std::optional<double> secondsPerFrame;
public:
	// Offsets and frame time keep what they held.
	void init(std::string &&filename, Buffer<Int2> &&dimensions);
	void init(std::string &&filename, Buffer<Int2> &&dimensions, Buffer<Int2> &&offsets);
	void init(std::string &&filename, Buffer<Int2> &&dimensions, double secondsPerFrame);

	const std::string &getFilename() const;
	int getTextureCount() const;
	int getWidth(int index) const;
	int getHeight(int index) const;
	bool hasOffsets() const;
	const Int2 &getOffset(int index) const;
	bool isMovie() const;
	double getSecondsPerFrame() const;
};

#endif
