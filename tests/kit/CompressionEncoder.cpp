#include <algorithm>

#include "CompressionEncoder.h"
#include "Type04Writer.h"
#include "Type08Writer.h"

namespace TestKit
{
	namespace
	{
		constexpr int WINDOW_SIZE = 4096;
		constexpr int MIN_MATCH = 3;
		constexpr int HASH_SIZE = 1 << 14;
		constexpr int MAX_CHAIN = 128;

		// Longest earlier match (distance 1..4096) of each position, over the data preceded by the window's
		// 4096 spaces, found with hash chains of three-byte prefixes.
		class MatchFinder
		{
		private:
			std::vector<uint8_t> text; // Window fill, then the data.
			std::vector<int> head, prev;
			int maxLength;

			int hash(int p) const
			{
				return ((this->text[p] << 6) ^ (this->text[p + 1] << 3) ^ this->text[p + 2]) & (HASH_SIZE - 1);
			}
		public:
			MatchFinder(const std::vector<uint8_t> &data, int maxLength)
				: text(WINDOW_SIZE, 0x20), head(HASH_SIZE, -1), maxLength(maxLength)
			{
				this->text.insert(this->text.end(), data.begin(), data.end());
				this->prev.assign(this->text.size(), -1);
			}

			int getStart() const
			{
				return WINDOW_SIZE;
			}

			int getEnd() const
			{
				return static_cast<int>(this->text.size());
			}

			uint8_t at(int p) const
			{
				return this->text[p];
			}

			void insert(int p)
			{
				if ((p + MIN_MATCH) <= this->getEnd())
				{
					const int h = this->hash(p);
					this->prev[p] = this->head[h];
					this->head[h] = p;
				}
			}

			// Positions below the start go in first so that the spaces can be referenced.
			void insertWindow()
			{
				for (int p = 0; p < WINDOW_SIZE; p++)
				{
					this->insert(p);
				}
			}

			// {distance, length}; length 0 when no match of at least three bytes exists.
			std::pair<int, int> find(int p) const
			{
				const int limit = std::min(this->maxLength, this->getEnd() - p);
				if (limit < MIN_MATCH)
				{
					return { 0, 0 };
				}

				int bestLength = 0;
				int bestDistance = 0;
				int candidate = this->head[this->hash(p)];
				for (int steps = 0; (candidate >= 0) && (steps < MAX_CHAIN); steps++)
				{
					const int distance = p - candidate;
					if (distance > WINDOW_SIZE)
					{
						break;
					}

					if (distance > 0)
					{
						int length = 0;
						while ((length < limit) && (this->text[candidate + length] == this->text[p + length]))
						{
							length++;
						}

						if (length > bestLength)
						{
							bestLength = length;
							bestDistance = distance;
							if (length == limit)
							{
								break;
							}
						}
					}

					candidate = this->prev[candidate];
				}

				return (bestLength >= MIN_MATCH) ? std::pair<int, int>(bestDistance, bestLength) : std::pair<int, int>(0, 0);
			}
		};

		template<typename EmitLiteral, typename EmitMatch>
		void encodeGreedy(const std::vector<uint8_t> &data, int maxLength, EmitLiteral emitLiteral, EmitMatch emitMatch)
		{
			MatchFinder finder(data, maxLength);
			finder.insertWindow();

			int p = finder.getStart();
			while (p < finder.getEnd())
			{
				const auto [distance, length] = finder.find(p);
				const int advance = (length > 0) ? length : 1;
				if (length > 0)
				{
					emitMatch(distance, length);
				}
				else
				{
					emitLiteral(finder.at(p));
				}

				for (int i = 0; i < advance; i++)
				{
					finder.insert(p + i);
				}

				p += advance;
			}
		}
	}

	std::vector<uint8_t> CompressionEncoder::encodeType04(const std::vector<uint8_t> &data)
	{
		Type04Writer writer;
		encodeGreedy(data, 18,
			[&writer](uint8_t value) { writer.literal(value); },
			[&writer](int distance, int length) { writer.copy(distance, length); });
		return writer.getBytes();
	}

	std::vector<uint8_t> CompressionEncoder::encodeType08(const std::vector<uint8_t> &data)
	{
		Type08Writer writer;
		encodeGreedy(data, 60,
			[&writer](uint8_t value) { writer.literal(value); },
			[&writer](int distance, int length) { writer.match(distance, length); });
		return writer.finish();
	}

	std::vector<uint8_t> CompressionEncoder::encodeRLE(const std::vector<uint8_t> &data)
	{
		std::vector<uint8_t> result;
		const size_t count = data.size();
		size_t i = 0;
		while (i < count)
		{
			size_t run = 1;
			while (((i + run) < count) && (run < 128) && (data[i + run] == data[i]))
			{
				run++;
			}

			if (run >= 2)
			{
				result.push_back(static_cast<uint8_t>(run + 127));
				result.push_back(data[i]);
				i += run;
				continue;
			}

			// Copy up to the next pair of equal bytes.
			size_t length = 1;
			while (((i + length) < count) && (length < 128) &&
				!(((i + length + 1) < count) && (data[i + length] == data[i + length + 1])))
			{
				length++;
			}

			result.push_back(static_cast<uint8_t>(length - 1));
			result.insert(result.end(), data.begin() + static_cast<std::ptrdiff_t>(i), data.begin() + static_cast<std::ptrdiff_t>(i + length));
			i += length;
		}

		return result;
	}
}
