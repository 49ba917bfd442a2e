#ifndef DOVRA_FONT_NAME_H
#define DOVRA_FONT_NAME_H

// The original game's font files, in the order that gives each its definition index.
namespace DovraFontName
{
	inline constexpr const char *A = "FONT_A.DAT";
	inline constexpr const char *Dovra = "DOVRAFNT.DAT";
	inline constexpr const char *B = "FONT_B.DAT";
	inline constexpr const char *C = "FONT_C.DAT";
	inline constexpr const char *Char = "CHARFNT.DAT";
	inline constexpr const char *D = "FONT_D.DAT";
	inline constexpr const char *Four = "FONT4.DAT";
	inline constexpr const char *S = "FONT_S.DAT";
	inline constexpr const char *Teeny = "TEENYFNT.DAT";

	inline constexpr const char *FontPtrs[] = { A, Dovra, B, C, Char, D, Four, S, Teeny };
}

#endif
