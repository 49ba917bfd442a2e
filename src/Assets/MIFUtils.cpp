#include "MIFUtils.h"
#include "debug/Debug.h"
#include "utilities/String.h"

namespace
{
	int getCityBlockCodeIndex(MIFUtils::BlockType blockType)
	{
		const int index = static_cast<int>(blockType) - static_cast<int>(MIFUtils::BlockType::EQ);
		DebugAssertIndex(index, MIFUtils::CITY_BLOCK_CODE_COUNT);
		return index;
	}
}

std::string MIFUtils::makeCityBlockMifName(const char *code, int variation, const char *rotation)
{
	return String::format("%sBD%d%s.MIF", code, variation, rotation);
}

const char *MIFUtils::getCityBlockCode(BlockType blockType)
{
	return CityBlockCodes[getCityBlockCodeIndex(blockType)];
}

int MIFUtils::getCityBlockVariations(BlockType blockType)
{
	return CityBlockVariations[getCityBlockCodeIndex(blockType)];
}

const char *MIFUtils::getCityBlockRotation(int rotationIndex)
{
	DebugAssertIndex(rotationIndex, CITY_BLOCK_ROTATION_COUNT);
	return CityBlockRotations[rotationIndex];
}
