#ifndef LOAD_SAVE_UI_MVC_H
#define LOAD_SAVE_UI_MVC_H

#include <cstddef>
#include <string>
#include <vector>

#include "LoadSaveUiEntry.h"

#include "utilities/Span.h"

// The save folder and the slot names of its NAMES.DAT: ten records of 48 bytes, a name ending at its first NUL.
namespace LoadSaveUiModel
{
	constexpr int SLOT_COUNT = 10;
	constexpr int NAME_RECORD_SIZE = 48;
	constexpr int NAMES_FILE_SIZE = SLOT_COUNT * NAME_RECORD_SIZE;
	constexpr const char *NamesFilename = "NAMES.DAT";

	// The folder of the option DovraSavesPath: a relative path is taken from the base folder, and the result
	// ends with a slash or backslash.
	std::string getSavesFolder(const std::string &savesPathOption, const std::string &basePath);

	// One entry per slot. Bytes past the ten records are not read; records the bytes don't reach are empty,
	// and a record without NUL is a name of all its bytes.
	std::vector<LoadSaveUiEntry> parseNames(Span<const std::byte> bytes);

	// The slots of the folder's NAMES.DAT; empty entries after a warning when it is missing or can't be opened.
	std::vector<LoadSaveUiEntry> loadNames(const std::string &savesFolder);
} // namespace LoadSaveUiModel

#endif
