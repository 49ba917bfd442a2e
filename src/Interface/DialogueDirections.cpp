#include <algorithm>
#include <string>
#include <tuple>

#include "DialogueDirections.h"
#include "DialogueManager.h"

#include "Math/Vector2f.h"
#include "Voxels/VoxelChunkManager.h"
#include "World/CardinalDirection.h"
#include "World/Chunk.h"
#include "World/TransitionDefinition.h"

#include "debug/Debug.h"

namespace
{
	bool isDirectionsTransitionMatch(const TransitionDefinition &transitionDef, DovraMenuType menuType,
	                                 const std::optional<DovraInteriorType> &interiorType)
	{
		switch (transitionDef.type)
		{
		case TransitionType::CityGate:
			return menuType == DovraMenuType::CityGates;
		case TransitionType::EnterInterior:
			return interiorType.has_value() && (transitionDef.prefab.interiorType == static_cast<int>(*interiorType));
		default:
			return false;
		}
	}

	// Byte order of the names; equal names by position so that the order doesn't depend on the chunks' maps.
	bool isDirectionsEntryBefore(const DialogueDirectionsDetailEntry &a, const DialogueDirectionsDetailEntry &b)
	{
		return std::tie(a.name, a.position.x, a.position.z, a.position.y) < std::tie(b.name, b.position.x, b.position.z, b.position.y);
	}

	// Squared distance between the centres of the two voxel columns.
	double getDirectionsDistanceSqr(const Int3 &a, const Int3 &b)
	{
		const double dx = (a.x + 0.50) - (b.x + 0.50);
		const double dz = (a.z + 0.50) - (b.z + 0.50);
		return (dx * dx) + (dz * dz);
	}
} // namespace

std::optional<DovraInteriorType> DialogueDirections::getInteriorType(DovraMenuType menuType)
{
	const int value = static_cast<int>(menuType);
	if ((value < 0) || (value > static_cast<int>(DovraMenuType::WildKeep)))
	{
		DebugCrash("Unhandled return: " + std::to_string(value));
	}

	if (value < static_cast<int>(DovraMenuType::WildDen))
	{
		return std::nullopt;
	}

	return static_cast<DovraInteriorType>(value - static_cast<int>(DovraMenuType::WildDen));
}

int DialogueDirections::getTemplateKey(std::optional<double> distanceSqr)
{
	if (!distanceSqr.has_value() || (*distanceSqr >= FAR_MIN_DISTANCE_SQR))
	{
		return FAR_TEMPLATE_KEY;
	}

	return (*distanceSqr > NEARBY_MAX_DISTANCE_SQR) ? MIDDLE_TEMPLATE_KEY : NEARBY_TEMPLATE_KEY;
}

std::vector<DialogueDirectionsDetailEntry> DialogueDirections::GetDirectionsDetailEntries(DovraMenuType menuType,
                                                                                          const VoxelChunkManager &voxelChunkManager)
{
	const std::optional<DovraInteriorType> interiorType = DialogueDirections::getInteriorType(menuType);
	std::vector<DialogueDirectionsDetailEntry> entries;
	for (int i = 0; i < voxelChunkManager.getChunkCount(); i++)
	{
		const VoxelChunk &chunk = voxelChunkManager.getChunkAtIndex(i);
		const Int2 &chunkPosition = chunk.getPosition();
		for (const auto &[voxel, transitionDefID] : chunk.getTransitionDefPositions())
		{
			if (!isDirectionsTransitionMatch(chunk.getTransitionDef(transitionDefID), menuType, interiorType))
			{
				continue;
			}

			VoxelChunk::VoxelBuildingNameID buildingNameID = -1;
			std::string name = chunk.tryGetBuildingNameID(voxel.x, voxel.y, voxel.z, &buildingNameID)
			                       ? chunk.getBuildingName(buildingNameID)
			                       : std::string(MISSING_BUILDING_NAME);
			const Int3 worldVoxel((chunkPosition.x * Chunk::WIDTH) + voxel.x, voxel.y, (chunkPosition.y * Chunk::DEPTH) + voxel.z);
			entries.push_back(DialogueDirectionsDetailEntry { std::move(name), worldVoxel });
		}
	}

	std::sort(entries.begin(), entries.end(), isDirectionsEntryBefore);
	return entries;
}

int DialogueDirections::GetNearestDirectionsDetailEntryIndex(Span<const DialogueDirectionsDetailEntry> entries, const Int3 &playerVoxel,
                                                             [[maybe_unused]] const VoxelChunkManager &voxelChunkManager)
{
	int nearestIndex = -1;
	double nearestDistanceSqr = 0.0;
	for (int i = 0; i < entries.getCount(); i++)
	{
		const double distanceSqr = getDirectionsDistanceSqr(entries[i].position, playerVoxel);
		if ((nearestIndex < 0) || (distanceSqr < nearestDistanceSqr))
		{
			nearestIndex = i;
			nearestDistanceSqr = distanceSqr;
		}
	}

	return nearestIndex;
}

std::string DialogueDirections::GetSubstitutedTextForDirectionsEntry(const DialogueDirectionsDetailEntry *entry, const Int3 &playerVoxel,
                                                                     DialogueManager &dialogueManager, bool *outIsNearby)
{
	DebugAssert(outIsNearby != nullptr);
	std::optional<double> distanceSqr;
	if (entry != nullptr)
	{
		distanceSqr = getDirectionsDistanceSqr(entry->position, playerVoxel);
	}

	const int templateKey = DialogueDirections::getTemplateKey(distanceSqr);
	*outIsNearby = templateKey == NEARBY_TEMPLATE_KEY;
	const std::string &templateText = dialogueManager.getRandomTemplateDatEntryValue(templateKey);

	// The direction always belongs to this answer: none without a building, and none when the player stands in the
	// entrance's own column (a wall, reached only by placement), where no way can be pointed. That answer is still
	// the nearby one; its "%di" reads the missing-direction placeholder rather than an earlier answer's direction.
	dialogueManager.directionName.reset();
	if ((entry != nullptr) && (*distanceSqr > 0.0))
	{
		const Double2 offset(static_cast<double>(entry->position.x) - playerVoxel.x,
		                     static_cast<double>(entry->position.z) - playerVoxel.z);
		dialogueManager.directionName = static_cast<int>(CardinalDirection::getDirectionName(offset.normalized()));
	}

	return dialogueManager.getSubstitutedText(templateText.c_str());
}
