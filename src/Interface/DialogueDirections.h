#ifndef DIALOGUE_DIRECTIONS_H
#define DIALOGUE_DIRECTIONS_H

#include <optional>
#include <string>
#include <vector>

#include "DialogueDirectionsDetailEntry.h"
#include "DovraMenuType.h"

#include "Math/Vector3i.h"
#include "World/DovraInteriorType.h"

#include "utilities/Span.h"

class DialogueManager;
class VoxelChunkManager;

// The where-is answers without a screen: the buildings of a kind in the loaded chunks, the nearest of them and
// the sentence telling how far and which way it lies.
namespace DialogueDirections
{
	// TEMPLATE.DAT keys of the answers by distance band.
	constexpr int FAR_TEMPLATE_KEY = 259; // Also when no building is found.
	constexpr int MIDDLE_TEMPLATE_KEY = 260;
	constexpr int NEARBY_TEMPLATE_KEY = 261;

	// Squared distances between voxel column centres that bound the bands.
	constexpr double NEARBY_MAX_DISTANCE_SQR = 256.0; // 16 voxels.
	constexpr double FAR_MIN_DISTANCE_SQR = 16384.0;  // 128 voxels.

	constexpr char MISSING_BUILDING_NAME[] = "<missing building name>";

	// The interior type a menu type asks for: none for None and CityGates. A value above WildKeep is fatal.
	std::optional<DovraInteriorType> getInteriorType(DovraMenuType menuType);

	// The template key of the answer for the squared distance; no distance (no building) is the far band.
	int getTemplateKey(std::optional<double> distanceSqr);

	// The entrances of the menu type in the active chunks (gates for CityGates), named by their chunk's building
	// names, at world voxels, sorted by name in byte order. Equal names are ordered by position, so the list and
	// the nearest pick are the same on every call.
	std::vector<DialogueDirectionsDetailEntry> GetDirectionsDetailEntries(DovraMenuType menuType,
	                                                                      const VoxelChunkManager &voxelChunkManager);

	// The first entry whose column centre is nearest to the player's, or -1 for none. The chunks are not
	// consulted: the entries carry world positions.
	int GetNearestDirectionsDetailEntryIndex(Span<const DialogueDirectionsDetailEntry> entries, const Int3 &playerVoxel,
	                                         const VoxelChunkManager &voxelChunkManager);

	// A random answer of the entry's distance band (the far band without an entry) with its dialogue codes
	// replaced; first sets the manager's direction toward the entry, so "%di" names it. outIsNearby tells
	// whether the entry is in the nearby band, the one the automap marks. A conversation must be open.
	std::string GetSubstitutedTextForDirectionsEntry(const DialogueDirectionsDetailEntry *entry, const Int3 &playerVoxel,
	                                                 DialogueManager &dialogueManager, bool *outIsNearby);
} // namespace DialogueDirections

#endif
