#ifndef PRIMARY_ATTRIBUTES_H
#define PRIMARY_ATTRIBUTES_H

#include <array>

#include "PrimaryAttribute.h"

class ExeData;

// A character's eight primary attributes in the executable's order (index 6 is Personality).
class PrimaryAttributes
{
public:
	static constexpr int COUNT = 8;
	static constexpr int STRENGTH = 0;
	static constexpr int INTELLIGENCE = 1;
	static constexpr int WILLPOWER = 2;
	static constexpr int AGILITY = 3;
	static constexpr int SPEED = 4;
	static constexpr int ENDURANCE = 5;
	static constexpr int PERSONALITY = 6;
	static constexpr int LUCK = 7;

private:
	std::array<PrimaryAttribute, COUNT> attributes;

public:
	PrimaryAttributes();

	// The starting values of a race (0 to 7) and gender, scaled from the executable's 0-255 to 0-100. A race
	// outside 0 to 7 is fatal.
	void init(int raceID, bool isMale, const ExeData &exeData);

	const PrimaryAttribute &get(int index) const; // A bad index is fatal.
	PrimaryAttribute &get(int index);
};

#endif
