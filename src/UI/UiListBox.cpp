#include "FontLibrary.h"
#include "UiListBox.h"

#include "utilities/Singleton.h"

int UiListBox::getRowPitch() const
{
	const FontDefinition &font = Singleton<FontLibrary>::getInstance().getDefinition(this->fontDefIndex);
	return font.getCharacterHeight() + this->itemPixelSpacing;
}

double UiListBox::getItemCurrentLocalY(int index) const
{
	return (static_cast<double>(index) * static_cast<double>(this->getRowPitch())) - this->scrollPixelOffset;
}

double UiListBox::getScrollDeltaPixels() const
{
	return this->scrollDeltaScale * static_cast<double>(this->getRowPitch());
}
