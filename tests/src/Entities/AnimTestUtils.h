#ifndef ANIM_TEST_UTILS_H
#define ANIM_TEST_UTILS_H

#include <memory>
#include <string>
#include <vector>

#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Entities/EntityAnimationDefinition.h"
#include "kit/EntitySprites.h"
#include "kit/GameFolder.h"

namespace AnimTest
{
	// A game folder holding the kit's sprites and executable data naming them; tests replace files where they need
	// chosen image counts and sizes.
	struct SpriteFixture
	{
		TestKit::GameFolder folder;
		std::unique_ptr<ExeData> exeData = TestKit::makeEntitySpriteExeData();
		TextureManager textureManager;

		SpriteFixture() { TestKit::writeEntitySpriteFiles(this->folder); }

		void writeCfa(const std::string &name, int frameCount, int width, int height) const
		{
			this->folder.writeFile(name, TestKit::writeSpriteCfa(frameCount, TestKit::SpriteImage { width, height }));
		}

		// Bytes no image reader takes.
		void breakFile(const std::string &name) const { this->folder.writeFile(name, { 1, 2, 3 }); }
	};

	inline const EntityAnimationDefinitionKeyframeList &getList(const EntityAnimationDefinition &animDef, const char *stateName,
	                                                            int listInState)
	{
		const EntityAnimationDefinitionState &state = animDef.states[*animDef.findStateIndex(stateName)];
		return animDef.keyframeLists[state.keyframeListsIndex + listInState];
	}

	// "<file>:<image>" of each keyframe of a list.
	inline std::vector<std::string> describeList(const EntityAnimationDefinition &animDef,
	                                             const EntityAnimationDefinitionKeyframeList &list)
	{
		std::vector<std::string> keyframes;
		for (int i = 0; i < list.keyframeCount; i++)
		{
			const TextureAsset &asset = animDef.keyframes[list.keyframesIndex + i].textureAsset;
			keyframes.push_back(asset.filename + ":" + std::to_string(asset.index));
		}

		return keyframes;
	}

	inline std::vector<std::string> describe(const std::string &file, const std::vector<int> &images)
	{
		std::vector<std::string> keyframes;
		for (const int image : images)
		{
			keyframes.push_back(file + ":" + std::to_string(image));
		}

		return keyframes;
	}
} // namespace AnimTest

#endif
