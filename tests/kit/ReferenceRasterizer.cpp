#include <algorithm>
#include <cmath>
#include <limits>

#include "RasterizerScene.h"
#include "ReferenceRasterizer.h"

namespace TestKit
{
	namespace
	{
		struct Vertex
		{
			double x, y, z, w, u, v;
		};

		int pow2AtLeast(int n)
		{
			int p = 1;
			while (p < n)
			{
				p *= 2;
			}

			return p;
		}

		int wrapTexel(double coord, int size)
		{
			const double scaled = (coord - std::floor(coord)) * static_cast<double>(size);
			return std::min(static_cast<int>(scaled), size - 1);
		}

		// trunc(value) limited to 0..count - 1; not a number gives 0.
		int truncateInto(double value, int count)
		{
			if (!(value > 0.0))
			{
				return 0;
			}

			return (value >= static_cast<double>(count - 1)) ? (count - 1) : static_cast<int>(value);
		}

		// The ambient percent plus each light's share, stopping at 1.
		double getLightPercent(const RasterizerFrame &frame, const LightBin &bin, const Double3 &point)
		{
			double percent = frame.ambientPercent;
			for (int i = 0; i < bin.lightIndexCount; i++)
			{
				const VisibleLight &light = frame.visibleLights[bin.lightIndices[i]];
				const double dx = light.position.x - point.x, dy = light.position.y - point.y, dz = light.position.z - point.z;
				const double distanceSqr = (dx * dx) + (dy * dy) + (dz * dz);
				double share = 0.0;
				if (distanceSqr <= light.startRadiusSqr)
				{
					share = 1.0;
				}
				else if (distanceSqr < light.endRadiusSqr)
				{
					share = std::max(std::min(1.0 - ((std::sqrt(distanceSqr) - light.startRadius) * light.startEndRadiusDiffRecip), 1.0), 0.0);
				}

				percent += share;
				if (percent >= 1.0)
				{
					return 1.0;
				}
			}

			return percent;
		}

		// The light-table row of a percent at pixel (x, y) under the frame's dithering.
		int getLightTableRow(double percent, int rows, int ditheringMode, const SoftwareObjectTexture *dither, int x, int y)
		{
			const double scaled = percent * static_cast<double>(rows);
			int row = (rows - 1) - truncateInto(scaled, rows);
			bool isDarker = false;
			if (ditheringMode == 1)
			{
				isDarker = dither->texels8Bit[((y % dither->height) * dither->width) + (x % dither->width)] != 0;
			}
			else if ((ditheringMode == 2) && (percent < 1.0))
			{
				const int mask = truncateInto((scaled - std::floor(scaled)) * 4.0, 4);
				const int side = dither->width;
				isDarker = dither->texels8Bit[(((mask * side) + (y % side)) * side) + (x % side)] != 0;
			}

			return isDarker ? std::min(row + 1, rows - 1) : row;
		}
	}

	bool ReferenceRasterizer::draw(const RasterizerScene &scene, const Matrix4d &viewProjection)
	{
		const int width = scene.frame.frameBufferWidth;
		const int height = scene.frame.frameBufferHeight;
		const double widthReal = width, heightReal = height;
		const double widthRecip = 1.0 / widthReal, heightRecip = 1.0 / heightReal;
		this->paletteIndices.assign(static_cast<size_t>(width) * height, 0);
		this->colors.assign(static_cast<size_t>(width) * height, 0);
		this->depths.assign(static_cast<size_t>(width) * height, std::numeric_limits<double>::infinity());
		this->coverageTests = 0;
		this->depthTests = 0;
		this->colorWrites = 0;
		this->presentedTriangles = 0;

		const int binWidth = std::clamp(pow2AtLeast(width / 16), 64, 512);
		const int binHeight = std::clamp(pow2AtLeast(height / 9), 64, 512);
		const int binCountX = (width + binWidth - 1) / binWidth;
		const int binCountY = (height + binHeight - 1) / binHeight;
		const SoftwareObjectTexture &lightTable = scene.textures.get(scene.lightTableTextureID);
		const SoftwareObjectTexture &palette = scene.textures.get(scene.paletteTextureID);
		const RasterizerFrame &frame = scene.frame;
		const int ditheringMode = frame.ditheringMode;
		const SoftwareObjectTexture *dither = (scene.ditherTextureID >= 0) ? &scene.textures.get(scene.ditherTextureID) : nullptr;
		const int lightBinWidth = std::clamp(pow2AtLeast(width / 32), 16, 64);
		const int lightBinHeight = std::clamp(pow2AtLeast(height / 18), 16, 64);
		if ((ditheringMode < 0) || (ditheringMode > 2))
		{
			return true;
		}

		for (size_t d = 0; d < scene.drawCalls.size(); d++)
		{
			const DrawCallCache &drawCall = scene.drawCalls[d];
			const SoftwareObjectTexture &texture = scene.textures.get(drawCall.textureIDs[0]);
			const Matrix4d mvp = viewProjection * scene.models[d];
			const int rows = lightTable.height;
			const double levelReal = drawCall.meshLightPercent * rows;
			const int level = (levelReal <= 0.0) ? 0 : std::min(static_cast<int>(levelReal), rows - 1);
			const int meshRowOffset = ((rows - 1) - level) * lightTable.width;
			const bool isPerPixel = drawCall.lightingType == RenderLightingType::PerPixel;
			const bool isAlphaTested = drawCall.fragmentShaderType == FragmentShaderType::AlphaTested;

			for (int t = 0; t < drawCall.indexBuffer->triangleCount; t++)
			{
				Vertex v[3];
				for (int k = 0; k < 3; k++)
				{
					const int index = drawCall.indexBuffer->indices.get((t * 3) + k);
					const double *p = drawCall.positionBuffer->positions.get() + (index * 3);
					const double *uv = drawCall.texCoordBuffer->attributes.get() + (index * 2);
					const Double4 clip = mvp * Double4(p[0], p[1], p[2], 1.0);
					if ((clip.x < -clip.w) || (clip.x > clip.w) || (clip.y < -clip.w) || (clip.y > clip.w) || (clip.z < -clip.w) ||
						(clip.z > clip.w) || !(clip.w > 0.0))
					{
						return false;
					}

					v[k] = Vertex{ clip.x, clip.y, clip.z, clip.w, uv[0], uv[1] };
				}

				double sx[3], sy[3], nx[3], ny[3], nz[3], rw[3], up[3], vp[3];
				for (int k = 0; k < 3; k++)
				{
					rw[k] = 1.0 / v[k].w;
					nx[k] = v[k].x * rw[k];
					ny[k] = v[k].y * rw[k];
					sx[k] = ((nx[k] * 0.5) + 0.5) * widthReal;
					sy[k] = (0.5 - (ny[k] * 0.5)) * heightReal;
					nz[k] = v[k].z * rw[k];
					up[k] = v[k].u * rw[k];
					vp[k] = v[k].v * rw[k];
				}

				const double facing = ((sy[1] - sy[0]) * (sx[2] - sx[0])) - ((sx[1] - sx[0]) * (sy[2] - sy[0]));
				if (facing == 0.0 || (facing < 0.0 && drawCall.enableBackFaceCulling))
				{
					continue;
				}

				int o[3] = { 0, 1, 2 };
				if (facing < 0.0)
				{
					std::swap(o[0], o[2]);
				}

				const double ax = sx[o[0]], ay = sy[o[0]], bx = sx[o[1]], by = sy[o[1]], cx = sx[o[2]], cy = sy[o[2]];
				const double e01x = bx - ax, e01y = by - ay, e12x = cx - bx, e12y = cy - by, e20x = ax - cx, e20y = ay - cy;
				const double dA = (e01x * e01x) + (e01y * e01y);
				const double dC = (e20x * e20x) + (e20y * e20y);
				const double dB = -((e01x * e20x) + (e01y * e20y));
				const double denominator = (dA * dC) - (dB * dB);
				if (!(denominator > 0.0))
				{
					continue;
				}

				const double invDenominator = 1.0 / denominator;
				const double minX = std::min({ ax, bx, cx }), maxX = std::max({ ax, bx, cx });
				const double minY = std::min({ ay, by, cy }), maxY = std::max({ ay, by, cy });
				const int a = static_cast<int>(std::ceil(minX - 0.5)), b = static_cast<int>(std::floor(maxX + 0.5));
				const int c = static_cast<int>(std::ceil(minY - 0.5)), e = static_cast<int>(std::floor(maxY + 0.5));
				const int x0 = std::clamp(a, 0, width), x1 = std::clamp(b, 0, width);
				const int y0 = std::clamp(c, 0, height), y1 = std::clamp(e, 0, height);
				if ((x1 <= x0) || (y1 <= y0))
				{
					continue;
				}

				this->presentedTriangles++;
				const int ax0 = std::clamp(a - (a % 4), 0, width), ax1 = std::clamp((b + 3) - ((b + 3) % 4), 0, width);
				const int ay0 = std::clamp(c - (c % 4), 0, height), ay1 = std::clamp((e + 3) - ((e + 3) % 4), 0, height);

				for (int binY = y0 / binHeight; binY < std::min((y1 / binHeight) + 1, binCountY); binY++)
				{
					const int top = binY * binHeight;
					int ly0 = std::max(ay0, top) % binHeight, ly1 = std::min(top + binHeight, ay1) % binHeight;
					ly1 = (ly1 == 0) ? binHeight : ly1;
					if ((height - top) < binHeight)
					{
						ly0 = std::min(ly0, height - top);
						ly1 = std::min(ly1, height - top);
					}

					for (int binX = x0 / binWidth; binX < std::min((x1 / binWidth) + 1, binCountX); binX++)
					{
						const int left = binX * binWidth;
						int lx0 = std::max(ax0, left) % binWidth, lx1 = std::min(left + binWidth, ax1) % binWidth;
						lx1 = (lx1 == 0) ? binWidth : lx1;
						if ((width - left) < binWidth)
						{
							lx0 = std::min(lx0, width - left);
							lx1 = std::min(lx1, width - left);
						}

						for (int ly = ly0; (ly + 3) < ly1; ly += 4)
						{
							for (int lx = lx0; (lx + 3) < lx1; lx += 4)
							{
								for (int row = 0; row < 4; row++)
								{
									bool inside[4], passes[4];
									double depth[4], w0[4], w1[4], w2[4];
									const int y = top + ly + row;
									const double py = heightReal * (heightRecip * (y + 0.5));
									bool anyInside = false, anyPass = false;
									for (int k = 0; k < 4; k++)
									{
										const double px = widthReal * (widthRecip * (left + lx + k + 0.5));
										const double edge0 = (e01y * (px - ax)) + (-e01x * (py - ay));
										const double edge1 = (e12y * (px - bx)) + (-e12x * (py - by));
										const double edge2 = (e20y * (px - cx)) + (-e20x * (py - cy));
										inside[k] = (edge0 >= 0.0) && (edge1 >= 0.0) && (edge2 >= 0.0);
										anyInside = anyInside || inside[k];
										const double dx = px - ax, dy = py - ay;
										const double pe = (dx * e01x) + (dy * e01y);
										const double pf = -((dx * e20x) + (dy * e20y));
										w1[k] = ((dC * pe) - (dB * pf)) * invDenominator;
										w2[k] = ((dA * pf) - (dB * pe)) * invDenominator;
										w0[k] = 1.0 - w1[k] - w2[k];
										depth[k] = (w0[k] * nz[o[0]]) + (w1[k] * nz[o[1]]) + (w2[k] * nz[o[2]]);
										const int pixel = (left + lx + k) + (y * width);
										passes[k] = inside[k] && (!drawCall.enableDepthRead || (depth[k] < this->depths[pixel]));
										anyPass = anyPass || passes[k];
									}

									this->coverageTests += 4;
									if (anyInside && drawCall.enableDepthRead)
									{
										this->depthTests += 4;
									}

									if (!anyPass)
									{
										continue;
									}

									for (int k = 0; k < 4; k++)
									{
										if (!passes[k])
										{
											continue;
										}

										const int x = left + lx + k;
										const int pixel = x + (y * width);
										const double recipW = (w0[k] * rw[o[0]]) + (w1[k] * rw[o[1]]) + (w2[k] * rw[o[2]]);
										const double clipW = 1.0 / recipW;
										const double u = ((w0[k] * up[o[0]]) + (w1[k] * up[o[1]]) + (w2[k] * up[o[2]])) * clipW;
										const double vv = ((w0[k] * vp[o[0]]) + (w1[k] * vp[o[1]]) + (w2[k] * vp[o[2]])) * clipW;
										const uint8_t texel = texture.texels8Bit[wrapTexel(u, texture.width) + (wrapTexel(vv, texture.height) * texture.width)];
										if (isAlphaTested && (texel == 0))
										{
											continue;
										}

										int rowOffset = meshRowOffset;
										if (isPerPixel)
										{
											// The point the pixel shows: device coordinates interpolated in screen space, back
											// through the inverse projection and view without a divide.
											const LightBin &lightBin = frame.lightBins.get(x / lightBinWidth, y / lightBinHeight);
											double percent = frame.ambientPercent;
											if (lightBin.lightIndexCount > 0)
											{
												const double ndcX = (w0[k] * nx[o[0]]) + (w1[k] * nx[o[1]]) + (w2[k] * nx[o[2]]);
												const double ndcY = (w0[k] * ny[o[0]]) + (w1[k] * ny[o[1]]) + (w2[k] * ny[o[2]]);
												const Double4 clip(ndcX * clipW, ndcY * clipW, depth[k] * clipW, clipW);
												const Double4 world = frame.invViewMatrix * (frame.invProjMatrix * clip);
												percent = getLightPercent(frame, lightBin, world.getXYZ());
											}

											rowOffset = getLightTableRow(percent, rows, ditheringMode, dither, x, y) * lightTable.width;
										}

										const uint8_t shaded = lightTable.texels8Bit[rowOffset + texel];
										this->paletteIndices[pixel] = shaded;
										this->colors[pixel] = palette.texels32Bit[shaded];
										if (drawCall.enableDepthWrite)
										{
											this->depths[pixel] = depth[k];
										}

										this->colorWrites++;
									}
								}
							}
						}
					}
				}
			}
		}

		return true;
	}
}
