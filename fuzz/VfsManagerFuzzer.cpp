#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/FuzzSupport.h"
#include "kit/TempDirectory.h"
#include "utilities/Buffer.h"
#include "vfs/Manager.h"

// A game folder: a u16 length and the bytes of its GLOBAL.BSA, then loose files, each a u8 name length,
// the name (bytes other than letters, digits, '.', '_' and '/' become '_'; '/' makes subfolders), a u16
// length and the bytes. The folder is opened as the one root, then every file is looked up every way.
//
// A folder whose archive fails to load is no root at all. In a folder that loads, every loose file reads
// back exactly as written (a later file of the same name replaces an earlier one).
namespace
{
	void check(bool condition)
	{
		if (!condition)
		{
			__builtin_trap();
		}
	}

	char toNameChar(uint8_t byte)
	{
		const char c = static_cast<char>(byte);
		const bool isLetter = ((c >= 'A') && (c <= 'Z')) || ((c >= 'a') && (c <= 'z'));
		const bool isDigit = (c >= '0') && (c <= '9');
		return (isLetter || isDigit || (c == '.') || (c == '_') || (c == '/')) ? c : '_';
	}

	// A relative path of plain names: no empty part, no "." or "..".
	bool isPlainPath(const std::string &name)
	{
		size_t start = 0;
		while (start <= name.size())
		{
			const size_t end = std::min(name.find('/', start), name.size());
			const std::string part = name.substr(start, end - start);
			if (part.empty() || (part == ".") || (part == ".."))
			{
				return false;
			}

			start = end + 1;
		}

		return true;
	}

	std::string getExtension(const std::string &name)
	{
		const size_t dot = name.rfind('.');
		return (dot == std::string::npos) ? std::string() : name.substr(dot + 1);
	}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	TestKit::FuzzInput input(data, size);
	const TestKit::TempDirectory folder;
	const std::vector<uint8_t> archive = input.readBytes(input.readU16());
	folder.writeFile("GLOBAL.BSA", std::string(archive.begin(), archive.end()));

	std::map<std::string, std::string> looseFiles;
	while (input.getRemaining() > 0)
	{
		const std::vector<uint8_t> nameBytes = input.readBytes(input.readU8());
		std::string name;
		for (const uint8_t byte : nameBytes)
		{
			name.push_back(toNameChar(byte));
		}

		const std::vector<uint8_t> bytes = input.readBytes(input.readU16());
		if (isPlainPath(name) && (name != "GLOBAL.BSA"))
		{
			// A name that is also a folder of an earlier file (or the other way round) can't be written.
			try
			{
				folder.writeFile(name, std::string(bytes.begin(), bytes.end()));
				looseFiles[name] = std::string(bytes.begin(), bytes.end());
			}
			catch (const std::exception &)
			{
			}
		}
	}

	VFS::Manager &vfs = VFS::Manager::get();
	vfs.clear();
	bool loaded = true;
	try
	{
		vfs.initialize(std::string(folder.getPath()));
	}
	catch (const std::runtime_error &)
	{
		loaded = false;
	}

	for (const auto &[name, contents] : looseFiles)
	{
		bool inGlobalBSA = true;
		const std::shared_ptr<std::istream> stream = vfs.open(name.c_str(), &inGlobalBSA);
		if (!loaded)
		{
			check(stream == nullptr);
			continue;
		}

		check((stream != nullptr) && !inGlobalBSA);
		Buffer<std::byte> buffer;
		check(vfs.read(name.c_str(), &buffer));
		check(std::string(reinterpret_cast<const char *>(buffer.begin()), static_cast<size_t>(buffer.getCount())) == contents);
		static_cast<void>(vfs.readCaseInsensitive(name.c_str(), &buffer, &inGlobalBSA));

		for (const std::string &listed : vfs.listFilesWithExtension(getExtension(name).c_str()))
		{
			static_cast<void>(vfs.read(listed.c_str(), &buffer));
		}
	}

	vfs.clear();
	return 0;
}
