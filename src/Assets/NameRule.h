#ifndef NAME_RULE_H
#define NAME_RULE_H

enum class NameRuleType
{
	RandomChunk, // A random entry of chunk list chunkIndex.
	Literal, // The text.
	ChanceChunk, // With chance percent, a random entry of chunk list chunkIndex.
	ChanceChunkText // With chance percent, a random entry of chunk list chunkIndex followed by the text.
};

// One step of a name recipe.
struct NameRule
{
	NameRuleType type;
	int chunkIndex; // -1 for a literal.
	const char *text; // Null for the steps without text.
	int chance; // Percent; -1 for the steps without a chance.
};

#endif
