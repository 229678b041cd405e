// Small antennas for the optimiser's tests, put into the model store, and
// the setup of an optimisation of the deck --deck would write for them.
#pragma once

#include <string>
#include <vector>

#include "optimiser/evaluation.h"
#include "compute/piece_runner.h"
#include "optimiser/search.h"

// Appends a straight wire along y at x = `x`, `length` long, and segments it.
int AddWireAlongY(float x, float length, float radius);

// A 1 mm dipole for 29 MHz, 5.15 m (a little long), 13 segments of a 0.4 m
// nominal length: element 0, fed at segment 7.
void BuildLongDipole();
// A 3-element Yagi for 145 MHz, detuned: reflector (0), driven element (1),
// director (2) along x, 3 mm wires; fed at element 1, segment 6.
void BuildDetunedYagi();

// A dipole for 14.2 and 28.5 MHz with parallel LC traps, mistuned: its outer
// wires (0, 4) too short, its traps (elements 1 and 3, loads 1 and 2) at
// 1.3 uH and 24 pF; the inner wire (2) fed at segment 10; 0.25 m segments.
void BuildTrapDipole();

// The setup for the model in the store, fed at element:segment at `mhz`,
// in free space; false with the reason when PrepareSetup refuses it.
bool SetupFor(int element, int segment, long double mhz, const std::vector<Variable>& variables,
              const std::vector<Goal>& goals, OptimisationSetup& setup, std::string& problem);

Goal Resonance(long double mhz);
// VSWR at most `vswr` at `points` points from `low` to `high` MHz.
Goal Band(long double low, long double high, int points, long double vswr);
Goal FrontToBack(long double mhz, long double decibels);

Variable LengthOf(int element, long double low, long double high);
Variable SpacingOf(int first, int last, int axis, long double low, long double high);

// The three antennas the methods are compared on, with their variables and
// goals: the dipole's resonance, the Yagi's band and F/B, the trap dipole's
// two bands.
struct TestCase {
  const char* Name;
  void (*Build)();
  int Element, Segment;  // the source
  long double Mhz;
  std::vector<Variable> Variables;
  std::vector<Goal> Goals;
};
std::vector<TestCase> TestCases();
// Builds the case's model and its setup, as SetupFor.
bool SetupForCase(const TestCase& c, OptimisationSetup& setup, std::string& problem);

// A search watch that never stops the search and counts the evaluations.
SearchWatch QuietWatch(int* evaluations = nullptr);
