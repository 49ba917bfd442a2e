#ifndef TEXT_CINEMATIC_DEFINITION_H
#define TEXT_CINEMATIC_DEFINITION_H

#include <string>

#include "TextCinematicKind.h"

#include "Math/Color.h"

// A subtitled scene over a looping animation. The TEMPLATE.DAT key names the narration and, on the CD
// edition, numbers the voice clips.
struct TextCinematicDefinition
{
	TextCinematicKind kind;
	int templateDatKey;
	std::string animationFilename;
	Color textColor;
	int variant; // Which scene of its kind.
};

#endif
