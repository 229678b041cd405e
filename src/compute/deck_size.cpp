#include "compute/deck_size.h"

#include <cstdlib>
#include <vector>

#include "necimport/deck_reader.h"

namespace {

// The fields after the two-letter mnemonic, separated by spaces or commas.
std::vector<std::string> Fields(const std::string& card) {
  std::vector<std::string> fields;
  std::string field;
  // Runs one step past the end and reads a blank there, so that the last field is stored too.
  for (size_t i = 2; i <= card.size(); ++i) {
    char c = i < card.size() ? card[i] : ' ';
    if (c == ' ' || c == ',' || c == '\t' || c == '\r') {
      if (!field.empty()) fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  return fields;
}

// Counts beyond any machine are held at this, so that no product overflows.
constexpr long long MostCounted = 100000000;

// Two capped counts multiply to at most 1E16. With both counts at the cap there are 3E8 unknowns
// and 1.44E18 matrix bytes, which still fit a long long.
long long Capped(long long count) { return count < 0 ? 0 : count > MostCounted ? MostCounted : count; }

long long IntegerField(const std::vector<std::string>& fields, size_t index) {
  return index < fields.size() ? Capped(std::strtoll(fields[index].c_str(), nullptr, 10)) : 0;
}

// The structure copied `copies` times over.
void Multiply(DeckSize& size, long long copies) {
  size.Segments = Capped(size.Segments * copies);
  size.Patches = Capped(size.Patches * copies);
}

std::string Megabytes(long long bytes) {
  // Rounds up: 3000 segments need 144000000 bytes, about 137.3 MB, shown as 138 MB.
  long long mb = (bytes + 1024 * 1024 - 1) / (1024 * 1024);
  return std::to_string(mb) + " MB";
}

}  // namespace

// Card by card, for a deck whose geometry the deck reader cannot follow
// (a wire of more segments than any model holds, numbers past any
// machine): GM counts as a copy of the whole structure.
DeckSize RoughDeckSize(const std::string& deckText) {
  DeckSize size;
  size_t start = 0;
  while (start < deckText.size()) {
    size_t end = deckText.find('\n', start);
    if (end == std::string::npos) end = deckText.size();
    std::string card = deckText.substr(start, end - start);
    start = end + 1;
    if (card.size() < 2) continue;
    std::string mnemonic = card.substr(0, 2);
    for (char& c : mnemonic) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::vector<std::string> f = Fields(card);
    if (mnemonic == "GW" || mnemonic == "GA" || mnemonic == "GH") {
      size.Segments = Capped(size.Segments + IntegerField(f, 1));
    } else if (mnemonic == "SP") {
      size.Patches = Capped(size.Patches + 1);
    } else if (mnemonic == "SM") {
      size.Patches = Capped(size.Patches + Capped(IntegerField(f, 0) * IntegerField(f, 1)));
    } else if (mnemonic == "GR") {
      long long copies = IntegerField(f, 1);
      if (copies > 1) Multiply(size, copies);
    } else if (mnemonic == "GX") {
      // Each 1 of the three-digit flag reflects (doubles) the structure.
      long long flags = IntegerField(f, 1);
      for (int digit = 0; digit < 3; ++digit, flags /= 10) {
        if (flags % 10 == 1) Multiply(size, 2);
      }
    } else if (mnemonic == "GM") {
      long long copies = IntegerField(f, 1);
      if (copies > 0) Multiply(size, copies + 1);
    } else if (mnemonic == "GE" || mnemonic == "EN") {
      break;
    }
  }
  return size;
}

DeckSize EstimateDeckSize(const std::string& deckText) {
  // The structure as NEC builds it, GM's first tag and all.
  DeckStructureCount count;
  if (!CountDeckStructure(deckText, count)) return RoughDeckSize(deckText);
  DeckSize size;
  size.Segments = Capped(count.Segments);
  size.Patches = Capped(count.Patches);
  return size;
}

std::string MemoryRefusal(const DeckSize& size, long long available) {
  if (available < 0 || size.MatrixBytes() <= available) return "";
  std::string what = std::to_string(size.Segments) + " segments";
  if (size.Patches > 0) what += " and " + std::to_string(size.Patches) + " patches";
  return "The interaction matrix of " + what + " needs about " + Megabytes(size.MatrixBytes()) + "; " + Megabytes(available) +
         " of memory are available.";
}
