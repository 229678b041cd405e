// Whether the checks take their fast paths or the plain forms those must
// agree with finding for finding (the identity tests and the benchmarks run
// both).
#pragma once

enum class CheckWork { Fast, Plain };
