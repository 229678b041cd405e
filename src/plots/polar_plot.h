// A polar plot of one or two pattern cuts drawn on the open graphics
// screen: gain on a logarithmic (ARRL-style) or linear-dB radial scale with
// labelled rings, the angle scale, the maximum marked, the cuts' figures
// above it and the keys at the foot.
#pragma once

#include <string>
#include <vector>

#include "compute/nec_results.h"

enum class RadialScale { Logarithmic, LinearDb };

constexpr int PolarCentreX = 320, PolarCentreY = 246, PolarRadius = 184;
// The colours of the first and the second cut.
constexpr int PolarCutColours[2] = {14, 11};  // yellow, light cyan
constexpr int PolarMarkerColour = 15;         // white
constexpr int PolarGridColour = 8;            // dark grey

// How far out a gain lies, 0 (centre) to 1 (outer ring), when the outer
// ring stands for `outerDbi`; no gain (-999.99) lies at the centre.
long double RadiusFraction(double gainDbi, double outerDbi, RadialScale scale);
// The decibels below the outer ring of each labelled ring, outermost first.
std::vector<int> RingLevels(RadialScale scale);
// The screen direction of a point of `cut`, degrees counterclockwise from
// the right: a phi cut is seen from above (phi 0 to the right), a theta cut
// from the side (theta 0 up, theta 90 to the right).
long double ScreenAngle(const PatternCut& cut, const PatternPoint& point);
// The same for a direction between points (the middle of a cut's maximum).
long double ScreenAngle(const PatternCut& cut, double theta, double phi);
// The pixel at which a gain in a screen direction is drawn.
void PolarPixel(double gainDbi, long double screenAngle, double outerDbi, RadialScale scale,
                int& x, int& y);

struct PolarPlot {
  std::vector<const PatternCut*> Cuts;  // one or two
  std::string Heading;                   // frequency and what the cuts are
  std::string Comment;                   // the deck's comment
  RadialScale Scale = RadialScale::Logarithmic;
};

// The outer ring's gain: the highest maximum of the cuts.
double OuterRingDbi(const PolarPlot& plot);
// Clears the screen and draws the whole plot.
void DrawPolarPlot(const PolarPlot& plot);
