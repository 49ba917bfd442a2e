#include "DovraSkyUtils.h"

#include "debug/Debug.h"
#include "utilities/String.h"

int DovraSkyUtils::getMoonPhase(int currentDay, bool firstMoon)
{
	const int day = currentDay + (firstMoon ? 0 : SECOND_MOON_PHASE_OFFSET);
	const int phase = day % MOON_PHASE_COUNT;
	return (phase < 0) ? (phase + MOON_PHASE_COUNT) : phase;
}

std::string DovraSkyUtils::makeNumberedFilename(const std::string &baseFilename, int position, int maxDigits, int number)
{
	const std::string digits = std::to_string(number);
	DebugAssertMsg(static_cast<int>(digits.size()) <= maxDigits, "digits.size() <= maxDigits");

	std::string filename = baseFilename;
	const int digitCount = static_cast<int>(digits.size());
	for (int i = 0; i < digitCount; i++)
	{
		const int index = position + maxDigits - digitCount + i;
		DebugAssertIndex(index, static_cast<int>(filename.size()));
		filename[index] = digits[i];
	}

	return String::toUppercase(filename);
}

std::string DovraSkyUtils::makeLargeStarFilename(const std::string &baseFilename, int starType)
{
	std::string filename = baseFilename;
	const size_t index = filename.find('1');
	DebugAssert(index != std::string::npos);
	filename.replace(index, 1, std::to_string(starType + 1));
	return String::toUppercase(filename);
}

std::string DovraSkyUtils::makeLightningBoltFilename(int boltNumber)
{
	return Debug::stringFormat(LIGHTNING_BOLT_FILENAME_FORMAT, boltNumber);
}
