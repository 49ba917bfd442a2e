#ifndef DOVRA_SOUND_NAME_H
#define DOVRA_SOUND_NAME_H

// Sound files of the original game that the engine plays by name.
namespace DovraSoundName
{
	constexpr const char *ArrowFire = "ARROWFR.VOC";
	constexpr const char *ArrowHit = "ARROWHT.VOC";
	constexpr const char *Bash = "BASH.VOC";
	constexpr const char *BodyFall = "BODYFALL.VOC";
	constexpr const char *Clank = "CLANK.VOC";
	constexpr const char *EnemyHit = "EHIT.VOC";
	constexpr const char *FemaleDie = "FDIE.VOC";
	constexpr const char *MaleDie = "MDIE.VOC";
	constexpr const char *NHit = "NHIT.VOC";
	constexpr const char *PlayerHit = "UHIT.VOC";
	constexpr const char *Swish = "SWISH.VOC";
	constexpr const char *Halt = "HALT.VOC";
	constexpr const char *StopThief = "STPTHIEF.VOC";
	constexpr const char *Fanfare1 = "FANFARE1.VOC";
	constexpr const char *Fanfare2 = "FANFARE2.VOC";
	constexpr const char *DirtLeft = "DIRTL.VOC";
	constexpr const char *DirtRight = "DIRTR.VOC";
	constexpr const char *MudLeft = "MUDSTE.VOC";
	constexpr const char *MudRight = "MUDSTEP.VOC";
	constexpr const char *SnowLeft = "SNOWL.VOC";
	constexpr const char *SnowRight = "SNOWR.VOC";
	constexpr const char *Splash = "SPLASH.VOC";
	constexpr const char *Swim = "SWIMMING.VOC";
	constexpr const char *Burst = "BURST5.VOC";
	constexpr const char *Explode = "EXPLODE.VOC";
	constexpr const char *SlowBall = "SLOWBALL.VOC";
	constexpr const char *Thunder = "THUNDER.VOC";
	constexpr const char *Lock = "LOCK.VOC";
} // namespace DovraSoundName

#endif
