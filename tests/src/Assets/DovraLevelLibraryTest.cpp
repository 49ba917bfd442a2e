#include <algorithm>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/DovraLevelLibrary.h"
#include "Assets/MIFUtils.h"
#include "kit/BsaWriter.h"
#include "kit/ByteFile.h"
#include "kit/MifWriter.h"
#include "kit/RmdWriter.h"
#include "kit/TempDirectory.h"
#include "kit/TestPatterns.h"
#include "utilities/Singleton.h"
#include "vfs/Manager.h"

namespace
{
	// A game folder with every city block (width = its position in the name list, one level named after the
	// file) and every wilderness block (each value its block number), less the files named to skip.
	class LevelFolder
	{
	private:
		TestKit::TempDirectory temp;
	public:
		explicit LevelFolder(const std::vector<std::string> &skipped)
		{
			const auto isSkipped = [&skipped](const std::string &name)
			{
				return std::find(skipped.begin(), skipped.end(), name) != skipped.end();
			};

			this->temp.writeFile("GLOBAL.BSA", TestKit::BsaWriter().build());
			const std::vector<std::string> mifNames = DovraLevelLibrary::makeCityBlockMifNames();
			for (int i = 0; i < static_cast<int>(mifNames.size()); i++)
			{
				if (!isSkipped(mifNames[i]))
				{
					const std::vector<uint8_t> mif = TestKit::MifWriter(static_cast<uint16_t>(i), 1)
						.addLevel(TestKit::MifWriter::Level().addText("NAME", mifNames[i]))
						.build();
					this->temp.writeFile(mifNames[i], TestKit::asString(mif));
				}
			}

			for (int n = 1; n <= DovraLevelLibrary::WILDERNESS_BLOCK_COUNT; n++)
			{
				const std::string name = DovraLevelLibrary::makeWildernessBlockName(n);
				if (!isSkipped(name))
				{
					const std::vector<uint16_t> layer(64 * 64, static_cast<uint16_t>(n));
					this->temp.writeFile(name, TestKit::asString(TestKit::RmdWriter::writeRunCoded(layer, layer, layer)));
				}
			}

			VFS::Manager::get().clear();
			VFS::Manager::get().initialize(std::string(this->temp.getPath()));
		}

		~LevelFolder()
		{
			VFS::Manager::get().clear();
		}
	};

	bool initLibrary(DovraLevelLibrary &library, std::string &log)
	{
		bool result = false;
		log = TestKit::captureStderr([&]() { result = library.init(); });
		return result;
	}
}

TEST(DovraLevelLibraryTest, CityBlockNames)
{
	const std::vector<std::string> names = DovraLevelLibrary::makeCityBlockMifNames();
	ASSERT_EQ(368u, names.size());
	EXPECT_EQ("EQBD1A.MIF", names[0]);
	EXPECT_EQ("EQBD1D.MIF", names[3]);
	EXPECT_EQ("EQBD2A.MIF", names[4]);
	EXPECT_EQ("MGBD1A.MIF", names[52]);
	EXPECT_EQ("BSBD20D.MIF", names[367]);
	EXPECT_EQ("TVBD3B.MIF", MIFUtils::makeCityBlockMifName("TV", 3, "B"));

	EXPECT_EQ("WILD001.RMD", DovraLevelLibrary::makeWildernessBlockName(1));
	EXPECT_EQ("WILD070.RMD", DovraLevelLibrary::makeWildernessBlockName(70));

	EXPECT_STREQ("EQ", MIFUtils::getCityBlockCode(MIFUtils::BlockType::EQ));
	EXPECT_STREQ("BS", MIFUtils::getCityBlockCode(MIFUtils::BlockType::BS));
	EXPECT_EQ(12, MIFUtils::getCityBlockVariations(MIFUtils::BlockType::TP));
	EXPECT_STREQ("D", MIFUtils::getCityBlockRotation(3));

	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(MIFUtils::getCityBlockCode(MIFUtils::BlockType::Reserved), testing::ExitedWithCode(1), "Index '-1' out of bounds\\.");
	EXPECT_EXIT(MIFUtils::getCityBlockRotation(4), testing::ExitedWithCode(1), "Index '4' out of bounds\\.");
}

TEST(DovraLevelLibraryTest, LoadsEveryBlockInNameOrder)
{
	LevelFolder folder({});
	DovraLevelLibrary &library = Singleton<DovraLevelLibrary>::getInstance();
	std::string log;
	ASSERT_TRUE(initLibrary(library, log)) << log;
	EXPECT_NE(std::string::npos, log.find("] Initializing Dovra level assets.\n")) << log;

	const std::vector<std::string> names = DovraLevelLibrary::makeCityBlockMifNames();
	const Span<const MIFFile> mifs = library.getCityBlockMifs();
	ASSERT_EQ(368, mifs.getCount());
	for (int i = 0; i < mifs.getCount(); i++)
	{
		EXPECT_EQ(names[i], mifs[i].getName());
		EXPECT_EQ(i, mifs[i].getWidth());
		EXPECT_EQ(names[i], mifs[i].getLevel(0).getName());
	}

	const Span<const RMDFile> blocks = library.getWildernessChunks();
	ASSERT_EQ(70, blocks.getCount());
	for (int i = 0; i < blocks.getCount(); i++)
	{
		EXPECT_EQ(i + 1, blocks[i].getFLOR().get(0, 0));
		EXPECT_EQ(i + 1, blocks[i].getMAP2().get(63, 63));
	}
}

TEST(DovraLevelLibraryTest, MissingCityBlockFailsMissingWildernessBlockWarns)
{
	{
		LevelFolder folder({ "WILD033.RMD" });
		DovraLevelLibrary library;
		std::string log;
		ASSERT_TRUE(initLibrary(library, log)) << log;
		EXPECT_NE(std::string::npos, log.find("Warning: Couldn't init .RMD file \"WILD033.RMD\".")) << log;
		const RMDFile &blank = library.getWildernessChunks()[32];
		ASSERT_EQ(64, blank.getMAP1().getWidth());
		EXPECT_EQ(0, blank.getMAP1().get(10, 20));
		EXPECT_EQ(34, library.getWildernessChunks()[33].getFLOR().get(0, 0));
	}

	LevelFolder folder({ "TSBD5C.MIF" });
	DovraLevelLibrary library;
	std::string log;
	EXPECT_FALSE(initLibrary(library, log));
	EXPECT_NE(std::string::npos, log.find("Error: Could not init .MIF \"TSBD5C.MIF\".")) << log;

	// The failed slot stays empty; the rest still load.
	const std::vector<std::string> names = DovraLevelLibrary::makeCityBlockMifNames();
	const int missing = static_cast<int>(std::find(names.begin(), names.end(), "TSBD5C.MIF") - names.begin());
	const Span<const MIFFile> mifs = library.getCityBlockMifs();
	EXPECT_EQ("", mifs[missing].getName());
	EXPECT_EQ(0, mifs[missing].getLevelCount());
	EXPECT_EQ(names[missing + 1], mifs[missing + 1].getName());
	EXPECT_EQ("BSBD20D.MIF", mifs[367].getName());
	EXPECT_EQ(70, library.getWildernessChunks()[69].getFLOR().get(1, 1));
}
