/*
 * Converts the electrical half of a model to and from text: a heading with a version, then one
 * item per line. ItemKinds ties a line's first word to its reader and writer. ParseElectricalFile
 * splits each line, wraps it in a LineReading and passes it to the matching reader, while
 * EncodeElectricalFile runs the writers in table order. Parsing fills a local model that reaches
 * the caller only after the last line has passed, so a refused file changes nothing. Unknown lines
 * of a newer version are kept as text and written back.
 */
#include "modelfiles/electrical_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const char* const Heading = "KORVANEX electrical model, version ";

// The words of one line: the plain ones in order, and the NAME=VALUE ones,
// each of which a reader takes once.
struct LineFields {
  std::vector<std::string_view> Words;
  // Names, Values and Taken run in parallel: entry k of each belongs to the same NAME=VALUE word.
  // The views point into the text being parsed, which must outlive them.
  std::vector<std::string_view> Names;
  std::vector<std::string_view> Values;
  std::vector<bool> Taken;
};

// A word with an equals sign is split at the first one and leaves the plain words, wherever it
// stands. "load 0 3/11 series R=50" gives the words load, 0, 3/11 and series, and the name R with
// the value 50.
LineFields SplitLine(std::string_view line) {
  LineFields fields;
  size_t at = 0;
  while (at < line.size()) {
    const size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    size_t end = line.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view word = line.substr(start, end - start);
    const size_t equals = word.find('=');
    if (equals == std::string_view::npos) {
      fields.Words.push_back(word);
    } else {
      fields.Names.push_back(word.substr(0, equals));
      fields.Values.push_back(word.substr(equals + 1));
      fields.Taken.push_back(false);
    }
    at = end;
  }
  return fields;
}

// Reads a double first so that the size can be tested before narrowing: 3e38 lies below the
// largest float, about 3.4e38, so the cast cannot overflow. Text left over after the number is
// refused, and `value` is untouched on failure.
bool ReadReal(std::string_view text, float& value) {
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number) ||
      std::fabs(number) > 3e38) {
    return false;
  }
  value = static_cast<float>(number);
  return true;
}

// `value` may already be changed when this returns false: "12x" stores 12 and then fails the end
// test. Callers must look at the result before using the number.
bool ReadWhole(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// What a reader of one kind of line sees: its fields, the model's elements
// and the model being filled; `reason` says what is wrong.
struct LineReading {
  LineFields Fields;
  const MajorElement* Records = nullptr;
  int Count = 0;
  ElectricalModel* Into = nullptr;
  std::string Reason;
  uint8_t* FixedSegments = nullptr;  // one per element, when the caller takes them

  // Returns false so that a reader can record the reason and give up in one return statement.
  bool Fail(const std::string& why) {
    Reason = why;
    return false;
  }
  // NAME=VALUE as a real; `value` keeps its default when it is not given.
  bool Real(const char* name, float& value) {
    // Only the first entry of this name is read and marked. A second R= on the line stays
    // unmarked, and AllTaken then refuses the line as a whole.
    for (size_t k = 0; k < Fields.Names.size(); ++k) {
      if (Fields.Names[k] != name) continue;
      Fields.Taken[k] = true;
      if (ReadReal(Fields.Values[k], value)) return true;
      return Fail(std::string(name) + " should be a number, not \"" + std::string(Fields.Values[k]) + "\"");
    }
    return true;
  }
  // NAME=RE,IM.
  bool Pair(const char* name, float (&value)[2]) {
    for (size_t k = 0; k < Fields.Names.size(); ++k) {
      if (Fields.Names[k] != name) continue;
      Fields.Taken[k] = true;
      const std::string_view text = Fields.Values[k];
      const size_t comma = text.find(',');
      // "1,0" splits into "1" and "0". "1,2,3" is refused, since the second half "2,3" is not a
      // whole number text. The first value may have been stored by then.
      if (comma != std::string_view::npos && ReadReal(text.substr(0, comma), value[0]) &&
          ReadReal(text.substr(comma + 1), value[1])) {
        return true;
      }
      return Fail(std::string(name) + " should be REAL,IMAGINARY, not \"" + std::string(text) + "\"");
    }
    return true;
  }
  // Every NAME=VALUE was one the reader knows.
  bool AllTaken() {
    // Has to run after the reader has asked for each name it knows, because only those requests
    // mark an entry as taken.
    for (size_t k = 0; k < Fields.Names.size(); ++k) {
      if (!Fields.Taken[k]) return Fail("\"" + std::string(Fields.Names[k]) + "\" is not known here");
    }
    return true;
  }
  // Plain word `index` as an element number and a segment of that wire.
  bool Place(size_t index, WireSegmentRef& place, bool wholeAllowed) {
    int element = -1;
    if (index + 1 >= Fields.Words.size()) return Fail("an element and a segment are missing");
    if (!ReadWhole(Fields.Words[index], element) || element < 0 || element >= Count ||
        !Records[element].IsWire()) {
      return Fail("\"" + std::string(Fields.Words[index]) + "\" is not a wire element of the model");
    }
    place.Element = static_cast<int16_t>(element);
    // Without a /COUNT the segment is taken as numbered in the wire's present cut. "6/11" replaces
    // this with 11 and leaves "6" as the segment.
    place.Of = Records[element].Subdivisions[0];
    std::string_view segment = Fields.Words[index + 1];
    // SEGMENT/COUNT: the segment as numbered when the wire had COUNT of them.
    const size_t slash = segment.find('/');
    int number = 0, of = 0;
    if (slash != std::string_view::npos) {
      if (!ReadWhole(segment.substr(slash + 1), of) || of < 1 || of > UINT8_MAX) {
        return Fail("\"" + std::string(segment) + "\" is not SEGMENT/COUNT");
      }
      place.Of = static_cast<int16_t>(of);
      segment = segment.substr(0, slash);
    }
    // Segment 0 stands for the whole element, and PlaceText writes it back as "all". A count makes
    // no sense with it, so "all/11" is refused.
    if (wholeAllowed && segment == "all" && slash == std::string_view::npos) {
      place.Segment = 0;
    } else if (!wholeAllowed && ReadWhole(segment, number) && number >= 1 && number <= INT16_MAX) {
      place.Segment = static_cast<int16_t>(number);
    } else {
      return Fail(wholeAllowed ? "a load per metre is on \"all\" of its element"
                               : "\"" + std::string(segment) + "\" is not a segment number");
    }
    return true;
  }
  // `count` includes the word that names the kind of line: a source has three, as in "source 0
  // 6/11".
  bool NoMoreWords(size_t count) {
    if (Fields.Words.size() <= count) return true;
    return Fail("\"" + std::string(Fields.Words[count]) + "\" is not known here");
  }
};

// Writes reals as the shortest text that reads back as the same float.
std::string Number(float value) {
  char text[32];
  // The shortest form of a float, such as -1.1754944e-38, fits easily in 32 characters, so the
  // error code is not looked at. to_chars adds no terminating zero, hence the string is built up
  // to result.ptr.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// The count goes with each segment number, so the place can still be found when the wire has since
// been cut into another number of segments.
std::string PlaceText(const WireSegmentRef& place) {
  return std::to_string(place.Element) + " " +
         (place.Segment == 0 ? "all" : std::to_string(place.Segment) + "/" + std::to_string(place.Of));
}

// --- material ---------------------------------------------------------------

bool ReadMaterial(LineReading& r) {
  if (r.Fields.Words.size() != 2) return r.Fail("a material is one name or one conductivity in S/m");
  MaterialRecord& material = r.Into->Material;
  for (const MaterialName& name : MaterialNames) {
    if (r.Fields.Words[1] != name.Name) continue;
    material = {name.Kind, 0};
    return r.AllTaken();
  }
  // No name matched, so the word has to be a number. The kind is set before that is known, which
  // does no harm because a failed line discards the whole model being filled.
  material.Kind = MaterialKind::Conductivity;
  if (!ReadReal(r.Fields.Words[1], material.Conductivity)) {
    return r.Fail("\"" + std::string(r.Fields.Words[1]) + "\" is neither a material nor a conductivity");
  }
  return r.AllTaken();
}

void WriteMaterial(const ElectricalModel& e, std::string& text) {
  if (e.Material.Kind == MaterialKind::Perfect) return;
  text += "material ";
  text += e.Material.Kind == MaterialKind::Conductivity ? Number(e.Material.Conductivity)
                                                        : MaterialKindName(e.Material.Kind);
  text += "\n";
}

// --- load -------------------------------------------------------------------

struct LoadKindName {
  const char* Name;
  LoadKind Kind;
};
// Used in both directions, so these names are part of the file format: renaming one makes files
// already saved with it unreadable.
constexpr LoadKindName LoadKindNames[] = {
    {"series", LoadKind::Series},
    {"parallel", LoadKind::Parallel},
    {"impedance", LoadKind::Impedance},
    {"series-per-metre", LoadKind::SeriesPerMetre},
    {"parallel-per-metre", LoadKind::ParallelPerMetre},
};

// Decides how the place is written: these kinds accept only "all", the others only a segment
// number.
bool PerMetre(LoadKind kind) { return kind == LoadKind::SeriesPerMetre || kind == LoadKind::ParallelPerMetre; }

bool ReadLoad(LineReading& r) {
  ElectricalModel& e = *r.Into;
  if (e.LoadCount == MaxLoads) return r.Fail("a model holds at most " + std::to_string(MaxLoads) + " loads");
  LoadRecord load;
  if (r.Fields.Words.size() < 4) return r.Fail("a load is ELEMENT SEGMENT KIND and its values");
  const LoadKindName* kind = nullptr;
  for (const LoadKindName& name : LoadKindNames) {
    if (r.Fields.Words[3] == name.Name) kind = &name;
  }
  if (!kind) return r.Fail("\"" + std::string(r.Fields.Words[3]) + "\" is not a kind of load");
  // The kind has to be known before Place is called, since it settles whether "all" is required.
  load.Kind = kind->Kind;
  if (!r.Place(1, load.At, PerMetre(load.Kind)) || !r.NoMoreWords(4) || !r.Real("R", load.Resistance)) return false;
  // An impedance asks for X, the other kinds for L and C. A value of the wrong sort is never asked
  // for, so "series X=5" fails in AllTaken.
  if (load.Kind == LoadKind::Impedance ? !r.Real("X", load.Reactance)
                                       : !r.Real("L", load.Inductance) || !r.Real("C", load.Capacitance)) {
    return false;
  }
  if (!r.AllTaken()) return false;
  // Appended only after the last check; the limit was tested at the top, so the index is within
  // the table.
  e.Loads[e.LoadCount++] = load;
  return true;
}

void WriteLoads(const ElectricalModel& e, std::string& text) {
  for (int k = 0; k < e.LoadCount; ++k) {
    const LoadRecord& load = e.Loads[k];
    text += "load " + PlaceText(load.At) + " ";
    for (const LoadKindName& name : LoadKindNames) {
      if (name.Kind == load.Kind) text += name.Name;
    }
    text += " R=" + Number(load.Resistance);
    text += load.Kind == LoadKind::Impedance
                ? " X=" + Number(load.Reactance)
                : " L=" + Number(load.Inductance) + " C=" + Number(load.Capacitance);
    text += "\n";
  }
}

// --- line -------------------------------------------------------------------

bool ReadLine(LineReading& r) {
  ElectricalModel& e = *r.Into;
  if (e.LineCount == MaxLines) return r.Fail("a model holds at most " + std::to_string(MaxLines) + " lines");
  LineRecord line;
  if (!r.Place(1, line.From, false) || !r.Place(3, line.To, false) || !r.NoMoreWords(5) ||
      !r.Real("Z0", line.Impedance) || !r.Real("length", line.Length) || !r.Pair("shunt1", line.ShuntFrom) ||
      !r.Pair("shunt2", line.ShuntTo) || !r.AllTaken()) {
    return false;
  }
  e.Lines[e.LineCount++] = line;
  return true;
}

void WriteLines(const ElectricalModel& e, std::string& text) {
  for (int k = 0; k < e.LineCount; ++k) {
    const LineRecord& line = e.Lines[k];
    // Values are written even when they equal the defaults, so a later change to the defaults does
    // not alter what a saved line means.
    text += "line " + PlaceText(line.From) + " " + PlaceText(line.To) + " Z0=" + Number(line.Impedance) +
            " length=" + Number(line.Length) + " shunt1=" + Number(line.ShuntFrom[0]) + "," +
            Number(line.ShuntFrom[1]) + " shunt2=" + Number(line.ShuntTo[0]) + "," + Number(line.ShuntTo[1]) +
            "\n";
  }
}

// --- ground -----------------------------------------------------------------

bool ReadGround(LineReading& r) {
  GroundRecord ground;
  const std::vector<std::string_view>& words = r.Fields.Words;
  if (words.size() < 2) return r.Fail("a ground is none, perfect or real");
  if (words[1] == "none") {
    // Puts back a default ground, which also undoes an earlier ground line; a later line replaces
    // an earlier one.
    r.Into->Ground = ground;
    return r.NoMoreWords(2) && r.AllTaken();
  }
  if (words[1] == "perfect") {
    ground.Kind = GroundKind::Perfect;
  } else if (words[1] == "real") {
    ground.Kind = GroundKind::RealGround;
  } else {
    return r.Fail("\"" + std::string(words[1]) + "\" is not a ground: none, perfect or real");
  }
  // The options may come in any order, and of two that contradict each other the last one counts.
  // The two methods are accepted for a real ground only.
  for (size_t k = 2; k < words.size(); ++k) {
    if (words[k] == "connected" || words[k] == "isolated") {
      ground.Connected = words[k] == "connected";
    } else if (ground.Kind == GroundKind::RealGround && words[k] == "sommerfeld-norton") {
      ground.Method = GroundMethod::SommerfeldNorton;
    } else if (ground.Kind == GroundKind::RealGround && words[k] == "reflection") {
      ground.Method = GroundMethod::Reflection;
    } else {
      return r.Fail("\"" + std::string(words[k]) + "\" is not known here");
    }
  }
  // Read as a real because the named values have no whole-number reader; the test below makes up
  // for it. For 12.5 the floor is 12, so it is refused, and the upper limit keeps the cast to
  // int16_t in range. A perfect ground leaves this at 0, and a permittivity= given with it is
  // refused by AllTaken.
  float radials = 0;
  if (ground.Kind == GroundKind::RealGround &&
      (!r.Real("permittivity", ground.Permittivity) || !r.Real("conductivity", ground.Conductivity) ||
       !r.Real("radials", radials) || !r.Real("radial-length", ground.RadialLength) ||
       !r.Real("radial-radius", ground.RadialRadius))) {
    return false;
  }
  if (radials < 0 || radials > INT16_MAX || radials != std::floor(radials)) {
    return r.Fail("radials should be a whole number of wires");
  }
  ground.Radials = static_cast<int16_t>(radials);
  if (!r.AllTaken()) return false;
  r.Into->Ground = ground;
  return true;
}

void WriteGround(const ElectricalModel& e, std::string& text) {
  const GroundRecord& g = e.Ground;
  if (g.Kind == GroundKind::None) return;
  text += g.Kind == GroundKind::Perfect ? "ground perfect" : "ground real";
  if (g.Kind == GroundKind::RealGround) {
    text += " permittivity=" + Number(g.Permittivity) + " conductivity=" + Number(g.Conductivity);
    text += g.Method == GroundMethod::Reflection ? " reflection" : " sommerfeld-norton";
    // Without radials their length and radius are not written, so those two values do not survive
    // saving and loading.
    if (g.Radials > 0) {
      text += " radials=" + std::to_string(g.Radials) + " radial-length=" + Number(g.RadialLength) +
              " radial-radius=" + Number(g.RadialRadius);
    }
  }
  text += g.Connected ? " connected\n" : " isolated\n";
}

// --- proposals --------------------------------------------------------------
// "frequency 29" and "source 0 6/11 V=1,0": what a deck of the model is
// proposed with.

bool ReadFrequency(LineReading& r) {
  float megahertz = 0;
  // The test for above 0 also catches a number too small for a float: 1e-60 reads as a double but
  // becomes 0 when narrowed.
  if (r.Fields.Words.size() != 2 || !ReadReal(r.Fields.Words[1], megahertz) || !(megahertz > 0)) {
    return r.Fail("a proposed frequency is one number of MHz above 0");
  }
  r.Into->ProposedMHz = megahertz;
  return r.AllTaken();
}

void WriteFrequency(const ElectricalModel& e, std::string& text) {
  if (e.ProposedMHz > 0) text += "frequency " + Number(e.ProposedMHz) + "\n";
}

bool ReadSource(LineReading& r) {
  ElectricalModel& e = *r.Into;
  if (e.SourceCount == MaxProposedSources) {
    return r.Fail("a model proposes at most " + std::to_string(MaxProposedSources) + " sources");
  }
  ProposedSource source;
  // A source without V= gets 1 + 0i volts, since Pair leaves its argument alone when the name is
  // absent.
  float volts[2] = {1, 0};
  if (!r.Place(1, source.At, false) || !r.NoMoreWords(3) || !r.Pair("V", volts) || !r.AllTaken()) {
    return false;
  }
  source.Real = volts[0];
  source.Imaginary = volts[1];
  e.Sources[e.SourceCount++] = source;
  return true;
}

void WriteSources(const ElectricalModel& e, std::string& text) {
  for (int k = 0; k < e.SourceCount; ++k) {
    const ProposedSource& s = e.Sources[k];
    text += "source " + PlaceText(s.At) + " V=" + Number(s.Real) + "," + Number(s.Imaginary) + "\n";
  }
}

// --- segments ---------------------------------------------------------------
// "segments ELEMENT COUNT": a wire element that keeps its own segment count.

bool ReadSegments(LineReading& r) {
  int element = -1, segments = 0;
  if (r.Fields.Words.size() != 3) return r.Fail("a segment count is ELEMENT COUNT");
  if (!ReadWhole(r.Fields.Words[1], element) || element < 0 || element >= r.Count ||
      !r.Records[element].IsWire()) {
    return r.Fail("\"" + std::string(r.Fields.Words[1]) + "\" is not a wire element of the model");
  }
  // The upper limit is what the uint8_t field can hold. 0 is refused because it means that the
  // wire has no count of its own.
  if (!ReadWhole(r.Fields.Words[2], segments) || segments < 1 || segments > UINT8_MAX) {
    return r.Fail("a wire's segment count is 1 to " + std::to_string(UINT8_MAX) + ", not \"" +
                  std::string(r.Fields.Words[2]) + "\"");
  }
  // The records are const here, so the count goes to a side array with one entry per element;
  // TakeFixedSegmentCounts copies it into the records.
  if (r.FixedSegments) r.FixedSegments[element] = static_cast<uint8_t>(segments);
  return r.AllTaken();
}

void WriteSegments(const MajorElement* records, int count, std::string& text) {
  for (int i = 0; i < count; ++i) {
    if (!records[i].IsWire() || records[i].FixedSegments == 0) continue;
    text += "segments " + std::to_string(i) + " " + std::to_string(records[i].FixedSegments) + "\n";
  }
}

// EncodeElectricalFile calls Write without testing it for null, so a kind that concerns only the
// elements needs a writer that does nothing.
void WriteNothing(const ElectricalModel&, std::string&) {}

// The kinds of line, in the order they are written. A new kind is one more
// row: its first word, its reader and its writer.
struct ItemKind {
  const char* Word;
  bool (*Read)(LineReading& reading);
  void (*Write)(const ElectricalModel& electrical, std::string& text);
  // A kind of line about the elements themselves.
  void (*WriteElements)(const MajorElement* records, int count, std::string& text) = nullptr;
};
// Rows that name no WriteElements get a null pointer, which EncodeElectricalFile does test.
constexpr ItemKind ItemKinds[] = {
    {"segments", ReadSegments, WriteNothing, WriteSegments},
    {"material", ReadMaterial, WriteMaterial},
    {"load", ReadLoad, WriteLoads},
    {"line", ReadLine, WriteLines},
    {"ground", ReadGround, WriteGround},
    {"frequency", ReadFrequency, WriteFrequency},
    {"source", ReadSource, WriteSources},
};

bool Fail(ElectricalFileProblem& problem, int line, const std::string& reason) {
  problem = {line, reason};
  return false;
}

bool ReadHeading(std::string_view line, int& version) {
  const size_t length = std::strlen(Heading);
  // The prefix must be compared first: on a line shorter than the heading, substr(length) would
  // throw. A version above this program's own passes here.
  return line.substr(0, length) == Heading && ReadWhole(line.substr(length), version) && version >= 1;
}

}  // namespace

std::string EncodeElectricalFile(const ElectricalModel& electrical, const MajorElement* records,
                                 int count) {
  // Kept lines are only accepted under a version newer than this program's, so the heading must
  // repeat theirs; with the program's own version the next read would refuse them.
  const int version = electrical.KeptCount > 0 && electrical.KeptVersion > ElectricalFileVersion
                          ? electrical.KeptVersion
                          : ElectricalFileVersion;
  std::string text = Heading + std::to_string(version) + "\n";
  for (const ItemKind& kind : ItemKinds) {
    kind.Write(electrical, text);
    // A null `records` leaves the elements' own segment counts out of the text.
    if (kind.WriteElements && records) kind.WriteElements(records, count, text);
  }
  for (int k = 0; k < electrical.KeptCount; ++k) text += std::string(electrical.Kept[k]) + "\n";
  return text;
}

bool ParseElectricalFile(std::string_view text, const MajorElement* records, int count,
                         ElectricalModel& into, ElectricalFileProblem& problem,
                         uint8_t* fixedSegments) {
  ElectricalModel read;
  // A negative count is treated as no elements, which keeps the cast from producing a huge size.
  std::vector<uint8_t> fixed(static_cast<size_t>(count > 0 ? count : 0), 0);
  int version = 0;
  int number = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // The last line may lack its newline; `at` then ends one past the text and stops the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (number == 1) {
      if (!ReadHeading(line, version)) {
        return Fail(problem, 1, std::string("the first line should be \"") + Heading + "N\"");
      }
      continue;
    }
    LineReading reading{SplitLine(line), records, count, &read, "", fixed.data()};
    if (reading.Fields.Words.empty() && reading.Fields.Names.empty()) continue;
    // Words from SplitLine hold at least one character, so front() is valid.
    if (!reading.Fields.Words.empty() && reading.Fields.Words[0].front() == '#') continue;
    const ItemKind* kind = nullptr;
    for (const ItemKind& known : ItemKinds) {
      if (!reading.Fields.Words.empty() && reading.Fields.Words[0] == known.Word) kind = &known;
    }
    if (kind) {
      if (!kind->Read(reading)) return Fail(problem, number, reading.Reason);
      continue;
    }
    // A newer version's line this program does not know is kept as it is.
    if (version <= ElectricalFileVersion) return Fail(problem, number, "this is not an item of a model");
    // The comparison is >= because the terminating zero stored below needs a byte as well: the
    // longest line kept is one character shorter than MaxKeptLineBytes.
    if (read.KeptCount == MaxKeptLines || line.size() >= static_cast<size_t>(MaxKeptLineBytes)) {
      return Fail(problem, number, "too many or too long lines of a newer version to keep");
    }
    std::memcpy(read.Kept[read.KeptCount], line.data(), line.size());
    read.Kept[read.KeptCount++][line.size()] = '\0';
  }
  if (number == 0) return Fail(problem, 1, std::string("the first line should be \"") + Heading + "N\"");
  // The version matters only together with kept lines, and is capped at 32767 to fit int16_t.
  read.KeptVersion = static_cast<int16_t>(read.KeptCount > 0 ? std::min(version, 32767) : 0);
  into = read;
  // The caller's array must have room for `count` entries; each is overwritten, with 0 for
  // elements that have no segments line.
  if (fixedSegments) std::copy(fixed.begin(), fixed.end(), fixedSegments);
  return true;
}

void TakeFixedSegmentCounts(std::string_view text, MajorElement* records, int count) {
  const auto scratch = std::make_unique<ElectricalModel>();
  std::vector<uint8_t> fixed(static_cast<size_t>(count > 0 ? count : 0), 0);
  ElectricalFileProblem problem;
  // Gives no message: when the text is refused the records keep the counts they had. The
  // electrical items parsed on the way are thrown away with the scratch model.
  if (!ParseElectricalFile(text, records, count, *scratch, problem, fixed.data())) return;
  // Replaces the count of each record, so a wire without a segments line loses one it held before.
  for (int i = 0; i < count; ++i) records[i].FixedSegments = records[i].IsWire() ? fixed[i] : 0;
}

// Adds the closing full stop, so the reasons given to Fail should end without one.
std::string ElectricalProblemText(const ElectricalFileProblem& problem, const std::string& path) {
  return path + ", line " + std::to_string(problem.Line) + ": " + problem.Reason + ".";
}
