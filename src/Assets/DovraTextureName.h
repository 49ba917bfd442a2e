#ifndef DOVRA_TEXTURE_NAME_H
#define DOVRA_TEXTURE_NAME_H

// Image files of the original game that the engine asks for by name.
namespace DovraTextureName
{
	constexpr const char *CharacterCreation = "STARTGAM.MNU";
	constexpr const char *Parchment = "PARCH.CIF";
	constexpr const char *BarterTitleLeft = "MENU_LFT.IMG";
	constexpr const char *BarterTitleMiddle = "MENU_CTR.IMG";
	constexpr const char *BarterTitleRight = "MENU_RT.IMG";
	constexpr const char *IntroTitle = "TITLE.IMG";
	constexpr const char *IntroQuote = "QUOTE.IMG";
}

#endif
