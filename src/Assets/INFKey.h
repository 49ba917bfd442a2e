#ifndef INF_KEY_H
#define INF_KEY_H

// A key entry of a .INF text: its id, and (id - 1) remainder 12 with the sign of the dividend (id 0 gives -1).
struct INFKey
{
	int id = 0;
	int slot = 0;

	INFKey() = default;

	explicit INFKey(int id)
		: id(id), slot((id - 1) % 12) { }
};

#endif
