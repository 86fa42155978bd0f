// SPDX-License-Identifier: MIT
#pragma once
// The pad at radio frequencies: the nodal solver of the circuit in complex arithmetic, each
// part its resistance with the package's parasitics, and the S-parameters that a network
// analyser measures, each port referred to its own impedance.

#include <optional>
#include <span>
#include <vector>

#include "pads/board.h"
#include "pads/complex_number.h"
#include "pads/packages.h"

namespace pads {

// FROM:TO:POINTS, spaced logarithmically; FROM == TO is one frequency.
struct FrequencySweep {
  double from;  // Hz, above 0
  double to;    // Hz, at least `from`
  int points;   // 1 to kMostSweepPoints; 1 only when from == to
};

inline constexpr int kDefaultSweepPoints = 201;
inline constexpr int kMostSweepPoints = 10001;

// The swept frequencies in increasing order, the first `from` and the last `to` exactly.
std::vector<double> sweepFrequencies(const FrequencySweep& sweep);

// The S-parameters of a board at one frequency: S(i, j) is the wave out of port i for one into
// port j with every port terminated in its own impedance. Ports count from 0, the input's
// first: S(1, 0) is S21.
class SMatrix {
 public:
  explicit SMatrix(int ports) : ports_(ports), entries_(static_cast<std::size_t>(ports * ports)) {}
  int ports() const { return ports_; }
  Complex operator()(int to, int from) const { return entries_[index(to, from)]; }
  Complex& operator()(int to, int from) { return entries_[index(to, from)]; }

 private:
  std::size_t index(int to, int from) const { return static_cast<std::size_t>(to * ports_ + from); }
  int ports_;
  std::vector<Complex> entries_;
};

// At `frequency` Hz; 0 is the resistances alone (every inductance a wire, every capacitance
// open).
SMatrix sParameters(const Board& board, const Parasitics& parasitics, double frequency);

// -20 log10 |s| in dB: the loss of an S21, the return loss of an S11; infinite for 0.
double decibelsBelow(Complex s);

struct ResponsePoint {
  double frequency;  // Hz
  SMatrix s;
  double loss() const { return decibelsBelow(s(1, 0)); }           // dB
  double returnLossIn() const { return decibelsBelow(s(0, 0)); }   // dB
  double returnLossOut() const { return decibelsBelow(s(1, 1)); }  // dB, the first output's
  double worstReturnLoss() const;                                  // dB, over every port
};

// How far up in frequency a pad holds its loss and its match. Each limit is the frequency at
// which the figure first leaves its bound, found between the swept points to a millionth;
// none when it holds over the whole sweep (`...ThroughSweep`) or is out of it already at the
// first swept frequency.
struct Bandwidth {
  double flatness = 0;           // dB: the loss within this of its value at DC...
  double returnLossLimit = 0;    // dB: ...and the worst port's return loss at least this
  std::optional<double> flatTo;  // Hz
  bool flatThroughSweep = false;
  std::optional<double> matchedTo;  // Hz
  bool matchedThroughSweep = false;
};

struct FrequencyResponse {
  double lossAtDc = 0;  // dB, S21's
  std::vector<ResponsePoint> points;
  Bandwidth bandwidth;
};

// What a design's response is asked with; the parts' parasitics are the design's own (see
// partParasitics).
struct FrequencyRequest {
  FrequencySweep sweep;
  double flatness = 0.5;        // dB, see Bandwidth
  double returnLossLimit = 20;  // dB, see Bandwidth
};

FrequencyResponse frequencyResponse(const Board& board, const Parasitics& parasitics,
                                    const FrequencySweep& sweep, double flatness,
                                    double returnLossLimit);
// The same at the given frequencies, in increasing order.
FrequencyResponse frequencyResponse(const Board& board, const Parasitics& parasitics,
                                    std::span<const double> frequencies, double flatness,
                                    double returnLossLimit);

}  // namespace pads
