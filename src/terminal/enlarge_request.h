// The request for a larger terminal, laid out for the terminal it is shown
// on: the full sentence broken between words, a shorter one where that does
// not fit.
#pragma once

#include <string>
#include <vector>

// The rows of the request for a terminal of `columns` x `rows` cells; no
// row is wider than `columns` and there are at most `rows` of them.
std::vector<std::string> EnlargeRequestLines(int columns, int rows);
