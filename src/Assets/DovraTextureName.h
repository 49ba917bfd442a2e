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
	constexpr const char *Automap = "AUTOMAP.IMG";
	constexpr const char *QuillCursor = "POINTER.IMG";

	// The character sheet's paper doll: equipment image sets by gender, shirts by gender and magic, pants.
	constexpr const char *MaleEquipment = "0EQUIP.CIF";
	constexpr const char *FemaleEquipment = "1EQUIP.CIF";
	constexpr const char *MaleMagicShirt = "MRSHIRT.IMG";
	constexpr const char *MaleNonMagicShirt = "MSSHIRT.IMG";
	constexpr const char *FemaleMagicShirt = "FRSHIRT.IMG";
	constexpr const char *FemaleNonMagicShirt = "FSSHIRT.IMG";
	constexpr const char *MalePants = "MPANTS.IMG";
	constexpr const char *FemalePants = "FPANTS.IMG";
}

#endif
