#ifndef DOVRA_PALETTE_NAME_H
#define DOVRA_PALETTE_NAME_H

// Palette files of the original game that the engine asks for by name.
namespace DovraPaletteName
{
	constexpr const char *Default = "PAL.COL";
	constexpr const char *CharSheet = "CHARSHT.COL"; // The character sheet's paper doll.

	// Sky gradients of exteriors: clear weather, and every other weather.
	constexpr const char *Daytime = "DAYTIME.COL";
	constexpr const char *Dreary = "DREARY.COL";
}

#endif
