#ifndef LOAD_SAVE_MODE_H
#define LOAD_SAVE_MODE_H

enum class LoadSaveMode
{
	Load = 0,
	Save = 1
};

#endif
