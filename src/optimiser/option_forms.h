// The command line's forms of variables and goals, and their texts for the
// tables and the reports:
//   length:E:MIN,MAX  node:N:x|y|z:MIN,MAX  spacing:E1-E2:x|y|z:MIN,MAX  radius:E:MIN,MAX
//   load:I:R|L|C:MIN,MAX  line:I:MIN,MAX (loads and lines numbered from 1)
//   vswr:F1,F2,N:T  impedance:F:R,X  resonance:F  gain:F:THETA,PHI  fb:F:D  efficiency:F:PERCENT
//   gain:F:cuts (the deck's cuts)  gain:F:theta=T  gain:F:phi=P (a cut of its own)
// each goal optionally followed by @WEIGHT.
#pragma once

#include <string>

#include "optimiser/optimisation.h"

// False, with the reason, for a form that is not one of these.
bool ReadVariable(const std::string& form, Variable& variable, std::string& problem);
bool ReadGoal(const std::string& form, Goal& goal, std::string& problem);
bool ReadMethod(const std::string& name, SearchMethod& method);

// "length of element 2 (about its centre)", "x of major node 3", ...
std::string VariableName(const Variable& variable);
// The value as the table shows it: "1.0234", "0.5120 m".
std::string VariableValueText(const Variable& variable, long double value);
// "VSWR <= 2 from 144 to 146 MHz (11 points)", "X = 0 at 29 MHz", ...
std::string GoalName(const Goal& goal);
// The figure as the table shows it: "1.84 at 145.2 MHz", "36.2 + j0.3 ohms".
struct GoalFigure;
std::string GoalFigureText(const Goal& goal, const GoalFigure& figure);
