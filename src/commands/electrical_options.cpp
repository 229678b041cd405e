/*
 * Turns option text into checked records and later writes them into the shared Model.
 * ParseElectricalOption picks a parser by prefix; the parsers check form and ranges without
 * looking at the model, and collect the results in ElectricalOptions. ElectricalOptionsProblem
 * then judges the options together, which makes sense only once all have been parsed.
 * ApplyElectricalOptions comes last and needs the model already in the store, because it checks
 * element and segment numbers against it before changing anything.
 */
#include "commands/electrical_options.h"

#include <cmath>
#include <cstdlib>

#include "commands/option_values.h"

namespace {

// Reals separated by commas, each in its range.
bool ReadReals(const std::string& text, std::initializer_list<ValueRange> ranges, std::vector<float>& values) {
  const std::vector<std::string> parts = SplitOptionValue(text, ',');
  // Equal counts are what keep the range iterator below from running past its end: "50,20" against
  // three ranges is refused here.
  if (parts.size() != ranges.size()) return false;
  values.clear();
  auto range = ranges.begin();
  for (const std::string& part : parts) {
    long double value = 0;
    // The range is checked on the long double, before the value is narrowed to float.
    if (!ReadOptionNumber(part, value) || !(range++)->Holds(value)) return false;
    values.push_back(static_cast<float>(value));
  }
  return true;
}

// Reads an element number, counted from 0, and a segment number, counted from 1. Both are read as
// reals, so the comparison with floor is what refuses "2.5". Whether the model has that segment is
// left to PlaceExists, and place.Of stays unset until ApplyElectricalOptions fills it.
bool ReadPlace(const std::string& element, const std::string& segment, WireSegmentRef& place) {
  long double e = 0, s = 0;
  if (!ReadOptionNumber(element, e) || !ReadOptionNumber(segment, s) || e != std::floor(e) || s != std::floor(s) ||
      e < 0 || e >= MaxElements || s < 1 || s > 255) {
    return false;
  }
  place.Element = static_cast<int16_t>(e);
  place.Segment = static_cast<int16_t>(s);
  return true;
}

std::string Range(const ValueRange& range) {
  return ShortNumber(static_cast<float>(range.Low)) + " to " + ShortNumber(static_cast<float>(range.High));
}

// Returns true even for a malformed value: the result says that the option was recognised, and
// problem says what is wrong with it. For "3:5:impedance:50,20" the four parts give element 3,
// segment 5, R = 50 and X = 20, if these lie in their ranges.
bool ParseLoad(const std::string& value, ElectricalOptions& o, std::string& problem) {
  const std::vector<std::string> parts = SplitOptionValue(value, ':');
  LoadRecord load;
  std::vector<float> v;
  bool read = parts.size() == 4 && ReadPlace(parts[0], parts[1], load.At);
  if (read && (parts[2] == "series" || parts[2] == "parallel")) {
    load.Kind = parts[2] == "series" ? LoadKind::Series : LoadKind::Parallel;
    read = ReadReals(parts[3], {ResistanceRange, InductanceRange, CapacitanceRange}, v);
    if (read) {
      load.Resistance = v[0];
      load.Inductance = v[1];
      load.Capacitance = v[2];
    }
  } else if (read && parts[2] == "impedance") {
    load.Kind = LoadKind::Impedance;
    read = ReadReals(parts[3], {ResistanceRange, ReactanceRange}, v);
    if (read) {
      load.Resistance = v[0];
      load.Reactance = v[1];
    }
  } else {
    read = false;
  }
  if (!read) {
    problem = "--load takes E:S:series:R,L,C, E:S:parallel:R,L,C or E:S:impedance:R,X (R " +
              Range(ResistanceRange) + " ohms, L " + Range(InductanceRange) + " H, C " + Range(CapacitanceRange) +
              " F, X " + Range(ReactanceRange) + " ohms), not \"" + value + "\".";
    return true;
  }
  // This counts only the loads given as options; those already in the model are added in
  // ApplyElectricalOptions.
  if (o.Loads.size() == static_cast<size_t>(MaxLoads)) {
    problem = "at most " + std::to_string(MaxLoads) + " loads.";
    return true;
  }
  // Loads and LoadTexts grow together, because ApplyElectricalOptions uses one index for both when
  // it names a faulty option.
  o.Loads.push_back(load);
  o.LoadTexts.push_back("--load=" + value);
  return true;
}

bool ParseLine(const std::string& value, ElectricalOptions& o, std::string& problem) {
  const std::vector<std::string> parts = SplitOptionValue(value, ':');
  LineRecord line;
  long double impedance = 0, length = 0;
  // Zero needs its own test because the impedance range runs from negative values, for crossed
  // lines, to positive ones. With five parts, length keeps its initial 0, which stands for the
  // straight distance.
  const bool read = (parts.size() == 5 || parts.size() == 6) && ReadPlace(parts[0], parts[1], line.From) &&
                    ReadPlace(parts[2], parts[3], line.To) && ReadOptionNumber(parts[4], impedance) &&
                    LineImpedanceRange.Holds(impedance) && impedance != 0 &&
                    (parts.size() == 5 || (ReadOptionNumber(parts[5], length) && LineLengthRange.Holds(length)));
  if (!read) {
    problem = "--line takes E1:S1:E2:S2:Z0[:LENGTH] (Z0 " + Range(LineImpedanceRange) +
              " ohms but not 0, negative for a crossed line; LENGTH " + Range(LineLengthRange) +
              " m, 0 for the straight distance), not \"" + value + "\".";
    return true;
  }
  if (o.Lines.size() == static_cast<size_t>(MaxLines)) {
    problem = "at most " + std::to_string(MaxLines) + " lines.";
    return true;
  }
  line.Impedance = static_cast<float>(impedance);
  line.Length = static_cast<float>(length);
  o.Lines.push_back(line);
  o.LineTexts.push_back("--line=" + value);
  return true;
}

bool ParseMaterial(const std::string& value, ElectricalOptions& o, std::string& problem) {
  o.MaterialGiven = true;
  for (const MaterialName& name : MaterialNames) {
    if (value == name.Name) {
      // A named material is stored by its kind with a conductivity of 0; only a typed number is
      // kept as a figure.
      o.Material = {name.Kind, 0};
      return true;
    }
  }
  long double sigma = 0;
  if (ReadOptionNumber(value, sigma) && MaterialConductivityRange.Holds(sigma)) {
    o.Material = {MaterialKind::Conductivity, static_cast<float>(sigma)};
    return true;
  }
  problem = "--material takes perfect, copper, aluminium, brass, stainless-steel or a conductivity of " +
            Range(MaterialConductivityRange) + " S/m, not \"" + value + "\".";
  return true;
}

bool ParseRealGround(const std::string& value, ElectricalOptions& o, std::string& problem) {
  const std::vector<std::string> parts = SplitOptionValue(value, ':');
  std::vector<float> v;
  const bool read = (parts.size() == 2 || (parts.size() == 3 && parts[2] == "reflection")) &&
                    parts[0] == "real" && ReadReals(parts[1], {PermittivityRange, GroundConductivityRange}, v);
  if (!read) {
    problem = "--ground takes none, connected, isolated or real:EPS,SIGMA[:reflection] (EPS " +
              Range(PermittivityRange) + ", SIGMA " + Range(GroundConductivityRange) + " S/m), not \"" + value +
              "\".";
    return true;
  }
  // The radials share the ground record but come from their own option, which may stand before
  // this one. They are saved across the reset so that the order of the two options does not
  // matter.
  const int16_t radials = o.Ground.Radials;
  const float length = o.Ground.RadialLength, radius = o.Ground.RadialRadius;
  o.Ground = GroundRecord{};
  o.Ground.Kind = GroundKind::RealGround;
  o.Ground.Permittivity = v[0];
  o.Ground.Conductivity = v[1];
  // A third part can only be "reflection" here, as anything else was refused above.
  o.Ground.Method = parts.size() == 3 ? GroundMethod::Reflection : GroundMethod::SommerfeldNorton;
  o.Ground.Radials = radials;
  o.Ground.RadialLength = length;
  o.Ground.RadialRadius = radius;
  o.GroundGiven = true;
  return true;
}

// Fills only the radial fields and leaves GroundGiven alone, so radials without a ground option
// are caught by ElectricalOptionsProblem. A count such as 16.5 is refused by the floor test.
bool ParseRadials(const std::string& value, ElectricalOptions& o, std::string& problem) {
  std::vector<float> v;
  if (!ReadReals(value, {RadialCountRange, RadialLengthRange, RadialRadiusRange}, v) || v[0] != std::floor(v[0])) {
    problem = "--radials takes N,LENGTH,RADIUS (N " + Range(RadialCountRange) + " wires, LENGTH " +
              Range(RadialLengthRange) + " m, RADIUS " + Range(RadialRadiusRange) + " m), not \"" + value + "\".";
    return true;
  }
  o.RadialsGiven = true;
  o.Ground.Radials = static_cast<int16_t>(v[0]);
  o.Ground.RadialLength = v[1];
  o.Ground.RadialRadius = v[2];
  return true;
}

// The segment of `option` names a segment of a wire element of the model.
bool PlaceExists(const WireSegmentRef& place, const std::string& option, std::string& problem) {
  // The bound is tested before the element is looked up; ReadPlace has already refused negative
  // numbers.
  if (place.Element >= Model.ElementCount || !Model.Elements[place.Element].IsWire()) {
    problem = option + ": element " + std::to_string(place.Element) + " is no wire element of the model";
    return false;
  }
  const int segments = Model.Elements[place.Element].Subdivisions[0];
  if (place.Segment > segments) {
    problem = option + ": wire element " + std::to_string(place.Element) + " has segments 1 to " +
              std::to_string(segments);
    return false;
  }
  return true;
}

}  // namespace

bool ParseElectricalOption(const std::string& argument, ElectricalOptions& options, std::string& problem) {
  const std::string value = argument.substr(argument.find('=') + 1);
  if (argument.starts_with("--material=")) return ParseMaterial(value, options, problem);
  if (argument.starts_with("--load=")) return ParseLoad(value, options, problem);
  if (argument.starts_with("--line=")) return ParseLine(value, options, problem);
  if (argument.starts_with("--radials=")) return ParseRadials(value, options, problem);
  // Only values starting with "real" are taken. For the other --ground values the function returns
  // false, which leaves them to the caller.
  if (argument.starts_with("--ground=real")) return ParseRealGround(value, options, problem);
  return false;
}

std::string ElectricalOptionsProblem(const ElectricalOptions& options) {
  // GroundGiven has to be tested as well, because Method also has a value when no ground option
  // was given.
  if (options.RadialsGiven && !(options.GroundGiven && options.Ground.Method == GroundMethod::Reflection)) {
    return "--radials goes with --ground=real:EPS,SIGMA:reflection.";
  }
  return "";
}

// Works in two passes: every check comes first and every write after, so a false result leaves the
// model as it was.
bool ApplyElectricalOptions(const ElectricalOptions& options, std::string& problem) {
  ElectricalModel& e = Model.Electrical;
  if (e.LoadCount + options.Loads.size() > static_cast<size_t>(MaxLoads) ||
      e.LineCount + options.Lines.size() > static_cast<size_t>(MaxLines)) {
    problem = "the model's loads and lines and those given are more than a model holds";
    return false;
  }
  for (size_t k = 0; k < options.Loads.size(); ++k) {
    if (!PlaceExists(options.Loads[k].At, options.LoadTexts[k], problem)) return false;
  }
  for (size_t k = 0; k < options.Lines.size(); ++k) {
    const LineRecord& line = options.Lines[k];
    if (!PlaceExists(line.From, options.LineTexts[k], problem) || !PlaceExists(line.To, options.LineTexts[k], problem)) {
      return false;
    }
    if (line.From.Element == line.To.Element && line.From.Segment == line.To.Segment) {
      problem = options.LineTexts[k] + ": a line joins two different segments";
      return false;
    }
  }
  // Material and ground replace the model's own as whole records, so radials already in the model
  // go when a new ground is given.
  if (options.MaterialGiven) e.Material = options.Material;
  if (options.GroundGiven) e.Ground = options.Ground;
  for (LoadRecord load : options.Loads) {
    // Of records how many segments the wire has, next to the segment chosen: segment 5 of an
    // 11-segment wire is kept as 5 of 11.
    load.At.Of = Model.Elements[load.At.Element].Subdivisions[0];
    e.Loads[e.LoadCount++] = load;
  }
  for (LineRecord line : options.Lines) {
    line.From.Of = Model.Elements[line.From.Element].Subdivisions[0];
    line.To.Of = Model.Elements[line.To.Element].Subdivisions[0];
    e.Lines[e.LineCount++] = line;
  }
  return true;
}
