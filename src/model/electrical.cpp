/*
 * Keeps loads, transmission lines and proposed sources on the right wire segments while elements
 * are cut anew, deleted, copied or merged, and supplies material values and texts. The editing
 * functions work in place on Model.Electrical, where a count beside each fixed array tells how
 * many entries are in use. Filtering goes through KeepItems, and Follow re-aims a single segment
 * reference. FollowSegmentation compares references with the elements as they stand, so it belongs
 * after the change of segments.
 */
#include "model/electrical.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/store.h"

namespace {

// Element numbers start at 0 here, so ElementCount itself is already out of range.
bool IsWireElement(int element) {
  return element >= 0 && element < Model.ElementCount && Model.Elements[element].IsWire();
}

int SegmentsOf(int element) { return Model.Elements[element].Subdivisions[0]; }

// The segment of a wire now cut into `now` pieces that holds the centre of
// segment `segment` of the `of` pieces it had.
int16_t SegmentHolding(int segment, int of, int now) {
  // With an unknown old count or an unchanged one there is nothing to convert, and the number
  // stays.
  if (of <= 0 || now <= 0 || of == now) return static_cast<int16_t>(segment);
  // Segments count from 1, so the centre lies at segment - 0.5. Segment 3 of 5 has its centre at
  // 2.5 / 5 = 0.5 of the wire; cut into 9 that is 4.5, truncated to 4, plus 1: segment 5. The
  // clamp catches numbers beyond the old count: 12 of 10, cut into 5, gives 6 and becomes 5.
  int held = static_cast<int>((segment - 0.5L) / of * now) + 1;
  return static_cast<int16_t>(std::clamp(held, 1, now));
}

// False when the place's element is gone or no longer a wire; a place on a
// wire cut anew moves to the segment holding its point (`moved` set).
bool Follow(WireSegmentRef& place, bool& moved) {
  if (!IsWireElement(place.Element)) return false;
  const int now = SegmentsOf(place.Element);
  if (place.Of == now) return true;
  // Segment 0 stands for the whole element and so survives any new cut.
  const int16_t segment = place.Segment == 0 ? 0 : SegmentHolding(place.Segment, place.Of, now);
  if (segment != place.Segment) moved = true;
  place.Segment = segment;
  // The new count is stored even if the segment number stayed the same, because the next change is
  // measured from it.
  place.Of = static_cast<int16_t>(now);
  return true;
}

// Keeps the entries of `items[0..count-1]` that `keep` accepts (it may
// change them), in order; returns how many are kept.
template <typename Item, typename Keep>
int16_t KeepItems(Item* items, int16_t count, Keep keep) {
  int16_t kept = 0;
  for (int16_t k = 0; k < count; ++k) {
    // The item is tested before it is copied, so changes made by `keep` travel with it. `kept`
    // never passes k, so no untested item is overwritten. The tail keeps old data until the caller
    // stores the returned count.
    if (keep(items[k])) items[kept++] = items[k];
  }
  return kept;
}

bool InRange(const WireSegmentRef& place, int first, int last) {
  return place.Element >= first && place.Element <= last;
}

}  // namespace

float MaterialConductivity(const MaterialRecord& material) {
  if (material.Kind == MaterialKind::Conductivity) return material.Conductivity;
  for (const MaterialName& name : MaterialNames) {
    if (name.Kind == material.Kind) return name.Conductivity;
  }
  // A kind not found in the table gives 0, the same value as a perfect conductor.
  return 0;
}

const char* MaterialKindName(MaterialKind kind) {
  for (const MaterialName& name : MaterialNames) {
    if (name.Kind == kind) return name.Name;
  }
  return "";
}

bool HasElectricalItems(const ElectricalModel& electrical) {
  // Kept lines count as well; a model holding nothing else would otherwise pass for one without
  // electrical data.
  return electrical.Material.Kind != MaterialKind::Perfect || electrical.LoadCount > 0 ||
         electrical.LineCount > 0 || electrical.Ground.Kind != GroundKind::None ||
         electrical.KeptCount > 0 || electrical.ProposedMHz > 0 || electrical.SourceCount > 0;
}

ElectricalChanges FollowSegmentation() {
  ElectricalModel& e = Model.Electrical;
  ElectricalChanges changes;
  const int16_t loads = KeepItems(e.Loads, e.LoadCount, [&](LoadRecord& load) {
    bool moved = false;
    const bool kept = Follow(load.At, moved);
    changes.Moved += kept && moved;
    return kept;
  });
  const int16_t lines = KeepItems(e.Lines, e.LineCount, [&](LineRecord& line) {
    bool moved = false;
    // A line needs both ends on wires. If both ends move, `moved` is still one flag, so the line
    // counts once.
    const bool kept = Follow(line.From, moved) && Follow(line.To, moved);
    changes.Moved += kept && moved;
    return kept;
  });
  // The old counts are needed here, so they are overwritten only afterwards.
  changes.Removed = e.LoadCount - loads + e.LineCount - lines;
  e.LoadCount = loads;
  e.LineCount = lines;
  // Proposed sources follow their points too, without a word.
  e.SourceCount = KeepItems(e.Sources, e.SourceCount, [](ProposedSource& source) {
    bool moved = false;
    return Follow(source.At, moved);
  });
  return changes;
}

int RemoveElectricalItemsOf(int n) {
  ElectricalModel& e = Model.Electrical;
  auto renumber = [n](WireSegmentRef& place) {
    // After element 2 is deleted, a reference to 5 becomes 4 and one to 1 stays.
    if (place.Element > n) --place.Element;
  };
  const int16_t loads = KeepItems(e.Loads, e.LoadCount, [n](const LoadRecord& load) {
    return load.At.Element != n;
  });
  const int16_t lines = KeepItems(e.Lines, e.LineCount, [n](const LineRecord& line) {
    return line.From.Element != n && line.To.Element != n;
  });
  // Dropped sources are not part of the returned number.
  const int removed = e.LoadCount - loads + e.LineCount - lines;
  e.LoadCount = loads;
  e.LineCount = lines;
  e.SourceCount = KeepItems(e.Sources, e.SourceCount, [n](const ProposedSource& source) {
    return source.At.Element != n;
  });
  // Renumbering has to follow the removal: done earlier, it would turn element n + 1 into n, and
  // its items would be dropped as well.
  for (int k = 0; k < e.SourceCount; ++k) renumber(e.Sources[k].At);
  for (int k = 0; k < e.LoadCount; ++k) renumber(e.Loads[k].At);
  for (int k = 0; k < e.LineCount; ++k) {
    renumber(e.Lines[k].From);
    renumber(e.Lines[k].To);
  }
  return removed;
}

bool CopyElectricalItems(int first, int last, int offset) {
  ElectricalModel& e = Model.Electrical;
  // The counts from before the copying bound the loops, so fresh copies are not copied again.
  const int loads = e.LoadCount;
  const int lines = e.LineCount;
  bool allFit = true;
  for (int k = 0; k < loads; ++k) {
    if (!InRange(e.Loads[k].At, first, last)) continue;
    // Tested only once an item really needs copying, so a full table with nothing in the range
    // still gives true. Copies made before the table filled up stay.
    if (e.LoadCount == MaxLoads) {
      allFit = false;
      break;
    }
    LoadRecord copy = e.Loads[k];
    copy.At.Element = static_cast<int16_t>(copy.At.Element + offset);
    e.Loads[e.LoadCount++] = copy;
  }
  for (int k = 0; k < lines; ++k) {
    const LineRecord& line = e.Lines[k];
    // Only a line with both ends inside the range is copied; one leading out of it gets no copy.
    if (!InRange(line.From, first, last) || !InRange(line.To, first, last)) continue;
    if (e.LineCount == MaxLines) {
      allFit = false;
      break;
    }
    LineRecord copy = line;
    copy.From.Element = static_cast<int16_t>(copy.From.Element + offset);
    copy.To.Element = static_cast<int16_t>(copy.To.Element + offset);
    e.Lines[e.LineCount++] = copy;
  }
  return allFit;
}

bool MergeElectricalItems(const ElectricalModel& merged, int first) {
  ElectricalModel& e = Model.Electrical;
  // All three capacities are checked before anything is written, so a refusal leaves the model
  // unchanged.
  if (e.LoadCount + merged.LoadCount > MaxLoads || e.LineCount + merged.LineCount > MaxLines ||
      e.KeptCount + merged.KeptCount > MaxKeptLines) {
    return false;
  }
  for (int k = 0; k < merged.LoadCount; ++k) {
    LoadRecord load = merged.Loads[k];
    // Element 0 of the merged model becomes element `first` of this one.
    load.At.Element = static_cast<int16_t>(load.At.Element + first);
    e.Loads[e.LoadCount++] = load;
  }
  for (int k = 0; k < merged.LineCount; ++k) {
    LineRecord line = merged.Lines[k];
    line.From.Element = static_cast<int16_t>(line.From.Element + first);
    line.To.Element = static_cast<int16_t>(line.To.Element + first);
    e.Lines[e.LineCount++] = line;
  }
  for (int k = 0; k < merged.KeptCount; ++k) std::memcpy(e.Kept[e.KeptCount++], merged.Kept[k], MaxKeptLineBytes);
  // One version number covers the kept lines of both models, so the higher one wins. Material,
  // ground, frequency and sources remain those of the current model.
  e.KeptVersion = std::max(e.KeptVersion, merged.KeptVersion);
  return true;
}

std::string ShortNumber(float value) {
  char text[32];
  // %g gives six significant digits, which hides the float's rounding: 0.005f is written as 0.005,
  // and 5.8e7f as 5.8e+07.
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

std::string RealGroundText(const GroundRecord& ground) {
  std::string text = "real ground: permittivity " + ShortNumber(ground.Permittivity) + ", conductivity " +
                     ShortNumber(ground.Conductivity) + " S/m, ";
  if (ground.Method == GroundMethod::SommerfeldNorton) {
    text += "Sommerfeld-Norton";
  } else {
    text += "reflection coefficients";
    // The radial screen is mentioned only with the reflection method, and only when it has
    // radials.
    if (ground.Radials > 0) {
      text += " with " + std::to_string(ground.Radials) + " radials of " + ShortNumber(ground.RadialLength) +
              " m, radius " + ShortNumber(ground.RadialRadius) + " m";
    }
  }
  return text + (ground.Connected ? ", connected" : ", isolated");
}
