#ifndef PRIMARY_ATTRIBUTE_H
#define PRIMARY_ATTRIBUTE_H

// One of a character's eight primary attributes and the highest value its race and gender start it with.
struct PrimaryAttribute
{
	char name[32];
	int maxValue;
};

#endif
