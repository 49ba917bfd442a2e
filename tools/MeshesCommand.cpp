#include <cstdio>
#include <string>
#include <vector>

#include "DevCommand.h"

#include "Utilities/Platform.h"
#include "World/MeshLibrary.h"
#include "World/MeshLibraryUtils.h"

namespace
{
	// Loads the voxel meshes the way start-up does, lists the parts by kind and facing, and fails when
	// a file was rejected or a kind lacks a part the shape rules need.
	int runMeshes(const std::vector<std::string> &args)
	{
		if (args.size() > 1)
		{
			std::fprintf(stderr, "Usage: gvtool meshes [folder]\n");
			return 2;
		}

		const std::string folder = args.empty() ? (Platform::getBasePath() + "data/meshes/") : args[0];
		MeshLibrary meshLibrary;
		if (!meshLibrary.init(folder.c_str()))
		{
			std::fprintf(stderr, "No voxel meshes in \"%s\".\n", folder.c_str());
			return 1;
		}

		std::printf("%-16s %-10s %-5s %-8s %-9s %s\n", "kind", "facing", "slot", "vertices", "triangles", "file");
		for (const MeshLibraryEntry &entry : meshLibrary.getEntries())
		{
			std::printf("%-16s %-10s %-5d %-8d %-9d %s\n", MeshLibraryUtils::getVoxelTypeName(entry.voxelType),
				MeshLibraryUtils::getFacingName(entry.facing), entry.textureSlotIndex, static_cast<int>(entry.obj.vertices.size()),
				static_cast<int>(entry.obj.indices.size() / 3), entry.filename.c_str());
		}

		int failures = 0;
		for (const std::string &filename : meshLibrary.getRejectedFilenames())
		{
			std::printf("rejected: %s\n", filename.c_str());
			failures++;
		}

		for (const std::string &problem : MeshLibraryUtils::findProblems(meshLibrary))
		{
			std::printf("problem: %s\n", problem.c_str());
			failures++;
		}

		std::printf("%d parts, %d rejected files, %d problems\n", meshLibrary.getEntries().getCount(),
			static_cast<int>(meshLibrary.getRejectedFilenames().size()), failures - static_cast<int>(meshLibrary.getRejectedFilenames().size()));
		return (failures == 0) ? 0 : 1;
	}

	const DevCommandRegistration registration({ "meshes", "[folder]",
		"Lists the voxel meshes by kind and facing and reports files the mesh library rejects.", runMeshes });
}
