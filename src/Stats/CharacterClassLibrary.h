#ifndef CHARACTER_CLASS_LIBRARY_H
#define CHARACTER_CLASS_LIBRARY_H

#include <vector>

#include "CharacterClassDefinition.h"

#include "utilities/Singleton.h"

class ExeData;

// The game's eighteen character classes in the order of the executable's tables; a class's character class ID
// is its position here. Filled once at start-up and only read afterwards.
class CharacterClassLibrary : public Singleton<CharacterClassLibrary>
{
public:
	static constexpr int CLASS_COUNT = 18;

private:
	std::vector<CharacterClassDefinition> definitions;

public:
	virtual ~CharacterClassLibrary() = default;

	// Replaces the definitions with the executable's classes. A table value that names nothing (an armour
	// code above 3, a magic class number above 6) is one error line and a safe value (no armour, the
	// common spell-point multiplier).
	void init(const ExeData &exeData);

	int getDefinitionCount() const;
	const CharacterClassDefinition &getDefinition(int charClassDefID) const; // A bad ID is fatal.

	// The ID of the first class in table order that the predicate accepts.
	template <typename Predicate> bool tryGetDefinitionIndexIf(const Predicate &predicate, int *outIndex) const
	{
		for (int i = 0; i < static_cast<int>(this->definitions.size()); i++)
		{
			if (predicate(this->definitions[i]))
			{
				*outIndex = i;
				return true;
			}
		}

		return false;
	}
};

#endif
