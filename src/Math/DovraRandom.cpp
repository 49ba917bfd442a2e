#include "DovraRandom.h"

DovraRandom::DovraRandom()
	: DovraRandom(DovraRandom::DEFAULT_SEED) { }

DovraRandom::DovraRandom(uint32_t seed)
{
	this->state = seed;
}

int DovraRandom::next()
{
	// Unsigned arithmetic wraps modulo 2^32, as the original's 32-bit multiply did.
	this->state = this->state * DovraRandom::MULTIPLIER;
	return static_cast<int>(this->state >> 16);
}

uint32_t DovraRandom::getState() const
{
	return this->state;
}

void DovraRandom::setState(uint32_t state)
{
	this->state = state;
}
