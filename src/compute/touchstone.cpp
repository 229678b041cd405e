/*
 * Writes a sweep's first-source impedances as reflection coefficients in Touchstone text, and
 * derives the path such a file gets from its deck's path. The two functions are independent:
 * neither opens a file.
 */
#include "compute/touchstone.h"

#include <cctype>
#include <complex>

#include "compute/results_text.h"

std::string TouchstoneText(const NecResults& sweep, long double reference, const std::string& deckName) {
  std::string text = "! Touchstone one-port written by KORVANEX from " + deckName + "\n";
  if (!sweep.Comment.empty()) text += "! " + sweep.Comment[0] + "\n";
  // Only the first step that has a source supplies this comment line; without one the line is left
  // out.
  for (const Computation& step : sweep.Computations) {
    if (step.Sources.empty()) continue;
    text += Printed("! S11 at the source on tag %d, segment %d, against ", step.Sources[0].Tag,
                    step.Sources[0].Segment) +
            FormatOhms(reference) + "\n";
    break;
  }
  text += Printed("# MHZ S RI R %.9Lg\n", reference);
  for (const Computation& step : sweep.Computations) {
    if (step.Sources.empty()) {
      text += "! " + FormatFrequency(step.FrequencyMHz) + ": not computed\n";
      continue;
    }
    const ComplexValue z = step.Sources[0].Impedance;
    const std::complex<long double> impedance(z.Re, z.Im);
    // With a reference of 50, an impedance of 75 + j0 gives 25 / 125 = 0.2, and 50 + j0 gives 0.
    const std::complex<long double> s = (impedance - reference) / (impedance + reference);
    // Every digit a double holds: near a total reflection (a small reference)
    // R and X are read back from the last digits of S11.
    text += Printed("%.10g %.17Lg %.17Lg\n", step.FrequencyMHz, s.real(), s.imag());
  }
  return text;
}

std::string TouchstonePathFor(const std::string& deckPath) {
  const size_t slash = deckPath.rfind('/');
  const size_t dot = deckPath.rfind('.');
  std::string base = deckPath;
  // The dot must lie in the file name and not begin it: "runs.d/dipole" and "runs/.nec" keep their
  // whole name and just gain ".s1p".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) {
    std::string extension = deckPath.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "nec") base = deckPath.substr(0, dot);
  }
  return base + ".s1p";
}
