/*
 * Turns optimisation variables and their values into a concrete model in the global Model.
 * VariableProblem checks a variable against a start model and StartValue reads the value it has
 * there; ApplyVariables then copies the start model over Model, writes the values in and has
 * Resegment cut the moved elements again. ApplyVariables uses the indices of a variable unchecked,
 * so VariableProblem must have returned "" for it on the same start model. Node numbers are places
 * in the list from MajorNodes, so they hold only for the model that list was built from.
 */
#include "optimiser/variables.h"

#include <cmath>

#include "segmentation/geometry.h"
#include "segmentation/segment.h"

namespace {

float& Coordinate(Vector3& point, int axis) { return axis == 0 ? point.x : axis == 1 ? point.y : point.z; }

// An axis other than 0 or 1 reads z, so a wrong axis goes unnoticed here; VariableProblem tests
// the range.
float CoordinateOf(const Vector3& point, int axis) {
  return axis == 0 ? point.x : axis == 1 ? point.y : point.z;
}

// The range is tested before the element is read, so an index straight from a variable may be
// passed.
bool IsWireElement(const ModelStore& model, int element) {
  return element >= 0 && element < model.ElementCount && model.Elements[element].IsWire();
}

// Both nodes of a wire moved so that its length is `factor` times the
// start length, the anchor kept.
void ScaleWire(MajorElement& wire, const MajorElement& start, LengthAnchor anchor, long double factor) {
  // `wire` and `start` may be one and the same element, as in ApplyVariables, so a and b can
  // change as soon as the second loop writes. All that is needed from them is copied to fixed and
  // half first.
  const Vector3& a = start.Nodes[0];
  const Vector3& b = start.Nodes[1];
  long double fixed[3], half[3];
  for (int axis = 0; axis < 3; ++axis) {
    const long double pa = CoordinateOf(a, axis), pb = CoordinateOf(b, axis);
    // With coordinates 2 and 6 and factor 1.5, Centre has fixed 4 and half 2 and gives 1 and 7;
    // Node0 has 2 and 4 and moves node 1 to 8; Node1 has 6 and -4 and moves node 0 to 0. The
    // length is 6 each time.
    switch (anchor) {
      case LengthAnchor::Centre: fixed[axis] = (pa + pb) / 2; half[axis] = (pb - pa) / 2; break;
      case LengthAnchor::Node0: fixed[axis] = pa; half[axis] = pb - pa; break;
      case LengthAnchor::Node1: fixed[axis] = pb; half[axis] = pa - pb; break;
    }
  }
  for (int axis = 0; axis < 3; ++axis) {
    const long double moved = fixed[axis] + half[axis] * factor;
    switch (anchor) {
      case LengthAnchor::Centre:
        Coordinate(wire.Nodes[0], axis) = static_cast<float>(fixed[axis] - half[axis] * factor);
        Coordinate(wire.Nodes[1], axis) = static_cast<float>(moved);
        break;
      case LengthAnchor::Node0: Coordinate(wire.Nodes[1], axis) = static_cast<float>(moved); break;
      case LengthAnchor::Node1: Coordinate(wire.Nodes[0], axis) = static_cast<float>(moved); break;
    }
  }
}

// Loads and lines count from 1, so callers subtract 1 to index the arrays.
bool HasLoad(const ModelStore& model, int load) { return load >= 1 && load <= model.Electrical.LoadCount; }
bool HasLine(const ModelStore& model, int line) { return line >= 1 && line <= model.Electrical.LineCount; }

float& LoadPart(LoadRecord& load, int part) {
  return part == 0 ? load.Resistance : part == 1 ? load.Inductance : load.Capacitance;
}

// Works on the global Model, after its nodes have moved. The wire vector is derived from the
// nodes, so it is renewed before the element is checked and cut.
bool Resegment(int e, std::string& problem) {
  MajorElement& element = Model.Elements[e];
  if (element.IsWire()) Subtract(element.Nodes[0], element.Nodes[1], element.Wire.WireVector);
  std::string reason;
  if (FindDegenerate(element, reason)) {
    problem = "element " + std::to_string(e) + ": " + reason;
    return false;
  }
  if (!element.IsWire() && !OrderPlateNodes(element)) {
    problem = "element " + std::to_string(e) + ": " + DegenerateReason(element);
    return false;
  }
  SegmentFailure failure = SegmentFailure::None;
  if (SegmentElement(element, Model.ChordsA[e], Model.ChordsB[e], true, &failure)) return true;
  problem = "element " + std::to_string(e) +
            (failure == SegmentFailure::TooManySubdivisions ? ": too many segments at the nominal length"
                                                            : ": " + DegenerateReason(element));
  return false;
}

}  // namespace

// A node's number is its place in this list: wires A-B and B-C give A 0, B 1 and C 2, the shared
// end being listed once.
std::vector<Vector3> MajorNodes(const ModelStore& model) {
  std::vector<Vector3> nodes;
  for (int e = 0; e < model.ElementCount; ++e) {
    const MajorElement& element = model.Elements[e];
    for (int j = 0; j < element.NodeCount; ++j) {
      bool known = false;
      for (const Vector3& node : nodes) known = known || SamePoint(node, element.Nodes[j]);
      if (!known) nodes.push_back(element.Nodes[j]);
    }
  }
  return nodes;
}

// A variable that names something the model lacks yields 0 instead of a read outside the arrays,
// so 0 is no proof that it fits.
long double StartValue(const Variable& v, const ModelStore& model) {
  switch (v.Kind) {
    case VariableKind::NodeCoordinate: {
      const std::vector<Vector3> nodes = MajorNodes(model);
      return v.First >= 0 && v.First < static_cast<int>(nodes.size()) ? CoordinateOf(nodes[v.First], v.Axis) : 0;
    }
    case VariableKind::WireLength: return 1;
    case VariableKind::Spacing: return 0;
    case VariableKind::Radius:
      return IsWireElement(model, v.First) ? model.Elements[v.First].Wire.RadiusStart : 0;
    case VariableKind::LoadValue: {
      if (!HasLoad(model, v.First)) return 0;
      // Copied because LoadPart hands out a writable reference, which the const model cannot give.
      LoadRecord load = model.Electrical.Loads[v.First - 1];
      return LoadPart(load, v.Axis);
    }
    case VariableKind::LineLength:
      return HasLine(model, v.First) ? model.Electrical.Lines[v.First - 1].Length : 0;
  }
  return 0;
}

// Tests that the target exists before it compares the start value with the bounds: StartValue
// gives 0 for a missing target, and bounds around 0 would accept that.
std::string VariableProblem(const Variable& v, const ModelStore& model) {
  const std::string element = "element " + std::to_string(v.First);
  switch (v.Kind) {
    case VariableKind::NodeCoordinate:
      if (v.First < 0 || v.First >= static_cast<int>(MajorNodes(model).size())) {
        return "the model has no major node " + std::to_string(v.First);
      }
      break;
    case VariableKind::WireLength:
    case VariableKind::Radius:
      if (!IsWireElement(model, v.First)) return element + " is no wire element of the model";
      // For a length the bounds are factors: 0 would shrink the wire to a point, and a negative
      // one would turn it round.
      if (!(v.Min > 0)) return "the bounds of " + element + " must lie above 0";
      break;
    case VariableKind::Spacing:
      if (v.First < 0 || v.Last < v.First || v.Last >= model.ElementCount) {
        return "the model has no elements " + std::to_string(v.First) + " to " + std::to_string(v.Last);
      }
      break;
    case VariableKind::LoadValue: {
      if (!HasLoad(model, v.First)) return "the model has no load " + std::to_string(v.First);
      const LoadKind kind = model.Electrical.Loads[v.First - 1].Kind;
      // Axis 0 is the resistance in LoadPart; 1 and 2 would be inductance and capacitance.
      if (kind == LoadKind::Impedance && v.Axis != 0) {
        return "load " + std::to_string(v.First) + " is a fixed impedance: only its R can vary";
      }
      if (!(v.Min >= 0)) return "the bounds of a load's value must not lie below 0";
      break;
    }
    case VariableKind::LineLength:
      if (!HasLine(model, v.First)) return "the model has no transmission line " + std::to_string(v.First);
      // A length of 0 or less stands for the straight distance, so there is no start value the
      // bounds could hold.
      if (model.Electrical.Lines[v.First - 1].Length <= 0) {
        return "line " + std::to_string(v.First) +
               " takes the straight distance between its ends: give it a length of its own first";
      }
      if (!(v.Min > 0)) return "the bounds of a line's length must lie above 0";
      break;
  }
  if (v.Axis < 0 || v.Axis > 2) return "the axis is x, y or z";
  if (!(v.Min < v.Max)) return "the lower bound must lie below the upper";
  const long double start = StartValue(v, model);
  // A length factor starts at 1, so bounds of 0.5 to 0.9 are refused; a spacing starts at 0, so 1
  // to 3 is refused.
  if (start < v.Min || start > v.Max) return "the bounds must hold the model's value " + std::to_string(static_cast<double>(start));
  return "";
}

// `values` needs an entry for each variable, in the same order. On false, Model keeps the values
// already written and is no longer equal to `start`.
bool ApplyVariables(const ModelStore& start, const std::vector<Variable>& variables,
                    const std::vector<long double>& values, std::string& problem) {
  // Beginning from a full copy keeps the offsets and factors of one call from piling up on those
  // of the call before.
  Model = start;
  // Elements are only marked here and cut after the last variable, so one moved by several
  // variables is segmented once, in its final shape.
  bool changed[MaxElements] = {};
  const std::vector<Vector3> nodes = MajorNodes(start);
  for (size_t k = 0; k < variables.size(); ++k) {
    const Variable& v = variables[k];
    const long double value = values[k];
    switch (v.Kind) {
      case VariableKind::NodeCoordinate:
        for (int e = 0; e < start.ElementCount; ++e) {
          for (int j = 0; j < start.Elements[e].NodeCount; ++j) {
            // Compared with the start model, not with Model: each element meeting at the node
            // moves along, and a node that another variable has already moved is still found.
            if (!SamePoint(start.Elements[e].Nodes[j], nodes[v.First])) continue;
            Coordinate(Model.Elements[e].Nodes[j], v.Axis) = static_cast<float>(value);
            changed[e] = true;
          }
        }
        break;
      case VariableKind::WireLength:
        // Scales the nodes as Model holds them now, so the result includes the variables earlier
        // in the list.
        ScaleWire(Model.Elements[v.First], Model.Elements[v.First], v.Anchor, value);
        changed[v.First] = true;
        break;
      case VariableKind::Spacing:
        for (int e = v.First; e <= v.Last; ++e) {
          MajorElement& element = Model.Elements[e];
          for (int j = 0; j < element.NodeCount; ++j) {
            // Adds to the present coordinate, so two spacings on one element add up, while a node
            // coordinate later in the list overwrites the sum.
            Coordinate(element.Nodes[j], v.Axis) =
                static_cast<float>(CoordinateOf(element.Nodes[j], v.Axis) + value);
          }
          changed[e] = true;
        }
        break;
      case VariableKind::Radius: {
        WireFields& wire = Model.Elements[v.First].Wire;
        // Keeps the taper: radii 2 and 1 have ratio 0.5, so a value of 3 gives 3 and 1.5. A start
        // radius of 0 takes ratio 1, which avoids dividing by it.
        const long double ratio = wire.RadiusStart > 0 ? wire.RadiusEnd / static_cast<long double>(wire.RadiusStart) : 1;
        wire.RadiusStart = static_cast<float>(value);
        wire.RadiusEnd = static_cast<float>(value * ratio);
        break;
      }
      case VariableKind::LoadValue:
        LoadPart(Model.Electrical.Loads[v.First - 1], v.Axis) = static_cast<float>(value);
        break;
      case VariableKind::LineLength: Model.Electrical.Lines[v.First - 1].Length = static_cast<float>(value); break;
    }
  }
  bool any = false;
  for (int e = 0; e < Model.ElementCount; ++e) {
    // The first element that cannot be cut ends the call, so `problem` names the lowest-numbered
    // one.
    if (changed[e] && !Resegment(e, problem)) return false;
    any = any || changed[e];
  }
  // Loads and lines keep their points along wires cut anew.
  if (any) FollowSegmentation();
  return true;
}
