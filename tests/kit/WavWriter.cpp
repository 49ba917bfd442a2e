#include <string>

#include "WavWriter.h"

namespace TestKit
{
	namespace
	{
		void appendText(std::vector<uint8_t> &bytes, const std::string &text)
		{
			bytes.insert(bytes.end(), text.begin(), text.end());
		}

		void appendLittleEndian(std::vector<uint8_t> &bytes, uint32_t value, int byteCount)
		{
			for (int i = 0; i < byteCount; i++)
			{
				bytes.push_back(static_cast<uint8_t>((value >> (8 * i)) & 0xFF));
			}
		}
	} // namespace

	std::vector<uint8_t> WavWriter::write(uint16_t formatTag, int channelCount, int sampleRate, int bitsPerSample,
	                                      const std::vector<uint8_t> &data)
	{
		const uint32_t blockAlign = static_cast<uint32_t>(channelCount * (bitsPerSample / 8));
		std::vector<uint8_t> bytes;
		appendText(bytes, "RIFF");
		appendLittleEndian(bytes, static_cast<uint32_t>(4 + (8 + 16) + 8 + data.size()), 4);
		appendText(bytes, "WAVE");
		appendText(bytes, "fmt ");
		appendLittleEndian(bytes, 16, 4);
		appendLittleEndian(bytes, formatTag, 2);
		appendLittleEndian(bytes, static_cast<uint32_t>(channelCount), 2);
		appendLittleEndian(bytes, static_cast<uint32_t>(sampleRate), 4);
		appendLittleEndian(bytes, static_cast<uint32_t>(sampleRate) * blockAlign, 4);
		appendLittleEndian(bytes, blockAlign, 2);
		appendLittleEndian(bytes, static_cast<uint32_t>(bitsPerSample), 2);
		appendText(bytes, "data");
		appendLittleEndian(bytes, static_cast<uint32_t>(data.size()), 4);
		bytes.insert(bytes.end(), data.begin(), data.end());
		return bytes;
	}
} // namespace TestKit
