#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"

#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Entities/EntityAnimationLibrary.h"
#include "Stats/CharacterClassLibrary.h"
#include "kit/EntitySprites.h"
#include "kit/GameTables.h"
#include "kit/SyntheticInstallation.h"

// The entity animation library's start-up fill over a synthetic installation whose archive holds the kit's
// sprites, with a fresh texture manager each time as at start-up. Beside it, the metadata of the files its
// animations show, read by name alone: the part of the work that is the files'.
// The target is under 50 ms for the fill.
namespace
{
	struct Installation
	{
		TestKit::MountedInstallation mounted;
		std::unique_ptr<ExeData> exeData = TestKit::makeEntitySpriteExeData();
		std::vector<std::string> spriteNames; // Every file the fill's animations show.

		Installation()
		{
			TestKit::SyntheticInstallation installation;
			installation.files.clear();
			for (const auto &[name, bytes] : TestKit::getEntitySpriteFiles())
			{
				installation.files[name] = std::string(bytes.begin(), bytes.end());
			}

			std::string error;
			if (!this->mounted.mount(installation, false, true, &error))
			{
				throw std::runtime_error(error);
			}

			TextureManager textureManager;
			EntityAnimationLibrary library;
			library.init(*this->exeData, TestKit::getCharacterClassLibrary(), textureManager);
			std::set<std::string> names;
			for (int i = 0; i < library.getDefinitionCount(); i++)
			{
				const EntityAnimationDefinition &animDef = library.getDefinition(i);
				for (int j = 0; j < animDef.keyframeCount; j++)
				{
					names.insert(animDef.keyframes[j].textureAsset.filename);
				}
			}

			this->spriteNames.assign(names.begin(), names.end());
		}
	};

	void EntityAnimationLibraryInit(benchmark::State &state)
	{
		const Installation installation;
		const CharacterClassLibrary &charClassLibrary = TestKit::getCharacterClassLibrary();
		for (auto _ : state)
		{
			TextureManager textureManager;
			EntityAnimationLibrary library;
			library.init(*installation.exeData, charClassLibrary, textureManager);
			benchmark::DoNotOptimize(library.getDefinitionCount());
		}

		state.counters["files"] = static_cast<double>(installation.spriteNames.size());
	}

	void EntitySpriteMetadata(benchmark::State &state)
	{
		const Installation installation;
		for (auto _ : state)
		{
			TextureManager textureManager;
			for (const std::string &name : installation.spriteNames)
			{
				benchmark::DoNotOptimize(textureManager.tryGetMetadataID(name.c_str()));
			}
		}

		state.counters["files"] = static_cast<double>(installation.spriteNames.size());
	}
} // namespace

BENCHMARK(EntityAnimationLibraryInit)->Unit(benchmark::kMillisecond);
BENCHMARK(EntitySpriteMetadata)->Unit(benchmark::kMillisecond);
