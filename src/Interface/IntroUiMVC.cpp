#include <iterator>
#include <optional>
#include <string>

#include "CinematicUiState.h"
#include "CinematicUtils.h"
#include "ImageSequenceUiState.h"
#include "ImageUiState.h"
#include "IntroUiMVC.h"
#include "MainMenuUiState.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/DovraTextureName.h"
#include "Assets/DovraTextureSequenceName.h"
#include "Game/Game.h"

#include "debug/Debug.h"

namespace
{
	// The title picture, which both editions show; its context name.
	const char *prepareIntroTitle(Game &game)
	{
		const char *filename = DovraTextureName::IntroTitle;
		auto onFinished = [&game]() { IntroUiController::onIntroTitleFinished(game); };
		ImageUiInitInfo::init(filename, filename, IntroUiModel::IMAGE_SECONDS, onFinished);
		return ImageUI::ContextName;
	}

	void prepareScrollPages(Game &game)
	{
		constexpr int pageCount = static_cast<int>(std::size(IntroUiModel::ScrollPageFilenames));
		std::string paletteNames[pageCount];
		std::string filenames[pageCount];
		for (int i = 0; i < pageCount; i++)
		{
			paletteNames[i] = IntroUiModel::ScrollPaletteName;
			filenames[i] = IntroUiModel::ScrollPageFilenames[i];
		}

		ImageSequenceUiInitInfo::init(Span<const std::string>(paletteNames, pageCount), Span<const std::string>(filenames, pageCount),
			Span<const double>(IntroUiModel::SCROLL_PAGE_SECONDS, pageCount), [&game]() { game.setNextContext(MainMenuUI::ContextName); });
	}
}

std::string IntroUiModel::prepareStartupContext(Game &game)
{
	if (!game.options.getMisc_ShowIntro())
	{
		return MainMenuUI::ContextName;
	}

	if (BinaryAssetLibrary::getInstance().getExeData().isFloppyVersion)
	{
		return prepareIntroTitle(game);
	}

	const char *filename = DovraTextureSequenceName::IntroBook;
	const std::optional<double> secondsPerImage = CinematicUtils::tryGetSecondsPerImage(filename, game.textureManager);
	if (!secondsPerImage.has_value())
	{
		// The rest of the chain doesn't need the book; it starts at the title.
		DebugLogErrorFormat("Couldn't get texture file metadata for start-up cinematic \"%s\".", filename);
		return prepareIntroTitle(game);
	}

	CinematicUiInitInfo::init(filename, filename, *secondsPerImage, [&game]() { IntroUiController::onIntroBookFinished(game); });
	return CinematicUI::ContextName;
}

void IntroUiController::onIntroBookFinished(Game &game)
{
	game.setNextContext(prepareIntroTitle(game));
}

void IntroUiController::onIntroTitleFinished(Game &game)
{
	const char *filename = DovraTextureName::IntroQuote;
	ImageUiInitInfo::init(filename, filename, IntroUiModel::IMAGE_SECONDS, [&game]() { IntroUiController::onIntroQuoteFinished(game); });
	game.setNextContext(ImageUI::ContextName);
}

void IntroUiController::onIntroQuoteFinished(Game &game)
{
	const char *filename = DovraTextureSequenceName::OpeningScroll;
	const std::optional<double> secondsPerImage = CinematicUtils::tryGetSecondsPerImage(filename, game.textureManager);
	if (!secondsPerImage.has_value())
	{
		// Once, and on to the pages, rather than on every update of the quote picture.
		DebugLogErrorFormat("Couldn't get texture file metadata for opening scroll animation \"%s\".", filename);
		IntroUiController::onOpeningScrollFinished(game);
		return;
	}

	CinematicUiInitInfo::init(filename, filename, *secondsPerImage, [&game]() { IntroUiController::onOpeningScrollFinished(game); });
	game.setNextContext(CinematicUI::ContextName);
}

void IntroUiController::onOpeningScrollFinished(Game &game)
{
	prepareScrollPages(game);
	game.setNextContext(ImageSequenceUI::ContextName);
}
