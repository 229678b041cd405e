// Two results records compared value for value: every figure read from the
// output, compared exactly (the record keeps nec2c's printed values, so a
// merged or incrementally read record must hold the very same numbers).
#pragma once

#include <gtest/gtest.h>

#include "compute/nec_results.h"

// The parts are checked separately so that a failure tells which one differs. Equality is exact,
// so a NaN matches nothing, not even another NaN.
inline void ExpectSameComplex(ComplexValue a, ComplexValue b, const std::string& where) {
  EXPECT_EQ(a.Re, b.Re) << where;
  EXPECT_EQ(a.Im, b.Im) << where;
}

// A failed EXPECT lets the comparison go on and report further differences. A failed ASSERT on a
// list size returns from this function only, and the caller carries on with its next computation.
inline void ExpectSameComputation(const Computation& x, const Computation& y, const std::string& at) {
  EXPECT_EQ(x.FrequencyMHz, y.FrequencyMHz) << at;
  EXPECT_EQ(x.Environment, y.Environment) << at;
  // The loop indexes y by the size of x, so it must not be reached when the sizes differ.
  ASSERT_EQ(x.Sources.size(), y.Sources.size()) << at;
  for (size_t s = 0; s < x.Sources.size(); ++s) {
    const SourceParameters &p = x.Sources[s], &q = y.Sources[s];
    // The label grows with each level, as in "run computation 1 source 0", because the source line
    // of a failed check is the same on every pass of the loop.
    const std::string where = at + " source " + std::to_string(s);
    EXPECT_EQ(p.Tag, q.Tag) << where;
    EXPECT_EQ(p.Segment, q.Segment) << where;
    ExpectSameComplex(p.Voltage, q.Voltage, where);
    ExpectSameComplex(p.Current, q.Current, where);
    ExpectSameComplex(p.Impedance, q.Impedance, where);
    ExpectSameComplex(p.Admittance, q.Admittance, where);
    EXPECT_EQ(p.Power, q.Power) << where;
  }
  ASSERT_EQ(x.Currents.size(), y.Currents.size()) << at;
  for (size_t s = 0; s < x.Currents.size(); ++s) {
    const SegmentCurrent &p = x.Currents[s], &q = y.Currents[s];
    const std::string where = at + " current " + std::to_string(s);
    EXPECT_EQ(p.Segment, q.Segment) << where;
    EXPECT_EQ(p.Tag, q.Tag) << where;
    EXPECT_EQ(p.X, q.X) << where;
    EXPECT_EQ(p.Y, q.Y) << where;
    EXPECT_EQ(p.Z, q.Z) << where;
    ExpectSameComplex(p.Current, q.Current, where);
    EXPECT_EQ(p.Magnitude, q.Magnitude) << where;
    EXPECT_EQ(p.Phase, q.Phase) << where;
  }
  // The power figures are compared even when Given is false on both sides, so the values left in
  // an unfilled record must agree too.
  EXPECT_EQ(x.Power.Given, y.Power.Given) << at;
  EXPECT_EQ(x.Power.Input, y.Power.Input) << at;
  EXPECT_EQ(x.Power.Radiated, y.Power.Radiated) << at;
  EXPECT_EQ(x.Power.StructureLoss, y.Power.StructureLoss) << at;
  EXPECT_EQ(x.Power.NetworkLoss, y.Power.NetworkLoss) << at;
  EXPECT_EQ(x.Power.Efficiency, y.Power.Efficiency) << at;
  ASSERT_EQ(x.Cuts.size(), y.Cuts.size()) << at;
  for (size_t c = 0; c < x.Cuts.size(); ++c) {
    const PatternCut &p = x.Cuts[c], &q = y.Cuts[c];
    const std::string where = at + " cut " + std::to_string(c);
    EXPECT_EQ(p.PhiVaries, q.PhiVaries) << where;
    EXPECT_EQ(p.FixedAngle, q.FixedAngle) << where;
    EXPECT_EQ(p.MaxGain, q.MaxGain) << where;
    // As with the power, the figure after each Given flag is compared whatever the flag says.
    EXPECT_EQ(p.FrontToBackGiven, q.FrontToBackGiven) << where;
    EXPECT_EQ(p.FrontToBack, q.FrontToBack) << where;
    EXPECT_EQ(p.BeamwidthGiven, q.BeamwidthGiven) << where;
    EXPECT_EQ(p.Beamwidth, q.Beamwidth) << where;
    ASSERT_EQ(p.Points.size(), q.Points.size()) << where;
    for (size_t i = 0; i < p.Points.size(); ++i) {
      const PatternPoint &a = p.Points[i], &b = q.Points[i];
      // One check serves the whole point, so a failure names the cut and the point but not the
      // figure that differs.
      EXPECT_TRUE(a.Theta == b.Theta && a.Phi == b.Phi && a.Vertical == b.Vertical &&
                  a.Horizontal == b.Horizontal && a.Total == b.Total)
          << where << " point " << i;
    }
  }
  ASSERT_EQ(x.Coupling.size(), y.Coupling.size()) << at;
  for (size_t c = 0; c < x.Coupling.size(); ++c) {
    const CouplingFigure &p = x.Coupling[c], &q = y.Coupling[c];
    const std::string where = at + " coupling " + std::to_string(c);
    // The two ends are compared in order: a pair listed as 1 and 2 does not match the same pair
    // listed as 2 and 1.
    EXPECT_TRUE(p.Tag1 == q.Tag1 && p.Segment1 == q.Segment1 && p.Number1 == q.Number1 &&
                p.Tag2 == q.Tag2 && p.Segment2 == q.Segment2 && p.Number2 == q.Number2)
        << where;
    EXPECT_EQ(p.Given, q.Given) << where;
    EXPECT_EQ(p.MaxCoupling, q.MaxCoupling) << where;
    ExpectSameComplex(p.LoadImpedance, q.LoadImpedance, where);
    ExpectSameComplex(p.InputImpedance, q.InputImpedance, where);
  }
}

// The whole record: completeness, error, comment, structure, computations.
inline void ExpectSameResults(const NecResults& a, const NecResults& b, const std::string& what) {
  // Completeness and error are compared with each other, not required to show success: two runs
  // that failed alike count as the same.
  EXPECT_EQ(a.Complete, b.Complete) << what;
  EXPECT_EQ(a.Error, b.Error) << what;
  EXPECT_EQ(a.ErrorFromNec, b.ErrorFromNec) << what;
  EXPECT_EQ(a.Comment, b.Comment) << what;
  EXPECT_EQ(a.SegmentCount, b.SegmentCount) << what;
  EXPECT_EQ(a.PatchCount, b.PatchCount) << what;
  // A different number of segments returns here, and the computations are then not compared at
  // all.
  ASSERT_EQ(a.Segments.size(), b.Segments.size()) << what;
  for (size_t s = 0; s < a.Segments.size(); ++s) {
    const SegmentGeometry &p = a.Segments[s], &q = b.Segments[s];
    EXPECT_TRUE(p.Number == q.Number && p.Tag == q.Tag && p.X == q.X && p.Y == q.Y && p.Z == q.Z &&
                p.Length == q.Length && p.Alpha == q.Alpha && p.Beta == q.Beta && p.Radius == q.Radius)
        << what << " segment " << s;
  }
  ASSERT_EQ(a.Computations.size(), b.Computations.size()) << what;
  for (size_t i = 0; i < a.Computations.size(); ++i) {
    // Computations are paired by position, so the same ones in another order fail. A size mismatch
    // inside the call does not end this loop.
    ExpectSameComputation(a.Computations[i], b.Computations[i], what + " computation " + std::to_string(i));
  }
}
