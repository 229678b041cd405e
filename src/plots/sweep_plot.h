// The plot of a frequency sweep on the open graphics screen: VSWR against
// the reference impedance above, R and X in ohms below, against frequency;
// the lowest VSWR marked, the band where VSWR is at most 2 marked with its
// edges; their figures under the heading. Each panel's scale is one line
// above it and the frequencies one row below both, so that a small
// terminal, writing the texts on rows of their own, keeps them all.
#pragma once

#include <string>

#include "compute/nec_results.h"

constexpr int SweepLeft = 64, SweepRight = 616;          // both panels
constexpr int VswrTop = 62, VswrBottom = 212;
constexpr int ImpedanceTop = 234, ImpedanceBottom = 414;
constexpr int VswrColour = 14;        // yellow
constexpr int ResistanceColour = 12;  // light red
constexpr int ReactanceColour = 11;   // light cyan
constexpr int BandColour = 10;        // light green
constexpr int LowestMarkColour = 15;  // white
constexpr int GainColour = 13;        // light magenta
constexpr int FrontToBackColour = 9;  // light blue

// The scales of one sweep's plot, and where its panels stand: a sweep
// that kept the pattern has a third panel, of gain and F/B, between the
// other two.
struct SweepScales {
  double LowMHz = 0, HighMHz = 1;
  double TopVswr = 3;             // VSWR 1 at the panel's foot, TopVswr at its head
  double LowOhms = -1, HighOhms = 1;
  bool Gains = false;
  double LowDb = 0, HighDb = 10;  // the gain panel's scale
  int VswrTop = ::VswrTop, VswrBottom = ::VswrBottom;
  int GainTop = 0, GainBottom = 0;
  int ImpedanceTop = ::ImpedanceTop, ImpedanceBottom = ::ImpedanceBottom;
};
SweepScales ScalesOf(const NecResults& sweep, long double referenceOhms);
int FrequencyX(const SweepScales& s, double megahertz);
int VswrY(const SweepScales& s, double vswr);   // clipped to the panel
int OhmsY(const SweepScales& s, double ohms);
int DbY(const SweepScales& s, double dB);      // in the gain panel

// Clears the screen and draws the plot.
void DrawSweepPlot(const NecResults& sweep, const std::string& deckName, long double referenceOhms);
