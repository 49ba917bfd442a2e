#include <chrono>
#include <climits>
#include <cmath>

#include "Random.h"

#include "debug/Debug.h"

Random::Engine::Engine(uint32_t seed)
{
	this->seed(seed);
}

void Random::Engine::seed(uint32_t seed)
{
	const uint32_t state = seed % Engine::MODULUS;
	this->state = (state == 0) ? 1 : state;
}

uint32_t Random::Engine::getState() const
{
	return this->state;
}

Random::Engine::result_type Random::Engine::operator()()
{
	// The product fits in 64 bits; the state stays in 1 .. modulus - 1 because the modulus is prime.
	const uint64_t product = static_cast<uint64_t>(this->state) * Engine::MULTIPLIER;
	this->state = static_cast<uint32_t>(product % Engine::MODULUS);
	return this->state;
}

Random::Random()
	: integerDistribution(0, INT_MAX)
{
	this->initFromClock();
}

Random::Random(uint32_t seed)
	: engine(seed), integerDistribution(0, INT_MAX) { }

void Random::init(uint32_t seed)
{
	this->engine.seed(seed);
	this->integerDistribution.reset();
}

void Random::initFromClock()
{
	const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
	const int64_t nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count();
	this->init(Random::getClockSeed(nanoseconds));
}

uint32_t Random::getClockSeed(int64_t nanoseconds)
{
	const int64_t microseconds = nanoseconds / 1000;
	int64_t seed = microseconds % static_cast<int64_t>(Engine::MODULUS);

	// A clock before its epoch would give a negative remainder; keep the state inside the engine's range.
	if (seed < 0)
	{
		seed += Engine::MODULUS;
	}

	return (seed == 0) ? 1 : static_cast<uint32_t>(seed);
}

int Random::next()
{
	return this->integerDistribution(this->engine);
}

int Random::next(int exclusiveMax)
{
	DebugAssert(exclusiveMax > 0);
	return this->next() % exclusiveMax;
}

double Random::nextReal()
{
	const uint32_t draw1 = this->engine();
	const uint32_t draw2 = this->engine();
	return Random::makeReal(draw1, draw2);
}

double Random::makeReal(uint32_t draw1, uint32_t draw2)
{
	constexpr double range = static_cast<double>(Engine::MODULUS - 1); // Engine max - min + 1.
	double sum = static_cast<double>(draw1 - Engine::min());
	sum += static_cast<double>(draw2 - Engine::min()) * range;
	double u = sum / (range * range);

	// The quotient rounds up to 1 for the top draws; the result must stay inside [0, 1).
	if (u >= 1.0)
	{
		u = std::nextafter(1.0, 0.0);
	}

	return REAL_LOWER + ((REAL_UPPER - REAL_LOWER) * u);
}

const Random::Engine &Random::getEngine() const
{
	return this->engine;
}
