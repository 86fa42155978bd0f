// SPDX-License-Identifier: MIT
#include "pads/packages.h"

#include <algorithm>
#include <array>

namespace pads {

namespace {

constexpr double kNano = 1e-9;
constexpr double kPico = 1e-12;

// Thick film: the general-purpose thick-film chips that every maker sells in these sizes
// (Vishay CRCW e3, Yageo RC, Royalohm and the like agree on the ratings): 1/20 W for 0201
// up to 1 W for 2512 at 70 °C, derated on a line to 0 at 155 °C. Their sheets give no
// thermal resistance, so it is the slope of that line, the rise to 155 °C at the rated
// power: 85 K over the rating.
constexpr double kThickZeroPower = 155;
constexpr double thickRise(double ratedPower) {
  return (kThickZeroPower - kRatingKnee) / ratedPower;
}

// Thin film: Vishay TNPW e3, high-stability thin-film flat chips, 0402 to 2512 (the family
// has no 0201): 63 to 500 mW at 70 °C and its thermal resistances, 870 to 110 K/W. Each
// rating lifts its film 55 K, to 125 °C at 70 °C, the family's upper category temperature,
// where its derating line ends.
constexpr double kThinZeroPower = 125;

// Parasitics: thick film 0603 to 1206 measure about 0.4-0.8 nH in series, 0.05-0.2 pF across
// and 0.03-0.1 pF a pad; the ends of those ranges go to 0603 and 1206, and with them a 50 Ω
// PI pad keeps its loss within 0.5 dB and its return loss at 20 dB to the frequencies that
// such pads are measured to (20 dB: 4.2 / 6.9 GHz in 0603, 1.2 / 1.9 GHz in 1206). Outside
// that range the inductance goes with the chip's length (0.25 nH a millimetre) and the
// capacitances with its size, as estimates. Thin-film 0402 wraparound chips measure about
// 0.12 nH and 0.04 pF; their smaller pads, 0.02 pF, give the measured 6.2 / 8.3 GHz of the
// same pad; the larger thin-film sizes take 0.12 nH a millimetre and capacitances in step.
constexpr std::array<Package, 15> kPackages{{
    {.name = "0201",
     .film = Film::Thick,
     .ratedPower = 0.05,
     .zeroPowerTemperature = kThickZeroPower,
     .thermalResistance = thickRise(0.05),
     .parasitics = {.seriesInductance = 0.15 * kNano,
                    .parallelCapacitance = 0.03 * kPico,
                    .padCapacitance = 0.02 * kPico}},
    {.name = "0402",
     .film = Film::Thick,
     .ratedPower = 0.063,
     .zeroPowerTemperature = kThickZeroPower,
     .thermalResistance = thickRise(0.063),
     .parasitics = {.seriesInductance = 0.25 * kNano,
                    .parallelCapacitance = 0.04 * kPico,
                    .padCapacitance = 0.03 * kPico}},
    {.name = "0603",
     .film = Film::Thick,
     .ratedPower = 0.1,
     .zeroPowerTemperature = kThickZeroPower,
     .thermalResistance = thickRise(0.1),
     .parasitics = {.seriesInductance = 0.4 * kNano,
                    .parallelCapacitance = 0.05 * kPico,
                    .padCapacitance = 0.05 * kPico}},
    {.name = "0805",
     .film = Film::Thick,
     .ratedPower = 0.125,
     .zeroPowerTemperature = kThickZeroPower,
     .thermalResistance = thickRise(0.125),
     .parasitics = {.seriesInductance = 0.5 * kNano,
                    .parallelCapacitance = 0.1 * kPico,
                    .padCapacitance = 0.07 * kPico}},
    {.name = "1206",
     .film = Film::Thick,
     .ratedPower = 0.25,
     .zeroPowerTemperature = kThickZeroPower,
     .thermalResistance = thickRise(0.25),
     .parasitics = {.seriesInductance = 0.8 * kNano,
                    .parallelCapacitance = 0.2 * kPico,
                    .padCapacitance = 0.1 * kPico}},
    {.name = "1210",
     .film = Film::Thick,
     .ratedPower = 0.5,
     .zeroPowerTemperature = kThickZeroPower,
     .thermalResistance = thickRise(0.5),
     .parasitics = {.seriesInductance = 0.8 * kNano,
                    .parallelCapacitance = 0.25 * kPico,
                    .padCapacitance = 0.15 * kPico}},
    {.name = "2010",
     .film = Film::Thick,
     .ratedPower = 0.75,
     .zeroPowerTemperature = kThickZeroPower,
     .thermalResistance = thickRise(0.75),
     .parasitics = {.seriesInductance = 1.25 * kNano,
                    .parallelCapacitance = 0.3 * kPico,
                    .padCapacitance = 0.2 * kPico}},
    {.name = "2512",
     .film = Film::Thick,
     .ratedPower = 1,
     .zeroPowerTemperature = kThickZeroPower,
     .thermalResistance = thickRise(1),
     .parasitics = {.seriesInductance = 1.6 * kNano,
                    .parallelCapacitance = 0.35 * kPico,
                    .padCapacitance = 0.25 * kPico}},
    {.name = "0402",
     .film = Film::Thin,
     .ratedPower = 0.063,
     .zeroPowerTemperature = kThinZeroPower,
     .thermalResistance = 870,
     .parasitics = {.seriesInductance = 0.12 * kNano,
                    .parallelCapacitance = 0.04 * kPico,
                    .padCapacitance = 0.02 * kPico}},
    {.name = "0603",
     .film = Film::Thin,
     .ratedPower = 0.1,
     .zeroPowerTemperature = kThinZeroPower,
     .thermalResistance = 550,
     .parasitics = {.seriesInductance = 0.2 * kNano,
                    .parallelCapacitance = 0.05 * kPico,
                    .padCapacitance = 0.03 * kPico}},
    {.name = "0805",
     .film = Film::Thin,
     .ratedPower = 0.125,
     .zeroPowerTemperature = kThinZeroPower,
     .thermalResistance = 440,
     .parasitics = {.seriesInductance = 0.25 * kNano,
                    .parallelCapacitance = 0.07 * kPico,
                    .padCapacitance = 0.05 * kPico}},
    {.name = "1206",
     .film = Film::Thin,
     .ratedPower = 0.25,
     .zeroPowerTemperature = kThinZeroPower,
     .thermalResistance = 220,
     .parasitics = {.seriesInductance = 0.4 * kNano,
                    .parallelCapacitance = 0.12 * kPico,
                    .padCapacitance = 0.08 * kPico}},
    {.name = "1210",
     .film = Film::Thin,
     .ratedPower = 0.33,
     .zeroPowerTemperature = kThinZeroPower,
     .thermalResistance = 170,
     .parasitics = {.seriesInductance = 0.4 * kNano,
                    .parallelCapacitance = 0.15 * kPico,
                    .padCapacitance = 0.1 * kPico}},
    {.name = "2010",
     .film = Film::Thin,
     .ratedPower = 0.4,
     .zeroPowerTemperature = kThinZeroPower,
     .thermalResistance = 140,
     .parasitics = {.seriesInductance = 0.6 * kNano,
                    .parallelCapacitance = 0.2 * kPico,
                    .padCapacitance = 0.15 * kPico}},
    {.name = "2512",
     .film = Film::Thin,
     .ratedPower = 0.5,
     .zeroPowerTemperature = kThinZeroPower,
     .thermalResistance = 110,
     .parasitics = {.seriesInductance = 0.8 * kNano,
                    .parallelCapacitance = 0.25 * kPico,
                    .padCapacitance = 0.2 * kPico}},
}};

constexpr std::array<std::string_view, 8> kPackageNames{"0201", "0402", "0603", "0805",
                                                        "1206", "1210", "2010", "2512"};

}  // namespace

std::span<const Package> allPackages() {
  return kPackages;
}

std::span<const std::string_view> packageNames() {
  return kPackageNames;
}

std::string_view filmName(Film film) {
  return film == Film::Thick ? "thick" : "thin";
}

std::optional<Film> filmFromName(std::string_view name) {
  if (name == "thick") return Film::Thick;
  if (name == "thin") return Film::Thin;
  return std::nullopt;
}

const Package* findPackage(std::string_view name, Film film) {
  const auto row = std::find_if(kPackages.begin(), kPackages.end(),
                                [&](const Package& p) { return p.name == name && p.film == film; });
  return row == kPackages.end() ? nullptr : &*row;
}

double deratedPower(const Package& package, double ambient) {
  if (ambient <= kRatingKnee) return package.ratedPower;
  if (ambient >= package.zeroPowerTemperature) return 0;
  return package.ratedPower * (package.zeroPowerTemperature - ambient) /
         (package.zeroPowerTemperature - kRatingKnee);
}

double filmTemperature(const Package& package, double ambient, double dissipation) {
  return ambient + dissipation * package.thermalResistance;
}

}  // namespace pads
