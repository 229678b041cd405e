/*
 * Defines the entry functions with bodies that read no key, draw nothing and leave the caller's
 * text and values as they were, ranges unchecked; only one set of these definitions can be linked
 * into a program.
 */
#include "console/entry.h"
// placeholder until the field editor lands
TerminatingKey EditLine(std::string&, int&, int, int, int, int, int, CharacterSet) { return {}; }
TerminatingKey ReadText(std::string&) { return {}; }
std::string FormatShortest(long double, int, int, int) { return ""; }
TerminatingKey EditNumber(NumberKind, long double&, int, int, int, int) { return {}; }
TerminatingKey ReadReal(long double&, int, int, int, int) { return {}; }
TerminatingKey ReadInteger(int32_t&, int, int, int) { return {}; }
TerminatingKey ReadRealInRange(long double&, int, int, int, int, int, long double, long double) { return {}; }
TerminatingKey ReadIntegerInRange(int32_t&, int, int, int, int, int32_t, int32_t) { return {}; }
