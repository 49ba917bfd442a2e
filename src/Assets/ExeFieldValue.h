#ifndef EXE_FIELD_VALUE_H
#define EXE_FIELD_VALUE_H

#include <cstdint>
#include <string>
#include <vector>

// The contents of one field of ExeData in a shape shared by every reader, so that tools and tests can
// compare and print fields without knowing their C++ types: texts for the string readers, rows of
// numbers for the others (one row for a plain array, one per pair, table row or list).
struct ExeFieldValue
{
	std::vector<std::string> strings;
	std::vector<std::vector<int64_t>> rows;

	bool operator==(const ExeFieldValue &other) const = default;

	// Strings are quoted with non-printable bytes as \xNN; rows are parenthesised.
	std::string toString() const;
};

#endif
