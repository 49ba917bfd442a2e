#include <cstdlib>

#include "ScopedEnvironmentVariable.h"

namespace TestKit
{
	ScopedEnvironmentVariable::ScopedEnvironmentVariable(const char *name, const char *value)
		: name(name)
	{
		const char *old = std::getenv(name);
		if (old != nullptr)
		{
			this->oldValue = old;
		}

		setenv(name, value, 1);
	}

	ScopedEnvironmentVariable::~ScopedEnvironmentVariable()
	{
		if (this->oldValue.has_value())
		{
			setenv(this->name.c_str(), this->oldValue->c_str(), 1);
		}
		else
		{
			unsetenv(this->name.c_str());
		}
	}
}
