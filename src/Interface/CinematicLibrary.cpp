#include "CinematicLibrary.h"

#include "Assets/DovraTextureSequenceName.h"

#include "debug/Debug.h"

namespace
{
	constexpr Color VisionTextColor(105, 174, 207, 255);
	constexpr Color HeskoTextColor(251, 207, 8, 255);
} // namespace

void CinematicLibrary::init()
{
	this->textCinematicDefs = { { TextCinematicKind::MainQuest, 1400, DovraTextureSequenceName::Vessany, VisionTextColor, 0 },
		                        { TextCinematicKind::Death, 1402, DovraTextureSequenceName::Vessany, VisionTextColor, 0 },
		                        { TextCinematicKind::Death, 1403, DovraTextureSequenceName::Hesko, HeskoTextColor, 1 } };
}

int CinematicLibrary::getTextCinematicCount() const
{
	return static_cast<int>(this->textCinematicDefs.size());
}

const TextCinematicDefinition &CinematicLibrary::getTextCinematic(int index) const
{
	DebugAssertIndex(index, this->getTextCinematicCount());
	return this->textCinematicDefs[index];
}

std::optional<int> CinematicLibrary::tryFindTextCinematic(const Predicate &predicate) const
{
	for (int i = 0; i < this->getTextCinematicCount(); i++)
	{
		if (predicate(this->textCinematicDefs[i]))
		{
			return i;
		}
	}

	return std::nullopt;
}
