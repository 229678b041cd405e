// Figures derived from a deck or a result: the matrix size before a run,
// VSWR and reflection against the reference, and their texts.
#include <gtest/gtest.h>

#include "compute/deck_size.h"
#include "compute/nec_run.h"
#include "compute/reflection.h"
#include "compute/results_text.h"

namespace {

// Checks figures that need no run of nec2c: the segment and patch counts read from a deck's
// geometry cards, the matrix memory that follows from them, and the text forms of VSWR, reflection
// and other results. Each test calls the functions directly on literal values and shares no state
// with the others.
TEST(DeckSize, CountsSegmentsAndPatchesOfTheGeometryCards) {
  // In the second deck GX doubles 10 segments twice to 40, and the GW after GE no longer counts.
  // GR 1 4 makes 8 segments into 32, and GM with two copies makes 20 into 60. SM 4 3 gives 12
  // patches and SP one more, while SC adds none.
  struct Case {
    const char* Deck;
    long long Segments, Patches;
  } cases[] = {
      {"CM a\r\nCE\r\nGW 1 11 0 0 -2.5 0 0 2.5 0.001\r\nGW 2 7 0 0 0 1 0 0 0.001\r\nGE 0\r\n", 18, 0},
      {"GW,1,10,0,0,0,0,0,1,0.001\nGX,1,110\nGE,0\nGW 9 100 0 0 0 0 0 1 0.1\n", 40, 0},
      {"GA 1 8 1 0 90 0.001\nGR 1 4\nGE 0\n", 32, 0},
      {"gw 1 5 0 0 0 0 0 1 0.001\nSM 4 3 0 0 0 1 1 0\nSC 0 0 1 1 0\nSP 0 0 0 0 2 0 0 1\nGE\n", 5, 13},
      {"GH 1 20 1 4 0.1 0.1 0.1 0.1 0.001\nGM 0 2 0 0 0 0 0 1\nGE 0\n", 60, 0},
      // Counts no machine holds stay at 10^8, without overflow.
      {"GW 1 99999999999999999999 0 0 0 0 0 1 0.1\nGR 0 99999999999\nSM 99999999999 99999999999\nGE\n",
       100000000, 100000000},
  };
  for (const Case& c : cases) {
    DeckSize size = EstimateDeckSize(c.Deck);
    EXPECT_EQ(size.Segments, c.Segments) << c.Deck;
    EXPECT_EQ(size.Patches, c.Patches) << c.Deck;
  }
}

TEST(DeckSize, CountsSegmentsAndPatchesAsNecBuildsThem) {
  // GM copies only the wires from the tag in its last field (ITS) on;
  // patches go with every copy. Each count is nec2c's own.
  const char* const geometries[] = {
      // A helix over a screen of eight radials: GM turns only tag 2.
      "GH 1 30 0.1 0.6 0.05 0.05 0.05 0.05 0.001\nGW 2 4 0 0 0 1 0 0 0.001\n"
      "GM 1 7 0 0 45 0 0 0 2\n",
      // ITS naming the first tag copies everything; no repeats only moves.
      "GW 1 5 0 0 1 0 0 2 0.001\nGW 2 4 1 0 1 1 0 2 0.001\nGM 2 2 0 0 0 0 0 3 1\n",
      "GW 1 5 0 0 1 0 0 2 0.001\nGW 2 4 1 0 1 1 0 2 0.001\nGM 1 0 0 0 0 0 0 3 2\n",
      // A rotation, then a copy of the copies' last tag only.
      "GW 1 3 0.5 0 0 0.5 0 1 0.001\nGR 1 4\nGW 9 6 0 0 2 0 0 3 0.001\nGM 1 3 0 0 0 0 0 1.5 9\n",
      // Reflections with their tag increments, then a copy from a reflected tag.
      "GW 1 4 0.5 0.5 0 1 1 0 0.001\nGX 10 110\nGM 1 2 0 0 0 0 0 1 21\n",
      // A patch goes with every copy, also one from a later tag.
      "GW 1 5 0 0 1 0 0 2 0.001\nGW 2 4 1 0 1 1 0 2 0.001\nSP 0 0 1 1 1 0 0 0.01\n"
      "GM 1 2 0 0 0 0 0 3 2\n",
  };
  for (const char* geometry : geometries) {
    const std::string deck = std::string("CM count\nCE\n") + geometry +
                             "GE 0\nFR 0 1 0 0 30 0\nEX 0 1 1 0 1 0\nXQ\nEN\n";
    DeckComputation run = ComputeDeckText(deck);
    ASSERT_GT(run.Results.SegmentCount, 0) << run.Message << "\n" << deck;
    DeckSize size = EstimateDeckSize(deck);
    EXPECT_EQ(size.Segments, run.Results.SegmentCount) << deck;
    EXPECT_EQ(size.Patches, run.Results.PatchCount) << deck;
  }
}

TEST(DeckSize, RefusalGivesBothFigures) {
  DeckSize size;
  size.Segments = 3000;
  // 3000 squared entries of 16 bytes each.
  EXPECT_EQ(size.MatrixBytes(), 144000000LL);
  EXPECT_EQ(MemoryRefusal(size, 100LL * 1024 * 1024),
            "The interaction matrix of 3000 segments needs about 138 MB; 100 MB of memory are "
            "available.");
  // A need exactly equal to the available memory is accepted, and -1 sets no limit.
  EXPECT_EQ(MemoryRefusal(size, 144000000LL), "");
  EXPECT_EQ(MemoryRefusal(size, -1), "");
}

TEST(Reflection, VswrAndReflectionAgainstTheReference) {
  struct Case {
    ComplexValue Z;
    long double Reference;
    const char* Vswr;
    const char* Reflection;
  } cases[] = {
      {{50, 0}, 50, "1.00", "0.000"},     {{100, 0}, 50, "2.00", "0.333"},
      {{25, 0}, 50, "2.00", "0.333"},     {{75, 0}, 75, "1.00", "0.000"},
      {{0, 0}, 50, "inf", "1.000"},       {{0, 50}, 50, "inf", "1.000"},
      {{71.926, -0.73057}, 50, "1.44", "0.180"},
      // A huge VSWR keeps to the column: six characters at most.
      {{0.0001, 0}, 50, "> 999", "1.000"},  {{50, 0}, 0.001, "> 999", "1.000"},
      {{0.0501, 0}, 50, "998.00", "0.998"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatVswr(c.Z, c.Reference), c.Vswr) << c.Z.Re << " " << c.Z.Im;
    EXPECT_EQ(FormatReflection(c.Z, c.Reference), c.Reflection) << c.Z.Re << " " << c.Z.Im;
  }
}

TEST(ResultsText, NumbersCarryUnitsAndTheirDigits) {
  // Frequencies carry five significant digits, so the number of decimals falls as the value grows.
  EXPECT_EQ(FormatFrequency(29), "29.000 MHz");
  EXPECT_EQ(FormatFrequency(146.52), "146.52 MHz");
  EXPECT_EQ(FormatFrequency(1.8), "1.8000 MHz");
  EXPECT_EQ(FormatFrequency(2400), "2400.0 MHz");
  EXPECT_EQ(FormatImpedance({71.926, -0.73057}), "71.93 - j0.73 ohms");
  EXPECT_EQ(FormatImpedance({1234.5, 0}), "1234.50 + j0.00 ohms");
  EXPECT_EQ(FormatGain(2.13), "2.13 dBi");
  EXPECT_EQ(FormatGain(-999.99), "none");
  EXPECT_EQ(FormatWatts(6.9509E-03), "6.9509E-03 W");
  EXPECT_EQ(FormatPercent(96.1), "96.10 %");
}

}  // namespace
