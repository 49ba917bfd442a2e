#ifndef ITEM_CONDITION_DEFINITION_H
#define ITEM_CONDITION_DEFINITION_H

// One of the eight item conditions. Only the name comes from the executable so far; the numbers stay -1
// until a rule needs them.
struct ItemConditionDefinition
{
	char name[64];
	int current;
	int maximum;
	int degradeRate;
};

#endif
