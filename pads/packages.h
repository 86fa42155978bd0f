// SPDX-License-Identifier: MIT
#pragma once
// Chip resistor packages: what each size and film takes in power, how hot it runs, and the
// inductance and capacitances that stand beside its resistance at high frequencies.

#include <optional>
#include <span>
#include <string_view>

namespace pads {

enum class Film { Thick, Thin };

// A chip's parasitics in the lumped model: the resistance with an inductance in series, a
// capacitance across both, and a capacitance to ground at each of its two pads.
struct Parasitics {
  double seriesInductance;     // H
  double parallelCapacitance;  // F
  double padCapacitance;       // F, each pad
};

struct Package {
  std::string_view name;  // the EIA size code: "0603"
  Film film;
  double ratedPower;  // W, up to the knee of the derating (kRatingKnee)
  // °C where the derated power reaches 0; between the knee and here it falls on a line.
  double zeroPowerTemperature;
  double thermalResistance;  // K/W, from the film to the ambient on a standard board
  Parasitics parasitics;
};

// °C up to which a package takes its full rated power.
inline constexpr double kRatingKnee = 70;
// °C, the ambient when none is given.
inline constexpr double kDefaultAmbient = 25;

// Every row, thick film first, each film in increasing size.
std::span<const Package> allPackages();

// The size codes, in increasing size: "0201" to "2512".
std::span<const std::string_view> packageNames();

// The word of a film, "thick" or "thin", and back.
std::string_view filmName(Film film);
std::optional<Film> filmFromName(std::string_view name);

// The row of a size and film; none for a size the table lacks (no thin-film 0201).
const Package* findPackage(std::string_view name, Film film);

// W the package may dissipate at an ambient of `ambient` °C: its rating up to the knee, then
// a line down to 0 at the zero-power temperature, and 0 beyond. A thick-film 1206 takes
// 0.25 W at 25 and at 70 °C, 0.1618 W at 100 °C and none at 155 °C.
double deratedPower(const Package& package, double ambient);

// °C the film reaches while dissipating `dissipation` W at an ambient of `ambient` °C.
double filmTemperature(const Package& package, double ambient, double dissipation);

}  // namespace pads
