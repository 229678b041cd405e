// What one nec2c run computed, read from its output text: the structure's
// segments, then one computation per frequency and excitation, in the order
// of the output. Values are stored as nec2c printed them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ComplexValue {
  double Re = 0;
  double Im = 0;
};

// One line of the output's segmentation data (coordinates in metres).
struct SegmentGeometry {
  int Number = 0;
  int Tag = 0;
  double X = 0, Y = 0, Z = 0;  // centre
  double Length = 0;
  double Alpha = 0, Beta = 0;  // orientation angles, degrees
  double Radius = 0;
  int Before = 0, After = 0;  // I- and I+: the segments joined at each end, 0 at a free end
};

// Antenna input parameters of one source.
struct SourceParameters {
  int Tag = 0;
  int Segment = 0;
  ComplexValue Voltage;     // volts
  ComplexValue Current;     // amperes
  ComplexValue Impedance;   // ohms
  ComplexValue Admittance;  // siemens
  double Power = 0;          // watts
};

struct PowerBudget {
  bool Given = false;
  double Input = 0;     // watts
  double Radiated = 0;  // watts
  double StructureLoss = 0;
  double NetworkLoss = 0;
  double Efficiency = 0;  // percent
};

struct SegmentCurrent {
  int Segment = 0;
  int Tag = 0;
  // Centre from the segmentation data in metres (the currents table gives
  // it in wavelengths).
  double X = 0, Y = 0, Z = 0;
  ComplexValue Current;  // amperes
  double Magnitude = 0;
  double Phase = 0;  // degrees
};

// A figure nec2c prints with two decimals (pattern angles and gains), kept
// as a whole number of hundredths in 4 bytes: a pattern's points are most
// of the record. It reads back as exactly the double its printed text reads
// as; storing a figure with more decimals rounds it, hence explicit.
class Hundredths {
 public:
  Hundredths() = default;
  explicit Hundredths(double value);
  operator double() const { return static_cast<double>(count_) / 100.0; }

 private:
  int32_t count_ = 0;
};

// Gains of one direction in dBi; nec2c writes -999.99 for none.
struct PatternPoint {
  Hundredths Theta, Phi;  // degrees
  Hundredths Vertical, Horizontal, Total;
};

// A run of pattern points along which one angle varies and the other stays.
struct PatternCut {
  bool PhiVaries = false;  // a cut at constant theta; otherwise constant phi
  double FixedAngle = 0;    // the angle that stays, degrees
  std::vector<PatternPoint> Points;
  // Summary of the total gain.
  double MaxGain = 0;
  double MaxTheta = 0, MaxPhi = 0;
  bool FrontToBackGiven = false;  // the cut holds the opposite direction
  double FrontToBack = 0;          // dB
  bool BeamwidthGiven = false;    // the gain falls 3 dB on both sides
  double Beamwidth = 0;            // degrees
};

// One row of the isolation data of a CP computation.
struct CouplingFigure {
  int Tag1 = 0, Segment1 = 0, Number1 = 0;
  int Tag2 = 0, Segment2 = 0, Number2 = 0;
  bool Given = false;  // false: nec2c reported the coupling out of range
  double MaxCoupling = 0;  // dB
  ComplexValue LoadImpedance;
  ComplexValue InputImpedance;
};

struct Computation {
  double FrequencyMHz = 0;
  std::string Environment;  // "FREE SPACE", "PERFECT GROUND", ...
  std::vector<SourceParameters> Sources;
  std::vector<SegmentCurrent> Currents;
  PowerBudget Power;
  std::vector<PatternCut> Cuts;
  std::vector<CouplingFigure> Coupling;
  // What nec2c printed as NaN or infinity instead of figures ("impedance",
  // "currents", "power budget", "radiation pattern", "coupling"): left out
  // of the fields above.
  std::vector<std::string> NotComputed;
};

struct NecResults {
  // False for an output with an error or cut short: nothing of it is to be
  // shown as a result, Error says what went wrong.
  bool Complete = false;
  std::string Error;
  bool ErrorFromNec = false;  // Error is a line nec2c wrote itself
  // Not complete, yet Computations hold the frequencies nec2c had finished
  // before it stopped on a card; Error tells where it stopped.
  bool Partial = false;
  std::vector<std::string> Comment;  // the comment cards' text
  int SegmentCount = 0;
  int PatchCount = 0;
  std::vector<SegmentGeometry> Segments;
  std::vector<Computation> Computations;
};
