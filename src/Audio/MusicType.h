#ifndef MUSIC_TYPE_H
#define MUSIC_TYPE_H

// When a piece of music may play; also the section names of the music definitions file.
enum class MusicType
{
	CharacterCreation = 0,
	Cinematic = 1,
	Interior = 2,
	Jingle = 3,
	MainMenu = 4,
	Night = 5,
	Swimming = 6,
	Weather = 7
};

#endif
