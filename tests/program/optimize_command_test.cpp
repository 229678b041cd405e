// korvanex --optimize: the best model written, the before and after table
// on standard output, the exit status telling whether every goal was met.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/shell/command_line_run.h"
#include "tests/support/console_fixture.h"

namespace {

// Runs the command line inside the test process and checks what --optimize reports and writes. A
// dipole deck is first imported as a model, and each case then optimizes that model with its own
// options added to a shared set. The model's files are only read from then on, as each case names
// another output, so the cases start from the same lengths. The two streams come back as strings
// that replace those of the run before.
int RunKorvanex(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
  std::ostringstream o, e;
  const int status = RunCommandLine(arguments, o, e);
  out = o.str();
  err = e.str();
  return status;
}

}  // namespace

TEST(OptimizeCommand, WritesTheBestModelAndTellsWhetherEveryGoalWasMet) {
  TempDir dir;
  std::ofstream(dir.File("dipole.nec"), std::ios::binary)
      << "CM 29 MHz dipole, too long\r\nCE\r\nGW 1 13 0 -2.575 0 0 2.575 0 0.001\r\nGE 0\r\nEN\r\n";
  std::string out, err;
  ASSERT_EQ(RunKorvanex({"--import=" + dir.File("dipole.nec"), "--output=" + dir.File("dipole"), "--length=0.4"}, out, err),
            0)
      << err;
  // Segment 7 is the middle one of the 13 segments. The bounds include 1, the model's own value,
  // since bounds without it are refused, as 1.1 to 1.2 are below.
  const std::vector<std::string> common = {"--optimize=" + dir.File("dipole"), "--frequency=29", "--source=0:7",
                                           "--vary=length:0:0.935,1"};
  struct Case {
    std::vector<std::string> More;
    int Status;
    std::string OutPart, ErrPart;
    bool Written;
    std::string Met = "";  // how the goal's row ends
  } cases[] = {
      {{"--output=" + dir.File("met"), "--goal=resonance:29"}, 0,
       "X = 0 at 29 MHz                          ", "every goal met.", true, "yes"},
      // 300 ohms lie beyond the bounds: the best model is still written.
      {{"--output=" + dir.File("unmet"), "--goal=impedance:29:300,0", "--evaluations=8"}, 1,
       "Z = 300 + j0 at 29 MHz", "8 evaluations, the evaluation limit reached.", true, "no"},
      // A gain has no threshold: met, and searched for until the limit.
      {{"--output=" + dir.File("cut"), "--goal=gain:29:phi=90", "--method=global", "--evaluations=12", "--seed=5"},
       0, "max gain, cut phi = 90 at 29 MHz", "12 evaluations, the evaluation limit reached.", true, "yes"},
      {{"--output=" + dir.File("refused"), "--goal=resonance:29", "--vary=radius:4:0.001,0.002"}, 2, "",
       "variable 2: element 4 is no wire element of the model", false},
      {{"--output=" + dir.File("refused"), "--goal=resonance:29", "--vary=length:0:1.1,1.2"}, 2, "",
       "variable 2: the bounds must hold the model's value 1", false},
      {{"--output=" + dir.File("refused"), "--goal=resonance:29", "--method=random"}, 2, "",
       "--method takes local or global, not \"random\".", false},
      {{"--output=" + dir.File("refused")}, 2, "", "--optimize needs at least one --goal.", false},
      {{"--output=" + dir.File("refused"), "--goal=resonance:29", "--seconds=0"}, 2, "",
       "--seconds takes 1 to 999999 seconds, not \"0\".", false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = common;
    // Options are appended, so a --vary in a case becomes variable 2 after the shared one, as the
    // expected messages say.
    arguments.insert(arguments.end(), c.More.begin(), c.More.end());
    const int status = RunKorvanex(arguments, out, err);
    EXPECT_EQ(status, c.Status) << c.More[0] << "\n" << err;
    EXPECT_NE(err.find(c.ErrPart), std::string::npos) << err;
    // An empty OutPart marks a refused run. It needs its own check, because searching for an empty
    // string succeeds in whatever was printed.
    if (c.OutPart.empty()) {
      EXPECT_EQ(out, "");
    } else {
      EXPECT_NE(out.find(c.OutPart), std::string::npos) << out;
      // The row runs from the goal's text to the end of its line, so its last characters are the
      // verdict: three for "yes", two for "no".
      const std::string row = out.substr(out.find(c.OutPart), out.find('\n', out.find(c.OutPart)) - out.find(c.OutPart));
      EXPECT_EQ(row.substr(row.size() - c.Met.size()), c.Met) << row;
      EXPECT_NE(out.find("length of element 0 (about its centre)   1.00000"), std::string::npos) << out;
    }
    // Dropping the 9 characters of "--output=" leaves the path, so --output must stay the first
    // option of every case.
    const std::string written = c.More[0].substr(9);
    EXPECT_EQ(std::filesystem::exists(written + ".he"), c.Written) << written;
    EXPECT_EQ(std::filesystem::exists(written + ".seg"), c.Written) << written;
  }
}
