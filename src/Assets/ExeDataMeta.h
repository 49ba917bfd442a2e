#ifndef EXE_DATA_META_H
#define EXE_DATA_META_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ExeFieldValue.h"
#include "ExeKeyInfo.h"

#include "utilities/Span.h"

class KeyValueFile;

// The "Meta" section of the exe-strings file; each field is named after its key.
struct ExeDataMeta
{
	static constexpr char SECTION_NAME[] = "Meta";

	int dataSegmentOffset {};

	// False (with a warning, nothing read) when the file has no "Meta" section.
	bool init(Span<const std::byte> exeBytes, const KeyValueFile &keyValueFile);

	static ExeSectionInfo getInfo();

	// The key's field in the common shape; false for a key this section doesn't have.
	bool tryDescribe(const std::string &key, ExeFieldValue *outValue) const;
};

#endif
