// The fields of one card of a NEC deck, read the way nec2c reads them: the
// mnemonic in the first two columns (either case), then two integers and
// seven reals, each found by skipping to the next character that can start
// it and ended by a blank, a tab, a comma or the end of the line. Missing
// fields are 0, so fixed columns and free form read alike.
#pragma once

#include <string>
#include <string_view>

constexpr int CardIntegers = 2;
constexpr int CardReals = 7;

struct CardFields {
  std::string Mnemonic;  // upper case
  long Integers[CardIntegers] = {};
  long double Reals[CardReals] = {};
};

// The first two characters of the line in upper case, without the line end.
std::string CardMnemonic(std::string_view line);
// False, with the reason ("a non-numerical character '.' in an integer
// field at column 6"), when nec2c would refuse the card's numbers.
bool ReadCardFields(std::string_view line, CardFields& card, std::string& reason);
