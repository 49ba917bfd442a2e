#include <string>
#include <utility>
#include <vector>

#include "GameWorldStatusTexts.h"

TestKit::ExePlants TestKit::GameWorldStatusTexts::makeExePlants()
{
	ExePlants plants;
	plants[{ "Status", "KeyNames" }] = makeExeTextsPlant(std::vector<std::string>(KeyNames.begin(), KeyNames.end()));
	const std::pair<const char *, const char *> texts[] = { { "KeyPickedUp", KeyPickedUp },
		                                                    { "DoorUnlockedWithKey", DoorUnlockedWithKey },
		                                                    { "StaminaExhaustedRecover", StaminaExhaustedRecover },
		                                                    { "StaminaExhaustedDeath", StaminaExhaustedDeath },
		                                                    { "StaminaDrowning", StaminaDrowning },
		                                                    { "StaminaDrowningParalyzed", StaminaDrowningParalyzed },
		                                                    { "EnemyCorpseEmptyInventory", EnemyCorpseEmptyInventory },
		                                                    { "EnemyCorpseGold", EnemyCorpseGold } };
	for (const auto &[key, text] : texts)
	{
		plants[{ "Status", key }] = makeExeTextsPlant({ text });
	}

	return plants;
}
