#include "TempDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace TestKit
{
	TempDirectory::TempDirectory()
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "greyvault-test-XXXXXX").string();
		if (mkdtemp(pattern.data()) == nullptr)
		{
			throw std::runtime_error("Couldn't create a temporary folder.");
		}

		this->path = pattern + "/";
	}

	TempDirectory::~TempDirectory()
	{
		std::error_code code;
		std::filesystem::permissions(this->path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, code);
		std::filesystem::remove_all(this->path, code);
	}

	const std::string &TempDirectory::getPath() const
	{
		return this->path;
	}

	std::string TempDirectory::file(const std::string &name) const
	{
		return this->path + name;
	}

	std::string TempDirectory::writeFile(const std::string &name, const std::string &bytes) const
	{
		const std::string filePath = this->file(name);
		std::filesystem::create_directories(std::filesystem::path(filePath).parent_path());

		std::ofstream ofs(filePath, std::ios::binary | std::ios::trunc);
		ofs.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
		if (!ofs)
		{
			throw std::runtime_error("Couldn't write " + filePath + ".");
		}

		return filePath;
	}
}
