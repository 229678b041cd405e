/*
 * Computes the complex reflection coefficient (z - r) / (z + r) and takes the VSWR from its
 * magnitude: 100 ohms against 50 gives 1/3, hence a VSWR of 2.
 */
#include "compute/reflection.h"

#include <cmath>
#include <complex>

Match MatchAgainst(ComplexValue impedance, long double referenceOhms) {
  std::complex<long double> z(impedance.Re, impedance.Im);
  std::complex<long double> gamma = (z - referenceOhms) / (z + referenceOhms);
  Match m;
  m.Reflection = std::abs(gamma);
  m.ReflectionPhase = m.Reflection > 0 ? std::arg(gamma) * 180.0L / 3.14159265358979323846L : 0;
  // The margin keeps the divisor below above zero. A magnitude over 1, from a negative resistance,
  // gets no VSWR either.
  m.VswrFinite = m.Reflection < 1.0L - 1e-12L;
  if (m.VswrFinite) m.Vswr = (1 + m.Reflection) / (1 - m.Reflection);
  return m;
}
