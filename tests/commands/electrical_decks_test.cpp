// The electrical cards the deck writer puts in, checked through nec2c: the
// deck of a model with a material, loads, lines or a real ground computes
// to the same figures as the same geometry with the cards written by hand
// at the tags and segments the writer used.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "compute/nec_run.h"
#include "compute/results_text.h"
#include "model/store.h"
#include "nec/pattern_deck.h"
#include "tests/support/model_builders.h"
#include "tests/support/console_fixture.h"

namespace {

// The deck's comment and geometry cards, up to its GE card.
std::string GeometryOf(const std::string& deck) { return deck.substr(0, deck.find("GE")); }

// The two default cuts of --deck, by hand.
std::string HandCuts(const std::string& source, bool overGround) {
  return source + (overGround ? "RP 0 91 1 0 0 0 1 1\r\n" : "RP 0 181 1 0 0 0 1 1\r\n") +
         "RP 0 1 360 0 90 -180 1 1\r\nEN\r\n";
}

const Computation& Only(const DeckComputation& done) {
  EXPECT_EQ(done.Fault, RunFault::None) << done.Message;
  EXPECT_EQ(done.Results.Computations.size(), 1u);
  static const Computation none;
  return done.Results.Computations.empty() ? none : done.Results.Computations[0];
}

// The two runs print the same impedance, efficiency and maximum gains.
void ExpectSameFigures(const std::string& written, const std::string& byHand) {
  const DeckComputation a = ComputeDeckText(written);
  const DeckComputation b = ComputeDeckText(byHand);
  const Computation& x = Only(a);
  const Computation& y = Only(b);
  ASSERT_EQ(x.Sources.size(), 1u) << written << a.Output;
  ASSERT_EQ(y.Sources.size(), 1u) << byHand << b.Output;
  EXPECT_EQ(x.Sources[0].Impedance.Re, y.Sources[0].Impedance.Re) << written << byHand;
  EXPECT_EQ(x.Sources[0].Impedance.Im, y.Sources[0].Impedance.Im);
  EXPECT_EQ(x.Power.Efficiency, y.Power.Efficiency);
  EXPECT_EQ(x.Power.StructureLoss, y.Power.StructureLoss);
  EXPECT_EQ(x.Power.NetworkLoss, y.Power.NetworkLoss);
  ASSERT_EQ(x.Cuts.size(), y.Cuts.size());
  for (size_t k = 0; k < x.Cuts.size(); ++k) {
    EXPECT_EQ(x.Cuts[k].MaxGain, y.Cuts[k].MaxGain) << k;
    EXPECT_EQ(x.Cuts[k].MaxTheta, y.Cuts[k].MaxTheta) << k;
  }
}

class ElectricalDecksTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    Model.SegmentLengthGiven = true;
    Model.NominalSegmentLength = 0.5f;
  }
  // A deck of the model at `megahertz`, fed at element:segment.
  std::string Written(long double megahertz, int element, int segment) {
    answers.Frequency = megahertz;
    answers.Sources.Count = 1;
    answers.Sources.Entries[0] = {static_cast<uint8_t>(element), static_cast<int16_t>(segment), 1, 0};
    EXPECT_EQ(PatternDeckProblem(answers), "");
    return PatternDeckText(answers);
  }
  const Computation Computed(const std::string& deck) {
    DeckComputation done = ComputeDeckText(deck);
    return Only(done);
  }
  void AddLoad(LoadKind kind, int element, int segment, float r, float l, float c) {
    Model.Electrical.Loads[Model.Electrical.LoadCount++] = {
        kind, {static_cast<int16_t>(element), static_cast<int16_t>(segment), Model.Elements[element].Subdivisions[0]},
        r, l, c, 0};
  }
  PatternDeckAnswers answers;
};

// A 10.5 m dipole along y: 21 segments of 0.5 m, fed in the middle.
int AddDipole(float x) { return AddWire({x, -5.25f, 0}, {x, 5.25f, 0}); }

TEST_F(ElectricalDecksTest, ACopperDipoleLosesWhatItsWireTakes) {
  AddDipole(0);
  ASSERT_EQ(Model.Elements[0].Subdivisions[0], 21);
  const Computation perfect = Computed(Written(14.2L, 0, 11));
  Model.Electrical.Material.Kind = MaterialKind::Copper;
  const std::string deck = Written(14.2L, 0, 11);
  EXPECT_NE(deck.find("LD  5    0    0    0   5.8E+07"), std::string::npos) << deck;
  ExpectSameFigures(deck, GeometryOf(deck) + "GE 0\r\nLD 5 0 0 0 5.8E7\r\nPT -1\r\nFR 0 1 0 0 14.2\r\n" +
                              HandCuts("EX 0 0 11 01 1 0\r\n", false));
  const Computation copper = Computed(deck);
  EXPECT_GT(copper.Sources[0].Impedance.Re, perfect.Sources[0].Impedance.Re);
  EXPECT_LT(copper.Power.Efficiency, 100);
  EXPECT_GT(copper.Power.StructureLoss, 0);
  EXPECT_EQ(perfect.Power.Efficiency, 100);
}

// Parallel LC traps of 4.7 uH and 27 pF (resonant at 14.1 MHz) 5 m either
// side of the feed of a 16.5 m wire: resonant near 7.55 and 14.4 MHz.
TEST_F(ElectricalDecksTest, ATrapDipoleIsResonantOnTwoBands) {
  AddWire({0, -8.25f, 0}, {0, 8.25f, 0});
  ASSERT_EQ(Model.Elements[0].Subdivisions[0], 33);
  AddLoad(LoadKind::Parallel, 0, 7, 0, 4.7e-6f, 2.7e-11f);
  AddLoad(LoadKind::Parallel, 0, 27, 0, 4.7e-6f, 2.7e-11f);
  for (const long double band : {7.55L, 14.4L}) {
    SCOPED_TRACE(static_cast<double>(band));
    const std::string deck = Written(band, 0, 17);
    char frequency[40];
    std::snprintf(frequency, sizeof frequency, "FR 0 1 0 0 %.2Lf\r\n", band);
    ExpectSameFigures(deck, GeometryOf(deck) +
                                "GE 0\r\nLD 1 0 7 7 0 4.7E-6 2.7E-11\r\nLD 1 0 27 27 0 4.7E-6 2.7E-11\r\n"
                                "PT -1\r\n" + frequency + HandCuts("EX 0 0 17 01 1 0\r\n", false));
    // The reactance changes sign within 0.3 MHz of the band.
    const double below = Computed(Written(band - 0.15L, 0, 17)).Sources[0].Impedance.Im;
    const double above = Computed(Written(band + 0.15L, 0, 17)).Sources[0].Impedance.Im;
    EXPECT_LT(below, 0);
    EXPECT_GT(above, 0);
  }
}

// A 2.5 m whip over a perfect ground at 14.2 MHz, a coil at its base.
TEST_F(ElectricalDecksTest, ABaseLoadedShortVerticalIsResonantWhereTheCoilCancelsTheWhip) {
  AddWire({0, 0, 0}, {0, 0, 2.5f});
  Model.Electrical.Ground.Kind = GroundKind::Perfect;
  answers.Ground = 1;
  const double whip = Computed(Written(14.2L, 0, 1)).Sources[0].Impedance.Im;
  ASSERT_LT(whip, -100);
  // The coil to four digits, as a user would type it.
  char typed[32];
  std::snprintf(typed, sizeof typed, "%.4g", -whip / (2 * M_PI * 14.2e6));
  const float henries = std::strtof(typed, nullptr);
  AddLoad(LoadKind::Series, 0, 1, 0, henries, 0);
  const std::string deck = Written(14.2L, 0, 1);
  char load[80];
  std::snprintf(load, sizeof load, "LD 0 0 1 1 0 %s 0\r\n", typed);
  ExpectSameFigures(deck, GeometryOf(deck) + "GE 1\r\nGN 1\r\n" + load + "PT -1\r\nFR 0 1 0 0 14.2\r\n" +
                              HandCuts("EX 0 0 1 01 1 0\r\n", true));
  EXPECT_LT(std::fabs(Computed(deck).Sources[0].Impedance.Im), 1.0);
  EXPECT_GT(std::fabs(whip), 100);
}

// A quarter-wave vertical at 14.2 MHz over average ground, computed by
// Sommerfeld-Norton and by reflection coefficients under a radial screen.
TEST_F(ElectricalDecksTest, AQuarterWaveVerticalOverRealGroundInBothForms) {
  AddWire({0, 0, 0}, {0, 0, 5.0f});
  GroundRecord& ground = Model.Electrical.Ground;
  ground.Kind = GroundKind::RealGround;
  answers.Ground = 1;
  answers.RealGround = true;
  const struct {
    const char* what;
    GroundMethod method;
    int radials;
    const char* card;
  } cases[] = {
      {"Sommerfeld-Norton", GroundMethod::SommerfeldNorton, 0, "GN 2 0 0 0 13 0.005\r\n"},
      {"reflection with radials", GroundMethod::Reflection, 16, "GN 0 16 0 0 13 0.005 5 0.001\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ground.Method = c.method;
    ground.Radials = static_cast<int16_t>(c.radials);
    ground.RadialLength = 5;
    ground.RadialRadius = 0.001f;
    const std::string deck = Written(14.2L, 0, 1);
    ExpectSameFigures(deck, GeometryOf(deck) + "GE 1\r\n" + c.card + "PT -1\r\nFR 0 1 0 0 14.2\r\n" +
                                HandCuts("EX 0 0 1 01 1 0\r\n", true));
    const DeckComputation done = ComputeDeckText(deck);
    const Computation& computed = Only(done);
    // Over real ground the maximum lies above the horizon (over a perfect
    // one a vertical's lies on it): the results give its take-off angle.
    ASSERT_EQ(computed.Cuts.size(), 2u);
    EXPECT_GT(computed.Cuts[0].MaxTheta, 0);
    EXPECT_LT(computed.Cuts[0].MaxTheta, 90);
    char takeOff[40];
    std::snprintf(takeOff, sizeof takeOff, "take-off %.2f deg", 90 - computed.Cuts[0].MaxTheta);
    EXPECT_NE(ResultsReport(done.Results, 50).find(takeOff), std::string::npos) << ResultsReport(done.Results, 50);
  }
}

// Two dipoles a quarter wave apart, the second fed from the first through
// a crossed 300 ohm line as long as the straight distance.
TEST_F(ElectricalDecksTest, TwoDipolesFedThroughAPhasingLine) {
  AddDipole(0);
  AddDipole(5.28f);
  LineRecord& line = Model.Electrical.Lines[Model.Electrical.LineCount++];
  line.From = {0, 11, 21};
  line.To = {1, 11, 21};
  line.Impedance = -300;
  // A conductance across the far end takes some of the power: the
  // network's loss.
  line.ShuntTo[0] = 0.001f;
  const std::string deck = Written(14.2L, 0, 11);
  ExpectSameFigures(deck, GeometryOf(deck) + "GE 0\r\nTL 0 11 1 11 -300 0 0 0 0.001 0\r\nPT -1\r\n"
                                             "FR 0 1 0 0 14.2\r\n" + HandCuts("EX 0 0 11 01 1 0\r\n", false));
  // The line shifts the pattern: more gain one way than the other.
  const DeckComputation done = ComputeDeckText(deck);
  const Computation& computed = Only(done);
  EXPECT_GT(computed.Cuts[1].FrontToBack, 1);
  EXPECT_GT(computed.Power.NetworkLoss, 0);
  EXPECT_LT(computed.Power.Efficiency, 100);
  EXPECT_NE(ResultsReport(done.Results, 50).find("network loss "), std::string::npos);
}

}  // namespace
