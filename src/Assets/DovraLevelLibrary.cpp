#include <algorithm>

#include "DovraLevelLibrary.h"
#include "MIFUtils.h"
#include "utilities/String.h"

std::vector<std::string> DovraLevelLibrary::makeCityBlockMifNames()
{
	std::vector<std::string> mifNames;
	for (int codeIndex = 0; codeIndex < MIFUtils::CITY_BLOCK_CODE_COUNT; codeIndex++)
	{
		const char *code = MIFUtils::CityBlockCodes[codeIndex];
		const int variationCount = MIFUtils::CityBlockVariations[codeIndex];
		for (int variation = 1; variation <= variationCount; variation++)
		{
			for (const char *rotation : MIFUtils::CityBlockRotations)
			{
				std::string mifName = MIFUtils::makeCityBlockMifName(code, variation, rotation);
				DebugAssert(std::find(mifNames.begin(), mifNames.end(), mifName) == mifNames.end());
				mifNames.push_back(std::move(mifName));
			}
		}
	}

	return mifNames;
}

std::string DovraLevelLibrary::makeWildernessBlockName(int blockNumber)
{
	return String::format("WILD0%02d.RMD", blockNumber);
}

bool DovraLevelLibrary::init()
{
	DebugLog("Initializing Dovra level assets.");

	const std::vector<std::string> mifNames = DovraLevelLibrary::makeCityBlockMifNames();
	bool success = true;
	this->cityBlockMifs.init(static_cast<int>(mifNames.size()));
	for (int i = 0; i < static_cast<int>(mifNames.size()); i++)
	{
		const std::string &mifName = mifNames[i];
		MIFFile &mif = this->cityBlockMifs.get(i);
		if (!mif.init(mifName.c_str()))
		{
			DebugLogErrorFormat("Could not init .MIF \"%s\".", mifName.c_str());
			success = false;
		}
	}

	this->wildernessChunks.init(WILDERNESS_BLOCK_COUNT);
	for (int blockNumber = 1; blockNumber <= WILDERNESS_BLOCK_COUNT; blockNumber++)
	{
		const std::string rmdName = DovraLevelLibrary::makeWildernessBlockName(blockNumber);
		RMDFile &rmd = this->wildernessChunks.get(blockNumber - 1);
		if (!rmd.init(rmdName.c_str()))
		{
			DebugLogWarningFormat("Couldn't init .RMD file \"%s\".", rmdName.c_str());
			rmd.initBlank();
		}
	}

	return success;
}

Span<const MIFFile> DovraLevelLibrary::getCityBlockMifs() const
{
	return Span<const MIFFile>(this->cityBlockMifs);
}

Span<const RMDFile> DovraLevelLibrary::getWildernessChunks() const
{
	return Span<const RMDFile>(this->wildernessChunks);
}
