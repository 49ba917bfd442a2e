#ifndef TOOL_GAME_FOLDER_H
#define TOOL_GAME_FOLDER_H

#include <string>

class ExeData;

// A game folder as the tool's commands open it.
namespace ToolGameFolder
{
	// Mounts the folder (and its GLOBAL.BSA) as the virtual file system's game folder. False after printing why.
	bool mount(const std::string &gameFolder);

	// The floppy edition unless the folder holds the CD edition's executable.
	bool isFloppyVersion(const std::string &gameFolder);

	// Mounts the folder and reads its executable's tables. False after printing why.
	bool mountWithExeData(const std::string &gameFolder, ExeData &exeData);
} // namespace ToolGameFolder

#endif
