// The excitation selection screen: the source segments of the next NEC
// computation and their complex voltages, picked segment by segment.
#pragma once

#include <cstdint>

struct GeometryPlan;
struct MajorElement;

constexpr int MaxExcitations = 10;

struct Excitation {
  uint8_t Element = 0;  // wire element, the NEC tag of its own card
  int16_t Segment = 0;  // from 1
  double Real = 0;      // volts
  double Imaginary = 0;
};

// Kept from one computation to the next within one deck.
struct ExcitationList {
  int16_t Count = 0;
  Excitation Entries[MaxExcitations];
};

// One call of the screen: its list, its top row and the highlighted cell.
struct SelectionScreen {
  ExcitationList* List = nullptr;
  int TopRow = 1;
  int Highlighted = -1;
};

// A wire element with at least one segment: what the screen offers.
bool IsSelectableWire(const MajorElement& element);
// Whether the model holds a selectable wire (the screen's precondition).
bool ModelHasSelectableWire();

// Index of the entry for (element, segment), searched from the last; -1.
int FindSelected(const ExcitationList& list, int element, int segment);
// Index of the entry that NEC takes for the same segment as (element,
// segment): a wire and its reversed copy share their segments; -1.
int FindSameNecSegment(const GeometryPlan& plan, const ExcitationList& list, int element,
                       int segment);
// Draws cell `index` of the selection row, highlighted or normal.
void DrawSelectionCell(SelectionScreen& screen, bool highlighted, int index);
// Runs the screen on rows topRow..topRow+13 until Esc, showing where the
// plan's cards place each segment. `limit` is how many segments may be
// selected; `changed` is set by every (un)selection.
// Precondition: ModelHasSelectableWire().
void SelectExcitations(const GeometryPlan& plan, ExcitationList& list, int limit, int topRow,
                       bool& changed);
