// What the modelling-rule checks report: one finding per element (and
// segment) and rule, with the figure measured and the limit it broke.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/store.h"

enum class Severity { Error, Warning, Note };

enum class Rule {
  LongForWavelength,   // segment length against the wavelength
  ShortForWavelength,
  ThinWire,            // segment length against the wire radius
  LengthStep,          // adjacent segments of very different length
  Crossing,            // wires passing through each other without a node
  EndOnSpan,           // a segment end inside another element's segment
  Overlap,             // elements lying over one another
  Repeated,            // a wire entered twice, modelled once
  BelowGround,
  InGroundPlane,
  TouchesIsolatedGround,
  SameSourceSegment,
  CouplingNeedsTwo,
  ComputationWithoutSource,
  NoSource,
  CrowdedJunction,     // more segment ends at one point than NEC takes
  LoadOffWire,         // a load on a segment the wire element does not have
  LineOffWire,         // a line end on a segment that does not exist
  LineToItself,        // a line joining a segment to itself
  MaterialConductivity,  // a wire conductivity of zero or below
  GroundConstants,     // a ground permittivity or conductivity of zero or below
  LowOverReflection,   // a wire lower than 0.1 wavelength over the reflection approximation
  RadialsIgnored,      // radials with a ground other than the reflection approximation
};

// The limits of the rules, in the units the findings print.
constexpr long double LongSegmentWarning = 0.1L;   // wavelengths
constexpr long double LongSegmentError = 0.25L;
constexpr long double ShortSegmentWarning = 0.001L;
constexpr long double ThinWireError = 2.0L;        // segment length / radius
constexpr long double ThinWireWarning = 8.0L;
constexpr long double LengthStepLimit = 5.0L;      // longer / shorter segment
constexpr int JunctionEndLimit = 30;
constexpr long double ReflectionHeightLimit = 0.1L;  // wavelengths

struct Finding {
  Severity Level = Severity::Warning;
  Rule Kind = Rule::Crossing;
  int16_t Element = -1;  // -1: the deck as a whole
  int16_t Segment = 0;   // NEC segment of a wire element, 0: not one segment
  int16_t Other = -1;    // the second element
  int16_t OtherSegment = 0;
  int16_t Computation = 0;  // the deck's computation, from 1; 0: not one
  long double Measured = 0;
  long double Limit = 0;
  long double Megahertz = 0;  // the frequency of a wavelength or source finding
  Vector3 Where;              // the place of a geometric finding
};

struct Findings {
  std::vector<Finding> List;  // errors first, then warnings, then notes
  int Errors = 0;
  int Warnings = 0;
  int Notes = 0;
  // The model has plates: their wire grids have segments of about 2 pi
  // radii, which is right for a grid and reported once, not as a finding.
  bool PlateGrid = false;
};

// Adds a finding unless one of the same rule for the same elements (and
// computation) is already there.
void AddFinding(Findings& findings, const Finding& finding);
// Adds a finding the caller knows to be the first of its subject.
void ListFinding(Findings& findings, const Finding& finding);
// Orders the list by severity, then element, then segment.
void SortFindings(Findings& findings);

// The finding as one line of at most 79 characters.
std::string FindingText(const Finding& finding);
// The line shown when nothing was found, and the grid remark.
std::string PassedText();
std::string PlateGridText();
