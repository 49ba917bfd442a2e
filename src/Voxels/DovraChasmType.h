#ifndef DOVRA_CHASM_TYPE_H
#define DOVRA_CHASM_TYPE_H

enum class DovraChasmType
{
	Dry = 0,
	Wet = 1,
	Lava = 2
};

#endif
