#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <streambuf>
#include <string>

#include <gtest/gtest.h>
#include <sanitizer/asan_interface.h>

#include "Assets/CityDataFile.h"
#include "Assets/ClassesDat.h"
#include "Assets/DovraTemplateDat.h"
#include "Assets/SpellsG.h"
#include "Assets/TextAssetParser.h"
#include "Assets/WorldMapMask.h"
#include "Assets/WorldMapTerrain.h"
#include "kit/SyntheticInstallation.h"
#include "kit/TestPatterns.h"

// Every prefix of every data file the asset libraries read goes through the file's loader: under the
// sanitizers this shows that no length makes a loader read outside its data.
namespace
{
	// A seekable stream over bytes in memory, without copying them.
	class MemoryStreamBuf : public std::streambuf
	{
	public:
		MemoryStreamBuf(const char *data, size_t size)
		{
			char *begin = const_cast<char *>(data);
			this->setg(begin, begin, begin + size);
		}

	protected:
		pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode) override
		{
			const off_type base = (dir == std::ios_base::beg)
			                          ? 0
			                          : ((dir == std::ios_base::cur) ? (this->gptr() - this->eback()) : (this->egptr() - this->eback()));
			return this->seekpos(pos_type(base + offset), std::ios_base::in);
		}

		pos_type seekpos(pos_type position, std::ios_base::openmode) override
		{
			const off_type offset = position;
			if ((offset < 0) || (offset > (this->egptr() - this->eback())))
			{
				return pos_type(off_type(-1));
			}

			this->setg(this->eback(), this->eback() + offset, this->egptr());
			return position;
		}
	};

	Span<const std::byte> prefixOf(const char *bytes, size_t length)
	{
		return Span<const std::byte>(reinterpret_cast<const std::byte *>(bytes), static_cast<int>(length));
	}

	std::string_view textOf(const char *bytes, size_t length)
	{
		return std::string_view(bytes, length);
	}

	// How much a loader took from a prefix: 1 or 0 for the files that load whole or not at all, else a
	// count of what was parsed.
	using Loader = std::function<int(const char *bytes, size_t length)>;

	enum class PrefixRule
	{
		WholeOrNothing, // Only the complete file loads.
		Growing,        // A longer prefix never gives less.
		Bounded         // Never more than the whole file (a cut between name chunks can still load).
	};

	struct FileRule
	{
		Loader load;
		PrefixRule prefixRule;
	};

	int countTemplateEntries(const DovraTemplateDat &templateDat)
	{
		int count = 0;
		for (const auto &list : templateDat.getEntryLists())
		{
			count += static_cast<int>(list.size());
		}

		return count;
	}

	const std::map<std::string, FileRule> &getFileRules()
	{
		static const std::map<std::string, FileRule> rules = []
		{
			std::map<std::string, FileRule> map;
			map["CLASSES.DAT"] = { [](const char *bytes, size_t length)
				                   {
				                       ClassesDat classes;
				                       return classes.initFromBytes("CLASSES.DAT", prefixOf(bytes, length)) ? 1 : 0;
				                   },
				                   PrefixRule::WholeOrNothing };
			map["SPELLSG.65"] = { [](const char *bytes, size_t length)
				                  {
				                      auto spells = std::make_unique<SpellsG>();
				                      return spells->initFromBytes("SPELLSG.65", prefixOf(bytes, length)) ? 1 : 0;
				                  },
				                  PrefixRule::WholeOrNothing };
			map["CITYDATA.65"] = { [](const char *bytes, size_t length)
				                   {
				                       auto cityData = std::make_unique<CityDataFile>();
				                       return cityData->initFromBytes("CITYDATA.65", prefixOf(bytes, length)) ? 1 : 0;
				                   },
				                   PrefixRule::WholeOrNothing };
			map["KORVANE.MNU"] = { [](const char *bytes, size_t length)
				                   {
				                       std::array<WorldMapMask, WorldMapMask::COUNT> masks;
				                       return WorldMapMask::initAllFromBytes("KORVANE.MNU", prefixOf(bytes, length), &masks) ? 1 : 0;
				                   },
				                   PrefixRule::WholeOrNothing };
			map["TERRAIN.IMG"] = { [](const char *bytes, size_t length)
				                   {
				                       MemoryStreamBuf buffer(bytes, length);
				                       std::istream stream(&buffer);
				                       WorldMapTerrain terrain;
				                       return terrain.initFromStream("TERRAIN.IMG", stream) ? 1 : 0;
				                   },
				                   PrefixRule::WholeOrNothing };

			for (const char *name : { "ARTFACT1.DAT", "ARTFACT2.DAT" })
			{
				map[name] = { [name](const char *bytes, size_t length)
					          {
					              TextAssetParser::ArtifactTexts texts;
					              return TextAssetParser::parseArtifactText(name, prefixOf(bytes, length), &texts) ? 1 : 0;
					          },
					          PrefixRule::WholeOrNothing };
			}

			for (const char *name : { "EQUIP.DAT", "MUGUILD.DAT", "SELLING.DAT", "TAVERN.DAT" })
			{
				map[name] = { [name](const char *bytes, size_t length)
					          {
					              DovraTradeText text;
					              return TextAssetParser::parseTradeText(name, prefixOf(bytes, length), &text) ? 1 : 0;
					          },
					          PrefixRule::WholeOrNothing };
			}

			map["NAMECHNK.DAT"] = { [](const char *bytes, size_t length)
				                    {
				                        TextAssetParser::NameChunks chunks;
				                        return TextAssetParser::parseNameChunks("NAMECHNK.DAT", prefixOf(bytes, length), &chunks)
				                                   ? static_cast<int>(chunks.size())
				                                   : 0;
				                    },
				                    PrefixRule::Bounded };
			map["DUNGEON.TXT"] = { [](const char *bytes, size_t length)
				                   {
				                       TextAssetParser::DungeonEntries entries;
				                       TextAssetParser::parseDungeonTxt(textOf(bytes, length), &entries);
				                       return static_cast<int>(entries.size());
				                   },
				                   PrefixRule::Growing };
			map["QUESTION.TXT"] = { [](const char *bytes, size_t length)
				                    {
				                        std::vector<CharacterQuestion> questions;
				                        TextAssetParser::parseQuestionTxt(textOf(bytes, length), &questions);
				                        return static_cast<int>(questions.size());
				                    },
				                    PrefixRule::Growing };
			map["SPELLMKR.TXT"] = { [](const char *bytes, size_t length)
				                    {
				                        TextAssetParser::SpellMakerDescriptions descriptions;
				                        TextAssetParser::parseSpellMakerDescriptions("SPELLMKR.TXT", textOf(bytes, length), &descriptions);
				                        return static_cast<int>(std::count_if(descriptions.begin(), descriptions.end(),
				                                                              [](const std::string &d) { return !d.empty(); }));
				                    },
				                    PrefixRule::Growing };
			map["TEMPLATE.DAT"] = { [](const char *bytes, size_t length)
				                    {
				                        DovraTemplateDat templateDat;
				                        templateDat.initFromText(textOf(bytes, length));
				                        return countTemplateEntries(templateDat);
				                    },
				                    PrefixRule::Growing };
			return map;
		}();

		return rules;
	}

#if defined(__SANITIZE_ADDRESS__)
#define GREYVAULT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GREYVAULT_ASAN 1
#endif
#endif

	class AssetFileTruncationTest : public testing::TestWithParam<std::string>
	{
	protected:
		void SetUp() override
		{
#ifdef GREYVAULT_ASAN
			// The loaders' error lines are captured from stderr, and a fault report would be captured with
			// them; it goes to stdout as well.
			__asan_set_error_report_callback(
			    [](const char *report)
			    {
				    std::fputs(report, stdout);
				    std::fflush(stdout);
			    });
#endif
		}
	};
} // namespace

TEST_P(AssetFileTruncationTest, EveryPrefixLoadsWithinItsBytes)
{
	const std::string &name = GetParam();
	const TestKit::SyntheticInstallation installation;
	ASSERT_EQ(installation.files.count(name), 1u);
	const FileRule &rule = getFileRules().at(name);

	const std::string &file = installation.files.at(name);
	const size_t size = file.size();
	const int full = rule.load(file.data(), size);
	ASSERT_GT(full, 0) << name;

	// One copy whose bytes past the prefix are poisoned, so that under ASan any read past the prefix faults
	// (the macros do nothing in other builds).
	const std::unique_ptr<char[]> copy(new char[size]);
	std::memcpy(copy.get(), file.data(), size);
	ASAN_POISON_MEMORY_REGION(copy.get(), size);

	TestKit::captureStderr([&]()
	{
		int previous = 0;
		for (size_t length = 0; length < size; length++)
		{
			ASAN_UNPOISON_MEMORY_REGION(copy.get(), length);
			const int loaded = rule.load(copy.get(), length);
			if (rule.prefixRule == PrefixRule::WholeOrNothing)
			{
				EXPECT_EQ(loaded, 0) << name << " cut to " << length << " bytes";
			}
			else
			{
				EXPECT_LE(loaded, full) << name << " cut to " << length << " bytes";
				if (rule.prefixRule == PrefixRule::Growing)
				{
					EXPECT_GE(loaded, previous) << name << " cut to " << length << " bytes";
				}

				previous = loaded;
			}

			if (testing::Test::HasFailure())
			{
				break;
			}
		}
	});

	ASAN_UNPOISON_MEMORY_REGION(copy.get(), size);
}

INSTANTIATE_TEST_SUITE_P(AllFiles, AssetFileTruncationTest,
                         testing::Values("CLASSES.DAT", "SPELLSG.65", "CITYDATA.65", "KORVANE.MNU", "TERRAIN.IMG", "ARTFACT1.DAT",
                                         "ARTFACT2.DAT", "DUNGEON.TXT", "NAMECHNK.DAT", "QUESTION.TXT", "SPELLMKR.TXT", "TEMPLATE.DAT",
                                         "EQUIP.DAT", "MUGUILD.DAT", "SELLING.DAT", "TAVERN.DAT"),
                         [](const testing::TestParamInfo<std::string> &info)
                         {
	                         std::string testName = info.param;
	                         std::replace(testName.begin(), testName.end(), '.', '_');
	                         return testName;
                         });
