#ifndef EXE_FIELD_H
#define EXE_FIELD_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "DovraTypes.h"
#include "ExeDataReaders.h"
#include "ExeFieldValue.h"
#include "ExeKeyInfo.h"

#include "debug/Debug.h"
#include "utilities/Buffer.h"
#include "utilities/KeyValueFile.h"
#include "utilities/Span.h"

// One key of a section record as data: the key, its reader, the shape of its field (taken from the
// member's type) and the member it fills. Each record lists its keys in a table of these, and one loop
// (ExeSection::init) reads every section.
template <typename Record> struct ExeField
{
	ExeKeyInfo info;
	void (*read)(Record &record, Span<const std::byte> exeBytes, int exeAddress, int length);
	ExeFieldValue (*describe)(const Record &record);
};

namespace ExeFieldDetail
{
	template <auto Member> struct MemberTraits;

	template <typename R, typename M, M R::*Member> struct MemberTraits<Member>
	{
		using Record = R;
		using Type = M;
	};

	template <typename T> struct ArrayTraits
	{
		static constexpr int COUNT = 1;
		using Element = T;
	};

	template <typename T, size_t N> struct ArrayTraits<std::array<T, N>>
	{
		static constexpr int COUNT = static_cast<int>(N);
		using Element = T;
	};

	// The innermost number type of a field, for its signedness.
	template <typename T> struct NumberOf
	{
		using Type = T;
	};

	template <typename T, size_t N> struct NumberOf<std::array<T, N>>
	{
		using Type = typename NumberOf<T>::Type;
	};

	template <typename T> struct NumberOf<std::pair<T, T>>
	{
		using Type = typename NumberOf<T>::Type;
	};

	template <typename T> struct NumberOf<std::vector<T>>
	{
		using Type = typename NumberOf<T>::Type;
	};

	template <typename T> constexpr bool isSigned()
	{
		using Number = typename NumberOf<T>::Type;
		return std::is_arithmetic_v<Number> && std::is_signed_v<Number>;
	}

	template <typename T, size_t N> Span<T> toSpan(std::array<T, N> &values)
	{
		return Span<T>(values.data(), static_cast<int>(N));
	}

	template <typename Container> std::vector<int64_t> toRow(const Container &values)
	{
		return std::vector<int64_t>(values.begin(), values.end());
	}

	template <ExeReader Reader, auto Member>
	void read(typename MemberTraits<Member>::Record &record, Span<const std::byte> exeBytes, int exeAddress, int length, int param)
	{
		auto &field = record.*Member;
		using Field = typename MemberTraits<Member>::Type;

		if constexpr (Reader == ExeReader::String)
		{
			ExeDataReaders::initStringNullTerminated(field, exeBytes, exeAddress);
		}
		else if constexpr (Reader == ExeReader::StringFixedLength)
		{
			ExeDataReaders::initStringFixedLength(field, exeBytes, exeAddress, length);
		}
		else if constexpr (Reader == ExeReader::StringArray)
		{
			ExeDataReaders::initStringArrayNullTerminated(toSpan(field), exeBytes, exeAddress);
		}
		else if constexpr (Reader == ExeReader::StridedStrings)
		{
			ExeDataReaders::initStringArrayStrided(toSpan(field), exeBytes, exeAddress, param);
		}
		else if constexpr (Reader == ExeReader::Int8)
		{
			static_assert(sizeof(Field) == 1);
			field = static_cast<Field>(ExeDataReaders::readByte(exeBytes, exeAddress));
		}
		else if constexpr (Reader == ExeReader::Int16)
		{
			static_assert(sizeof(Field) == 2);
			field = static_cast<Field>(ExeDataReaders::readUint16(exeBytes, exeAddress));
		}
		else if constexpr (Reader == ExeReader::Int8Array)
		{
			ExeDataReaders::initInt8Array(toSpan(field), exeBytes, exeAddress);
		}
		else if constexpr ((Reader == ExeReader::Int16Array) || (Reader == ExeReader::Int32Array))
		{
			static_assert(sizeof(typename Field::value_type) == ((Reader == ExeReader::Int16Array) ? 2 : 4));
			ExeDataReaders::initIntArray(toSpan(field), exeBytes, exeAddress);
		}
		else if constexpr (Reader == ExeReader::Int8PairArray)
		{
			ExeDataReaders::initInt8PairArray(toSpan(field), exeBytes, exeAddress);
		}
		else if constexpr (Reader == ExeReader::Int16PairArray)
		{
			using Number = typename Field::value_type::first_type;
			static_assert(sizeof(Number) == 2);
			std::array<Number, std::tuple_size_v<Field> * 2> values;
			ExeDataReaders::initIntArray(toSpan(values), exeBytes, exeAddress);
			for (size_t i = 0; i < field.size(); i++)
			{
				field[i] = std::make_pair(values[i * 2], values[(i * 2) + 1]);
			}
		}
		else if constexpr (Reader == ExeReader::Int8Rows)
		{
			const int rowLength = static_cast<int>(std::tuple_size_v<typename Field::value_type>);
			for (size_t row = 0; row < field.size(); row++)
			{
				const int64_t rowAddress = static_cast<int64_t>(exeAddress) + (static_cast<int64_t>(rowLength) * static_cast<int64_t>(row));
				ExeDataReaders::initInt8Array(toSpan(field[row]), exeBytes, static_cast<int>(std::min<int64_t>(rowAddress, INT32_MAX)));
			}
		}
		else if constexpr (Reader == ExeReader::TerminatedLists)
		{
			ExeDataReaders::initByteLists(toSpan(field), exeBytes, exeAddress, static_cast<uint8_t>(param));
		}
		else if constexpr (Reader == ExeReader::CountedList)
		{
			ExeDataReaders::initCountedByteList(field, exeBytes, exeAddress);
		}
		else if constexpr (Reader == ExeReader::List)
		{
			field.init(exeBytes, exeAddress);
		}
		else if constexpr (Reader == ExeReader::OffsetValue)
		{
			field = exeAddress;
		}
	}

	template <ExeReader Reader, auto Member> ExeFieldValue describe(const typename MemberTraits<Member>::Record &record)
	{
		const auto &field = record.*Member;
		ExeFieldValue value;

		if constexpr ((Reader == ExeReader::String) || (Reader == ExeReader::StringFixedLength))
		{
			value.strings.push_back(field);
		}
		else if constexpr ((Reader == ExeReader::StringArray) || (Reader == ExeReader::StridedStrings))
		{
			value.strings.assign(field.begin(), field.end());
		}
		else if constexpr ((Reader == ExeReader::Int8) || (Reader == ExeReader::Int16) || (Reader == ExeReader::OffsetValue))
		{
			value.rows.push_back({ static_cast<int64_t>(field) });
		}
		else if constexpr ((Reader == ExeReader::Int8Array) || (Reader == ExeReader::Int16Array) || (Reader == ExeReader::Int32Array) ||
		                   (Reader == ExeReader::CountedList))
		{
			value.rows.push_back(toRow(field));
		}
		else if constexpr ((Reader == ExeReader::Int8PairArray) || (Reader == ExeReader::Int16PairArray))
		{
			for (const auto &pair : field)
			{
				value.rows.push_back({ static_cast<int64_t>(pair.first), static_cast<int64_t>(pair.second) });
			}
		}
		else if constexpr ((Reader == ExeReader::Int8Rows) || (Reader == ExeReader::TerminatedLists))
		{
			for (const auto &row : field)
			{
				value.rows.push_back(toRow(row));
			}
		}
		else if constexpr (Reader == ExeReader::List)
		{
			std::vector<int64_t> row;
			for (const DovraTypes::Rect16 &rect : field.rects)
			{
				row.insert(row.end(), { rect.x, rect.y, rect.width, rect.height });
			}

			row.push_back(field.value);
			value.rows.push_back(std::move(row));
		}

		return value;
	}

	template <ExeReader Reader, auto Member> constexpr int getCount()
	{
		using Field = typename MemberTraits<Member>::Type;
		if constexpr ((Reader == ExeReader::String) || (Reader == ExeReader::StringFixedLength) || (Reader == ExeReader::CountedList) ||
		              (Reader == ExeReader::List))
		{
			return 1;
		}
		else
		{
			return ArrayTraits<Field>::COUNT;
		}
	}
} // namespace ExeFieldDetail

// A table entry for the member, read with the reader. Counts and row lengths come from the member's
// type; param is the stride of strided strings or the terminator of byte lists.
template <ExeReader Reader, auto Member, int Param = 0>
constexpr ExeField<typename ExeFieldDetail::MemberTraits<Member>::Record> makeExeField(const char *key)
{
	using Field = typename ExeFieldDetail::MemberTraits<Member>::Type;
	int param = Param;
	if constexpr (Reader == ExeReader::Int8Rows)
	{
		param = static_cast<int>(std::tuple_size_v<typename Field::value_type>);
	}

	ExeField<typename ExeFieldDetail::MemberTraits<Member>::Record> field = {};
	field.info = ExeKeyInfo { key, Reader, ExeFieldDetail::getCount<Reader, Member>(), param, ExeFieldDetail::isSigned<Field>() };
	field.read = [](typename ExeFieldDetail::MemberTraits<Member>::Record &record, Span<const std::byte> exeBytes, int exeAddress,
	                int length) { ExeFieldDetail::read<Reader, Member>(record, exeBytes, exeAddress, length, Param); };
	field.describe = &ExeFieldDetail::describe<Reader, Member>;
	return field;
}

namespace ExeSection
{
	// Finds the record's section, looks up every key, then copies every item, both in table order.
	// False (with a warning, the record untouched) when the file has no such section.
	template <typename Record, size_t N>
	bool init(Record &record, const char *sectionName, const std::array<ExeField<Record>, N> &fields, Span<const std::byte> exeBytes,
	          const KeyValueFile &keyValueFile)
	{
		const KeyValueFileSection *section = keyValueFile.findSection(sectionName);
		if (section == nullptr)
		{
			DebugLogWarningFormat("Couldn't find \"%s\" section in .exe strings file.", sectionName);
			return false;
		}

		std::array<std::pair<int, int>, N> locations;
		for (size_t i = 0; i < N; i++)
		{
			const ExeKeyInfo &info = fields[i].info;
			locations[i] = info.takesLength() ? ExeDataReaders::GetExeAddressAndLength(*section, info.key)
			                                  : std::make_pair(ExeDataReaders::GetExeAddress(*section, info.key), 0);
		}

		for (size_t i = 0; i < N; i++)
		{
			fields[i].read(record, exeBytes, locations[i].first, locations[i].second);
		}

		return true;
	}

	template <typename Record, size_t N> ExeSectionInfo getInfo(const char *sectionName, const std::array<ExeField<Record>, N> &fields)
	{
		ExeSectionInfo sectionInfo;
		sectionInfo.name = sectionName;
		for (const ExeField<Record> &field : fields)
		{
			sectionInfo.keys.push_back(field.info);
		}

		return sectionInfo;
	}

	template <typename Record, size_t N>
	bool tryDescribe(const Record &record, const std::array<ExeField<Record>, N> &fields, const std::string &key, ExeFieldValue *outValue)
	{
		for (const ExeField<Record> &field : fields)
		{
			if (key == field.info.key)
			{
				*outValue = field.describe(record);
				return true;
			}
		}

		return false;
	}
} // namespace ExeSection

#endif
