// korvanex --check=MODEL [--frequency=MHZ] on model files in a directory.
#include "modelfiles/check_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "model/store.h"
#include "modelfiles/element_record.h"
#include "platform/files.h"
#include "tests/support/console_fixture.h"

namespace {

// Both radii are 1 mm; the fields not set here keep whatever MajorElement starts with.
MajorElement Wire(Vector3 from, Vector3 to) {
  MajorElement e;
  e.NodeCount = 2;
  e.Nodes[0] = from;
  e.Nodes[1] = to;
  e.Wire.RadiusStart = e.Wire.RadiusEnd = 0.001f;
  return e;
}

// Returns void because ASSERT_TRUE leaves the enclosing function with a plain return. The 0.3 m
// length written beside the elements fixes the segment counts expected below.
void WriteModel(const TempDir& dir, const std::string& name, std::vector<MajorElement> elements) {
  std::string error;
  ASSERT_TRUE(WriteFileReplacing(dir.File(name + ".he"),
                                 EncodeElementFile(elements.data(), static_cast<int>(elements.size())),
                                 error));
  ASSERT_TRUE(WriteFileReplacing(dir.File(name + ".seg"), EncodeSegmentLength(0.3f), error));
}

TEST(CheckCommand, PrintsTheFindingsAndGivesTheStatus) {
  TempDir dir;
  WriteModel(dir, "DIPOLE", {Wire({0, 0, 8}, {0, 0, 13.1f})});
  WriteModel(dir, "CROSS", {Wire({-0.45f, 0, 1}, {0.45f, 0, 1}), Wire({0, -0.45f, 1}, {0, 0.45f, 1})});
  std::string error;
  // A record with node count 0, and a model of no element.
  ASSERT_TRUE(WriteFileReplacing(dir.File("BROKEN.he"), std::string(MajorElementBytes, '\0'), error));
  // The length file is valid, so the error can come from the element record alone.
  ASSERT_TRUE(WriteFileReplacing(dir.File("BROKEN.seg"), EncodeSegmentLength(0.3f), error));
  WriteModel(dir, "EMPTY", {});
  // DIPOLE is 5.1 m long, which at 0.3 m gives 17 segments. At 120 MHz the wavelength is about 2.5
  // m and a segment is 0.12 of it, a warning that leaves the status at 0; at 300 MHz it is 0.3, an
  // error with status 1. CROSS has two 0.9 m wires of three segments, whose middle ones meet at
  // (0, 0, 1). Elements are numbered from 0 and segments from 1.
  const struct {
    std::string Model;
    std::vector<long double> Frequencies;
    int Status;
    std::string Out;  // the whole output; for an unreadable model, what the error names
  } cases[] = {
      {dir.File("DIPOLE"), {29}, 0, dir.File("DIPOLE") + ": 17 segments\nThe model passed every check.\n"},
      {dir.File("DIPOLE.he"), {}, 0, dir.File("DIPOLE") + ": 17 segments\nThe model passed every check.\n"},
      {dir.File("DIPOLE.seg"), {120}, 0,
       dir.File("DIPOLE") +
           ": 17 segments\nWarning: element 0 segment 1: 0.12 wavelength long at 120 MHz (limit 0.1)\n"},
      {dir.File("DIPOLE"), {29, 300}, 1,
       dir.File("DIPOLE") +
           ": 17 segments\nError: element 0 segment 1: 0.3 wavelength long at 300 MHz (limit 0.25)\n"},
      {dir.File("CROSS"), {}, 1,
       dir.File("CROSS") +
           ": 6 segments\nError: element 0 segment 2: crosses element 1 at (0, 0, 1), 0 m apart (limit "
           "0.0003 m)\n"},
      {dir.File("MISSING"), {}, 2, "MISSING"},
      {dir.File("BROKEN"), {}, 2, "BROKEN.he"},
      {dir.File("EMPTY"), {}, 2, "EMPTY holds no element"},
  };
  for (const auto& c : cases) {
    ResetModelStore();
    std::ostringstream out, err;
    EXPECT_EQ(RunCheckCommand({c.Model, c.Frequencies}, out, err), c.Status) << c.Model << err.str();
    // Status 2 means the model could not be checked: the reason goes to the error stream and the
    // output stays empty, whereas findings go to the output.
    if (c.Status == 2) {
      EXPECT_EQ(out.str(), "") << c.Model;
      EXPECT_NE(err.str().find(c.Out), std::string::npos) << err.str();
    } else {
      EXPECT_EQ(out.str(), c.Out) << c.Model;
      EXPECT_EQ(err.str(), "") << c.Model;
    }
  }
}

}  // namespace
