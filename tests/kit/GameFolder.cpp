#include "BsaWriter.h"
#include "ByteFile.h"
#include "GameFolder.h"
#include "vfs/Manager.h"

namespace TestKit
{
	GameFolder::GameFolder()
	{
		this->temp.writeFile("GLOBAL.BSA", BsaWriter().build());
		VFS::Manager::get().clear();
		VFS::Manager::get().initialize(std::string(this->temp.getPath()));
	}

	GameFolder::~GameFolder()
	{
		VFS::Manager::get().clear();
	}

	const std::string &GameFolder::getPath() const
	{
		return this->temp.getPath();
	}

	void GameFolder::writeFile(const std::string &name, const std::vector<uint8_t> &bytes) const
	{
		this->temp.writeFile(name, asString(bytes));
	}
}
