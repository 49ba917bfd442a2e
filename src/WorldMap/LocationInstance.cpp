#include "LocationDefinition.h"
#include "LocationInstance.h"

LocationInstance::LocationInstance()
{
	this->locationDefIndex = -1;
	this->visible = false;
}

void LocationInstance::init(int locationDefIndex, const LocationDefinition &locationDef)
{
	this->locationDefIndex = locationDefIndex;
	this->visible = locationDef.isVisibleByDefault();
	this->nameOverride.clear();
}

int LocationInstance::getLocationDefIndex() const
{
	return this->locationDefIndex;
}

bool LocationInstance::isVisible() const
{
	return this->visible;
}

void LocationInstance::setVisible(bool visible)
{
	this->visible = visible;
}

bool LocationInstance::hasNameOverride() const
{
	return !this->nameOverride.empty();
}

const std::string &LocationInstance::getNameOverride() const
{
	return this->nameOverride;
}

void LocationInstance::setNameOverride(const std::string &name)
{
	this->nameOverride = name;
}

const std::string &LocationInstance::getName(const LocationDefinition &locationDef) const
{
	return this->hasNameOverride() ? this->nameOverride : locationDef.getName();
}
