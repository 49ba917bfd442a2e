#include <cstdio>
#include <exception>
#include <utility>

#include "ToolGameFolder.h"

#include "Assets/ExeData.h"
#include "utilities/File.h"
#include "vfs/Manager.h"

bool ToolGameFolder::mount(const std::string &gameFolder)
{
	try
	{
		std::string folder = gameFolder;
		VFS::Manager::get().initialize(std::move(folder));
	}
	catch (const std::exception &e)
	{
		std::fprintf(stderr, "%s\n", e.what());
		return false;
	}

	return true;
}

bool ToolGameFolder::isFloppyVersion(const std::string &gameFolder)
{
	const std::string cdPath = gameFolder + "/" + ExeData::CD_VERSION_EXE_FILENAME;
	return !File::exists(cdPath.c_str());
}

bool ToolGameFolder::mountWithExeData(const std::string &gameFolder, ExeData &exeData)
{
	if (!ToolGameFolder::mount(gameFolder))
	{
		return false;
	}

	if (!exeData.init(ToolGameFolder::isFloppyVersion(gameFolder)))
	{
		std::fprintf(stderr, "Couldn't read the executable's tables in \"%s\".\n", gameFolder.c_str());
		return false;
	}

	return true;
}
