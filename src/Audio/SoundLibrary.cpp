#include <algorithm>

#include "DovraSoundName.h"
#include "SoundLibrary.h"

void SoundLibrary::init()
{
	this->filenames = { DovraSoundName::ArrowFire, DovraSoundName::ArrowHit,  DovraSoundName::Bash,      DovraSoundName::BodyFall,
		                DovraSoundName::Clank,     DovraSoundName::EnemyHit,  DovraSoundName::FemaleDie, DovraSoundName::MaleDie,
		                DovraSoundName::NHit,      DovraSoundName::PlayerHit, DovraSoundName::Swish,     DovraSoundName::Halt,
		                DovraSoundName::StopThief, DovraSoundName::Fanfare1,  DovraSoundName::Fanfare2,  DovraSoundName::DirtLeft,
		                DovraSoundName::DirtRight, DovraSoundName::MudLeft,   DovraSoundName::MudRight,  DovraSoundName::SnowLeft,
		                DovraSoundName::SnowRight, DovraSoundName::Splash,    DovraSoundName::Swim,      DovraSoundName::Burst,
		                DovraSoundName::Explode,   DovraSoundName::SlowBall,  DovraSoundName::Thunder };

	std::sort(this->filenames.begin(), this->filenames.end());
}

const std::vector<std::string> &SoundLibrary::getFilenames() const
{
	return this->filenames;
}
