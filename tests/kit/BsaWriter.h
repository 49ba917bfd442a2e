#ifndef TESTKIT_BSA_WRITER_H
#define TESTKIT_BSA_WRITER_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TestKit
{
	// Writes archives in the GLOBAL.BSA layout: the u16 entry count, the entries' bytes back to back, then
	// the directory of 18-byte records (12-byte NUL-padded name, u16 compressed flag, u32 size).
	class BsaWriter
	{
	public:
		struct Record
		{
			std::string name; // Stored as given, at most 12 bytes (a backslash stays a backslash).
			std::string data;
			uint16_t compressedFlag = 0;
			std::optional<uint32_t> declaredSize; // Directory size when it must differ from the data's.
		};
	private:
		std::vector<Record> records;
		std::optional<uint16_t> declaredCount;
	public:
		BsaWriter &add(const std::string &name, const std::string &data);
		BsaWriter &add(Record record);

		// Writes this count in place of the number of records.
		BsaWriter &setDeclaredCount(uint16_t count);

		std::string build() const;
	};
}

#endif
