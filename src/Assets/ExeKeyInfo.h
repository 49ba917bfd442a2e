#ifndef EXE_KEY_INFO_H
#define EXE_KEY_INFO_H

#include <vector>

// How the value of one exe-strings key is copied out of the unpacked executable.
enum class ExeReader
{
	String,            // Null-terminated text.
	StringFixedLength, // Offset and length: exactly that many bytes.
	StringArray,       // Null-terminated texts back to back.
	StridedStrings,    // Null-terminated texts at a fixed stride (param = stride in bytes).
	Int8,              // One byte.
	Int16,             // One 16-bit little-endian value.
	Int8Array,
	Int16Array,
	Int32Array,
	Int8PairArray,
	Int16PairArray,  // Pairs of 16-bit values, 4 bytes per pair.
	Int8Rows,        // Rows of 8-bit values back to back (param = row length).
	TerminatedLists, // Byte lists back to back, each ended by a terminator byte (param) that isn't stored.
	CountedList,     // One count byte followed by that many bytes.
	List,            // One 34-byte list-box record.
	OffsetValue      // The parsed offset itself is the value; nothing is read.
};

// One key of a section: its name, its reader and the shape of its field.
struct ExeKeyInfo
{
	const char *key;
	ExeReader reader;
	int count;           // Elements, pairs, rows or lists; 1 for single values, strings and records.
	int param;           // Stride, row length or terminator; 0 when the reader takes none.
	bool signedElements; // Whether numbers are read as two's complement.

	// Whether the value holds an offset and a length rather than only an offset.
	bool takesLength() const { return this->reader == ExeReader::StringFixedLength; }
};

struct ExeSectionInfo
{
	const char *name;
	std::vector<ExeKeyInfo> keys;
};

#endif
