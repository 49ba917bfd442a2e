#ifndef TEXT_CINEMATIC_KIND_H
#define TEXT_CINEMATIC_KIND_H

enum class TextCinematicKind
{
	Death = 0,
	MainQuest = 1
};

#endif
