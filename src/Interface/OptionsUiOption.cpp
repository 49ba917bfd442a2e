#include <algorithm>
#include <utility>

#include "OptionsUiOption.h"

#include "debug/Debug.h"
#include "utilities/String.h"

OptionsUiModel::Option::Option(const std::string &name, const std::string &description, OptionType type)
    : name(&name), description(description), type(type)
{
}

OptionsUiModel::BoolOption::BoolOption(const std::string &name, const std::string &description, bool value, const Setter &setter)
    : Option(name, description, OptionType::Bool), value(value), setter(setter)
{
}

std::string OptionsUiModel::BoolOption::getDisplayedValue() const
{
	return this->value ? "true" : "false";
}

void OptionsUiModel::BoolOption::tryIncrement()
{
	this->value = !this->value;
	this->setter(this->value);
}

void OptionsUiModel::BoolOption::tryDecrement()
{
	this->tryIncrement();
}

OptionsUiModel::IntOption::IntOption(const std::string &name, const std::string &description, int value, int delta, int min, int max,
                                     std::vector<std::string> displayOverrides, const Setter &setter)
    : Option(name, description, OptionType::Int), value(value), delta(delta), min(min), max(max),
      displayOverrides(std::move(displayOverrides)), setter(setter)
{
}

std::string OptionsUiModel::IntOption::getDisplayedValue() const
{
	if (this->displayOverrides.empty())
	{
		return std::to_string(this->value);
	}

	DebugAssertIndex(this->value, static_cast<int>(this->displayOverrides.size()));
	return this->displayOverrides[this->value];
}

void OptionsUiModel::IntOption::tryIncrement()
{
	this->value = std::min(this->value + this->delta, this->max);
	this->setter(this->value);
}

void OptionsUiModel::IntOption::tryDecrement()
{
	this->value = std::max(this->value - this->delta, this->min);
	this->setter(this->value);
}

OptionsUiModel::DoubleOption::DoubleOption(const std::string &name, const std::string &description, double value, double delta, double min,
                                           double max, int precision, const Setter &setter)
    : Option(name, description, OptionType::Double), value(value), delta(delta), min(min), max(max), precision(precision), setter(setter)
{
}

std::string OptionsUiModel::DoubleOption::getDisplayedValue() const
{
	return String::fixedPrecision(this->value, this->precision);
}

void OptionsUiModel::DoubleOption::tryIncrement()
{
	this->value = std::min(this->value + this->delta, this->max);
	this->setter(this->value);
}

void OptionsUiModel::DoubleOption::tryDecrement()
{
	this->value = std::max(this->value - this->delta, this->min);
	this->setter(this->value);
}
