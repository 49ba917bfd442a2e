#ifndef DOVRA_RANDOM_H
#define DOVRA_RANDOM_H

#include <cstdint>

// The original game's generator. Its rules roll with this so that a given state gives the original results:
// a 32-bit multiplicative step with the value taken from the upper 16 bits.
class DovraRandom
{
private:
	uint32_t state;
public:
	static constexpr uint32_t DEFAULT_SEED = 12345;
	static constexpr uint32_t MULTIPLIER = 7143469;
	static constexpr uint32_t DOUBLE_STEP_MULTIPLIER = MULTIPLIER * MULTIPLIER; // Two steps at once, modulo 2^32.

	DovraRandom();
	explicit DovraRandom(uint32_t seed);

	// Advances one step and returns the upper 16 bits of the new state, 0 to 65535.
	int next();

	uint32_t getState() const;

	// Callers that must not disturb the game's sequence save the state, seed their own roll and restore it.
	void setState(uint32_t state);
};

#endif
