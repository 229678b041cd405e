/*
 * Turns a range of elements about an axis given by two points, and runs the dialog for the axis
 * and the angle. Both points and the angle live in Transforms, where the dialog edits them and the
 * callback reads them. The dialog keeps asking for the second point until it differs from the
 * first, because RotateRange divides out the length of the vector between them.
 */
#include <cmath>
#include <string>

#include "commands/commands.h"
#include "commands/element_editor.h"
#include "commands/range_placement.h"
#include "commands/rigid_transforms.h"
#include "console/entry.h"
#include "console/screen.h"
#include "terminal/codepage.h"
#include "terminal/console.h"
#include "segmentation/geometry.h"

namespace {

constexpr int MessageRow = 24;

// Writes `point` as an editable row and lets the user edit it, starting at x.
TerminatingKey EditPointRow(Vector3& point) {
  ConTextColour(LightCyan);
  ConWrite("     ");
  WriteVectorRow(point);
  int column = 0;
  TerminatingKey key;
  EditVectorRow(point, 10, 4, 7, 11, ConWhereY(), column, key);
  return key;
}

// Offers a towards point that differs from the axis point.
void SeparateTowardsPoint() {
  const Vector3& axis = Transforms.RotationAxisPoint;
  Vector3& towards = Transforms.RotationTowardsPoint;
  if (AxisPointsCoincide(towards, axis)) {
    // The result lies above the axis point by at least about 1: z=10 gives 12 and z=-10 also gives
    // 12. The factor 1.1 keeps the points apart for large values, where adding 1 to a float would
    // be lost in rounding.
    towards.z = static_cast<float>(std::fabs(1.1L * axis.z) + 1);
  }
}

// The refusal uses the message row and look of the number fields' range
// message, and goes away like it once a usable point is entered.
void ShowOnMessageRow(const std::string& message, int colour) {
  // Cursor and colours are put back at the end, since the dialog goes on writing from where it
  // stood.
  const int x = ConWhereX(), y = ConWhereY();
  const TextColours colours = ConColours();
  PlaceCursor(1, MessageRow, colour, Black);
  FillRow(1, ScreenColumns - 1, MessageRow, U' ');
  ConGotoXY(1, MessageRow);
  ConWrite(message);
  ConSetColours(colours);
  ConGotoXY(x, y);
}

}  // namespace

bool AxisPointsCoincide(const Vector3& a, const Vector3& b) {
  // The exact comparison catches identical points whatever tolerance SamePoint applies; their
  // difference would have no length to normalise.
  return SamePoint(a, b) || (a.x == b.x && a.y == b.y && a.z == b.z);
}

void RotateRange(int first, int last, int placementOffset, const Vector3& axisPoint,
                 const Vector3& towardsPoint, float angleDegrees) {
  Vector3 u;
  Subtract(towardsPoint, axisPoint, u);
  Normalise(u);
  const Real angle = angleDegrees * DegreesToRadians;
  const Real c = cosl(angle), s = sinl(angle);
  for (int e = first; e <= last; ++e) {
    const MajorElement& source = Model.Elements[e];
    MajorElement& result = Model.Elements[e + placementOffset];
    for (int j = 0; j < source.NodeCount; ++j) {
      Vector3 v, perp, w;
      Subtract(source.Nodes[j], axisPoint, v);
      // Splits the node's offset from the axis point into a part along the axis, which stays, and
      // a part across it, which turns. About the z axis by 90 degrees, node (1,0,2) has par
      // (0,0,2), perp (1,0,0) and w (0,1,0), giving (0,1,2).
      const Real d = Dot(v, u);
      const Vector3 par{static_cast<float>(d * u.x), static_cast<float>(d * u.y),
                        static_cast<float>(d * u.z)};
      Subtract(v, par, perp);
      // The order of the factors sets the sense of rotation: swapping them would turn the elements
      // left-handed.
      Cross(u, perp, w);
      auto turned = [&](float p, float wk, float a, float pa) {
        return static_cast<float>(c * p + s * wk + a + pa);
      };
      result.Nodes[j] = {turned(perp.x, w.x, axisPoint.x, par.x),
                         turned(perp.y, w.y, axisPoint.y, par.y),
                         turned(perp.z, w.z, axisPoint.z, par.z)};
    }
    ReorientAfterMotion(e, e + placementOffset);
  }
}

MenuItem RotateElements() {
  int first = 0, last = 0;
  if (!AskTransformRange("Rotation of", first, last)) return TransformNotPlaced;

  ConTextColour(LightGreen);
  ConWrite("Righthand rotation arround axis through the point (x,y,z):");
  ConNewLine();
  if (EditPointRow(Transforms.RotationAxisPoint).IsEsc()) return TransformNotPlaced;
  ConTextColour(LightGreen);
  ConNewLine();
  ConWrite("towards the point (x,y,z):");
  ConNewLine();
  const int towardsRow = ConWhereY();
  bool refused = false;
  for (;;) {
    // Runs on each pass, so a refused point is replaced by a usable offer before the row is drawn
    // again.
    SeparateTowardsPoint();
    ConGotoXY(1, towardsRow);
    if (EditPointRow(Transforms.RotationTowardsPoint).IsEsc()) return TransformNotPlaced;
    if (!AxisPointsCoincide(Transforms.RotationTowardsPoint, Transforms.RotationAxisPoint)) break;
    refused = true;
    Beep();
    ShowOnMessageRow("# The two points coincide and give no axis.  Try again.", LightMagenta);
  }
  if (refused) ShowOnMessageRow("", LightCyan);

  ConTextColour(LightGreen);
  ConNewLine();
  ConWrite("by        " + CP(248));
  // The cursor stands just past the degree sign, so 8 columns back is the start of a 7-wide field
  // that ends right before the sign.
  if (ReadStoredReal(Transforms.RotationAngle, 7, 2, ConWhereX() - 8, ConWhereY()).IsEsc()) {
    return TransformNotPlaced;
  }

  return PlaceTransformed(first, last, [&](int placementOffset) {
    RotateRange(first, last, placementOffset, Transforms.RotationAxisPoint,
                Transforms.RotationTowardsPoint, Transforms.RotationAngle);
  });
}
