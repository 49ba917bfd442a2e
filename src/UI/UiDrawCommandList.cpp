#include "UiDrawCommandList.h"

#include "debug/Debug.h"

UiDrawCommandList::UiDrawCommandList()
{
	this->entryCount = 0;
}

void UiDrawCommandList::addElements(Span<const RenderElement2D> elements)
{
	if (this->entryCount >= MAX_ENTRIES)
	{
		DebugLogErrorFormat("Too many entries in UI command buffer, can't add range of %d element(s).", elements.getCount());
		return;
	}

	this->entries[this->entryCount] = elements;
	this->entryCount++;
}

int UiDrawCommandList::getTotalElementCount() const
{
	int count = 0;
	for (int i = 0; i < this->entryCount; i++)
	{
		count += this->entries[i].getCount();
	}

	return count;
}

void UiDrawCommandList::clear()
{
	for (Span<const RenderElement2D> &entry : this->entries)
	{
		entry = Span<const RenderElement2D>();
	}

	this->entryCount = 0;
}
