#include <optional>

#include "MapLogic.h"

#include "Entities/EntityChunkManager.h"
#include "Time/Clock.h"
#include "Time/ClockLibrary.h"
#include "Time/DovraClockUtils.h"

#include "debug/Debug.h"

void MapLogic::setStreetlightsActive(EntityChunkManager &entityChunkManager, const Clock &oldClock, const Clock &newClock,
                                     const ClockLibrary &clockLibrary)
{
	const double oldSeconds = oldClock.getTotalSeconds();
	const double newSeconds = newClock.getTotalSeconds();
	const auto isCrossed = [oldSeconds, newSeconds](double seconds) { return (oldSeconds < seconds) && (seconds <= newSeconds); };

	if (isCrossed(clockLibrary.getClock(DovraClockUtils::LamppostActivate).getTotalSeconds()))
	{
		switchStreetlights(entityChunkManager, STREETLIGHT_ON_STATE_NAME);
	}
	else if (isCrossed(clockLibrary.getClock(DovraClockUtils::LamppostDeactivate).getTotalSeconds()))
	{
		switchStreetlights(entityChunkManager, STREETLIGHT_OFF_STATE_NAME);
	}
}

void MapLogic::switchStreetlights(EntityChunkManager &entityChunkManager, const char *stateName)
{
	for (int chunkIndex = 0; chunkIndex < entityChunkManager.getChunkCount(); chunkIndex++)
	{
		for (const EntityInstanceID id : entityChunkManager.getChunkAtIndex(chunkIndex).entityIDs)
		{
			const EntityInstance &entityInst = entityChunkManager.getEntity(id);
			const EntityDefinition &entityDef = entityChunkManager.getEntityDef(entityInst.defID);
			if ((entityDef.type != EntityDefinitionType::Decoration) || !entityDef.decoration.isStreetlight)
			{
				continue;
			}

			const std::optional<int> stateIndex = entityDef.animDef.findStateIndex(stateName);
			if (!stateIndex.has_value())
			{
				DebugLogErrorFormat("Couldn't find \"%s\" animation state for streetlight entity \"%d\".", stateName, id);
				continue;
			}

			entityChunkManager.getAnimationInstance(entityInst.animInstID).setStateIndex(*stateIndex);
		}
	}
}
