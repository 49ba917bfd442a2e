#include "KeyValueFileSection.h"

#include <utility>

#include "../debug/Debug.h"

void KeyValueFileSection::init(const std::string &name, int lineNumber)
{
	this->name = name;
	this->lineNumber = lineNumber;
	this->pairs.clear();
	this->pairLineNumbers.clear();
}

const std::string &KeyValueFileSection::getName() const
{
	return this->name;
}

int KeyValueFileSection::getLineNumber() const
{
	return this->lineNumber;
}

int KeyValueFileSection::getPairCount() const
{
	return static_cast<int>(this->pairs.size());
}

const std::pair<std::string, std::string> &KeyValueFileSection::getPair(int index) const
{
	DebugAssertIndex(index, this->getPairCount());
	return this->pairs[index];
}

bool KeyValueFileSection::tryGetValue(const std::string &key, std::string_view &value) const
{
	for (const std::pair<std::string, std::string> &pair : this->pairs)
	{
		if (pair.first == key)
		{
			value = pair.second;
			return true;
		}
	}

	return false;
}

void KeyValueFileSection::addPair(std::string &&key, std::string &&value)
{
	this->addPair(std::move(key), std::move(value), 0);
}

void KeyValueFileSection::addPair(std::string &&key, std::string &&value, int lineNumber)
{
	this->pairs.emplace_back(std::move(key), std::move(value));
	this->pairLineNumbers.emplace_back(lineNumber);
}

int KeyValueFileSection::getPairLineNumber(int index) const
{
	DebugAssertIndex(index, this->getPairCount());
	return this->pairLineNumbers[index];
}

int KeyValueFileSection::findPair(const std::string &key) const
{
	for (size_t i = 0; i < this->pairs.size(); i++)
	{
		if (this->pairs[i].first == key)
		{
			return static_cast<int>(i);
		}
	}

	return -1;
}

void KeyValueFileSection::setPair(std::string &&key, std::string &&value, int lineNumber)
{
	const int index = this->findPair(key);
	if (index >= 0)
	{
		this->pairs[index].second = std::move(value);
		this->pairLineNumbers[index] = lineNumber;
		return;
	}

	this->addPair(std::move(key), std::move(value), lineNumber);
}
