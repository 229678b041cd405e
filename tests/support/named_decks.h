// Decks the tests write and nec2c computes: a dipole, a plate with a wire,
// a Yagi, a tapered wire over ground, a coupling computation, several
// frequencies with loads.
#pragma once

#include <cstddef>

// The table below fills both pointers with string literals, which stay valid for the whole run.
// Cuts has to be kept in step with Text by hand.
struct NamedDeck {
  const char* Name;
  const char* Text;
  size_t Cuts;  // pattern cuts the run holds
};

// An RP card here gives one cut per frequency. The dipole's two cards sweep theta from 0 to 180 in
// 19 points and phi from 0 to 360 in 37, so 2 cuts; the loaded dipole has one card at 28, 28.5 and
// 29 MHz, so 3; the coupling deck runs by XQ alone, so 0. The dipole deck ends its lines with CR
// LF, the others with LF. Radius 0 on the tapered wire's GW card makes NEC take the taper from the
// GC card after it.
inline const NamedDeck NamedDecks[] = {
    {"dipole",
     "CM Half-wave dipole\r\nCE\r\nGW 1 11 0 0 -2.5 0 0 2.5 0.001\r\nGE 0\r\nFR 0 1 0 0 29 0\r\n"
     "EX 0 1 6 0 1 0\r\nRP 0 19 1 1000 0 0 10 0\r\nRP 0 1 37 1000 90 0 0 10\r\nEN\r\n",
     2},
    {"plate with a wire",
     "CM grid plate with a monopole\nCE\n"
     "GW 1 2 -0.5 -0.5 0 0.5 -0.5 0 0.002\nGW 2 2 -0.5 0 0 0.5 0 0 0.002\n"
     "GW 3 2 -0.5 0.5 0 0.5 0.5 0 0.002\nGW 4 2 -0.5 -0.5 0 -0.5 0.5 0 0.002\n"
     "GW 5 2 0 -0.5 0 0 0.5 0 0.002\nGW 6 2 0.5 -0.5 0 0.5 0.5 0 0.002\n"
     "GW 7 5 0 0 0 0 0 2.5 0.001\nGE 0\nFR 0 1 0 0 29 0\nEX 0 7 1 0 1 0\n"
     "RP 0 37 1 1000 0 0 5 0\nEN\n",
     1},
    {"Yagi",
     "CM three-element Yagi for 14.2 MHz\nCE\n"
     "GW 1 21 0 -5.3 0 0 5.3 0 0.005\nGW 2 21 2.5 -5.05 0 2.5 5.05 0 0.005\n"
     "GW 3 21 5 -4.8 0 5 4.8 0 0.005\nGE 0\nFR 0 1 0 0 14.2 0\nEX 0 2 11 0 1 0\n"
     "RP 0 1 73 1000 90 0 0 5\nEN\n",
     1},
    {"tapered wire over ground",
     "CM tapered wire over ground\nCE\nGW 1 10 0 0 1 0 0 6 0\nGC 0 0 0.92587 0.002 0.001\n"
     "GE 1\nGN 2 0 0 0 13 0.005\nFR 0 1 0 0 29 0\nEX 0 1 5 0 1 0\n"
     "RP 0 46 1 1000 0 0 2 0\nEN\n",
     1},
    {"coupling",
     "CM two dipoles\nCE\nGW 1 11 0 0 -2.5 0 0 2.5 0.001\nGW 2 11 3 0 -2.5 3 0 2.5 0.001\n"
     "GE 0\nFR 0 1 0 0 29 0\nCP 1 6 2 6\nEX 0 1 6 0 1 0\nXQ\nEX 0 2 6 0 1 0\nXQ\nEN\n",
     0},
    {"several frequencies with loads",
     "CM loaded dipole, three frequencies\nCE\nGW 1 11 0 0 -2.5 0 0 2.5 0.001\nGE 0\n"
     "LD 5 1 1 11 5.8E7\nLD 0 1 6 6 10 1E-6 0\nFR 0 3 0 0 28 0.5\nEX 0 1 6 0 1 0\n"
     "RP 0 1 13 1000 90 0 0 30\nEN\n",
     3},
};
