#include "NamesDatWriter.h"

namespace TestKit
{
	std::string NamesDatWriter::write(const std::vector<std::string> &names)
	{
		std::string bytes;
		for (const std::string &name : names)
		{
			std::string record = name.substr(0, RECORD_SIZE);
			record.resize(RECORD_SIZE, '\0');
			bytes += record;
		}

		return bytes;
	}
} // namespace TestKit
