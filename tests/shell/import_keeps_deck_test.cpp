// A deck imported and written again through the command line: the
// program's own decks come back card for card, and decks written here with
// wires of differing segment lengths and junctions inside wires come back
// with nec2c's same segment count and impedance.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "compute/nec_run.h"
#include "modelfiles/element_record.h"
#include "platform/files.h"
#include "shell/command_line.h"
#include "tests/support/test_models.h"
#include "tests/shell/command_line_run.h"
#include "tests/shell/saved_model.h"
#include "tests/support/console_fixture.h"

namespace {

class ImportKeepsDeckTest : public ConsoleTest {
 protected:
  int CommandLine(const std::vector<std::string>& options) { return RunCommandLine(options, out, err); }
  std::string Read(const std::string& name) {
    std::string text;
    EXPECT_TRUE(ReadWholeFile(dir.File(name), text)) << name;
    return text;
  }
  void Write(const std::string& name, const std::string& text) {
    std::string error;
    ASSERT_TRUE(WriteFileReplacing(dir.File(name), text, error)) << error;
  }
  // MODEL.nec written from MODEL at the frequency and sources given.
  std::string WriteDeck(const std::string& model, const std::vector<std::string>& answers) {
    std::vector<std::string> options = {"--deck=" + dir.File(model), "--output=" + dir.File(model + ".nec"),
                                        "--commas"};
    options.insert(options.end(), answers.begin(), answers.end());
    EXPECT_EQ(CommandLine(options), 0) << err.str();
    return Read(model + ".nec");
  }
  void Import(const std::string& deck, const std::string& model) {
    EXPECT_EQ(CommandLine({"--import=" + dir.File(deck), "--output=" + dir.File(model)}), 0) << err.str();
  }

  TempDir dir;
  std::ostringstream out, err;
};

// The GW and GC cards of a deck in comma layout, each without its tag.
std::vector<std::string> GeometryCards(const std::string& deck) {
  std::vector<std::string> cards;
  std::istringstream lines(deck);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("GW", 0) != 0 && line.rfind("GC", 0) != 0) continue;
    if (line.rfind("GW", 0) == 0) {
      const size_t tag = line.find(',');
      const size_t segments = line.find(',', tag + 1);
      line.erase(tag, segments - tag);
    }
    cards.push_back(line);
  }
  return cards;
}

struct Computed {
  int Segments = -1;
  ComplexValue Impedance;
};

Computed Compute(const std::string& deck) {
  DeckComputation done = ComputeDeckText(deck);
  EXPECT_EQ(done.Fault, RunFault::None) << done.Message << "\n" << deck;
  Computed c;
  if (done.Fault != RunFault::None) return c;
  c.Segments = done.Results.SegmentCount;
  c.Impedance = done.Results.Computations.at(0).Sources.at(0).Impedance;
  return c;
}

void ExpectSameComputation(const std::string& a, const std::string& b, const std::string& name) {
  const Computed first = Compute(a), second = Compute(b);
  EXPECT_EQ(first.Segments, second.Segments) << name;
  // nec2c prints five digits; both runs read the same ones.
  EXPECT_EQ(first.Impedance.Re, second.Impedance.Re) << name << "\n" << a << "\n" << b;
  EXPECT_EQ(first.Impedance.Im, second.Impedance.Im) << name;
}

TEST_F(ImportKeepsDeckTest, TheProgramsOwnDecksComeBackCardForCard) {
  const struct {
    const char* Name;
    float Length;
    std::vector<std::pair<Vector3, Vector3>> Wires;
    float RadiusEnd;  // of the first wire: a taper when it differs
    const char* Source;
  } models[] = {
      {"dipole", 0.25f, {{{0, 0, -2.5f}, {0, 0, 2.5f}}}, 0.001f, "--source=0:11"},
      {"tapered", 0.3f, {{{0, 0, -2.5f}, {0, 0, 2.5f}}}, 0.003f, "--source=0:9"},
      {"inverted vee", 0.4f,
       {{{-3, 0, 6}, {0, 0, 8}}, {{0, 0, 8}, {3, 0, 6}}, {{0, 0, 0}, {0, 0, 8}}}, 0.001f, "--source=2:1"},
      {"yagi", 0.2f,
       {{{0, -2.6f, 5}, {0, 2.6f, 5}}, {{1.5f, -2.4f, 5}, {1.5f, 2.4f, 5}}, {{-1.5f, -2.7f, 5}, {-1.5f, 2.7f, 5}}},
       0.001f, "--source=0:14"},
  };
  for (const auto& m : models) {
    SCOPED_TRACE(m.Name);
    ResetModelStore();
    Model.NominalSegmentLength = m.Length;
    for (size_t i = 0; i < m.Wires.size(); ++i) {
      AddWire(m.Wires[i].first, m.Wires[i].second, 0.001f, i == 0 ? m.RadiusEnd : 0.001f);
    }
    SaveStoreAsFiles(dir, "SC");
    const std::vector<std::string> answers = {"--frequency=29", m.Source};
    const std::string first = WriteDeck("ANT", answers);
    Write("first.nec", first);
    Import("first.nec", "back");
    const std::string again = WriteDeck("back", answers);
    EXPECT_EQ(GeometryCards(again), GeometryCards(first)) << first << "\n" << again;
    ExpectSameComputation(first, again, m.Name);
  }
}

TEST_F(ImportKeepsDeckTest, DecksFromElsewhereKeepTheirSegmentsAndJunctions) {
  const struct {
    const char* Name;
    std::string Geometry;  // GW cards up to GE
    std::string Ground;    // the deck's GN card, "" for free space
    std::vector<std::string> Answers;  // --deck's frequency, source and ground for the model
    int Wires, Elements;
  } decks[] = {
      // Two wires of different segment lengths, one of them of an odd count
      // fed in its middle.
      {"differing lengths",
       "GW 1 21 0 -2.5 5 0 2.5 5 .001\nGW 2 7 1.2 -2.3 5 1.2 2.3 5 .0015\nGE 0\n", "",
       {"--frequency=29", "--source=0:11"}, 2, 2},
      // A mast over a perfect ground with three stays ending on its 12th
      // segment boundary, and a top wire at its end.
      {"mast with stays",
       "GW 1 20 0 0 0 0 0 10 .01\nGW 2 9 0 0 6 4 0 0 .002\nGW 3 9 0 0 6 -2 3.4641 0 .002\n"
       "GW 4 9 0 0 6 -2 -3.4641 0 .002\nGW 5 5 0 0 10 1 0 10 .003\nGE 1\n",
       "GN 1\n", {"--frequency=7.1", "--source=0:1", "--ground=connected"}, 5, 6},
      // A frame: two posts stand on inner boundaries of the base wire,
      // which becomes three elements; the source on the first post.
      {"frame",
       "GW 1 10 -1 0 0 1 0 0 .001\nGW 2 6 -0.6 0 0 -0.6 0 1.2 .001\nGW 3 6 0.6 0 0 0.6 0 1.2 .001\n"
       "GW 4 12 -0.6 0 1.2 0.6 0 1.2 .001\nGE 0\n",
       "", {"--frequency=100", "--source=3:3"}, 4, 6},
  };
  for (const auto& d : decks) {
    SCOPED_TRACE(d.Name);
    ResetModelStore();
    // The original deck's own source.
    const std::string ex = std::string(d.Name) == "frame" ? "EX 0 2 3 0 1 0\n"
                           : std::string(d.Name) == "mast with stays" ? "EX 0 1 1 0 1 0\n"
                                                                       : "EX 0 1 11 0 1 0\n";
    const std::string frequency = d.Answers[0].substr(12);
    const std::string original = "CM " + std::string(d.Name) + "\nCE\n" + d.Geometry + d.Ground +
                                 "FR 0 1 0 0 " + frequency + " 0\n" + ex + "XQ\nEN\n";
    Write("original.nec", original);
    Import("original.nec", "imported");
    if (d.Elements != d.Wires) {
      EXPECT_NE(out.str().find(" as " + std::to_string(d.Elements) + " wire elements"), std::string::npos)
          << out.str();
    }
    const std::string written = WriteDeck("imported", d.Answers);
    ExpectSameComputation(original, written, d.Name);
  }
}

TEST_F(ImportKeepsDeckTest, LoadsLinesAndGroundComeBackAndTheDeckTakesTheProposals) {
  const struct {
    const char* Name;
    std::string Deck;
    std::string Kept;
  } decks[] = {
      {"loaded pair over real ground",
       "CM loaded pair\nCE\nGW 1 21 -2.5 0 8 2.5 0 8 .001\nGW 2 15 -2.4 1.5 8 2.4 1.5 8 .001\nGE 1\n"
       "GN 2 0 0 0 13 0.005\nLD 0 2 8 8 10 1e-6 0\nLD 4 1 3 4 20 -15\nLD 5 0 0 0 5.8e7\n"
       "TL 1 11 2 8 75 1.2 0 0 0 0\nFR 0 1 0 0 29 0\nEX 0 1 11 0 1 0\nXQ\nEN\n",
       "1 source, 3 loads, 1 transmission line, the wire conductivity, a real ground and 29 MHz"},
      {"mast over a radial screen",
       "CM mast\nCE\nGW 7 11 0 0 0.5 0 0 5.5 .01\nGE 1\nGN 0 16 0 0 13 .005 3 .002\nFR 0 1 0 0 14 0\n"
       "EX 0 7 1 0 1 0.5\nXQ\nEN\n",
       "1 source, a real ground with 16 radials and 14 MHz"},
  };
  for (const auto& d : decks) {
    SCOPED_TRACE(d.Name);
    ResetModelStore();
    Write("original.nec", d.Deck);
    Import("original.nec", "imported");
    EXPECT_NE(out.str().find("Kept from its cards after GE: " + d.Kept + ".\n"), std::string::npos) << out.str();
    EXPECT_EQ(err.str(), "");
    std::vector<std::string> options = {"--deck=" + dir.File("imported"), "--output=" + dir.File("imported.nec")};
    EXPECT_EQ(CommandLine(options), 0) << err.str();
    EXPECT_NE(err.str().find("the model's proposed frequency, "), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("the model's proposed source "), std::string::npos) << err.str();
    ExpectSameComputation(d.Deck, Read("imported.nec"), d.Name);
  }
}

TEST_F(ImportKeepsDeckTest, CardsAModelDoesNotHoldAreNamedWithTheirLines) {
  Write("original.nec",
        "CM\nCE\nGW 1 9 0 0 -2 0 0 2 .001\nGW 2 9 1 0 -2 1 0 2 .001\nGE 0\nNT 1 5 2 5 0 0.01 0 0 0 0.01\n"
        "EX 1 1 1 0 0 0 0\nFR 0 5 0 0 28 0.5\nLD 0 4 1 1 10 0 0\nPT -1\nXQ\nEN\n");
  Import("original.nec", "imported");
  EXPECT_EQ(err.str(),
            "korvanex: " + dir.File("original.nec") + ": warning: NT on line 6: networks are not held by a model.\n"
            "korvanex: " + dir.File("original.nec") + ": warning: EX on line 7: only voltage sources (type 0) are held.\n"
            "korvanex: " + dir.File("original.nec") + ": warning: FR on line 8: of its 5 frequencies the first is proposed.\n"
            "korvanex: " + dir.File("original.nec") + ": warning: LD on line 9: the deck has no segment 1 of tag 4.\n"
            "korvanex: " + dir.File("original.nec") + ": warning: PT on line 10: a model holds nothing of this card.\n");
  // No source proposed: --deck without --source refuses as before.
  EXPECT_EQ(CommandLine({"--deck=" + dir.File("imported"), "--output=" + dir.File("imported.nec")}), 2);
  EXPECT_NE(err.str().find("the model's proposed frequency, 28 MHz, is used."), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("korvanex: --deck needs at least one --source=ELEMENT:SEGMENT: " + dir.File("imported") +
                           " proposes no source.\n"),
            std::string::npos)
      << err.str();
  EXPECT_FALSE(RegularFileExists(dir.File("imported.nec")));
}

}  // namespace
