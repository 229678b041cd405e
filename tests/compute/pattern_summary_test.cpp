// Maximum, front-to-back ratio and -3 dB beamwidth of pattern cuts.
#include "compute/pattern_summary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// A cut at constant theta = 90 (phi from `first` by `step` over `count`
// points), or at constant phi = 0 (theta varying), with gains from `gain`.
PatternCut MakeCut(bool phiVaries, double first, double step, int count,
                   const std::function<double(double)>& gain) {
  PatternCut cut;
  cut.PhiVaries = phiVaries;
  for (int i = 0; i < count; ++i) {
    double angle = first + i * step;
    PatternPoint p;
    p.Theta = Hundredths(phiVaries ? 90 : angle);
    p.Phi = Hundredths(phiVaries ? angle : 0);
    p.Total = Hundredths(gain(angle));
    cut.Points.push_back(p);
  }
  return cut;
}

TEST(PatternSummary, MaximumFrontToBackAndBeamwidth) {
  struct Case {
    const char* Name;
    PatternCut Cut;
    double Max, MaxTheta, MaxPhi;
    bool FrontToBackGiven;
    double FrontToBack;
    bool BeamwidthGiven;
    double Beamwidth;
  } cases[] = {
      // Gain falls 1 dB per 10 degrees from phi = 0: 3 dB at +-30.
      {"beam round the circle", MakeCut(true, 0, 10, 36, [](double a) {
         double off = a > 180 ? 360 - a : a;
         return 5 - off / 10;
       }), 5, 90, 0, true, 18, true, 60},
      // The closing point repeats phi = 0; the peak sits at 350.
      {"closed circle", MakeCut(true, 0, 10, 37, [](double a) {
         double off = std::fabs(a - 350);
         if (off > 180) off = 360 - off;
         return 10 - off / 5;
       }), 10, 90, 350, true, 36, true, 30},
      // Interpolated crossing: 0 dB at the peak, -2 and -4 dB one step off.
      {"interpolated", MakeCut(false, 70, 10, 5, [](double a) {
         return a == 90 ? 0.0 : (std::fabs(a - 90) == 10 ? -2.0 : -4.0);
       }), 0, 90, 0, false, 0, true, 30},
      // An omnidirectional cut never falls 3 dB.
      {"omni", MakeCut(true, 0, 30, 12, [](double) { return 2.13; }), 2.13, 90, 0, true, 0,
       false, 0},
      // nec2c's two decimals make the top of a beam flat: the direction is
      // the middle of the flat top, not its first point.
      {"flat top", MakeCut(false, 80, 1, 21, [](double a) {
         return std::fabs(a - 90) <= 2 ? 8.63 : 8.63 - std::fabs(a - 90);
       }), 8.63, 90, 0, false, 0, true, 6},
      // A flat top across the end of a closed cut (phi 350 to 10), and an
      // even one (phi 355 and 0) whose middle lies between two points.
      {"flat top round the end", MakeCut(true, 0, 5, 72, [](double a) {
         double off = a > 180 ? 360 - a : a;
         return off <= 10 ? 6.0 : 6.0 - off / 10;
       }), 6, 90, 0, true, 18, true, 60},
      {"even flat top", MakeCut(true, 0, 5, 73, [](double a) {
         double off = std::fabs(a - 357.5);
         if (off > 180) off = 360 - off;
         return off <= 2.5 ? 4.0 : 4.0 - off / 10;
       }), 4, 90, 357.5, false, 0, true, 60},
      // Half a circle that ends before the gain falls on one side.
      {"open side", MakeCut(true, 0, 10, 10, [](double a) { return -a / 10; }), 0, 90, 0,
       false, 0, false, 0},
  };
  for (Case& c : cases) {
    SummarisePatternCut(c.Cut);
    EXPECT_DOUBLE_EQ(c.Cut.MaxGain, c.Max) << c.Name;
    EXPECT_DOUBLE_EQ(c.Cut.MaxTheta, c.MaxTheta) << c.Name;
    EXPECT_DOUBLE_EQ(c.Cut.MaxPhi, c.MaxPhi) << c.Name;
    EXPECT_EQ(c.Cut.FrontToBackGiven, c.FrontToBackGiven) << c.Name;
    if (c.FrontToBackGiven) {
      EXPECT_NEAR(c.Cut.FrontToBack, c.FrontToBack, 1e-9) << c.Name;
    }
    EXPECT_EQ(c.Cut.BeamwidthGiven, c.BeamwidthGiven) << c.Name;
    if (c.BeamwidthGiven) {
      EXPECT_NEAR(c.Cut.Beamwidth, c.Beamwidth, 1e-6) << c.Name;
    }
  }
}

TEST(PatternSummary, TheWholePatternsMaximumIsTheMiddleOfTheCutsThatHaveIt) {
  // Five cuts at phi 0, 10, ... 40; the three in the middle share the top.
  Computation c;
  for (int i = 0; i < 5; ++i) {
    const double top = i >= 1 && i <= 3 ? 9.0 : 8.0;
    PatternCut cut = MakeCut(false, 0, 10, 19, [top](double theta) { return top - std::fabs(theta - 60) / 10; });
    for (PatternPoint& p : cut.Points) p.Phi = Hundredths(10.0 * i);
    SummarisePatternCut(cut);
    c.Cuts.push_back(cut);
  }
  PatternMaximum top = WholePatternMaximum(c);
  ASSERT_TRUE(top.Given);
  EXPECT_EQ(top.Cut, 2u);
  EXPECT_DOUBLE_EQ(top.Gain, 9.0);
  EXPECT_DOUBLE_EQ(top.Theta, 60.0);
  EXPECT_DOUBLE_EQ(top.Phi, 20.0);
  // Cuts that do not radiate give no maximum.
  for (PatternCut& cut : c.Cuts)
    for (PatternPoint& p : cut.Points) p.Total = Hundredths(-999.99);
  for (PatternCut& cut : c.Cuts) SummarisePatternCut(cut);
  EXPECT_FALSE(WholePatternMaximum(c).Given);
}

}  // namespace
