#include "compute/nec_results.h"

#include <cmath>
#include <limits>

Hundredths::Hundredths(double value) {
  // Only a damaged output holds a figure beyond an int32 of hundredths.
  constexpr double Most = std::numeric_limits<int32_t>::max();
  const double scaled = std::round(value * 100.0);
  count_ = scaled >= -Most && scaled <= Most ? static_cast<int32_t>(scaled) : 0;
}
