#ifndef DEFINITION_LIST_H
#define DEFINITION_LIST_H

#include <utility>
#include <vector>

#include "debug/Debug.h"

// Definitions kept in a vector are named by their index: adding one gives its ID, and an ID outside the
// vector is a caller's error.
namespace DefinitionList
{
	template<typename T>
	int add(std::vector<T> &defs, T &&def)
	{
		defs.emplace_back(std::move(def));
		return static_cast<int>(defs.size()) - 1;
	}

	template<typename T>
	const T &get(const std::vector<T> &defs, int id)
	{
		DebugAssertIndex(id, static_cast<int>(defs.size()));
		return defs[id];
	}
}

#endif
