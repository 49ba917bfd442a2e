#ifndef TESTKIT_START_UP_FOLDERS_H
#define TESTKIT_START_UP_FOLDERS_H

#include <string>

#include "SyntheticInstallation.h"
#include "TempDirectory.h"

#include "Utilities/PlatformHost.h"

namespace TestKit
{
	// Everything start-up reads, in a temporary folder: the program's base folder ("program/") with the
	// shipped options and data and one test layout (the empty context "Test"), a synthetic
	// installation in its "Dovra/" folder, which the default DovraPaths name, and an empty home and
	// configuration folder. While the object lives, the platform's folders are these; the virtual file
	// system is emptied on destruction.
	class StartUpFolders
	{
	private:
		TempDirectory temp;
		PlatformHost host;
	public:
		static constexpr char TEST_LAYOUT_NAME[] = "Test.txt";

		SyntheticInstallation installation;

		StartUpFolders();
		StartUpFolders(const StartUpFolders&) = delete;
		~StartUpFolders();

		StartUpFolders &operator=(const StartUpFolders&) = delete;

		// Writes the folders and the installation of the edition. False with a reason when something can't be.
		bool write(bool floppyVersion, std::string *outError);

		// Each ends with '/' but the configuration folder, which is given as XDG_CONFIG_HOME. The root holds them all.
		const std::string &getRootPath() const;
		std::string getBasePath() const;
		std::string getDataPath() const;
		std::string getGamePath() const;
		std::string getHomePath() const;
		std::string getConfigHomePath() const;
		std::string getOptionsPath() const;

		std::string getChangesFilePath() const;

		// Writes a file of the given path under the base folder, replacing one that is there.
		void writeBaseFile(const std::string &relativePath, const std::string &text) const;

		// The player's options file, as if an earlier run had saved it.
		void writeChangesFile(const std::string &text) const;
	};
}

#endif
