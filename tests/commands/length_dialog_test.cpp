/*
 * Drives the nominal segment length dialog with scripted keys and checks both what it draws and
 * what it does to the model. Called with true, it first asks the plain question; called with
 * false, it starts from elements that may not fit and asks for a longer length until they do.
 * Elements that cannot be segmented at any length are explained and deleted, each after a key
 * press, before the next question. The expected counts follow from span length divided by nominal
 * length, rounded up, so they change with the element sizes and the typed values.
 */
#include "commands/length_dialog.h"

#include <gtest/gtest.h>

#include "segmentation/segment.h"
#include "tests/support/plate_fixtures.h"
#include "tests/support/console_fixture.h"

namespace {

class LengthDialogTest : public ConsoleTest {
 protected:
  // Some of these elements do not segment: what the dialog is for.
  void Prepare(std::initializer_list<MajorElement> elements) { PrepareModel(elements); }
  // Looks through the whole screen, for messages whose row is not part of what a test checks.
  bool Shows(const std::string& text) const { return Screen().find(text) != std::string::npos; }
};

TEST_F(LengthDialogTest, EmptyModelProposesPointThree) {
  // A length other than 0.3 is set first, so that the proposal of 0.3000 cannot simply be the
  // current value shown again.
  Model.NominalSegmentLength = 0.5f;
  MenuItem next = MenuItem::NoSuggestion;
  Drive("{Enter}", [&] { next = SetNominalSegmentLength(true); });
  EXPECT_EQ(Row(1).substr(0, 38), "New nominal segment length:  0.3000  m");
  EXPECT_EQ(Model.NominalSegmentLength, 0.3f);
  EXPECT_EQ(next, MenuItem::AddElement);
  EXPECT_TRUE(Model.SegmentLengthGiven);
}

TEST_F(LengthDialogTest, OnlyAChangeOfMoreThanOneThousandthResegments) {
  struct Case {
    const char* typed;
    bool resegmented;
  } cases[] = {{"0.3002", false}, {"0.2998", false}, {"0.301", true}, {"0.2", true}};
  // Against the current 0.3, a typed 0.3002 or 0.2998 is a change of about 0.07 percent and leaves
  // the elements alone, while 0.301 is 0.33 percent and cuts them again.
  for (const Case& c : cases) {
    ResetModelStore();
    Prepare({Rectangle(1, 2)});
    Model.Elements[0].Subdivisions[0] = 99;  // what a re-segmentation would overwrite
    MenuItem next = MenuItem::NoSuggestion;
    Drive(std::string(c.typed) + "{Enter}", [&] { next = SetNominalSegmentLength(true); });
    EXPECT_EQ(Model.Elements[0].Subdivisions[0] != 99, c.resegmented) << c.typed;
    EXPECT_EQ(Model.ModelSaved, !c.resegmented) << c.typed;
    // The suggested menu item follows the same decision: view the model when its elements were cut
    // again, otherwise go on adding elements.
    EXPECT_EQ(next, c.resegmented ? MenuItem::ViewModel : MenuItem::AddElement) << c.typed;
  }
}

TEST_F(LengthDialogTest, ZeroLengthIsRefused) {
  Prepare({Rectangle(1, 2)});
  con.Type("0{Enter}");
  // A refused 0 does not close the dialog. It waits for another value, and the script has none.
  EXPECT_THROW(SetNominalSegmentLength(true), KeyScriptExhausted);
  EXPECT_EQ(Row(24).substr(0, 61), "# It should be more than 0 and at most 90.0000 .  Try again. ");
  // The first span is 2 m long: 2 / 0.3 = 6.67, rounded up to 7. At 0.5 m, further down, it is
  // exactly 4.
  EXPECT_EQ(Model.Elements[0].Subdivisions[0], 7);  // nothing segmented at 0

  con.ClearKeys();
  Drive("0{Enter}0.5{Enter}", [] { SetNominalSegmentLength(true); });
  EXPECT_EQ(Model.NominalSegmentLength, 0.5f);
  EXPECT_EQ(Model.Elements[0].Subdivisions[0], 4);
  // The message of the refused 0 must be gone once a valid length has been accepted.
  EXPECT_EQ(Row(24), std::string(80, ' '));
}

TEST_F(LengthDialogTest, PlainFormTurnsIntoTheLengthenFormWhenAnElementNoLongerFits) {
  Prepare({Rectangle(1, 2)});
  // At 0.01 m the rectangle needs 600 boundary points.
  Drive("0.01{Enter}0.01{Enter}0.3{Enter}", [] { SetNominalSegmentLength(true); });
  // The first 0.01 answers the plain question and brings up the lengthen form with its message in
  // row 2. The second 0.01 is refused by that form, which repeats the message in row 5, and 0.3
  // then fits.
  EXPECT_EQ(Row(2).substr(0, 24), "# Too many subdivisions!");
  EXPECT_EQ(Row(3).substr(0, 36), "Lengthen the nominal segment length:");
  EXPECT_EQ(Row(5).substr(0, 24), "# Too many subdivisions!");
  EXPECT_EQ(Model.NominalSegmentLength, 0.3f);
  EXPECT_EQ(Model.ChordsA[0].ChordCount, 6);
}

TEST_F(LengthDialogTest, WireOfMoreThan255SegmentsNeedsALongerLength) {
  Prepare({MakeElement({{0, 0, 0}, {100, 0, 0}})});  // 334 segments at 0.3 m
  // The wire already fails at its present length, so the lengthen form is there from row 1.
  // Answering 0.3 again still gives 334 segments; 0.4 gives 100 / 0.4 = 250, within the limit of
  // 255.
  Drive("0.3{Enter}0.4{Enter}", [] { SetNominalSegmentLength(false); });
  EXPECT_EQ(Row(1).substr(0, 24), "# Too many subdivisions!");
  EXPECT_EQ(Row(4).substr(0, 24), "# Too many subdivisions!");
  EXPECT_EQ(Model.Elements[0].Subdivisions[0], 250);
  EXPECT_EQ(Model.ElementCount, 1);
}

// Elements that no length can mend, as a loaded file or an edited node may
// bring them, are explained and deleted so that the lengthen form ends.
TEST_F(LengthDialogTest, LengthenFormDeletesWhatNoLengthCanMend) {
  struct Case {
    const char* what;
    MajorElement broken;
    const char* message;
  } cases[] = {
      {"coincident corners", MakeElement({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
       "# Element 1 cannot be segmented: nodes 1 and 2 coincide."},
      {"corners on one line", MakeElement({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}),
       "# Element 1 cannot be segmented: its nodes lie on one line."},
      {"a wire of 30 km", MakeElement({{0, 0, 0}, {30000, 0, 0}}),
       "# Element 1 does not fit the limits at any nominal segment length."},
  };
  for (const Case& c : cases) {
    ResetModelStore();
    ConInstall(&con);
    // The broken element stands between two sound ones, so its deletion has to move the wire from
    // index 2 to index 1 and leave the rectangle where it is.
    Prepare({Rectangle(1, 2), c.broken, MakeElement({{0, 0, 0}, {0, 0, 1}})});
    // The message waits for a key; then the plain question, once.
    Drive("{Enter}{Enter}", [] { SetNominalSegmentLength(false); });
    EXPECT_EQ(Row(1).substr(0, std::string(c.message).size()), c.message) << c.what;
    EXPECT_EQ(Row(2).substr(0, 47), "It is deleted from the model.  Press any key...") << c.what;
    EXPECT_EQ(Row(3).substr(0, 27), "New nominal segment length:") << c.what;
    // Once the broken element is gone the others fit at the present length, so the plain question
    // follows and the lengthen form never appears.
    EXPECT_FALSE(Shows("Too many")) << c.what;
    EXPECT_EQ(Model.ElementCount, 2) << c.what;
    EXPECT_TRUE(Model.Elements[1].IsWire()) << c.what;
    EXPECT_EQ(Model.Elements[1].Nodes[1].z, 1) << c.what;
    EXPECT_FALSE(Model.ModelSaved) << c.what;
  }
}

TEST_F(LengthDialogTest, LengthenFormKeepsAskingForTheElementsALengthCanMend) {
  Prepare({Rectangle(1, 2), MakeElement({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}), MakeElement({{0, 0, 0}, {100, 0, 0}})});
  // Enter dismisses the message about the flat plate. The 100 m wire still needs 334 segments at
  // 0.3 m, so that answer is refused; 0.5 m gives 200. The wire has index 1 by then, because the
  // plate before it was deleted.
  Drive("{Enter}0.3{Enter}0.5{Enter}", [] { SetNominalSegmentLength(false); });
  EXPECT_TRUE(Shows("# Element 1 cannot be segmented: its nodes lie on one line."));
  EXPECT_EQ(Model.ElementCount, 2);
  EXPECT_EQ(Model.NominalSegmentLength, 0.5f);
  EXPECT_EQ(Model.Elements[1].Subdivisions[0], 200);
}

TEST_F(LengthDialogTest, ElementThatALongerLengthMakesDegenerateIsDeleted) {
  // A span of 0.000005 m has a subdivision at 0.3 m but none at 0.6 m.
  Prepare({Rectangle(1, 2), MakeElement({{0, 0, 0}, {1, 0, 0}, {1, 0.000005f, 0}, {0, 1, 0}})});
  // Makes sure the two nearly coincident corners were both kept at 0.3 m; otherwise the longer
  // length would have nothing to spoil.
  ASSERT_EQ(Model.Elements[1].NodeCount, 4);
  MenuItem next = MenuItem::NoSuggestion;
  // The first Enter accepts 0.6, the second answers the message about the deleted plate. Doubling
  // the length halves the ratio of the short span to it, from about 1.7e-5 to 0.8e-5.
  Drive("0.6{Enter}{Enter}", [&] { next = SetNominalSegmentLength(true); });
  EXPECT_TRUE(Shows("# Element 1 cannot be segmented: nodes ")) << Screen();
  EXPECT_EQ(Model.ElementCount, 1);
  EXPECT_EQ(next, MenuItem::ViewModel);
}

}  // namespace
