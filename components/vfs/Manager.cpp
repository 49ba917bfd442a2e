#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "Manager.h"

#include "../archives/BsaArchive.h"
#include "../debug/Debug.h"
#include "../utilities/Directory.h"
#include "../utilities/String.h"

namespace
{
	namespace fs = std::filesystem;

	// Searched before the roots, by exact name.
	std::unordered_map<std::string, std::string> gMemoryFiles;

	// Searched last added first; each ends in '/' or a backslash, or is "./".
	std::vector<std::string> gRootPaths;

	// Consulted after every root.
	Archives::BsaArchive gGlobalBsa;

	// Reads the rest of an open stream whole into dst; dst is left alone on any failure.
	bool readWholeStream(std::istream &stream, const char *name, Buffer<std::byte> *dst)
	{
		// A regular file that exists but couldn't be opened (no permission) counts as not there.
		if (!stream)
		{
			DebugLogErrorFormat("Could not open \"%s\".", name);
			return false;
		}

		stream.seekg(0, std::ios::end);
		const std::streamoff size = stream.fail() ? -1 : static_cast<std::streamoff>(stream.tellg());
		if (size < 0)
		{
			DebugLogErrorFormat("Could not determine the size of \"%s\".", name);
			return false;
		}

		if (size > INT_MAX)
		{
			DebugLogErrorFormat("\"%s\" is too large to read whole (%lld bytes).", name, static_cast<long long>(size));
			return false;
		}

		// An archive entry may claim more bytes than the archive file holds; its last byte is probed before
		// the claimed size is allocated.
		bool complete = true;
		if (size > 0)
		{
			stream.seekg(size - 1, std::ios::beg);
			complete = !stream.fail() && (stream.get() != std::char_traits<char>::eof());
		}

		Buffer<std::byte> bytes;
		if (complete)
		{
			stream.seekg(0, std::ios::beg);
			bytes.init(static_cast<int>(size));
			stream.read(reinterpret_cast<char*>(bytes.begin()), static_cast<std::streamsize>(size));
			complete = stream.gcount() == size;
		}

		if (!complete)
		{
			DebugLogErrorFormat("Could not read all %lld bytes of \"%s\".", static_cast<long long>(size), name);
			return false;
		}

		*dst = std::move(bytes);
		return true;
	}

	const std::string *findMemoryFile(const char *name)
	{
		const auto iter = gMemoryFiles.find(name);
		return (iter != gMemoryFiles.end()) ? &iter->second : nullptr;
	}

	void copyMemoryFile(const std::string &bytes, Buffer<std::byte> *dst)
	{
		Buffer<std::byte> copy(static_cast<int>(bytes.size()));
		std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(copy.begin()));
		*dst = std::move(copy);
	}

	bool hasExtension(const std::string &name, const std::string &extension)
	{
		const size_t dotIndex = name.rfind('.');
		const std::string nameExtension = (dotIndex == std::string::npos) ? std::string() : name.substr(dotIndex + 1);
		return String::caseInsensitiveEquals(nameExtension, extension);
	}

	// The root's matching regular files relative to it, sorted. A folder that can't be read is warned about
	// and skipped; the rest of the walk goes on.
	std::vector<std::string> listRootFiles(const std::string &root, const std::string &extension)
	{
		std::vector<std::string> names;

		std::error_code code;
		const fs::path canonicalRoot = fs::weakly_canonical(fs::path(root), code);
		if (code)
		{
			DebugLogWarningFormat("Couldn't resolve folder \"%s\": %s", root.c_str(), code.message().c_str());
			return names;
		}

		std::vector<fs::path> pendingFolders { fs::path(root) };
		while (!pendingFolders.empty())
		{
			const fs::path folder = std::move(pendingFolders.back());
			pendingFolders.pop_back();

			fs::directory_iterator iter(folder, code);
			for (; !code && (iter != fs::directory_iterator()); iter.increment(code))
			{
				const fs::directory_entry &entry = *iter;

				// Links to folders are not followed, as a recursive walk's default.
				std::error_code typeCode;
				if (entry.is_directory(typeCode) && !entry.is_symlink(typeCode))
				{
					pendingFolders.emplace_back(entry.path());
					continue;
				}

				if (!entry.is_regular_file(typeCode))
				{
					continue;
				}

				std::string fileExtension = entry.path().filename().extension().string();
				if (!fileExtension.empty())
				{
					fileExtension.erase(0, 1);
				}

				if (!String::caseInsensitiveEquals(fileExtension, extension))
				{
					continue;
				}

				std::error_code pathCode;
				const fs::path canonicalFile = fs::weakly_canonical(entry.path(), pathCode);
				if (pathCode)
				{
					DebugLogWarningFormat("Couldn't resolve file \"%s\": %s", entry.path().c_str(), pathCode.message().c_str());
					continue;
				}

				names.emplace_back(canonicalFile.lexically_relative(canonicalRoot).native());
			}

			if (code)
			{
				DebugLogWarningFormat("Couldn't list folder \"%s\": %s", folder.c_str(), code.message().c_str());
				code.clear();
			}
		}

		std::sort(names.begin(), names.end());
		return names;
	}
}

namespace VFS
{
	Manager &Manager::get()
	{
		static Manager manager;
		return manager;
	}

	void Manager::initialize(std::string &&dataPath)
	{
		std::string root = std::move(dataPath);
		if (root.empty())
		{
			root = "./";
		}
		else if ((root.back() != '/') && (root.back() != '\\'))
		{
			root.push_back('/');
		}

		gGlobalBsa.load(root + "GLOBAL.BSA");
		gRootPaths.emplace_back(std::move(root));
	}

	std::shared_ptr<std::istream> Manager::open(const char *name, bool *inGlobalBSA)
	{
		DebugAssert(name != nullptr);
		DebugAssert(inGlobalBSA != nullptr);

		if (const std::string *bytes = findMemoryFile(name))
		{
			*inGlobalBSA = false;
			return std::make_shared<std::istringstream>(*bytes, std::ios::binary);
		}

		for (auto iter = gRootPaths.rbegin(); iter != gRootPaths.rend(); ++iter)
		{
			const std::string path = *iter + name;
			std::error_code code;
			const fs::file_status status = fs::status(path, code);
			if (!code && fs::is_regular_file(status))
			{
				*inGlobalBSA = false;
				return std::make_shared<std::ifstream>(path, std::ios::binary);
			}
		}

		std::shared_ptr<std::istream> stream = gGlobalBsa.open(name);
		*inGlobalBSA = stream != nullptr;
		return stream;
	}

	bool Manager::read(const char *name, Buffer<std::byte> *dst)
	{
		DebugAssert(name != nullptr);
		DebugAssert(dst != nullptr);

		if (const std::string *bytes = findMemoryFile(name))
		{
			copyMemoryFile(*bytes, dst);
			return true;
		}

		bool inGlobalBSA;
		const std::shared_ptr<std::istream> stream = this->open(name, &inGlobalBSA);
		if (stream == nullptr)
		{
			DebugLogErrorFormat("Could not open \"%s\".", name);
			return false;
		}

		return readWholeStream(*stream, name, dst);
	}

	bool Manager::readCaseInsensitive(const char *name, Buffer<std::byte> *dst, bool *inGlobalBSA)
	{
		DebugAssert(name != nullptr);
		DebugAssert(dst != nullptr);

		std::string form = String::toLowercase(name);
		if (!form.empty())
		{
			form[0] = String::toUppercase(form.substr(0, 1))[0];
		}

		const std::string forms[] = { form, String::toUppercase(form) };
		std::shared_ptr<std::istream> stream;
		for (const std::string &candidate : forms)
		{
			// A memory file is copied straight, with no stream between.
			if (const std::string *bytes = findMemoryFile(candidate.c_str()))
			{
				*inGlobalBSA = false;
				copyMemoryFile(*bytes, dst);
				return true;
			}

			stream = this->open(candidate.c_str(), inGlobalBSA);
			if (stream != nullptr)
			{
				break;
			}
		}

		if (stream == nullptr)
		{
			DebugLogErrorFormat("Could not open \"%s\".", name);
			return false;
		}

		return readWholeStream(*stream, name, dst);
	}

	std::vector<std::string> Manager::listFilesWithExtension(const char *extension) const
	{
		DebugAssert(extension != nullptr);
		const std::string requested(extension);

		std::vector<std::string> names;
		for (const auto &[name, bytes] : gMemoryFiles)
		{
			if (hasExtension(name, requested))
			{
				names.push_back(name);
			}
		}

		std::sort(names.begin(), names.end());
		for (auto iter = gRootPaths.rbegin(); iter != gRootPaths.rend(); ++iter)
		{
			if (!Directory::exists(iter->c_str()))
			{
				continue;
			}

			std::vector<std::string> rootNames = listRootFiles(*iter, requested);
			names.insert(names.end(), std::make_move_iterator(rootNames.begin()), std::make_move_iterator(rootNames.end()));
		}

		for (const std::string &entryName : gGlobalBsa.list())
		{
			if (hasExtension(entryName, requested))
			{
				names.emplace_back(entryName);
			}
		}

		return names;
	}

	void Manager::setMemoryFile(const std::string &name, std::string &&bytes)
	{
		gMemoryFiles[name] = std::move(bytes);
	}

	void Manager::removeMemoryFile(const std::string &name)
	{
		gMemoryFiles.erase(name);
	}

	void Manager::clear()
	{
		gMemoryFiles.clear();
		gRootPaths.clear();
		gGlobalBsa.clear();
	}
}
