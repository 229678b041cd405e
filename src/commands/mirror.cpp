/*
 * Reflects a range of elements in a plane and runs the dialog that asks for that plane. The dialog
 * edits the plane kept in Transforms and hands PlaceTransformed a callback, so the arithmetic runs
 * after the user has chosen where the images go. Each image gets its nodes first and its axes and
 * spans afterwards, since these are worked out from the nodes.
 */
#include <cmath>

#include "commands/commands.h"
#include "commands/element_editor.h"
#include "commands/range_placement.h"
#include "commands/rigid_transforms.h"
#include "console/screen.h"
#include "terminal/codepage.h"
#include "terminal/console.h"
#include "segmentation/geometry.h"

void MirrorRange(int first, int last, int placementOffset, const Vector3& plane) {
  const float phi = static_cast<float>(plane.x * DegreesToRadians);
  const float theta = static_cast<float>(plane.y * DegreesToRadians);
  const Real sinPhi = sinl(phi), cosPhi = cosl(phi);
  const Real sinTheta = sinl(theta), cosTheta = cosl(theta);
  const Vector3 normal{static_cast<float>(cosPhi * sinTheta), static_cast<float>(sinPhi * sinTheta),
                       static_cast<float>(cosTheta)};
  const Vector3 nearest{static_cast<float>(Real(normal.x) * plane.z),
                        static_cast<float>(Real(normal.y) * plane.z),
                        static_cast<float>(Real(normal.z) * plane.z)};
  const Real root2 = sqrtl(2.0L);
  // Scaling the normal by root 2 puts the factor 2 of a reflection into the two products with n2.
  // With plane (0,90,1) the normal is (1,0,0); a node at x=3 gives d=2.828, and 3-2.828*1.414 puts
  // its image at x=-1.
  const Vector3 n2{static_cast<float>(normal.x * root2), static_cast<float>(normal.y * root2),
                   static_cast<float>(normal.z * root2)};
  for (int e = first; e <= last; ++e) {
    const MajorElement& source = Model.Elements[e];
    MajorElement& result = Model.Elements[e + placementOffset];
    for (int j = 0; j < source.NodeCount; ++j) {
      const Vector3& p = source.Nodes[j];
      Vector3 fromPlane;
      Subtract(p, nearest, fromPlane);
      const Real d = Dot(fromPlane, n2);
      // With offset 0 source and result are the same element, so d and all three coordinates are
      // formed before the node is overwritten.
      result.Nodes[j] = {static_cast<float>(p.x - d * n2.x), static_cast<float>(p.y - d * n2.y),
                         static_cast<float>(p.z - d * n2.z)};
    }
    // Node j of the image is the image of node j, so every span keeps its
    // length and the stored subdivisions and chords stay valid.
    ReorientAfterMotion(e, e + placementOffset);
  }
}

MenuItem MirrorElements() {
  int first = 0, last = 0;
  if (!AskTransformRange("Mirror", first, last)) return TransformNotPlaced;

  ConTextColour(LightGreen);
  ConWrite("Mirror elements in the plane defined by the vector normal to the plane");
  ConNewLine();
  ConWrite("with length equal to smallest distance from origin, in spherical");
  ConNewLine();
  ConWrite("coordinates (" + CP(237) + "," + CP(233) + ",r):");
  Vector3& plane = Transforms.MirrorPlane;
  ConTextColour(LightCyan);
  ConWrite("(" + TransformNumber(plane.x) + CP(248) + "," + TransformNumber(plane.y) + CP(248) +
           "," + TransformNumber(plane.z) + "m)");
  int column = 0;
  TerminatingKey key;
  // The first number starts at column 22, after the prompt and the bracket; the step of 12 is ten
  // characters, a degree sign and a comma.
  EditVectorRow(plane, 10, 4, 22, 12, ConWhereY(), column, key);
  ConTextColour(LightGreen);
  if (key.IsEsc()) return TransformNotPlaced;

  return PlaceTransformed(first, last, [&](int placementOffset) {
    MirrorRange(first, last, placementOffset, plane);
  });
}
