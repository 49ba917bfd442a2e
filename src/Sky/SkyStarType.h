#ifndef SKY_STAR_TYPE_H
#define SKY_STAR_TYPE_H

enum class SkyStarType
{
	Small = 0, // One palette colour.
	Large = 1  // An image.
};

#endif
