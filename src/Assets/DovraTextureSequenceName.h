#ifndef DOVRA_TEXTURE_SEQUENCE_NAME_H
#define DOVRA_TEXTURE_SEQUENCE_NAME_H

// Animation files of the original game that the engine asks for by name.
namespace DovraTextureSequenceName
{
	constexpr const char *IntroBook = "INTRO.FLC"; // CD edition only.
	constexpr const char *OpeningScroll = "SCROLL.FLC";
	constexpr const char *Vessany = "VISION.FLC"; // Behind the visions' narration.
	constexpr const char *Hesko = "HESKO.FLC";
}

#endif
