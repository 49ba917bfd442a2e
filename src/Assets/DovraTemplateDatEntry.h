#ifndef DOVRA_TEMPLATE_DAT_ENTRY_H
#define DOVRA_TEMPLATE_DAT_ENTRY_H

#include <string>
#include <vector>

// One keyed text of TEMPLATE.DAT: the number of its key line, the key's letter (-1 without one) and the
// texts between its "&" separators.
struct DovraTemplateDatEntry
{
	int key = -1;
	signed char letter = -1;
	std::vector<std::string> values;
};

#endif
