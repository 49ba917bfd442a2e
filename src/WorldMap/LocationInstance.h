#ifndef LOCATION_INSTANCE_H
#define LOCATION_INSTANCE_H

#include <string>

class LocationDefinition;

// What a game changes about a location: whether the map shows it and a name given during play.
class LocationInstance
{
private:
	int locationDefIndex;
	bool visible;
	std::string nameOverride; // Empty when the definition's name holds.
public:
	LocationInstance();

	void init(int locationDefIndex, const LocationDefinition &locationDef);

	int getLocationDefIndex() const;
	bool isVisible() const;
	void setVisible(bool visible);
	bool hasNameOverride() const;
	const std::string &getNameOverride() const;
	void setNameOverride(const std::string &name);

	// The override when there is one, else the definition's name.
	const std::string &getName(const LocationDefinition &locationDef) const;
};

#endif
