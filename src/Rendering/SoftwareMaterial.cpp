#include <algorithm>
#include <iterator>

#include "SoftwareMaterial.h"

#include "debug/Debug.h"

SoftwareMaterial::SoftwareMaterial()
{
	this->vertexShaderType = static_cast<VertexShaderType>(-1);
	this->fragmentShaderType = static_cast<FragmentShaderType>(-1);
	std::fill(std::begin(this->textureIDs), std::end(this->textureIDs), -1);
	this->textureCount = 0;
	this->lightingType = static_cast<RenderLightingType>(-1);
	this->enableBackFaceCulling = false;
	this->enableDepthRead = false;
	this->enableDepthWrite = false;
}

void SoftwareMaterial::init(const RenderMaterialKey &key)
{
	DebugAssert(key.textureCount >= 0);
	DebugAssert(key.textureCount <= MAX_TEXTURE_COUNT);
	this->vertexShaderType = key.vertexShaderType;
	this->fragmentShaderType = key.fragmentShaderType;
	std::fill(std::begin(this->textureIDs), std::end(this->textureIDs), -1);
	std::copy(key.textureIDs, key.textureIDs + key.textureCount, this->textureIDs);
	this->textureCount = key.textureCount;
	this->lightingType = key.lightingType;
	this->enableBackFaceCulling = key.enableBackFaceCulling;
	this->enableDepthRead = key.enableDepthRead;
	this->enableDepthWrite = key.enableDepthWrite;
}
