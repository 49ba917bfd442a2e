#ifndef RANDOM_H
#define RANDOM_H

#include <cstdint>
#include <random>

// A general-purpose generator for everything the original rules leave open. Not synchronised; one per user.
class Random
{
public:
	// Park and Miller's minimal standard generator with the multiplier 48271 (the same sequence as
	// std::minstd_rand), written out so that its draws don't depend on the standard library.
	class Engine
	{
	private:
		uint32_t state;
	public:
		using result_type = uint32_t;

		static constexpr uint32_t MULTIPLIER = 48271;
		static constexpr uint32_t MODULUS = 2147483647; // 2^31 - 1

		// The state becomes seed modulo the modulus, or 1 where that is 0.
		explicit Engine(uint32_t seed = 1);

		void seed(uint32_t seed);
		uint32_t getState() const;

		static constexpr result_type min()
		{
			return 1;
		}

		static constexpr result_type max()
		{
			return MODULUS - 1;
		}

		// Advances and returns the new state, 1 to 2147483646.
		result_type operator()();
	};

	static constexpr double REAL_LOWER = 0.0;
	static constexpr double REAL_UPPER = 1.0;
private:
	Engine engine;
	std::uniform_int_distribution<int> integerDistribution;
public:
	// Seeded from the steady clock.
	Random();

	// Seeded like std::minstd_rand: a seed of 0 (or a multiple of the modulus) starts at state 1.
	explicit Random(uint32_t seed);

	void init(uint32_t seed);
	void initFromClock();

	// The engine state a steady-clock reading gives: whole microseconds modulo 2^31 - 1, or 1 where that is 0.
	static uint32_t getClockSeed(int64_t nanoseconds);

	// Uniform in 0 to 2147483647, by the standard uniform integer distribution over the engine.
	int next();

	// next() modulo exclusiveMax (a plain remainder); exclusiveMax must be positive.
	int next(int exclusiveMax);

	// Uniform in [0, 1) from two engine draws.
	double nextReal();

	// The real two draws give: ((x1 - 1) + (x2 - 1) * 2147483646) / 2147483646^2, kept below 1.
	static double makeReal(uint32_t draw1, uint32_t draw2);

	const Engine &getEngine() const;
};

#endif
