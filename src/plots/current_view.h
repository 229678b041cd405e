// The currents of a computation on the wire frame: the 3-D view with the
// views' keys and projection, every segment in a colour of a scale by its
// current magnitude relative to the largest, a legend of the scale at the
// side, the feed segments marked. The segments come from the output's
// segmentation data, so any deck's run can be shown.
#pragma once

#include <array>
#include <string>

#include "compute/nec_results.h"
#include "results/compute_screens.h"

struct ViewScene;

// The colours of the scale, weakest first; the strongest is light red.
constexpr std::array<int, 8> CurrentScaleColours = {1, 9, 3, 11, 2, 10, 14, 12};
constexpr int FeedMarkColour = 15;  // white
constexpr int CurrentLegendLeft = 440;  // the scale at the top right
// Below the frame's top edge by a terminal cell row and more, so that line
// art never draws the scale into the edge.
constexpr int CurrentLegendTop = 26;
constexpr int CurrentLegendBarWidth = 12;

// The colour of a magnitude as a share of the largest.
int CurrentColour(double magnitude, double largest);

// Opens `scene` and draws computation `computation` seen from `azimuth`,
// `elevation` (or the axis view `axis`, when not 0), with the legend and
// the keys; false when graphics could not start (`failed` says why).
bool DrawCurrentView(ViewScene& scene, const NecResults& results, size_t computation,
                     long double azimuth, long double elevation, PictureOutcome& failed);

// Shows the currents of computation `computation` until Esc.
PictureOutcome ShowCurrents(const NecResults& results, size_t computation,
                            const std::string& deckName);
