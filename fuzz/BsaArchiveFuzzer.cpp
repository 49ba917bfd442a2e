#include <algorithm>
#include <cstdint>
#include <fstream>
#include <istream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "archives/BsaArchive.h"
#include "kit/BsaWriter.h"
#include "kit/FuzzSupport.h"
#include "kit/TempDirectory.h"

namespace
{
	// Entries assembled by the archive writer, so that most inputs get past the directory checks.
	std::string makeStructuredArchive(TestKit::FuzzInput &input)
	{
		TestKit::BsaWriter writer;
		int count = 0;
		while ((input.getRemaining() > 0) && (count < 64))
		{
			TestKit::BsaWriter::Record record;
			const int nameLength = input.readU8() % 13;
			for (int i = 0; i < nameLength; i++)
			{
				record.name.push_back(static_cast<char>(input.readU8()));
			}

			const size_t dataLength = std::min<size_t>(input.readU8(), input.getRemaining());
			record.data.assign(reinterpret_cast<const char*>(input.getCurrent()), dataLength);
			input.skip(dataLength);

			const uint8_t flags = input.readU8();
			record.compressedFlag = ((flags & 0x7F) == 0x7F) ? 1 : 0;
			if ((flags & 0x80) != 0)
			{
				record.declaredSize = input.readU16() * static_cast<uint32_t>(1 + (flags & 0x0F));
			}

			writer.add(std::move(record));
			count++;
		}

		std::string bytes = writer.build();
		bytes.resize(bytes.size() - std::min<size_t>(bytes.size(), input.readU8() % 4)); // Sometimes cut.
		return bytes;
	}

	// Offsets that reach every limit of an entry's stream: small steps, steps around the entry's end,
	// positions far beyond any file and offsets whose sum with any base would overflow.
	std::streamoff makeOffset(TestKit::FuzzInput &input, std::streamoff entrySize)
	{
		const uint8_t kind = input.readU8();
		const std::streamoff step = static_cast<int16_t>(input.readU16());
		switch (kind % 4)
		{
		case 0:
			return step;
		case 1:
			return entrySize + step;
		case 2:
			return step * (std::streamoff(1) << 32);
		default:
			return (step < 0) ? (std::numeric_limits<std::streamoff>::min() - step) : (std::numeric_limits<std::streamoff>::max() - step);
		}
	}

	void exercise(const std::shared_ptr<std::istream> &stream, TestKit::FuzzInput &input)
	{
		stream->seekg(0, std::ios::end);
		const std::streamoff entrySize = stream->tellg();
		char buffer[512];
		for (int step = 0; step < 8; step++)
		{
			const uint8_t action = input.readU8();
			const std::streamoff offset = makeOffset(input, entrySize);
			stream->clear();
			switch (action % 6)
			{
			case 0:
				stream->seekg(offset, std::ios::beg);
				break;
			case 1:
				stream->seekg(offset, std::ios::cur);
				break;
			case 2:
				stream->seekg(offset, std::ios::end);
				break;
			case 3:
				stream->seekg(std::streampos(offset));
				break;
			case 4:
				stream->read(buffer, std::min<std::streamsize>(sizeof(buffer), offset & 0x1FF));
				break;
			default:
				static_cast<void>(stream->tellg());
				break;
			}
		}

		stream->clear();
		stream->seekg(0);
		while (stream->read(buffer, sizeof(buffer)))
		{
		}
	}
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	static const TestKit::TempDirectory temp;
	static const std::string path = temp.file("GLOBAL.BSA");

	TestKit::FuzzInput input(data, size);
	const bool structured = (input.readU8() & 1) != 0;
	std::string bytes;
	if (structured)
	{
		bytes = makeStructuredArchive(input);
	}
	else
	{
		bytes.assign(reinterpret_cast<const char*>(input.getCurrent()), input.getRemaining());
	}

	{
		std::ofstream file(path, std::ios::binary | std::ios::trunc);
		file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
	}

	Archives::BsaArchive archive;
	try
	{
		archive.load(path);
	}
	catch (const std::runtime_error&)
	{
		return 0;
	}

	// Raw inputs already went into the file; the same bytes drive the reads.
	TestKit::FuzzInput actions(data, size);
	for (const std::string &name : archive.list())
	{
		if (!archive.exists(name.c_str()))
		{
			__builtin_trap();
		}

		const std::shared_ptr<std::istream> stream = archive.open(name.c_str());
		if (stream != nullptr)
		{
			exercise(stream, actions);
		}
	}

	return 0;
}
