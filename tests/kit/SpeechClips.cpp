#include <filesystem>
#include <fstream>

#include "SpeechClips.h"
#include "VocWriter.h"

namespace TestKit
{
	std::vector<uint8_t> SpeechClips::writeClip(int milliseconds)
	{
		constexpr int sampleRate = 11025;
		std::vector<uint8_t> samples((sampleRate * milliseconds) / 1000);
		for (size_t i = 0; i < samples.size(); i++)
		{
			samples[i] = static_cast<uint8_t>(((i / 8) % 2) == 0 ? 136 : 120);
		}

		return VocWriter().addSound(VocWriter::divisorForRate(sampleRate), samples).addTerminator().write();
	}

	bool SpeechClips::write(const std::string &gameFolder, const std::vector<std::string> &clipNames, int milliseconds)
	{
		const std::filesystem::path folder = std::filesystem::path(gameFolder) / "SPEECH";
		std::error_code code;
		std::filesystem::create_directories(folder, code);
		const std::vector<uint8_t> clip = SpeechClips::writeClip(milliseconds);
		for (const std::string &name : clipNames)
		{
			std::ofstream stream(folder / name, std::ios::binary);
			stream.write(reinterpret_cast<const char *>(clip.data()), static_cast<std::streamsize>(clip.size()));
			if (!stream)
			{
				return false;
			}
		}

		return !code;
	}
} // namespace TestKit
