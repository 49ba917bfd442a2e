#include <vector>

#include "UiScreenTable.h"

#include "Interface/CinematicUiState.h"
#include "Interface/ImageSequenceUiState.h"
#include "Interface/ImageUiState.h"
#include "Interface/LoadSaveUiState.h"
#include "Interface/MainMenuUiState.h"
#include "Interface/ProvinceMapUiState.h"
#include "Interface/TextCinematicUiState.h"

Span<const UiScreenRegistration> UiScreenTable::getRegistrations()
{
	// One row per screen, sorted by context name; each screen adds its own row when it is built.
	static const std::vector<UiScreenRegistration> registrations = {
		{ CinematicUI::ContextName, CinematicUI::create, CinematicUI::destroy, CinematicUI::update },
		{ ImageUI::ContextName, ImageUI::create, ImageUI::destroy, ImageUI::update },
		{ ImageSequenceUI::ContextName, ImageSequenceUI::create, ImageSequenceUI::destroy, ImageSequenceUI::update },
		{ LoadSaveUI::ContextName, LoadSaveUI::create, LoadSaveUI::destroy, LoadSaveUI::update },
		{ MainMenuUI::ContextName, MainMenuUI::create, MainMenuUI::destroy, MainMenuUI::update },
		{ ProvinceMapUI::ContextName, ProvinceMapUI::create, ProvinceMapUI::destroy, ProvinceMapUI::update },
		{ TextCinematicUI::ContextName, TextCinematicUI::create, TextCinematicUI::destroy, TextCinematicUI::update }
	};

	return makeSpan(registrations);
}
