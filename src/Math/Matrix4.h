#ifndef MATRIX4_H
#define MATRIX4_H

#include <array>
#include <cmath>

#include "Vector3f.h"
#include "Vector4f.h"

#include "debug/Debug.h"

// A 4x4 matrix stored column by column: element (row r, column c) is component r of column c, the
// (4c + r)-th number in memory. Points are column vectors multiplied from the right, so the w column
// holds the translation. The render backends upload these 128 bytes as they are.
template<typename T>
struct Matrix4
{
	Vector4f<T> x, y, z, w; // Columns.

	constexpr Matrix4() = default;

	constexpr Matrix4(const Vector4f<T> &x, const Vector4f<T> &y, const Vector4f<T> &z, const Vector4f<T> &w)
		: x(x), y(y), z(z), w(w) { }

	static constexpr Matrix4<T> identity()
	{
		return Matrix4<T>(
			Vector4f<T>(1, 0, 0, 0),
			Vector4f<T>(0, 1, 0, 0),
			Vector4f<T>(0, 0, 1, 0),
			Vector4f<T>(0, 0, 0, 1));
	}

	static constexpr Matrix4<T> translation(T tx, T ty, T tz)
	{
		Matrix4<T> m = Matrix4<T>::identity();
		m.w = Vector4f<T>(tx, ty, tz, 1);
		return m;
	}

	static constexpr Matrix4<T> scale(T sx, T sy, T sz)
	{
		Matrix4<T> m = Matrix4<T>::identity();
		m.x.x = sx;
		m.y.y = sy;
		m.z.z = sz;
		return m;
	}

	// Right-handed rotations by an angle in radians: a positive angle turns counter-clockwise when looking
	// down the axis towards the origin.
	static Matrix4<T> xRotation(T radians)
	{
		const T c = std::cos(radians);
		const T s = std::sin(radians);
		return Matrix4<T>(
			Vector4f<T>(1, 0, 0, 0),
			Vector4f<T>(0, c, s, 0),
			Vector4f<T>(0, -s, c, 0),
			Vector4f<T>(0, 0, 0, 1));
	}

	// Turns +Z towards +X, as a positive horizontal angle does.
	static Matrix4<T> yRotation(T radians)
	{
		const T c = std::cos(radians);
		const T s = std::sin(radians);
		return Matrix4<T>(
			Vector4f<T>(c, 0, -s, 0),
			Vector4f<T>(0, 1, 0, 0),
			Vector4f<T>(s, 0, c, 0),
			Vector4f<T>(0, 0, 0, 1));
	}

	static Matrix4<T> zRotation(T radians)
	{
		const T c = std::cos(radians);
		const T s = std::sin(radians);
		return Matrix4<T>(
			Vector4f<T>(c, s, 0, 0),
			Vector4f<T>(-s, c, 0, 0),
			Vector4f<T>(0, 0, 1, 0),
			Vector4f<T>(0, 0, 0, 1));
	}

	constexpr bool operator==(const Matrix4<T> &other) const = default;

	constexpr const Vector4f<T> &getColumn(int column) const
	{
		DebugAssertIndex(column, 4);
		switch (column)
		{
		case 0:
			return this->x;
		case 1:
			return this->y;
		case 2:
			return this->z;
		default:
			return this->w;
		}
	}

	constexpr Vector4f<T> &getColumn(int column)
	{
		return const_cast<Vector4f<T> &>(static_cast<const Matrix4<T> *>(this)->getColumn(column));
	}

	constexpr T get(int row, int column) const
	{
		DebugAssertIndex(row, 4);
		const Vector4f<T> &col = this->getColumn(column);
		switch (row)
		{
		case 0:
			return col.x;
		case 1:
			return col.y;
		case 2:
			return col.z;
		default:
			return col.w;
		}
	}

	constexpr void set(int row, int column, T value)
	{
		DebugAssertIndex(row, 4);
		Vector4f<T> &col = this->getColumn(column);
		switch (row)
		{
		case 0:
			col.x = value;
			break;
		case 1:
			col.y = value;
			break;
		case 2:
			col.z = value;
			break;
		default:
			col.w = value;
			break;
		}
	}

	// This matrix on the left; each element is summed over k in increasing order.
	constexpr Matrix4<T> operator*(const Matrix4<T> &other) const
	{
		const std::array<T, 16> a = this->toArray();
		const std::array<T, 16> b = other.toArray();
		std::array<T, 16> result {};
		for (int c = 0; c < 4; c++)
		{
			for (int r = 0; r < 4; r++)
			{
				result[(c * 4) + r] = (a[r] * b[c * 4]) + (a[4 + r] * b[(c * 4) + 1]) + (a[8 + r] * b[(c * 4) + 2]) +
					(a[12 + r] * b[(c * 4) + 3]);
			}
		}

		return Matrix4<T>::fromArray(result);
	}

	constexpr Vector4f<T> operator*(const Vector4f<T> &v) const
	{
		return (this->x * v.x) + (this->y * v.y) + (this->z * v.z) + (this->w * v.w);
	}

	// A point (w = 1), without the perspective divide.
	constexpr Vector3f<T> transformPoint(const Vector3f<T> &point) const
	{
		return ((*this) * Vector4f<T>(point, 1)).getXYZ();
	}

	// A direction (w = 0): the translation does not apply.
	constexpr Vector3f<T> transformDirection(const Vector3f<T> &direction) const
	{
		return ((*this) * Vector4f<T>(direction, 0)).getXYZ();
	}

	static constexpr Matrix4<T> transpose(const Matrix4<T> &m)
	{
		const std::array<T, 16> a = m.toArray();
		std::array<T, 16> result {};
		for (int c = 0; c < 4; c++)
		{
			for (int r = 0; r < 4; r++)
			{
				result[(c * 4) + r] = a[(r * 4) + c];
			}
		}

		return Matrix4<T>::fromArray(result);
	}

	// The adjugate divided by the determinant, which is expanded along the first column. A singular
	// matrix is not detected: its inverse has non-finite elements.
	static constexpr Matrix4<T> inverse(const Matrix4<T> &m)
	{
		const std::array<T, 16> a = m.toArray();
		std::array<T, 16> cofactors {};
		for (int c = 0; c < 4; c++)
		{
			for (int r = 0; r < 4; r++)
			{
				cofactors[(c * 4) + r] = Matrix4<T>::cofactor(a, r, c);
			}
		}

		const T determinant = (a[0] * cofactors[0]) + (a[1] * cofactors[1]) + (a[2] * cofactors[2]) + (a[3] * cofactors[3]);

		// Element (r, c) of the inverse is the cofactor at (c, r) over the determinant.
		std::array<T, 16> result {};
		for (int c = 0; c < 4; c++)
		{
			for (int r = 0; r < 4; r++)
			{
				result[(c * 4) + r] = cofactors[(r * 4) + c] / determinant;
			}
		}

		return Matrix4<T>::fromArray(result);
	}

private:
	constexpr std::array<T, 16> toArray() const
	{
		return { this->x.x, this->x.y, this->x.z, this->x.w, this->y.x, this->y.y, this->y.z, this->y.w,
			this->z.x, this->z.y, this->z.z, this->z.w, this->w.x, this->w.y, this->w.z, this->w.w };
	}

	static constexpr Matrix4<T> fromArray(const std::array<T, 16> &a)
	{
		return Matrix4<T>(
			Vector4f<T>(a[0], a[1], a[2], a[3]),
			Vector4f<T>(a[4], a[5], a[6], a[7]),
			Vector4f<T>(a[8], a[9], a[10], a[11]),
			Vector4f<T>(a[12], a[13], a[14], a[15]));
	}

	// The signed determinant of the 3x3 minor left after removing the given row and column, expanded
	// along the minor's first row.
	static constexpr T cofactor(const std::array<T, 16> &a, int row, int column)
	{
		T minor[3][3] {};
		int minorRow = 0;
		for (int r = 0; r < 4; r++)
		{
			if (r == row)
			{
				continue;
			}

			int minorColumn = 0;
			for (int c = 0; c < 4; c++)
			{
				if (c == column)
				{
					continue;
				}

				minor[minorRow][minorColumn] = a[(c * 4) + r];
				minorColumn++;
			}

			minorRow++;
		}

		const T det = (minor[0][0] * ((minor[1][1] * minor[2][2]) - (minor[1][2] * minor[2][1]))) -
			(minor[0][1] * ((minor[1][0] * minor[2][2]) - (minor[1][2] * minor[2][0]))) +
			(minor[0][2] * ((minor[1][0] * minor[2][1]) - (minor[1][1] * minor[2][0])));
		return (((row + column) % 2) == 0) ? det : -det;
	}
};

using Matrix4d = Matrix4<double>;

#endif
