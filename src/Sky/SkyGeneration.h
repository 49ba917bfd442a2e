#ifndef SKY_GENERATION_H
#define SKY_GENERATION_H

#include <string>
#include <unordered_map>

class BinaryAssetLibrary;
class DovraRandom;
class ExeData;
class SkyDefinition;
class SkyInfoDefinition;
class TextureManager;

struct SkyGenerationExteriorInfo;

// Builds sky definitions. Exterior skies are deterministic: the same request always gives the same sky.
namespace SkyGeneration
{
	// Upper-case file name to definition ID, for one generation.
	using DefinitionCache = std::unordered_map<std::string, int>;

	// Interiors have no sky objects; only their fog flag (from the level's info file) is kept.
	void generateInteriorSky(bool interiorFog, SkyDefinition *outSkyDef, SkyInfoDefinition *outSkyInfoDef);

	// Distant land, clouds, animated land, lightning, moons, stars and sun as the weather and day allow. Both
	// definitions must arrive empty. The executable gives the file names.
	void generateExteriorSky(const SkyGenerationExteriorInfo &skyGenInfo, const BinaryAssetLibrary &binaryAssetLibrary,
	                         TextureManager &textureManager, SkyDefinition *outSkyDef, SkyInfoDefinition *outSkyInfoDef);
	void generateExteriorSky(const SkyGenerationExteriorInfo &skyGenInfo, const ExeData &exeData, TextureManager &textureManager,
	                         SkyDefinition *outSkyDef, SkyInfoDefinition *outSkyInfoDef);

	// One numbered distant land object (landCache given) or cloud (airCache given), drawing two or three
	// values from the generator. Exactly one cache must be given.
	void tryGenerateDovraStaticObject(const std::string &baseFilename, int position, int variation, int maxDigits, DovraRandom &random,
	                                  TextureManager &textureManager, SkyDefinition *outSkyDef, SkyInfoDefinition *outSkyInfoDef,
	                                  DefinitionCache *landCache, DefinitionCache *airCache);
} // namespace SkyGeneration

#endif
