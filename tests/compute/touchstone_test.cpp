// The Touchstone one-port file of a sweep, read back by a reader of the
// format written here: its option line, comments, and S11 turned back into
// R and X against the reference it names.
#include "compute/touchstone.h"

#include <gtest/gtest.h>

#include <complex>
#include <sstream>
#include <vector>

#include "compute/sweep_run.h"

namespace {

struct TouchstonePoint {
  double MHz = 0;
  double R = 0, X = 0;
};

// Reads a one-port file of any frequency unit and of the RI, MA or DB
// forms; false when its option line is missing or a data line is broken.
bool ReadOnePort(const std::string& text, std::vector<TouchstonePoint>& points, double& reference) {
  std::istringstream lines(text);
  std::string line;
  bool options = false;
  double unit = 1e3;  // MHz per unit of the file: GHz unless the option line says
  std::string form = "MA";
  reference = 50;
  while (std::getline(lines, line)) {
    line = line.substr(0, line.find('!'));
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;
    if (first == "#") {
      options = true;
      for (std::string word; words >> word;) {
        for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (word == "HZ") unit = 1e-6;
        if (word == "KHZ") unit = 1e-3;
        if (word == "MHZ") unit = 1;
        if (word == "GHZ") unit = 1e3;
        if (word == "RI" || word == "MA" || word == "DB") form = word;
        if (word == "R" && !(words >> reference)) return false;
      }
      continue;
    }
    if (!options) return false;
    double f = std::stod(first), a, b;
    if (!(words >> a >> b)) return false;
    std::complex<double> s = form == "RI"   ? std::complex<double>(a, b)
                             : form == "MA" ? std::polar(a, b * 3.14159265358979323846 / 180)
                                            : std::polar(std::pow(10.0, a / 20), b * 3.14159265358979323846 / 180);
    std::complex<double> z = reference * (1.0 + s) / (1.0 - s);
    points.push_back({f * unit, z.real(), z.imag()});
  }
  return options;
}

const char* const Dipole =
    "CM dipole\nCE\nGW 1 11 0 0 -2.5 0 0 2.5 0.001\nGE 0\nFR 0 1 0 0 29 0\nEX 0 1 6 0 1 0\nXQ\nEN\n";

TEST(Touchstone, ReadBackGivesTheSweepsResistanceAndReactance) {
  const SweepRequest request{27, 31, 9};
  DeckComputation swept = ComputeSweep(Dipole, request, 2);
  ASSERT_EQ(swept.Fault, RunFault::None) << swept.Message;
  for (long double reference : {50.0L, 75.0L, 0.001L}) {
    const std::string text = TouchstoneText(swept.Results, reference, "dipole.nec");
    std::vector<TouchstonePoint> points;
    double read = 0;
    ASSERT_TRUE(ReadOnePort(text, points, read)) << text;
    EXPECT_DOUBLE_EQ(read, static_cast<double>(reference));
    ASSERT_EQ(points.size(), 9u) << text;
    for (size_t i = 0; i < points.size(); ++i) {
      const Computation& step = swept.Results.Computations[i];
      EXPECT_NEAR(points[i].MHz, step.FrequencyMHz, 1e-9);
      const ComplexValue z = step.Sources[0].Impedance;
      EXPECT_NEAR(points[i].R, z.Re, 1e-6 * std::abs(std::complex<double>(z.Re, z.Im))) << text;
      EXPECT_NEAR(points[i].X, z.Im, 1e-6 * std::abs(std::complex<double>(z.Re, z.Im))) << text;
    }
  }
}

TEST(Touchstone, AStepWithoutFiguresIsACommentAndTheFileSitsBesideTheDeck) {
  NecResults sweep;
  sweep.Computations.resize(2);
  sweep.Computations[0].FrequencyMHz = 14;
  sweep.Computations[0].Sources.push_back({});
  sweep.Computations[0].Sources[0].Impedance = {50, 0};
  sweep.Computations[1].FrequencyMHz = 14.5;
  const std::string text = TouchstoneText(sweep, 50, "x.nec");
  EXPECT_NE(text.find("\n14 0 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n! 14.500 MHz: not computed\n"), std::string::npos) << text;
  std::vector<TouchstonePoint> points;
  double reference = 0;
  ASSERT_TRUE(ReadOnePort(text, points, reference));
  EXPECT_EQ(points.size(), 1u);

  EXPECT_EQ(TouchstonePathFor("/d/dipole.nec"), "/d/dipole.s1p");
  EXPECT_EQ(TouchstonePathFor("/d/YAGI.NEC"), "/d/YAGI.s1p");
  EXPECT_EQ(TouchstonePathFor("/d.x/deck"), "/d.x/deck.s1p");
  EXPECT_EQ(TouchstonePathFor("/d/.nec"), "/d/.nec.s1p");
  EXPECT_EQ(TouchstonePathFor("/d/a.deck"), "/d/a.deck.s1p");
}

}  // namespace
