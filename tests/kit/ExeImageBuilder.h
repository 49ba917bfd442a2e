#ifndef EXE_IMAGE_BUILDER_H
#define EXE_IMAGE_BUILDER_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Assets/ExeFieldValue.h"
#include "Assets/ExeKeyInfo.h"

class KeyValueFile;

namespace TestKit
{
	// The bytes planted for one exe-strings key and the field the engine should read back from them.
	struct ExeItem
	{
		std::vector<uint8_t> bytes;
		ExeFieldValue expected;
	};

	// The bytes a text read up to its terminator takes at least: its name and terminator, then zeros. A plant in its place
	// has room for a sentence a player reads, not only for as many letters as the name has.
	constexpr size_t EXE_TEXT_ROOM = 64;

	// Recognisable data for a key in the shape its reader takes, derived from the section and key names:
	// texts that name their key (a text read up to its terminator padded to EXE_TEXT_ROOM, some empty
	// strings among the arrays), numbers with the high bit set in places, lists of varying length ending
	// in their terminator. fixedLength is the length of a string read with a length and is ignored
	// otherwise; an offset read as a value plants nothing, and its expected value is left for the caller
	// to fill.
	ExeItem makeExeItem(const std::string &sectionName, const ExeKeyInfo &info, int fixedLength);

	// Whether the key's values name byte lists of the same section (the class shield and weapon lists).
	// The builder plants references to lists 0 to 3 (shields) and 0 to 5 (weapons) there: value
	// 0x100 * (n + 1 - k) at class i with k = i % (n + 1) and n the number of lists used, 0 where k is 0.
	bool isListReference(const std::string &sectionName, const ExeKeyInfo &info);

	// The length that the layout gives a string read with a length.
	int getDefaultFixedLength(const std::string &sectionName, const ExeKeyInfo &info);

	// A synthetic unpacked executable built from an exe-strings file.
	struct ExeImage
	{
		std::vector<std::byte> bytes;
		std::map<std::pair<std::string, std::string>, ExeFieldValue> expected; // By (section, key).
	};

	// Chosen bytes for items by (section, key), planted in place of the builder's own: a test's file names or
	// numbers. They must fit in the bytes the builder would plant there; the item's expected value is then
	// the test's business and is left out of the image's.
	using ExePlants = std::map<std::pair<std::string, std::string>, std::vector<uint8_t>>;

	// Plants for a string array (texts zero-terminated, back to back), also of fixed texts, and for an array of 16-bit
	// values.
	std::vector<uint8_t> makeExeTextsPlant(const std::vector<std::string> &texts);
	template<size_t N>
	std::vector<uint8_t> makeExeTextsPlant(const std::array<const char *, N> &texts)
	{
		return makeExeTextsPlant(std::vector<std::string>(texts.begin(), texts.end()));
	}

	std::vector<uint8_t> makeExeInt16Plant(const std::vector<uint16_t> &values);

	// Plants every key of every section of ExeData at the offset the file gives it; bytes no item uses
	// hold 0xCC. False with a reason for a missing section or key, a value of the wrong form, two items
	// that overlap or a plant that doesn't fit, so that a file and the builder can't drift apart unnoticed.
	bool buildExeImage(const KeyValueFile &exeStrings, ExeImage *outImage, std::string *outError, const ExePlants &plants = {});

	// A synthetic installation in the folder: the edition's executable ("A.EXE" or "ACD.EXE"), packed from
	// the image built for the exe-strings file, and an empty "GLOBAL.BSA". False with a reason when the
	// image can't be built or a file can't be written.
	bool writeExeInstallation(const std::string &folder, bool floppyVersion, const KeyValueFile &exeStrings, ExeImage *outImage,
	                          std::string *outError, const ExePlants &plants = {});

	// The text of an exe-strings file that lays every item out back to back from baseOffset, sections in
	// reading order or reversed. This is how the shipped files' synthetic offsets were made.
	std::string makeExeStringsText(int baseOffset, bool reverseSections);
} // namespace TestKit

#endif
