#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "gtest/gtest.h"

#include "ProgramUnderXvfb.h"
#include "ScreenPictures.h"
#include "SpeechClips.h"
#include "VulkanRig.h"

namespace TestKit
{
	namespace
	{
		namespace fs = std::filesystem;

		// OpenAL's wave output in a fixed layout, so that sox reads the samples written after any mark as raw data.
		constexpr int WAVE_FREQUENCY = 44100;
		constexpr int WAVE_CHANNELS = 2;
		constexpr int WAVE_FRAME_BYTES = WAVE_CHANNELS * 2;

		// The drivers that draw under Xvfb: OpenGL's (for SDL's renderer) and Vulkan's.
		constexpr const char *MESA_DRIVER_PATHS[] = { "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
			                                          "/usr/lib/x86_64-linux-gnu/libvulkan_lvp.so" };

		std::string readProgramFile(const std::string &path)
		{
			std::ifstream stream(path, std::ios::binary);
			return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
		}

		// What a shell command printed to its standard output; empty when it failed.
		std::string runProgramCommand(const std::string &command)
		{
			std::string output;
			FILE *pipe = popen(command.c_str(), "r");
			if (pipe == nullptr)
			{
				return output;
			}

			char buffer[256];
			while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
			{
				output += buffer;
			}

			return (pclose(pipe) == 0) ? output : std::string();
		}

		// The options file of a launch; the window and the rest keep the defaults.
		std::string makeLaunchOptions(const ProgramUnderXvfb::Launch &launch)
		{
			const bool vulkan = launch.renderer == ProgramUnderXvfb::Renderer::Vulkan;
			std::string text;
			if (vulkan)
			{
				text += "[Graphics]\nGraphicsAPI=0\n\n";
			}

			if (!launch.inputOptions.empty())
			{
				text += "[Input]\n" + launch.inputOptions + "\n";
			}

			text += std::string("[Misc]\nShowIntro=") + (launch.showIntro ? "true" : "false") + "\n";
			text += launch.miscOptions;
			if (vulkan)
			{
				text += "EnableValidationLayers=true\n";
			}

			return text;
		}

		// The RMS amplitude of 16-bit little-endian samples, full scale being 1, as sox gives it; -1 for none.
		double getRmsAmplitude(const std::string &samples, size_t from, size_t byteCount)
		{
			const size_t count = std::min(byteCount, samples.size() - std::min(from, samples.size())) / 2;
			if (count == 0)
			{
				return -1.0;
			}

			double sum = 0.0;
			for (size_t i = 0; i < count; i++)
			{
				const size_t at = from + (i * 2);
				const int16_t value = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint8_t>(samples[at])) |
				                                           (static_cast<uint16_t>(static_cast<uint8_t>(samples[at + 1])) << 8));
				const double normalized = static_cast<double>(value) / 32768.0;
				sum += normalized * normalized;
			}

			return std::sqrt(sum / static_cast<double>(count));
		}
	} // namespace

	bool ProgramUnderXvfb::waitFor(const std::function<bool()> &condition, int seconds)
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
		while (std::chrono::steady_clock::now() < deadline)
		{
			if (condition())
			{
				return true;
			}

			std::this_thread::sleep_for(std::chrono::milliseconds(50));
		}

		return false;
	}

	ProgramUnderXvfb::ProgramUnderXvfb(std::string builtProgramPath) : builtProgramPath(std::move(builtProgramPath)) {}

	ProgramUnderXvfb::~ProgramUnderXvfb()
	{
		const bool failed = testing::Test::HasFailure();
		if (failed && !this->hasEnded())
		{
			// The screen as the failure left it: the last check may have read only the log.
			this->takeScreenshot();
		}

		if (this->pid > 0)
		{
			kill(this->pid, SIGKILL);
			waitpid(this->pid, nullptr, 0);
		}

		if (failed)
		{
			this->keepFailedRun();
		}
	}

	void ProgramUnderXvfb::keepFailedRun() const
	{
		// The temporary folders go with the test; what the program saw last stays, as a failure under load can't be
		// told from its assertion alone. Enough screenshots to show the steps that led up to a check's minutes of
		// waiting, not only the wait.
		constexpr size_t KEPT_SCREENSHOTS = 60;
		const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
		std::string name = (info != nullptr) ? (std::string(info->test_suite_name()) + "." + info->name()) : std::string("run");
		std::replace(name.begin(), name.end(), '/', '_');
		const fs::path kept = fs::temp_directory_path() / "greyvault-failed-runs" / name;
		std::error_code error;
		fs::remove_all(kept, error);
		fs::create_directories(kept, error);
		fs::copy_file(this->getLogPath(), kept / "output.txt", fs::copy_options::overwrite_existing, error);

		// The screenshots' folder is the one the log names.
		const std::string log = this->getLog();
		const std::string marker = "Screenshot saved to \"";
		const size_t lastSaved = log.rfind(marker);
		std::vector<fs::path> screenshots;
		if (lastSaved != std::string::npos)
		{
			const size_t start = lastSaved + marker.size();
			const fs::path folder = fs::path(log.substr(start, log.find('"', start) - start)).parent_path();
			for (const fs::directory_entry &entry : fs::directory_iterator(folder, error))
			{
				screenshots.push_back(entry.path());
			}
		}

		std::sort(screenshots.begin(), screenshots.end());
		const size_t first = (screenshots.size() > KEPT_SCREENSHOTS) ? (screenshots.size() - KEPT_SCREENSHOTS) : 0;
		for (size_t i = first; i < screenshots.size(); i++)
		{
			// Their times show the program's pace.
			const fs::path copy = kept / screenshots[i].filename();
			if (fs::copy_file(screenshots[i], copy, fs::copy_options::overwrite_existing, error))
			{
				fs::last_write_time(copy, fs::last_write_time(screenshots[i], error), error);
			}
		}

		std::printf("The run's log and last screenshots are kept in \"%s\".\n", kept.c_str());
	}

	testing::AssertionResult ProgramUnderXvfb::checkToolsInstalled()
	{
		std::string missing = XvfbServer::isInstalled() ? std::string() : std::string("Xvfb");
		for (const char *tool : { "xdotool", "convert", "sox" })
		{
			if (std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) != 0)
			{
				missing += (missing.empty() ? "" : " ") + std::string(tool);
			}
		}

		if (!missing.empty())
		{
			return testing::AssertionFailure() << missing << " missing (scripts/install-deps.sh --tests installs them).";
		}

		return testing::AssertionSuccess();
	}

	std::string ProgramUnderXvfb::getLogPath() const
	{
		return this->folders.getBasePath() + "output.txt";
	}

	std::string ProgramUnderXvfb::getWavePath() const
	{
		return this->folders.getBasePath() + "audio.wav";
	}

	bool ProgramUnderXvfb::spawn(std::string *outError)
	{
		const std::string programPath = this->folders.getBasePath() + "Greyvault";
		std::error_code code;
		fs::copy_file(this->builtProgramPath, programPath, code);
		if (code)
		{
			*outError = "can't copy the program: " + code.message();
			return false;
		}

		// OpenAL opens its wave output only when a configuration file names the file.
		const std::string confPath = this->folders.getBasePath() + "alsoft.conf";
		std::ofstream(confPath) << "[general]\nchannels=stereo\nsample-type=int16\nfrequency=" << WAVE_FREQUENCY
		                        << "\n\n[wave]\nfile=" << this->getWavePath() << "\n";

		const std::string logPath = this->getLogPath();
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
		const std::string home = "HOME=" + this->folders.getHomePath();
		const std::string configHome = "XDG_CONFIG_HOME=" + this->folders.getConfigHomePath();
		const std::string dataHome = "XDG_DATA_HOME=" + this->folders.getHomePath() + "data";
		const std::string display = "DISPLAY=" + this->server.getDisplayName();
		const std::string alsoftConf = "ALSOFT_CONF=" + confPath;
		// Leaks are checked, those of system libraries suppressed. Mesa's drivers are held loaded: SDL and the Vulkan
		// loader unload them before the check, and what they keep would then be reported from a module that no
		// suppression can name.
		const std::string asanOptions = "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0";
		const std::string lsanOptions = std::string("LSAN_OPTIONS=suppressions=") + GREYVAULT_SOURCE_DIR + "/tests/lsan.supp";
		std::string preload = "LD_PRELOAD=";
		for (const char *driverPath : MESA_DRIVER_PATHS)
		{
			if (fs::exists(driverPath))
			{
				preload += std::string((preload.back() == '=') ? "" : ":") + driverPath;
			}
		}

		// A start with the Vulkan backend draws with Mesa's lavapipe, the one driver the tests count on.
		const std::string vulkanDriver = std::string("VK_ICD_FILENAMES=") + VulkanRig::LAVAPIPE_ICD_PATH;
		const char *const environment[] = { home.c_str(),
			                                configHome.c_str(),
			                                dataHome.c_str(),
			                                display.c_str(),
			                                "SDL_VIDEODRIVER=x11",
			                                "ALSOFT_DRIVERS=wave",
			                                alsoftConf.c_str(),
			                                asanOptions.c_str(),
			                                lsanOptions.c_str(),
			                                preload.c_str(),
			                                vulkanDriver.c_str(),
			                                "LP_NUM_THREADS=2",
			                                nullptr };
		const char *const arguments[] = { programPath.c_str(), nullptr };
		const int result = posix_spawn(&this->pid, programPath.c_str(), &actions, nullptr, const_cast<char *const *>(arguments),
		                               const_cast<char *const *>(environment));
		posix_spawn_file_actions_destroy(&actions);
		if (result != 0)
		{
			this->pid = -1;
			*outError = "can't start the program";
			return false;
		}

		return true;
	}

	bool ProgramUnderXvfb::start(const Launch &launch, std::string *outError)
	{
		if (!this->folders.write(launch.floppyVersion, outError))
		{
			return false;
		}

		if (!launch.floppyVersion && !SpeechClips::write(this->folders.getGamePath(), launch.speechClips))
		{
			*outError = "can't write the voice clips";
			return false;
		}

		this->folders.writeChangesFile(makeLaunchOptions(launch));

		// Room below the window for the X server's own use of its screen.
		if (!this->server.start(WINDOW_WIDTH, WINDOW_HEIGHT + 80))
		{
			*outError = "Xvfb didn't start";
			return false;
		}

		if (!this->spawn(outError))
		{
			return false;
		}

		bool hasEnded = false;
		const bool isReady = waitFor(
		    [this, &hasEnded]()
		    {
			    hasEnded = waitpid(this->pid, nullptr, WNOHANG) == this->pid;
			    return hasEnded || (this->getLog().find("Initializing physics with") != std::string::npos);
		    },
		    120);
		if (hasEnded)
		{
			this->pid = -1;
		}

		if (!isReady || hasEnded)
		{
			*outError = std::string(hasEnded ? "the program ended" : "the frame loop didn't begin") + " during start-up\n" + this->getLog();
			return false;
		}

		this->display.emplace("DISPLAY", this->server.getDisplayName().c_str());
		this->windowID = runProgramCommand("xdotool search --sync --name '^Greyvault$' 2>/dev/null | head -n 1");
		this->windowID.erase(this->windowID.find_last_not_of('\n') + 1);
		if (this->windowID.empty() || !this->runXdotool("windowfocus --sync %w"))
		{
			*outError = "the program's window can't be found or focused";
			return false;
		}

		return true;
	}

	std::string ProgramUnderXvfb::getLog() const
	{
		return readProgramFile(this->getLogPath());
	}

	std::string ProgramUnderXvfb::getOptionsChanges() const
	{
		return readProgramFile(this->folders.getChangesFilePath());
	}

	std::string ProgramUnderXvfb::findErrorLine() const
	{
		std::istringstream log(this->getLog());
		std::string line;
		while (std::getline(log, line))
		{
			if (line.find("Error: ") != std::string::npos)
			{
				return line;
			}
		}

		return std::string();
	}

	std::string ProgramUnderXvfb::getLogTail() const
	{
		constexpr size_t TAIL_SIZE = 4000;
		const std::string log = this->getLog();
		return (log.size() > TAIL_SIZE) ? log.substr(log.size() - TAIL_SIZE) : log;
	}

	bool ProgramUnderXvfb::waitForLog(const std::string &text, int seconds, size_t from) const
	{
		bool found = false;
		waitFor(
		    [&]()
		    {
			    found = this->getLog().find(text, from) != std::string::npos;
			    return found || this->hasEnded();
		    },
		    seconds);
		return found;
	}

	bool ProgramUnderXvfb::hasEnded() const
	{
		// Leaves the ended program to waitForExitStatus.
		siginfo_t info = {};
		return (this->pid <= 0) || (waitid(P_PID, static_cast<id_t>(this->pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) ||
		       (info.si_pid != 0);
	}

	bool ProgramUnderXvfb::runXdotool(const std::string &arguments) const
	{
		std::string command = arguments;
		for (size_t at = command.find("%w"); at != std::string::npos; at = command.find("%w", at))
		{
			command.replace(at, 2, this->windowID);
		}

		return std::system(("xdotool " + command + " > /dev/null 2>&1").c_str()) == 0;
	}

	bool ProgramUnderXvfb::key(const std::string &keyName) const
	{
		return this->runXdotool("key " + keyName);
	}

	bool ProgramUnderXvfb::keyDown(const std::string &keyName) const
	{
		return this->runXdotool("keydown " + keyName);
	}

	bool ProgramUnderXvfb::keyUp(const std::string &keyName) const
	{
		return this->runXdotool("keyup " + keyName);
	}

	int ProgramUnderXvfb::toWindowX(int classicX)
	{
		return CLASSIC_LEFT + (classicX * 3) + 1;
	}

	int ProgramUnderXvfb::toWindowY(int classicY)
	{
		return ((classicY * 36) + 18) / 10;
	}

	bool ProgramUnderXvfb::moveMouse(int windowX, int windowY) const
	{
		return this->runXdotool("mousemove --window %w " + std::to_string(windowX) + " " + std::to_string(windowY));
	}

	bool ProgramUnderXvfb::clickWindow(int windowX, int windowY, int button) const
	{
		return this->runXdotool("mousemove --window %w " + std::to_string(windowX) + " " + std::to_string(windowY) + " click " +
		                        std::to_string(button));
	}

	bool ProgramUnderXvfb::clickClassic(int classicX, int classicY, int button) const
	{
		return this->clickWindow(toWindowX(classicX), toWindowY(classicY), button);
	}

	std::string ProgramUnderXvfb::getFrameSignature()
	{
		const std::string path = this->takeScreenshot();
		return path.empty() ? std::string() : probeRegion(path, CLASSIC_LEFT, 0, WINDOW_WIDTH - (2 * CLASSIC_LEFT), WINDOW_HEIGHT);
	}

	bool ProgramUnderXvfb::actAndWaitForChange(const std::string &xdotoolArguments)
	{
		// A change still on its way (the cursor's move, the screen before) would pass for the action's; a screen that
		// moves by itself is compared as it was last seen.
		constexpr int STANDSTILL_SECONDS = 15;
		std::string before = this->getFrameSignature();
		waitFor(
		    [&]()
		    {
			    const std::string next = this->getFrameSignature();
			    const bool still = !next.empty() && (next == before);
			    before = next;
			    return still;
		    },
		    STANDSTILL_SECONDS);

		const bool ran = this->runXdotool(xdotoolArguments);
		const bool changed = ran && waitFor(
		                                [&]()
		                                {
			                                const std::string after = this->getFrameSignature();
			                                return !after.empty() && (after != before);
		                                },
		                                PATIENCE_SECONDS);
		if (!changed)
		{
			ADD_FAILURE() << "xdotool " << xdotoolArguments << (ran ? ": the frame didn't change.\n" : ": failed.\n") << this->getLogTail();
		}

		return changed;
	}

	bool ProgramUnderXvfb::clickAndWaitForChange(int classicX, int classicY, int button)
	{
		// The frame to compare with is taken once the cursor has arrived.
		return this->moveMouse(toWindowX(classicX), toWindowY(classicY)) && this->actAndWaitForChange("click " + std::to_string(button));
	}

	int ProgramUnderXvfb::findProvincePixel(int provinceID) const
	{
		const std::vector<uint8_t> &map = this->folders.installation.assets.worldMapPicture.pixels;
		const auto pixel = std::find(map.begin(), map.end(), static_cast<uint8_t>(provinceID + 1));
		return (pixel == map.end()) ? -1 : static_cast<int>(pixel - map.begin());
	}

	bool ProgramUnderXvfb::createCharacter(int provinceID)
	{
		if (!this->actAndWaitForChange("key s"))
		{
			return false;
		}

		// The opening scroll and pages, until the creation picture shows.
		const std::string creationColor = getPictureColor("STARTGAM.MNU");
		for (int scene = 0; scene < 12; scene++)
		{
			const std::string path = this->takeScreenshot();
			if (!path.empty() && (probePixel(path, toWindowX(2), toWindowY(190)) == creationColor))
			{
				break;
			}

			this->actAndWaitForChange("key Escape");
		}

		const int provinceIndex = this->findProvincePixel(provinceID);
		if (provinceIndex < 0)
		{
			ADD_FAILURE() << "No world map pixel of province " << provinceID;
			return false;
		}

		const bool created = this->clickAndWaitForChange(160, 156) && // Select.
		                     this->clickAndWaitForChange(100, 48) &&  // The first class of the list.
		                     this->actAndWaitForChange("type --delay 50 Ayla") && this->actAndWaitForChange("key Return") &&
		                     this->clickAndWaitForChange(160, 104) && // Male.
		                     this->clickAndWaitForChange(20, 30) &&   // The race screen's prompt.
		                     this->clickAndWaitForChange(provinceIndex % 320, provinceIndex / 320) &&
		                     this->clickAndWaitForChange(160, 128) && // Yes, below the confirmation's title.
		                     this->clickAndWaitForChange(20, 30) && this->clickAndWaitForChange(20, 30) &&
		                     this->clickAndWaitForChange(20, 30) && this->clickAndWaitForChange(20, 30) && // The four pages.
		                     this->clickAndWaitForChange(20, 30);                                          // The attributes' prompt.
		if (!created)
		{
			return false;
		}

		// Strength's Up arrow until no point is left (25 at most), Done, S to save, the head pop-up, the second head and
		// Done.
		return this->runXdotool("mousemove --window %w " + std::to_string(toWindowX(42)) + " " + std::to_string(toWindowY(51)) +
		                        " sleep 0.5 click --repeat 25 --delay 80 1") &&
		       this->clickAndWaitForChange(26, 188) && this->actAndWaitForChange("key s") && this->clickAndWaitForChange(20, 30) &&
		       this->clickAndWaitForChange(250, 100) && this->clickAndWaitForChange(26, 188);
	}

	std::string ProgramUnderXvfb::takeScreenshot()
	{
		if (!this->key("Print"))
		{
			return std::string();
		}

		const std::string marker = "Screenshot saved to \"";
		std::string path;
		waitFor(
		    [&]()
		    {
			    const std::string log = this->getLog();
			    size_t position = 0;
			    int count = 0;
			    while ((position = log.find(marker, position)) != std::string::npos)
			    {
				    position += marker.size();
				    count++;
				    if (count > this->screenshotCount)
				    {
					    path = log.substr(position, log.find('"', position) - position);
					    return fs::is_regular_file(path);
				    }
			    }

			    return false;
		    },
		    PATIENCE_SECONDS);

		this->screenshotCount += path.empty() ? 0 : 1;
		return path;
	}

	std::string ProgramUnderXvfb::probePixel(const std::string &path, int x, int y)
	{
		const std::string output =
		    runProgramCommand("convert '" + path + "[1x1+" + std::to_string(x) + "+" + std::to_string(y) + "]' -depth 8 txt:- 2>/dev/null");
		const size_t hash = output.find('#', output.find('\n'));
		return (hash == std::string::npos) ? output : output.substr(hash, 7);
	}

	std::string ProgramUnderXvfb::probeRegion(const std::string &path, int x, int y, int width, int height)
	{
		return runProgramCommand("convert '" + path + "' -crop " + std::to_string(width) + "x" + std::to_string(height) + "+" +
		                         std::to_string(x) + "+" + std::to_string(y) + " +repage -format '%#' info: 2>/dev/null");
	}

	double ProgramUnderXvfb::getColorShare(const std::string &path, const std::string &color)
	{
		// The colour's pixels white, every other black: the mean is the share.
		const std::string output = runProgramCommand("convert '" + path + "' -alpha off -fill black +opaque '" + color +
		                                             "' -fill white -opaque '" + color + "' -format '%[fx:mean]' info: 2>/dev/null");
		return output.empty() ? -1.0 : std::atof(output.c_str());
	}

	ProgramUnderXvfb::ColorArea ProgramUnderXvfb::findColors(const std::string &path, const std::vector<std::string> &colors, int x, int y,
	                                                         int width, int height)
	{
		// The colours' pixels white, every other black (no palette colour is white); the mean is the share and the trim
		// box the rectangle.
		std::string command = "convert '" + path + "' -crop " + std::to_string(width) + "x" + std::to_string(height) + "+" +
		                      std::to_string(x) + "+" + std::to_string(y) + " +repage -alpha off -fill white";
		for (const std::string &color : colors)
		{
			command += " -opaque '" + color + "'";
		}

		command += " -fill black +opaque white -format '%[fx:mean] %@' info: 2>/dev/null";
		const std::string output = runProgramCommand(command);
		ColorArea area;
		int left = 0, top = 0;
		if ((std::sscanf(output.c_str(), "%lf %dx%d+%d+%d", &area.share, &area.width, &area.height, &left, &top) != 5) ||
		    (area.share <= 0.0))
		{
			return ColorArea();
		}

		area.x = x + left;
		area.y = y + top;
		return area;
	}

	double ProgramUnderXvfb::getSamePercent(const std::string &path, const std::string &otherPath)
	{
		// The colours as the window shows them: the software renderer's screenshots leave palette entry 0 transparent.
		// The number of differing pixels goes to the error stream; compare's status is 1 when there are any.
		const std::string size = runProgramCommand("identify -format '%[fx:w*h]' '" + path + "' 2>/dev/null");
		std::string differing;
		FILE *pipe = popen(("compare -alpha off -metric AE '" + path + "' '" + otherPath + "' null: 2>&1").c_str(), "r");
		if (pipe != nullptr)
		{
			char buffer[64];
			while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
			{
				differing += buffer;
			}

			pclose(pipe);
		}

		const double pixelCount = std::atof(size.c_str());
		if ((pixelCount <= 0.0) || differing.empty() || (differing.find_first_not_of("0123456789.e+ \n") != std::string::npos))
		{
			return -1.0;
		}

		return 100.0 * (1.0 - (std::atof(differing.c_str()) / pixelCount));
	}

	std::string ProgramUnderXvfb::toHexColor(int red, int green, int blue)
	{
		char text[8];
		std::snprintf(text, sizeof(text), "#%02X%02X%02X", red, green, blue);
		return text;
	}

	std::string ProgramUnderXvfb::getPictureColor(const std::string &filename)
	{
		const ScreenPictures::Picture &picture = ScreenPictures::getPicture(filename);
		return toHexColor(picture.red, picture.green, picture.blue);
	}

	std::string ProgramUnderXvfb::getPaletteColor(int index)
	{
		return toHexColor(index, 255 - index, index / 2);
	}

	std::string ProgramUnderXvfb::waitForPixel(int x, int y, const std::function<bool(const std::string &color)> &isWanted,
	                                           std::string *outColor, int seconds)
	{
		std::string path;
		const bool shown = waitFor(
		    [&]()
		    {
			    path = this->takeScreenshot();
			    *outColor = path.empty() ? std::string("no screenshot") : probePixel(path, x, y);
			    return !path.empty() && isWanted(*outColor);
		    },
		    seconds);
		return shown ? path : std::string();
	}

	std::string ProgramUnderXvfb::waitForColorAt(int x, int y, const std::string &color, std::string *outColor, int seconds)
	{
		return this->waitForPixel(
		    x, y, [&color](const std::string &shown) { return shown == color; }, outColor, seconds);
	}

	std::string ProgramUnderXvfb::waitForPicture(const std::string &filename)
	{
		const std::string expected = getPictureColor(filename);
		std::string color;
		const std::string path = this->waitForColorAt(PROBE_X, PROBE_Y, expected, &color);
		if (path.empty())
		{
			ADD_FAILURE() << filename << ": the frame shows " << color << ", not " << expected << "\n" << this->getLogTail();
		}

		return path;
	}

	size_t ProgramUnderXvfb::getAudioMark() const
	{
		std::error_code code;
		const uintmax_t size = fs::file_size(this->getWavePath(), code);
		return code ? 0 : static_cast<size_t>(size);
	}

	double ProgramUnderXvfb::getLoudnessSince(size_t mark) const
	{
		waitFor([&]() { return this->getAudioMark() >= (mark + (WAVE_FREQUENCY * WAVE_FRAME_BYTES)); }, 60);

		// The samples follow the "data" chunk's header; the size fields are filled in only when the file closes.
		const std::string head = readProgramFile(this->getWavePath()).substr(0, 256);
		const size_t dataChunk = head.find("data");
		if (dataChunk == std::string::npos)
		{
			return -1.0;
		}

		const size_t dataStart = dataChunk + 8;
		const size_t from = dataStart + (((std::max(mark, dataStart) - dataStart) / WAVE_FRAME_BYTES) * WAVE_FRAME_BYTES);
		const std::string command = "tail -c +" + std::to_string(from + 1) + " '" + this->getWavePath() + "' | sox -t raw -r " +
		                            std::to_string(WAVE_FREQUENCY) + " -e signed -b 16 -c " + std::to_string(WAVE_CHANNELS) +
		                            " - -n stat 2>&1";
		const std::string output = runProgramCommand(command);
		const size_t rms = output.find("RMS     amplitude:");
		return (rms == std::string::npos) ? -1.0 : std::atof(output.c_str() + output.find(':', rms) + 1);
	}

	size_t ProgramUnderXvfb::getAudioMarkAfter(size_t mark, double seconds)
	{
		const long long byteCount = static_cast<long long>(std::llround(seconds * WAVE_FREQUENCY)) * WAVE_FRAME_BYTES;
		return static_cast<size_t>(std::max(0LL, static_cast<long long>(mark) + byteCount));
	}

	std::string ProgramUnderXvfb::readSamples(size_t fromMark, size_t toMark) const
	{
		waitFor([&]() { return this->getAudioMark() >= toMark; }, 60);

		// The samples follow the "data" chunk's header, in whole frames; the size fields are filled in only when the file
		// closes.
		std::ifstream stream(this->getWavePath(), std::ios::binary);
		std::string head(256, '\0');
		stream.read(head.data(), static_cast<std::streamsize>(head.size()));
		head.resize(static_cast<size_t>(stream.gcount()));
		const size_t dataChunk = head.find("data");
		if (dataChunk == std::string::npos)
		{
			return std::string();
		}

		const size_t dataStart = dataChunk + 8;
		auto toFrameStart = [dataStart](size_t mark)
		{ return dataStart + (((std::max(mark, dataStart) - dataStart) / WAVE_FRAME_BYTES) * WAVE_FRAME_BYTES); };
		const size_t from = toFrameStart(fromMark);
		const size_t to = std::max(from, toFrameStart(toMark));
		std::string samples(to - from, '\0');
		stream.clear();
		stream.seekg(static_cast<std::streamoff>(from));
		stream.read(samples.data(), static_cast<std::streamsize>(samples.size()));
		samples.resize((static_cast<size_t>(std::max<std::streamsize>(stream.gcount(), 0)) / WAVE_FRAME_BYTES) * WAVE_FRAME_BYTES);
		return samples;
	}

	double ProgramUnderXvfb::getLoudnessBetween(size_t fromMark, size_t toMark) const
	{
		const std::string samples = this->readSamples(fromMark, toMark);
		return getRmsAmplitude(samples, 0, samples.size());
	}

	double ProgramUnderXvfb::getLoudestWindowBetween(size_t fromMark, size_t toMark, double windowSeconds) const
	{
		const std::string samples = this->readSamples(fromMark, toMark);
		const size_t windowBytes = static_cast<size_t>(windowSeconds * WAVE_FREQUENCY) * WAVE_FRAME_BYTES;
		const size_t stepBytes = std::max<size_t>(((windowBytes / 2) / WAVE_FRAME_BYTES) * WAVE_FRAME_BYTES, WAVE_FRAME_BYTES);
		double loudest = getRmsAmplitude(samples, 0, windowBytes);
		for (size_t from = stepBytes; (from + windowBytes) <= samples.size(); from += stepBytes)
		{
			loudest = std::max(loudest, getRmsAmplitude(samples, from, windowBytes));
		}

		return loudest;
	}

	void ProgramUnderXvfb::terminate() const
	{
		if (this->pid > 0)
		{
			kill(this->pid, SIGTERM);
		}
	}

	int ProgramUnderXvfb::waitForExitStatus(int seconds)
	{
		int status = -1;
		if (!waitFor([&]() { return waitpid(this->pid, &status, WNOHANG) == this->pid; }, seconds))
		{
			ADD_FAILURE() << "The program didn't end.\n" << this->getLogTail();
			return -1;
		}

		this->pid = -1;
		if (!WIFEXITED(status))
		{
			ADD_FAILURE() << "The program didn't exit by itself.\n" << this->getLogTail();
			return -1;
		}

		return WEXITSTATUS(status);
	}

	int ProgramUnderXvfb::clickClassicAndWaitForExit(int classicX, int classicY)
	{
		if (!this->clickClassic(classicX, classicY))
		{
			ADD_FAILURE() << "The click couldn't be sent.";
			return -1;
		}

		return this->waitForExitStatus();
	}
} // namespace TestKit
