#ifndef OBJ_FILE_H
#define OBJ_FILE_H

#include <string>
#include <vector>

#include "ObjVertex.h"

// A voxel mesh part read from a Wavefront .obj file in the engine's restricted form:
//
//   line              | meaning
//   ------------------+--------------------------------------------------------------
//   v x [y [z [w]]]   | position; missing numbers are 0, w is read and dropped
//   vn x [y [z]]      | normal of the vertex with the same number
//   vt u [v]          | texture coordinates of the vertex with the same number
//   f a b c [d]       | one-based vertex numbers (no v/vt/vn triples); a quad becomes two triangles
//   usemtl name       | the part's material, which names its voxel kind and texture slot
//   # ...             | comment (the # must stand alone)
//
// Vertex i combines the i-th v, vn and vt lines. Other keywords are warned about and ignored.
// A file the engine can't use safely (a number that doesn't parse, a face that isn't a triangle or a
// quad, a vertex number out of range, fewer normals or texture coordinates than positions) is
// rejected with an error naming the file and line, so no bad index is ever stored.
class ObjFile
{
public:
	std::vector<ObjVertex> vertices;
	std::vector<int> indices; // Zero-based triangle list.
	std::string materialName; // From the last usemtl line; empty when there is none.

	// Reads the file; false (after logging why) when it can't be opened or is rejected.
	bool init(const char *filename);

	// Parses text already in memory; the name is only used in messages.
	bool initFromText(const std::string &text, const char *filename);
};

#endif
