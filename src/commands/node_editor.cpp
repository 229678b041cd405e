/*
 * Moves a node shared by several elements to a new position and segments the elements it touches
 * again. MoveMajorNode works through the store element by element, changing the model directly and
 * keeping the old state of what it changes, so that a failure at one element can undo the earlier
 * ones too. The dialog asks for both positions, then turns the result into a notice, an error or
 * the segment length dialog.
 */
#include <memory>
#include <string>

#include "commands/commands.h"
#include "commands/electrical_notices.h"
#include "commands/element_editor.h"
#include "commands/length_dialog.h"
#include "commands/range_placement.h"
#include "commands/rigid_transforms.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "terminal/console.h"
#include "segmentation/geometry.h"
#include "segmentation/segment.h"

namespace {

// The elements as they were before the move, for undoing a move that would
// spoil one of them: about 130 KB, allocated once per move.
struct NodeMoveBackup {
  // Tells which slots of the arrays below are filled; the others hold nothing to restore.
  bool Changed[MaxElements];
  MajorElement Elements[MaxElements];
  ChordTable ChordsA[MaxElements];
  ChordTable ChordsB[MaxElements];
};

// Undoes elements 0 to upTo, the ones the loop of MoveMajorNode has reached, with their chord
// tables, which must match the nodes.
void Restore(const NodeMoveBackup& backup, int upTo) {
  for (int e = 0; e <= upTo; ++e) {
    if (!backup.Changed[e]) continue;
    Model.Elements[e] = backup.Elements[e];
    Model.ChordsA[e] = backup.ChordsA[e];
    Model.ChordsB[e] = backup.ChordsB[e];
  }
}

// Moves the matching nodes of element e, keeping its old state in `backup`;
// true when any matched.
bool MoveNodesOf(NodeMoveBackup& backup, int e, const Vector3& from, const Vector3& to) {
  MajorElement& element = Model.Elements[e];
  bool any = false;
  for (int j = 0; j < element.NodeCount; ++j) {
    if (!SamePoint(element.Nodes[j], from)) continue;
    // The copy is made at the first match, before any node is written; a later match in the same
    // element must not replace it with a half-moved state.
    if (!any) {
      backup.Changed[e] = true;
      backup.Elements[e] = element;
      backup.ChordsA[e] = Model.ChordsA[e];
      backup.ChordsB[e] = Model.ChordsB[e];
    }
    element.Nodes[j] = to;
    any = true;
  }
  return any;
}

TerminatingKey EditCoordinatesRow(const char* label, Vector3& point, int& column) {
  ConTextColour(LightGreen);
  ConWrite(label);
  WriteVectorRow(point);
  TerminatingKey key;
  // The label has 17 characters and the bracket one, so the first number starts at column 19; a
  // step of 11 is ten characters and a comma.
  EditVectorRow(point, 10, 4, 19, 11, ConWhereY(), column, key);
  ConNewLine();
  return key;
}

// Called after the model has been restored; it waits for a key so the message can be read before
// the menu returns.
void ReportSpoiledElement(int e, const std::string& reason) {
  ConTextColour(LightRed);
  ConWriteWrapped("# Major element " + IntToText(e) + " cannot be segmented: " + reason + ".");
  ConNewLine();
  Beep();
  ConTextColour(LightGreen);
  ConWrite("No node was moved.  Press any key...");
  ConNewLine();
  WaitForKey();
}

}  // namespace

NodeMoveResult MoveMajorNode(const Vector3& from, const Vector3& to, int& spoiledElement,
                             std::string& reason) {
  const auto backup = std::make_unique<NodeMoveBackup>();
  bool anyMoved = false, allFit = true;
  for (int e = 0; e < Model.ElementCount; ++e) {
    backup->Changed[e] = false;
    if (!MoveNodesOf(*backup, e, from, to)) continue;
    anyMoved = true;
    MajorElement& element = Model.Elements[e];
    // Coincident nodes are named before the plate is re-ordered, in the
    // numbering the user knows.
    SegmentFailure failure = SegmentFailure::None;
    reason.clear();
    bool ok = !FindDegenerate(element, reason);
    // The steps stop at the first failure, so SegmentElement gets a plate whose nodes are already
    // in order. A failure before it leaves `failure` at None, which counts as degenerate below.
    if (ok && !element.IsWire() && !OrderPlateNodes(element)) ok = false;
    if (ok) ok = SegmentElement(element, Model.ChordsA[e], Model.ChordsB[e], true, &failure);
    // An element that no longer fits at any length would only be deleted by
    // the lengthen dialog; the move is refused instead.
    if (!ok && failure == SegmentFailure::TooManySubdivisions && !FitsAtLongestLength(e)) {
      reason = "it fits at no segment length";
      failure = SegmentFailure::Degenerate;
    }
    if (!ok && failure != SegmentFailure::TooManySubdivisions) {
      // The reason is worked out from the moved nodes, so this has to come before Restore puts the
      // old ones back.
      if (reason.empty()) reason = DegenerateReason(element);
      Restore(*backup, e);
      spoiledElement = e;
      return NodeMoveResult::Degenerate;
    }
    // Too many subdivisions alone does not end the loop: the remaining elements still move, and
    // the caller is told to ask for a longer segment length.
    allFit = allFit && ok;
  }
  if (!anyMoved) return NodeMoveResult::NoMatch;
  return allFit ? NodeMoveResult::Moved : NodeMoveResult::DoesNotFit;
}

MenuItem EditMajorNode() {
  ConTextColour(LightGreen);
  ConWrite("Edit the (x,y,z) coordinates of the node to be modified.  All");
  ConNewLine();
  ConWrite("major elements containing this node will be modified.");
  ConNewLine();
  ConNewLine();
  Vector3 from{0, 0, 0};
  int column = 0;
  if (EditCoordinatesRow("Old coordinates: ", from, column).IsEsc()) return MenuItem::NoSuggestion;
  // The new position starts as a copy of the old, so the user retypes just the coordinates that
  // differ.
  Vector3 to = from;
  if (EditCoordinatesRow("New coordinates: ", to, column).IsEsc()) return MenuItem::NoSuggestion;

  int spoiled = 0;
  std::string reason;
  switch (MoveMajorNode(from, to, spoiled, reason)) {
    case NodeMoveResult::DoesNotFit:
      Model.ModelSaved = false;
      return SetNominalSegmentLength(false);
    case NodeMoveResult::Moved:
      Model.ModelSaved = false;
      FollowSegmentationAndTell();
      break;
    case NodeMoveResult::Degenerate:
      ReportSpoiledElement(spoiled, reason);
      break;
    case NodeMoveResult::NoMatch:
      break;
  }
  return MenuItem::NoSuggestion;
}
