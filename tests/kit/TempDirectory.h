#ifndef TEMP_DIRECTORY_H
#define TEMP_DIRECTORY_H

#include <string>

namespace TestKit
{
	// A fresh folder under the system's temporary folder, removed with everything in it on destruction. It lies in a
	// folder of the process's own, which goes when the process ends, however it ends: nothing a crash, a death test's
	// child or a fuzz target's finding leaves is left behind.
	class TempDirectory
	{
	private:
		std::string path; // Ends with '/'.
	public:
		TempDirectory();
		TempDirectory(const TempDirectory&) = delete;
		~TempDirectory();

		TempDirectory &operator=(const TempDirectory&) = delete;

		const std::string &getPath() const;

		// The path of a file name inside the folder.
		std::string file(const std::string &name) const;

		// Writes bytes to a file inside the folder (creating parent folders) and returns its path.
		std::string writeFile(const std::string &name, const std::string &bytes) const;
	};
}

#endif
