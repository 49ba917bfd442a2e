#include <cstddef>
#include <cstdint>
#include <vector>

#include "Assets/INFFile.h"
#include "kit/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

// The input is the file's text. Descrambling it twice with a key from its first bytes must restore it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const Span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), static_cast<int>(size));

	INFFile inf;
	if (inf.initFromBytes("FUZZ.INF", bytes))
	{
		unsigned int sum = 0;
		for (const INFFlat &flat : inf.getFlats())
		{
			sum += static_cast<unsigned int>(inf.getFlatTexture(flat.textureIndex).filename.size());
		}

		for (int i = 0; i < INFFile::KEYWORD_INDEX_COUNT; i++)
		{
			sum += static_cast<unsigned int>(inf.getBoxCap(i).value_or(0) + inf.getMenu(i).value_or(0));
		}

		for (const auto &[number, riddle] : inf.getRiddles())
		{
			sum += static_cast<unsigned int>(number + riddle.riddle.size() + riddle.answers.size());
		}

		static_cast<void>(sum);
	}

	INFFile::ScrambleKey key {};
	for (size_t i = 0; (i < key.size()) && (i < size); i++)
	{
		key[i] = data[i];
	}

	std::vector<uint8_t> scrambled(data, data + size);
	INFFile::descramble(Span<uint8_t>(scrambled.data(), static_cast<int>(size)), key);
	INFFile::descramble(Span<uint8_t>(scrambled.data(), static_cast<int>(size)), key);
	if (scrambled != std::vector<uint8_t>(data, data + size))
	{
		__builtin_trap();
	}

	return 0;
}
