#ifndef CINEMATIC_MUSIC_TYPE_H
#define CINEMATIC_MUSIC_TYPE_H

enum class CinematicMusicType
{
	Intro = 0,
	DreamGood = 1,
	DreamBad = 2,
	Ending = 3
};

#endif
