#include <string>

#include "DovraChasmUtils.h"

#include "debug/Debug.h"

bool DovraChasmUtils::allowsSwimming(DovraChasmType chasmType)
{
	switch (chasmType)
	{
	case DovraChasmType::Dry:
		return false;
	case DovraChasmType::Wet:
	case DovraChasmType::Lava:
		return true;
	default:
		Debug::failMessageAssertion(__FILE__, __LINE__, "Unhandled return: " + std::to_string(static_cast<int>(chasmType)));
	}
}
