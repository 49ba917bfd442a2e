#ifndef TESTKIT_INF_WRITER_H
#define TESTKIT_INF_WRITER_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace TestKit
{
	// Writes .INF level-info files: text lines ended with CR LF, stored plain (loose files) or scrambled (the
	// archive's files: byte i XORed with (key[i mod 8] + i) mod 256).
	class InfWriter
	{
	public:
		static std::string writePlain(const std::vector<std::string> &lines);
		static std::string scramble(const std::string &bytes, const std::array<uint8_t, 8> &key);
	};
}

#endif
