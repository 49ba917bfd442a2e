#ifndef DOVRA_TRADE_TEXT_H
#define DOVRA_TRADE_TEXT_H

#include <array>
#include <string>

// The 5 x 5 x 3 texts of a shop or tavern file; string 15i + 3j + k of the file is [i][j][k].
using DovraTradeText = std::array<std::array<std::array<std::string, 3>, 5>, 5>;

#endif
