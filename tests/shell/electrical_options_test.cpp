// --deck with the model's .elec and the options that give a deck its
// material, loads, lines and real ground: what is given replaces the
// model's material and ground and adds to its loads and lines; a bad value
// is refused with exit 2 and a message naming the option.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "model/store.h"
#include "modelfiles/model_file_paths.h"
#include "platform/files.h"
#include "shell/command_line.h"
#include "tests/support/model_builders.h"
#include "tests/support/console_fixture.h"

namespace {

// Runs --deck through HandleCommandLine on a two-wire model and checks either the cards written or
// the refusal. SetUp saves the model as files and empties the store, Deck runs one command line
// over those files, and Written reads the deck and deletes it. The cases of a test share one saved
// model, while each run clears the message streams, so err tells only about the latest Deck call.
class ElectricalOptionsTest : public ConsoleTest {
 protected:
  // Two dipoles of 21 segments; the model's copper and a load on the
  // first, over average ground by Sommerfeld-Norton.
  void SetUp() override {
    ConsoleTest::SetUp();
    // Each wire is 10.5 long, so a nominal length of 0.5 gives 10.5 / 0.5 = 21 segments, and the
    // source that Deck puts on 0:11 sits in the middle of the first wire.
    Model.NominalSegmentLength = 0.5f;
    AddWire({0, -5.25f, 5}, {0, 5.25f, 5});
    AddWire({5, -5.25f, 5}, {5, 5.25f, 5});
    Model.Electrical.Material.Kind = MaterialKind::Copper;
    Model.Electrical.Loads[0] = {LoadKind::Series, {0, 3, 21}, 10, 0, 0, 0};
    Model.Electrical.LoadCount = 1;
    Model.Electrical.Ground.Kind = GroundKind::RealGround;
    std::string problem;
    ASSERT_TRUE(WriteModelFiles(ModelPath{dir.Path(), "PAIR"}, problem)) << problem;
    // Emptied once the files exist, so that the copper, the load and the ground reach a deck by
    // way of the files and not from what was left in memory.
    ResetModelStore();
  }
  int Deck(const std::vector<std::string>& more) {
    std::vector<std::string> options = {"korvanex", "--deck=" + dir.File("PAIR"), "--output=" + dir.File("d.nec"),
                                        "--frequency=14.2", "--source=0:11"};
    options.insert(options.end(), more.begin(), more.end());
    // The pointers lead into the strings of options, so they are taken after the last insert;
    // growing options later could leave them dangling.
    std::vector<const char*> argv;
    for (const std::string& o : options) argv.push_back(o.c_str());
    out.str("");
    err.str("");
    int status = -1;
    EXPECT_FALSE(HandleCommandLine(static_cast<int>(argv.size()), argv.data(), out, err, status));
    return status;
  }
  std::string Written() {
    std::string deck;
    EXPECT_TRUE(ReadWholeFile(dir.File("d.nec"), deck));
    // With the old deck gone, a later run that writes nothing fails in the read instead of passing
    // on earlier cards.
    RemoveFile(dir.File("d.nec"));
    return deck;
  }
  TempDir dir;
  std::ostringstream out, err;
};

// The wire conductivity leads the LD cards, then comes the model's own load, then the given ones.
// Element numbers stand as tags, counted from 0: --load=1:21:impedance:50,-20 becomes LD 4 1 21
// 21. A line given without a length is written with length 0.
TEST_F(ElectricalOptionsTest, TheModelsItemsAndTheGivenOnesGoIntoTheDeck) {
  const struct {
    const char* what;
    std::vector<std::string> options;
    std::vector<std::string> cards;  // in this order between GE and FR
  } cases[] = {
      {"the model's own", {},
       {"GE  1", "GN  2    0    0    0        13     0.005", "LD  5    0    0    0   5.8E+07         0         0",
        "LD  0    0    3    3        10         0         0", "PT -1"}},
      {"material and ground replaced, a load and a line added",
       {"--material=aluminium", "--ground=real:80,5:reflection", "--radials=16,5,0.001",
        "--load=1:21:impedance:50,-20", "--line=0:11:1:11:-300", "--line=0:1:1:1:50:7.5"},
       {"GE  1", "GN  0   16    0    0        80         5         5     0.001",
        "LD  5    0    0    0   3.5E+07         0         0", "LD  0    0    3    3        10         0         0",
        "LD  4    1   21   21        50       -20         0",
        "TL  0   11    1   11      -300         0         0         0         0         0",
        "TL  0    1    1    1        50       7.5         0         0         0         0", "PT -1"}},
      {"a perfect ground given", {"--ground=connected", "--material=1e6", "--load=0:5:parallel:0,1e-6,1e-10"},
       {"GE  1", "GN  1", "LD  5    0    0    0     1E+06         0         0",
        "LD  0    0    3    3        10         0         0", "LD  1    0    5    5         0     1E-06     1E-10",
        "PT -1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Deck(c.options), 0) << err.str();
    const std::string deck = Written();
    // The comparison takes everything from GE up to but not including FR, so an extra, missing or
    // misplaced card fails too.
    const size_t from = deck.find("GE"), to = deck.find("FR");
    std::string expected;
    for (const std::string& card : c.cards) expected += card + "\r\n";
    EXPECT_EQ(deck.substr(from, to - from), expected);
  }
}

// The limits are tried one step outside: element 2 where the last is 1, segment 22 of 21.
// --radials alone is refused although the model's own ground is real, because the reflection
// ground has to be given with it.
TEST_F(ElectricalOptionsTest, ABadValueIsRefusedWithExitTwoNamingTheOption) {
  const struct {
    std::string option;
    const char* message;  // the start of the first line of standard error
  } cases[] = {
      {"--load=0:3:series:-1,0,0", "korvanex: --load takes E:S:series:R,L,C"},
      {"--load=0:3:trap:1,0,0", "korvanex: --load takes"},
      {"--load=0:3:impedance:50", "korvanex: --load takes"},
      {"--line=0:3:1:3:0", "korvanex: --line takes E1:S1:E2:S2:Z0[:LENGTH]"},
      {"--line=0:3:1:3:50:-2", "korvanex: --line takes"},
      {"--material=gold", "korvanex: --material takes perfect, copper"},
      {"--material=0", "korvanex: --material takes"},
      {"--ground=real:0.5,0.005", "korvanex: --ground takes none, connected, isolated or real:EPS,SIGMA"},
      {"--ground=real:13,0", "korvanex: --ground takes"},
      {"--radials=16,5,0.001", "korvanex: --radials goes with --ground=real:EPS,SIGMA:reflection."},
      {"--radials=2.5,5,0.001", "korvanex: --radials takes N,LENGTH,RADIUS"},
      {"--load=2:1:series:1,0,0", "korvanex: --load=2:1:series:1,0,0: element 2 is no wire element of the model"},
      {"--load=0:22:series:1,0,0", "korvanex: --load=0:22:series:1,0,0: wire element 0 has segments 1 to 21"},
      {"--line=0:4:0:4:50", "korvanex: --line=0:4:0:4:50: a line joins two different segments"},
      {"--line=1:4:0:30:50", "korvanex: --line=1:4:0:30:50: wire element 0 has segments 1 to 21"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    EXPECT_EQ(Deck({c.option}), 2);
    // rfind at position 0 matches only at the very start, so nothing may be printed before the
    // refusal.
    EXPECT_EQ(err.str().rfind(c.message, 0), 0u) << err.str();
    EXPECT_FALSE(PathExists(dir.File("d.nec")));
  }
  // The options go with --deck only.
  std::vector<const char*> argv = {"korvanex", "--count=x", "--load=0:1:series:1,0,0"};
  int status = -1;
  HandleCommandLine(3, argv.data(), out, err, status);
  EXPECT_EQ(status, 2);
}

}  // namespace
