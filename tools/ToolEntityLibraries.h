#ifndef TOOL_ENTITY_LIBRARIES_H
#define TOOL_ENTITY_LIBRARIES_H

class TextureManager;

// The start-up libraries that creating entities reads, as the tool's commands fill them.
namespace ToolEntityLibraries
{
	// Fills the text, item, creature, class, race, animation and entity definition libraries from the mounted
	// game folder; the binary asset library must be filled already. False after printing why.
	bool init(TextureManager &textureManager);
} // namespace ToolEntityLibraries

#endif
