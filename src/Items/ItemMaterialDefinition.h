#ifndef ITEM_MATERIAL_DEFINITION_H
#define ITEM_MATERIAL_DEFINITION_H

// One of the eight item materials. Only the name comes from the executable so far; the numbers stay -1
// until a rule needs them.
struct ItemMaterialDefinition
{
	char name[64];
	int bonus;
	int chance;
	int priceMultiplier;
};

#endif
