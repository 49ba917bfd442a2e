#include <algorithm>
#include <cstring>
#include <fstream>
#include <numeric>
#include <stdexcept>

#include "BsaArchive.h"
#include "ConstrainedFileStream.h"
#include "ConstrainedFileStreamBuf.h"

// GLOBAL.BSA (little-endian, unsigned):
// | Offset          | Size     | Field                                              |
// | 0               | 2        | entry count N                                      |
// | 2               | sizes    | entry data back to back, in directory order        |
// | file size - 18N | 18N      | directory: N records                               |
// Directory record:
// | 0               | 12       | name, NUL-padded (12 characters have no NUL)       |
// | 12              | 2        | compressed flag, must be 0                         |
// | 14              | 4        | entry size                                         |
// The directory is found from the end of the file, never from the sum of the sizes.

namespace Archives
{
	namespace
	{
		constexpr int NAME_SIZE = 12;
		constexpr int RECORD_SIZE = 18;

		uint16_t readU16(const unsigned char *bytes)
		{
			return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
		}

		uint32_t readU32(const unsigned char *bytes)
		{
			return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
				(static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
		}

		struct Record
		{
			std::string name;
			BsaArchive::Entry entry;
		};
	}

	int BsaArchive::findIndex(const char *name) const
	{
		const auto iter = std::lower_bound(this->names.begin(), this->names.end(), name,
			[](const std::string &a, const char *b) { return std::strcmp(a.c_str(), b) < 0; });
		if ((iter == this->names.end()) || (*iter != name))
		{
			return -1;
		}

		return static_cast<int>(std::distance(this->names.begin(), iter));
	}

	void BsaArchive::load(const std::string &filename)
	{
		std::ifstream ifs(filename, std::ios::binary);
		if (!ifs.is_open())
		{
			throw std::runtime_error("Failed to open " + filename);
		}

		// A damaged archive's message ends with its file, so that the player knows which one to replace.
		const std::string inFile = " in \"" + filename + "\"";

		unsigned char countBytes[2];
		ifs.read(reinterpret_cast<char*>(countBytes), 2);
		const bool countRead = ifs.gcount() == 2;
		const int count = countRead ? readU16(countBytes) : 0;
		const int64_t firstOffset = 2;

		// A file too short for its count can't hold the directory; a count that couldn't be read leaves the
		// stream failed, which fails the seek as well.
		const int64_t directorySize = static_cast<int64_t>(count) * RECORD_SIZE;
		if (countRead)
		{
			ifs.seekg(-static_cast<std::streamoff>(directorySize), std::ios::end);
		}

		if (!countRead || ifs.fail())
		{
			throw std::runtime_error("Failed to seek to archive footer (" + std::to_string(count) + " entries)" + inFile);
		}

		std::vector<Record> records;
		records.reserve(count);
		int64_t nextOffset = firstOffset;
		for (int i = 0; i < count; i++)
		{
			char nameBytes[NAME_SIZE + 1] = {};
			ifs.read(nameBytes, NAME_SIZE);
			std::replace(nameBytes, nameBytes + NAME_SIZE, '\\', '/');

			unsigned char flagBytes[2];
			ifs.read(reinterpret_cast<char*>(flagBytes), 2);
			if ((ifs.gcount() == 2) && (readU16(flagBytes) != 0))
			{
				throw std::runtime_error("Compressed entries not supported" + inFile);
			}

			unsigned char sizeBytes[4];
			ifs.read(reinterpret_cast<char*>(sizeBytes), 4);
			const uint32_t size = (ifs.gcount() == 4) ? readU32(sizeBytes) : 0;

			Record record;
			record.name = std::string(nameBytes);
			record.entry.begin = nextOffset;
			record.entry.end = nextOffset + size;
			nextOffset = record.entry.end;
			records.emplace_back(std::move(record));
		}

		if (ifs.eof() || ifs.fail() || ifs.bad())
		{
			throw std::runtime_error("Failed reading archive footer" + inFile);
		}

		// Sorted by name, file order kept among equal names, so the last record of a name wins.
		std::vector<int> order(records.size());
		std::iota(order.begin(), order.end(), 0);
		std::stable_sort(order.begin(), order.end(), [&records](int a, int b) { return records[a].name < records[b].name; });

		std::vector<std::string> newNames;
		std::vector<Entry> newEntries;
		for (const int index : order)
		{
			Record &record = records[index];
			if (!newNames.empty() && (newNames.back() == record.name))
			{
				newEntries.back() = record.entry;
			}
			else
			{
				newNames.emplace_back(std::move(record.name));
				newEntries.emplace_back(record.entry);
			}
		}

		this->names = std::move(newNames);
		this->entries = std::move(newEntries);
		this->filename = filename;
	}

	void BsaArchive::clear()
	{
		this->names.clear();
		this->entries.clear();
		this->filename.clear();
	}

	std::shared_ptr<std::istream> BsaArchive::open(const char *name)
	{
		const int index = this->findIndex(name);
		if (index < 0)
		{
			return nullptr;
		}

		const Entry &entry = this->entries[index];
		auto file = std::make_unique<std::ifstream>(this->filename, std::ios::binary);
		file->seekg(static_cast<std::streamoff>(entry.begin), std::ios::beg);
		if (file->fail())
		{
			return nullptr;
		}

		auto *streamBuf = new ConstrainedFileStreamBuf(entry.begin, entry.end, std::move(file));
		return std::make_shared<ConstrainedFileStream>(streamBuf);
	}

	bool BsaArchive::exists(const char *name) const
	{
		return this->findIndex(name) >= 0;
	}

	const std::vector<std::string> &BsaArchive::list() const
	{
		return this->names;
	}
}
