#ifndef CINEMATIC_LIBRARY_H
#define CINEMATIC_LIBRARY_H

#include <functional>
#include <optional>
#include <vector>

#include "TextCinematicDefinition.h"

#include "utilities/Singleton.h"

// The text cinematics, by index in the order init appends them; screens pass the index, never a definition.
class CinematicLibrary : public Singleton<CinematicLibrary>
{
public:
	using Predicate = std::function<bool(const TextCinematicDefinition &)>;

private:
	std::vector<TextCinematicDefinition> textCinematicDefs;

public:
	virtual ~CinematicLibrary() = default;

	// The vision at the start of the main quest, then the two death scenes. Reads no file.
	void init();

	int getTextCinematicCount() const;

	// A bad index is fatal.
	const TextCinematicDefinition &getTextCinematic(int index) const;

	// The index of the first definition the predicate accepts.
	std::optional<int> tryFindTextCinematic(const Predicate &predicate) const;
};

#endif
