#include <algorithm>
#include <fstream>

#include "LoadSaveUiMVC.h"

#include "debug/Debug.h"
#include "utilities/File.h"
#include "utilities/Path.h"

std::string LoadSaveUiModel::getSavesFolder(const std::string &savesPathOption, const std::string &basePath)
{
	std::string folder = Path::isRelative(savesPathOption.c_str()) ? (basePath + savesPathOption) : savesPathOption;
	if (folder.empty() || ((folder.back() != '/') && (folder.back() != '\\')))
	{
		folder += '/';
	}

	return folder;
}

std::vector<LoadSaveUiEntry> LoadSaveUiModel::parseNames(Span<const std::byte> bytes)
{
	std::vector<LoadSaveUiEntry> entries(SLOT_COUNT);
	const int byteCount = std::min(bytes.getCount(), NAMES_FILE_SIZE);
	for (int slot = 0; slot < SLOT_COUNT; slot++)
	{
		const int begin = slot * NAME_RECORD_SIZE;
		const int end = std::min(begin + NAME_RECORD_SIZE, byteCount);
		std::string &text = entries[slot].displayText;
		for (int i = begin; (i < end) && (bytes[i] != std::byte(0)); i++)
		{
			text += static_cast<char>(bytes[i]);
		}
	}

	return entries;
}

std::vector<LoadSaveUiEntry> LoadSaveUiModel::loadNames(const std::string &savesFolder)
{
	const std::string path = savesFolder + NamesFilename;
	if (!File::exists(path.c_str()))
	{
		DebugLogWarningFormat("No %s found in \"%s\".", NamesFilename, savesFolder.c_str());
		return std::vector<LoadSaveUiEntry>(SLOT_COUNT);
	}

	std::ifstream stream(path, std::ios::binary);
	if (!stream.is_open())
	{
		DebugLogWarning("\"" + path + "\" not found.");
		return std::vector<LoadSaveUiEntry>(SLOT_COUNT);
	}

	// Only the ten records; a larger file's tail is never read.
	std::byte bytes[NAMES_FILE_SIZE];
	stream.read(reinterpret_cast<char *>(bytes), NAMES_FILE_SIZE);
	return LoadSaveUiModel::parseNames(Span<const std::byte>(bytes, static_cast<int>(stream.gcount())));
}
