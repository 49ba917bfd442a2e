#ifndef UI_SCREEN_TABLE_H
#define UI_SCREEN_TABLE_H

#include "UiScreenRegistration.h"

#include "utilities/Span.h"

// Every screen of the program, which UiManager::init registers in this order.
namespace UiScreenTable
{
	Span<const UiScreenRegistration> getRegistrations();
}

#endif
