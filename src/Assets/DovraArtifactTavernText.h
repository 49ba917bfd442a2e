#ifndef DOVRA_ARTIFACT_TAVERN_TEXT_H
#define DOVRA_ARTIFACT_TAVERN_TEXT_H

#include <array>
#include <string>

// The fifteen tavern texts of one artifact, addressed by position.
using DovraArtifactTavernText = std::array<std::string, 15>;

#endif
