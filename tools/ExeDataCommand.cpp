#include <cstdio>
#include <string>
#include <vector>

#include "DevCommand.h"
#include "ToolGameFolder.h"

#include "Assets/ExeData.h"
#include "Assets/ExeUnpacker.h"
#include "utilities/KeyValueFile.h"

namespace
{
	// Prints every field that an exe-strings file locates in an installation's executable, so that the
	// offsets of a file can be checked by eye.
	int runExeData(const std::vector<std::string> &args)
	{
		if ((args.size() < 3) || (args.size() > 4))
		{
			std::fprintf(stderr, "Expected a game folder, an executable name and an exe-strings file.\n");
			return 1;
		}

		if (!ToolGameFolder::mount(args[0]))
		{
			return 1;
		}

		ExeUnpacker exe;
		KeyValueFile exeStrings;
		if (!exe.init(args[1].c_str()) || !exeStrings.init(args[2].c_str()))
		{
			return 1;
		}

		const std::string onlySection = (args.size() == 4) ? args[3] : std::string();
		const bool floppyVersion = args[1] == ExeData::FLOPPY_VERSION_EXE_FILENAME;
		ExeData exeData;
		const bool success = exeData.initSections(exe.getData(), exeStrings, floppyVersion);
		for (const ExeSectionInfo &section : ExeData::getLayout())
		{
			if (!onlySection.empty() && (onlySection != section.name))
			{
				continue;
			}

			std::printf("[%s]\n", section.name);
			for (const ExeKeyInfo &key : section.keys)
			{
				ExeFieldValue value;
				exeData.tryDescribe(section.name, key.key, &value);
				std::printf("%s = %s\n", key.key, value.toString().c_str());
			}
		}

		return success ? 0 : 1;
	}

	const DevCommandRegistration registration({ "exedata", "<game folder> <A.EXE|ACD.EXE> <exe-strings file> [section]",
	                                            "Prints every table and text that the exe-strings file locates in the executable.",
	                                            runExeData });
} // namespace
