#ifndef INF_FLAT_TEXTURE_H
#define INF_FLAT_TEXTURE_H

#include <string>

// A flat texture of a .INF file; the file name is in upper case.
struct INFFlatTexture
{
	std::string filename;
};

#endif
