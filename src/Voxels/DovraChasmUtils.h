#ifndef DOVRA_CHASM_UTILS_H
#define DOVRA_CHASM_UTILS_H

#include "DovraChasmType.h"

namespace DovraChasmUtils
{
	// Water and lava are swum in; a dry chasm is fallen into.
	bool allowsSwimming(DovraChasmType chasmType);
}

#endif
