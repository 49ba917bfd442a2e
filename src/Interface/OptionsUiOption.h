#ifndef OPTIONS_UI_OPTION_H
#define OPTIONS_UI_OPTION_H

#include <functional>
#include <string>
#include <vector>

#include "Game/OptionKeys.h"

// One line of the options screen: a named setting that steps within its range and hands every new value to
// its setter. The name points to one of the model's process-wide name constants.
namespace OptionsUiModel
{
	class Option
	{
	public:
		const std::string *name;
		std::string description; // Empty for none.
		OptionType type;         // Bool, Int or Double.

		Option(const std::string &name, const std::string &description, OptionType type);
		virtual ~Option() = default;

		virtual std::string getDisplayedValue() const = 0;

		// Both call the setter, also when the value stays at a bound.
		virtual void tryIncrement() = 0;
		virtual void tryDecrement() = 0;
	};

	// Either step flips it.
	class BoolOption : public Option
	{
	public:
		using Setter = std::function<void(bool)>;

		bool value;
		Setter setter;

		BoolOption(const std::string &name, const std::string &description, bool value, const Setter &setter);

		std::string getDisplayedValue() const override;
		void tryIncrement() override;
		void tryDecrement() override;
	};

	// Clamped to [min, max]; with display overrides the value is shown by its name, one per value from 0.
	class IntOption : public Option
	{
	public:
		using Setter = std::function<void(int)>;

		int value, delta, min, max;
		std::vector<std::string> displayOverrides;
		Setter setter;

		IntOption(const std::string &name, const std::string &description, int value, int delta, int min, int max,
		          std::vector<std::string> displayOverrides, const Setter &setter);

		std::string getDisplayedValue() const override;
		void tryIncrement() override;
		void tryDecrement() override;
	};

	// Clamped to [min, max]; shown with a fixed number of decimals.
	class DoubleOption : public Option
	{
	public:
		using Setter = std::function<void(double)>;

		double value, delta, min, max;
		int precision;
		Setter setter;

		DoubleOption(const std::string &name, const std::string &description, double value, double delta, double min, double max,
		             int precision, const Setter &setter);

		std::string getDisplayedValue() const override;
		void tryIncrement() override;
		void tryDecrement() override;
	};
} // namespace OptionsUiModel

#endif
