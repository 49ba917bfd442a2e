#include <vector>

#include "UiScreenTable.h"

Span<const UiScreenRegistration> UiScreenTable::getRegistrations()
{
	// One row per screen, sorted by context name; each screen adds its own row when it is built.
	static const std::vector<UiScreenRegistration> registrations =
	{
	};

	return makeSpan(registrations);
}
