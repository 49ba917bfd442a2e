#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Assets/MIFFile.h"
#include "kit/ByteFile.h"
#include "kit/FuzzSupport.h"
#include "kit/MifWriter.h"

namespace
{
	const char *const TAGS[] = { "FLAT", "INFO", "INNS", "LOCK", "LOOT", "NAME", "NUMF", "STOR", "TARG", "TRIG", "FLOR", "MAP1", "MAP2", "LEVL" };
	constexpr int TAG_COUNT = static_cast<int>(sizeof(TAGS) / sizeof(TAGS[0]));

	// A file of levels and sub-chunks chosen by the input, so that most inputs reach the sub-chunk loaders and
	// the layer decoder with well-formed streams.
	std::vector<uint8_t> makeStructuredMif(TestKit::FuzzInput &input)
	{
		const uint16_t width = input.readU8() % 24;
		const uint16_t depth = input.readU8() % 24;
		TestKit::MifWriter writer(width, depth);
		writer.setEntryLevel(input.readU8()).setStartPoint(0, input.readU16(), input.readU16()).setHeaderPadding(input.readU8() % 4);

		const int levelCount = input.readU8() % 4;
		for (int l = 0; l < levelCount; l++)
		{
			TestKit::MifWriter::Level level;
			const int subChunkCount = input.readU8() % 10;
			for (int s = 0; s < subChunkCount; s++)
			{
				const std::string tag = TAGS[input.readU8() % TAG_COUNT];
				const uint8_t shape = input.readU8();
				if ((tag == "FLOR") || (tag == "MAP1") || (tag == "MAP2"))
				{
					std::vector<uint16_t> values(static_cast<size_t>(width) * depth);
					for (uint16_t &value : values)
					{
						value = input.readU8();
					}

					if ((shape & 1) != 0)
					{
						values.resize(values.size() / 2); // Too few values for the layer.
					}

					level.addLayer(tag, values);
				}
				else
				{
					std::vector<uint8_t> bytes(shape % 16);
					for (uint8_t &b : bytes)
					{
						b = input.readU8();
					}

					level.add(tag, bytes);
				}
			}

			if ((input.readU8() & 7) == 0)
			{
				level.setDeclaredSize(input.readU16());
			}

			writer.addLevel(level);
		}

		return writer.build();
	}
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

// The first byte chooses a raw file (the rest as it is) or one assembled by the writer from the rest.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	TestKit::FuzzInput input(data, size);
	const bool isRaw = (input.readU8() & 1) != 0;
	const std::vector<uint8_t> bytes = isRaw ? std::vector<uint8_t>(input.getCurrent(), input.getCurrent() + input.getRemaining()) :
		makeStructuredMif(input);

	MIFFile mif;
	if (mif.initFromBytes("FUZZ.MIF", TestKit::asByteSpan(bytes)))
	{
		// Every element of every level must be readable.
		unsigned int sum = 0;
		for (const MIFLevel &level : mif.getLevels())
		{
			for (const Span2D<const uint16_t> layer : { level.getFLOR(), level.getMAP1(), level.getMAP2() })
			{
				for (int z = 0; z < layer.getHeight(); z++)
				{
					for (int x = 0; x < layer.getWidth(); x++)
					{
						sum += layer.get(x, z);
					}
				}
			}

			sum += static_cast<unsigned int>(level.getName().size() + level.getInfo().size() + level.getFLAT().getCount());
			for (const DovraTypes::MIFTrigger &trigger : level.getTriggers())
			{
				sum += static_cast<unsigned int>(trigger.textIndex);
			}
		}

		static_cast<void>(sum);
	}

	return 0;
}
