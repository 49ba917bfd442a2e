#ifndef TESTKIT_EXE_FUZZ_IMAGE_H
#define TESTKIT_EXE_FUZZ_IMAGE_H

#include <cstdint>
#include <vector>

#include "Assets/ExeKeyInfo.h"

class KeyValueFile;

namespace TestKit
{
	// What fuzz targets need to read an executable image of any bytes with ExeData without reaching the reader's
	// deliberate stops (the shipped file and the edition's executable belong together).
	namespace ExeFuzzImage
	{
		// ExeData's sections and keys, made once.
		const std::vector<ExeSectionInfo> &getLayout();

		// The longest fixed-size item of any key.
		int getLongestItem();

		// The bytes to append to an image: as many zeros as the longest item, then every terminator of the
		// byte lists, so that each text and byte list read from inside the image ends.
		const std::vector<uint8_t> &getTail();

		// Whether the distinct references of each list-naming key are at most its lists ("<key>Lists"), read from
		// the image (its tail appended) at the offsets the file gives.
		bool hasKnownListReferences(const KeyValueFile &file, const std::vector<uint8_t> &image);
	}
}

#endif
