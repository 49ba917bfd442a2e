#ifndef TESTKIT_SPEECH_CLIPS_H
#define TESTKIT_SPEECH_CLIPS_H

#include <cstdint>
#include <string>
#include <vector>

namespace TestKit
{
	// The CD edition's voice clips, loose in the game folder's SPEECH folder as the game ships them.
	namespace SpeechClips
	{
		constexpr int CLIP_MILLISECONDS = 20;

		// A quiet tone at 11025 Hz.
		std::vector<uint8_t> writeClip(int milliseconds = CLIP_MILLISECONDS);

		// Writes each named clip ("1400_00A.VOC") into the folder's "SPEECH/"; false when one can't be written.
		bool write(const std::string &gameFolder, const std::vector<std::string> &clipNames, int milliseconds = CLIP_MILLISECONDS);
	} // namespace SpeechClips
} // namespace TestKit

#endif
