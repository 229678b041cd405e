// A sweep's impedance locus on a Smith chart normalised to the reference
// impedance, drawn on the open graphics screen: the lines of constant
// resistance and reactance, the VSWR 2 circle, the locus from step to step,
// and the first and last frequencies and that of the lowest VSWR marked.
#pragma once

#include <complex>
#include <string>

#include "compute/nec_results.h"

constexpr int SmithCentreX = 320, SmithCentreY = 240, SmithRadius = 180;
constexpr int SmithGridColour = 8;     // dark grey
constexpr int SmithRimColour = 7;      // light grey: the rim and the real axis
constexpr int SmithVswr2Colour = 10;   // light green
constexpr int SmithLocusColour = 14;   // yellow
constexpr int SmithMarkColour = 15;    // white
// The resistances and reactances of the chart's lines, normalised.
constexpr double SmithLines[] = {0.2, 0.5, 1, 2, 5};

// The reflection coefficient of an impedance against a real reference.
std::complex<long double> ReflectionOf(ComplexValue impedance, long double referenceOhms);
// The pixel of a reflection coefficient: the rim is |gamma| = 1.
void SmithPixel(std::complex<long double> gamma, int& x, int& y);

// Clears the screen and draws the chart.
void DrawSmithChart(const NecResults& sweep, const std::string& deckName, long double referenceOhms);
