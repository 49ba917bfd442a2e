#include <algorithm>
#include <iterator>

#include "RenderMaterialKey.h"

RenderMaterialKey::RenderMaterialKey()
{
	this->vertexShaderType = VertexShaderType::Basic;
	this->fragmentShaderType = FragmentShaderType::Opaque;
	std::fill(std::begin(this->textureIDs), std::end(this->textureIDs), -1);
	this->textureCount = 0;
	this->lightingType = RenderLightingType::PerMesh;
	this->enableBackFaceCulling = false;
	this->enableDepthRead = false;
	this->enableDepthWrite = false;
}

void RenderMaterialKey::init(VertexShaderType vertexShaderType, FragmentShaderType fragmentShaderType, Span<const int> textureIDs,
	RenderLightingType lightingType, bool enableBackFaceCulling, bool enableDepthRead, bool enableDepthWrite)
{
	Debug::assertCondition(__FILE__, __LINE__, textureIDs.getCount() <= MAX_TEXTURE_COUNT,
		"textureIDs.getCount() <= std::size(this->textureIDs)");
	this->vertexShaderType = vertexShaderType;
	this->fragmentShaderType = fragmentShaderType;
	std::fill(std::begin(this->textureIDs), std::end(this->textureIDs), -1);
	for (int i = 0; i < textureIDs.getCount(); i++)
	{
		this->textureIDs[i] = textureIDs[i];
	}

	this->textureCount = textureIDs.getCount();
	this->lightingType = lightingType;
	this->enableBackFaceCulling = enableBackFaceCulling;
	this->enableDepthRead = enableDepthRead;
	this->enableDepthWrite = enableDepthWrite;
}

bool RenderMaterialKey::operator==(const RenderMaterialKey &other) const
{
	if ((this->vertexShaderType != other.vertexShaderType) || (this->fragmentShaderType != other.fragmentShaderType) ||
		(this->textureCount != other.textureCount) || (this->lightingType != other.lightingType) ||
		(this->enableBackFaceCulling != other.enableBackFaceCulling) || (this->enableDepthRead != other.enableDepthRead) ||
		(this->enableDepthWrite != other.enableDepthWrite))
	{
		return false;
	}

	for (int i = 0; (i < this->textureCount) && (i < MAX_TEXTURE_COUNT); i++)
	{
		if (this->textureIDs[i] != other.textureIDs[i])
		{
			return false;
		}
	}

	return true;
}

bool RenderMaterialKey::operator!=(const RenderMaterialKey &other) const
{
	return !(*this == other);
}
