#include <filesystem>

#include "BinaryAssetWriter.h"
#include "StartUpFolders.h"

#include "Game/Options.h"
#include "Utilities/Platform.h"
#include "vfs/Manager.h"

namespace TestKit
{
	StartUpFolders::StartUpFolders()
	{
		this->host = PlatformHost::makeSystem();
		const std::string basePath = this->getBasePath();
		this->host.getBasePath = [basePath]() -> std::optional<std::string> { return basePath; };

		const PlatformHost systemHost = PlatformHost::makeSystem();
		const std::string homePath = this->temp.file("home");
		const std::string configHomePath = this->temp.file("config");
		this->host.getEnv = [systemHost, homePath, configHomePath](const char *name) -> std::optional<std::string>
		{
			const std::string nameText(name);
			if (nameText == "HOME")
			{
				return homePath;
			}
			else if (nameText == "XDG_CONFIG_HOME")
			{
				return configHomePath;
			}

			return systemHost.getEnv(name);
		};

		Platform::setHost(&this->host);
	}

	StartUpFolders::~StartUpFolders()
	{
		VFS::Manager::get().clear();
		Platform::setHost(nullptr);
	}

	bool StartUpFolders::write(bool floppyVersion, std::string *outError)
	{
		namespace fs = std::filesystem;
		std::error_code code;
		const fs::path sourcePath(GREYVAULT_SOURCE_DIR);
		fs::create_directories(this->getBasePath() + "options", code);
		fs::create_directories(this->getGamePath(), code);
		fs::create_directories(this->getHomePath(), code);
		fs::create_directories(this->getConfigHomePath(), code);
		const std::string defaultsName = Options::DEFAULT_FILENAME;
		fs::copy_file(sourcePath / "options" / defaultsName, this->getBasePath() + "options/" + defaultsName, code);
		if (!code)
		{
			fs::copy(sourcePath / "data", this->getDataPath(), fs::copy_options::recursive, code);
		}

		// The build compiles the Vulkan backend's shaders into its own data folder, which an installation merges
		// with the source's.
		if (!code)
		{
			fs::copy(fs::path(GREYVAULT_BUILT_DATA_DIR) / "shaders", this->getDataPath() + "shaders", fs::copy_options::recursive, code);
		}

		if (code)
		{
			*outError = "can't copy the program's options and data: " + code.message();
			return false;
		}

		this->writeBaseFile(std::string("data/ui/") + TEST_LAYOUT_NAME, "[Context]\nContextName = Test\n");

		// Start-up places every location on the world map: the provinces tile it three by three and each
		// location lies inside its own.
		for (int p = 0; p < static_cast<int>(this->installation.assets.provinces.size()); p++)
		{
			DovraProvinceData &province = this->installation.assets.provinces[p];
			province.globalX = static_cast<uint16_t>((p % 3) * 106);
			province.globalY = static_cast<uint16_t>((p / 3) * 66);
			province.globalW = 106;
			province.globalH = 66;
			for (int id = 0; id < DovraProvinceData::LOCATION_COUNT; id++)
			{
				province.getLocationData(id).x = static_cast<uint16_t>(id * 6);
			}
		}

		this->installation.files["CITYDATA.65"] = BinaryAssetWriter::writeCityData(this->installation.assets.provinces);
		return this->installation.write(this->getGamePath(), floppyVersion, outError);
	}

	const std::string &StartUpFolders::getRootPath() const
	{
		return this->temp.getPath();
	}

	std::string StartUpFolders::getBasePath() const
	{
		return this->temp.file("program/");
	}

	std::string StartUpFolders::getDataPath() const
	{
		return this->getBasePath() + "data/";
	}

	std::string StartUpFolders::getGamePath() const
	{
		return this->getBasePath() + "Dovra/";
	}

	std::string StartUpFolders::getHomePath() const
	{
		return this->temp.file("home/");
	}

	std::string StartUpFolders::getConfigHomePath() const
	{
		return this->temp.file("config");
	}

	std::string StartUpFolders::getOptionsPath() const
	{
		return this->getConfigHomePath() + "/Greyvault/options/";
	}

	std::string StartUpFolders::getChangesFilePath() const
	{
		return this->getOptionsPath() + Options::CHANGES_FILENAME;
	}

	void StartUpFolders::writeBaseFile(const std::string &relativePath, const std::string &text) const
	{
		this->temp.writeFile("program/" + relativePath, text);
	}

	void StartUpFolders::writeChangesFile(const std::string &text) const
	{
		this->temp.writeFile(std::string("config/Greyvault/options/") + Options::CHANGES_FILENAME, text);
	}
}
