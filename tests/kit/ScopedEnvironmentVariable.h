#ifndef SCOPED_ENVIRONMENT_VARIABLE_H
#define SCOPED_ENVIRONMENT_VARIABLE_H

#include <optional>
#include <string>

namespace TestKit
{
	// Sets an environment variable for a scope and restores its old value (or its absence).
	class ScopedEnvironmentVariable
	{
	private:
		std::string name;
		std::optional<std::string> oldValue;
	public:
		ScopedEnvironmentVariable(const char *name, const char *value);
		ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
		~ScopedEnvironmentVariable();

		ScopedEnvironmentVariable &operator=(const ScopedEnvironmentVariable&) = delete;
	};
}

#endif
