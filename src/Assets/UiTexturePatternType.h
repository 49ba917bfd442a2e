#ifndef UI_TEXTURE_PATTERN_TYPE_H
#define UI_TEXTURE_PATTERN_TYPE_H

// The generated UI backgrounds.
enum class UiTexturePatternType
{
	Parchment,
	Dark,
	ShopkeeperTitle,
	PlayerInventoryHighlight,
	Custom1
};

// Names in enumeration order.
inline constexpr const char *UI_TEXTURE_PATTERN_TYPE_NAMES[] =
{
	"Parchment",
	"Dark",
	"ShopkeeperTitle",
	"PlayerInventoryHighlight",
	"Custom1"
};

#endif
