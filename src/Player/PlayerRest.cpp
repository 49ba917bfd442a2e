#include <algorithm>
#include <cmath>

#include "DovraPlayerUtils.h"
#include "Player.h"

#include "Assets/ExeData.h"
#include "Stats/CharacterClassLibrary.h"
#include "debug/Debug.h"

bool Player::canRestUntilHealed() const
{
	const CharacterClassDefinition &charClassDef = CharacterClassLibrary::getInstance().getDefinition(this->classID);
	return (this->currentHealth < this->maxHealth) || (this->currentStamina < (this->maxStamina - 1.0)) ||
	       (charClassDef.regainsSpellPointsOnRest && (this->currentSpellPoints < this->maxSpellPoints));
}

void Player::applyRestHealing(int roomKind, const ExeData &exeData)
{
	const auto &roomHealModifiers = exeData.services.tavernRoomHealModifiers;
	DebugAssertIndex(roomKind, static_cast<int>(roomHealModifiers.size()));

	const CharacterClassDefinition &charClassDef = CharacterClassLibrary::getInstance().getDefinition(this->classID);
	const DovraPlayerUtils::DerivedBonuses bonuses = DovraPlayerUtils::calculateTotalDerivedBonuses(this->attributes);
	const int healMod = bonuses.healMod;

	// However poor the room, a step heals something.
	const int healthGain = std::max(
	    (((5 * healMod) + charClassDef.restHealingBonus + 60) * static_cast<int>(this->maxHealth) / 1000) + roomHealModifiers[roomKind], 1);
	this->currentHealth = std::min(this->maxHealth, this->currentHealth + healthGain);

	// The shift rounds towards negative infinity, as the game's does.
	const int strength = this->attributes.get(PrimaryAttributes::STRENGTH).maxValue;
	const int endurance = this->attributes.get(PrimaryAttributes::ENDURANCE).maxValue;
	const int scaledVigour = ((strength + endurance) * 256 / 100) * 64 / 1000;
	const int staminaSteps = (scaledVigour * ((5 * healMod) + 70)) >> 6;
	const double staminaGain = std::round(static_cast<double>(staminaSteps * 100) / 256.0);
	this->currentStamina = std::min(this->maxStamina, this->currentStamina + staminaGain);

	if (charClassDef.regainsSpellPointsOnRest && (this->currentSpellPoints < this->maxSpellPoints))
	{
		const int spellPointGain = static_cast<int>(this->maxSpellPoints) >> 3;
		this->currentSpellPoints = std::min(this->maxSpellPoints, this->currentSpellPoints + spellPointGain);
	}

	this->drunkenness = std::max(this->drunkenness - 0.05, 0.0);
}
