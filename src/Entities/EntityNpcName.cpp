#include <algorithm>
#include <cstring>

#include "EntityNpcName.h"

EntityNpcName::EntityNpcName(const std::string &text)
{
	const size_t length = std::min(text.size(), static_cast<size_t>(MAX_LENGTH));
	std::memcpy(this->name, text.data(), length);
	this->name[length] = '\0';
}
