// SPDX-License-Identifier: MIT
#include "design/number_reading.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace {

using design::Quantity;
using design::readQuantity;

struct Case {
  std::string text;
  Quantity quantity;
  std::optional<double> value;
};

TEST(ReadQuantity, TheWaysEngineersWriteNumbers) {
  const Case cases[] = {
      {"50", Quantity::Resistance, 50},
      {"62.5", Quantity::Resistance, 62.5},
      {"62,5", Quantity::Resistance, 62.5},
      {" 75 ", Quantity::Resistance, 75},
      {"4.7k", Quantity::Resistance, 4700},
      {"4K7", Quantity::Resistance, 4700},
      {"4k7", Quantity::Resistance, 4700},
      {"2R2", Quantity::Resistance, 2.2},
      {"R47", Quantity::Resistance, 0.47},
      {"1M5", Quantity::Resistance, 1.5e6},
      {"2.2M", Quantity::Resistance, 2.2e6},
      {"250m", Quantity::Resistance, 0.25},
      {"50R", Quantity::Resistance, 50},
      {"50\xCE\xA9", Quantity::Resistance, 50},       // Ω, Greek capital omega
      {"50 \xE2\x84\xA6", Quantity::Resistance, 50},  // Ω, the ohm sign
      {"600 ohms", Quantity::Resistance, 600},
      {"600ohm", Quantity::Resistance, 600},
      {"4.7 kOhm", Quantity::Resistance, std::nullopt},  // no space before a prefix
      {"4.7kOhm", Quantity::Resistance, 4700},
      {"1e3", Quantity::Resistance, 1000},
      {"-50", Quantity::Resistance, -50},  // read here, judged later
      {"10", Quantity::Power, 10},
      {"10W", Quantity::Power, 10},
      {"250mW", Quantity::Power, 0.25},
      {"250 mW", Quantity::Power, std::nullopt},
      {"10u", Quantity::Power, 1e-5},
      {"10\xC2\xB5W", Quantity::Power, 1e-5},  // µ, the micro sign
      {"1.5kW", Quantity::Power, 1500},
      {"2MW", Quantity::Power, 2e6},
      {"40dBm", Quantity::Power, 10},
      {"40 dBm", Quantity::Power, 10},
      {"-10dBm", Quantity::Power, 1e-4},
      {"0dBm", Quantity::Power, 1e-3},
      {"20dBW", Quantity::Power, 100},
      {"10", Quantity::Loss, 10},
      {"3,5", Quantity::Loss, 3.5},
      {"6dB", Quantity::Loss, 6},
      {"6 dB", Quantity::Loss, 6},
      {"50 R", Quantity::Resistance, 50},  // R after a space is the unit
      {"62,50", Quantity::Loss, 62.5},
      // Not 0, but below the smallest double: the smallest double of the sign.
      {"1e-400", Quantity::Loss, 4.9406564584124654e-324},
      {"-0.0001e-320", Quantity::Resistance, -4.9406564584124654e-324},
      {"1e-320p", Quantity::Power, 4.9406564584124654e-324},
      {"-4000dBm", Quantity::Power, 4.9406564584124654e-324},
      {"1e-310", Quantity::Loss, 1e-310},
      {"0e-400", Quantity::Loss, 0},
      {"0,000", Quantity::Loss, 0},
      {"2", Quantity::Factor, 2},
      // A part's parasitics and the ambient.
      {"0.4n", Quantity::Inductance, 0.4e-9},
      {"0.4nH", Quantity::Inductance, 0.4e-9},
      {"400p", Quantity::Inductance, 0.4e-9},
      {"0.05p", Quantity::Capacitance, 0.05e-12},
      {"0.05pF", Quantity::Capacitance, 0.05e-12},
      {"50f", Quantity::Capacitance, 50e-15},  // femto, not farads
      {"50fF", Quantity::Capacitance, 50e-15},
      {"0", Quantity::Capacitance, 0},
      {"85", Quantity::Temperature, 85},
      {"-40", Quantity::Temperature, -40},
      {"85 \xC2\xB0"
       "C",
       Quantity::Temperature, 85},
      {"85C", Quantity::Temperature, 85},
      // Frequencies of a sweep: M is mega, m milli.
      {"6G", Quantity::Frequency, 6e9},
      {"2.4GHz", Quantity::Frequency, 2.4e9},
      {"1MHz", Quantity::Frequency, 1e6},
      {"100m", Quantity::Frequency, 0.1},
      {"50f", Quantity::Frequency, std::nullopt},
      {"70k", Quantity::Temperature, std::nullopt},  // no prefixes on a temperature
      {"1f", Quantity::Resistance, std::nullopt},    // nor femto on a resistance
      // Not numbers.
      {"", Quantity::Resistance, std::nullopt},
      {"abc", Quantity::Resistance, std::nullopt},
      {"5x", Quantity::Resistance, std::nullopt},
      {"4.7k7", Quantity::Resistance, std::nullopt},
      {"k", Quantity::Resistance, std::nullopt},
      {"R", Quantity::Resistance, std::nullopt},
      {"1.2.3", Quantity::Resistance, std::nullopt},
      {"2R2", Quantity::Power, std::nullopt},  // R is for resistances
      {"10k", Quantity::Loss, std::nullopt},   // no prefixes on a loss
      {"inf", Quantity::Loss, std::nullopt},
      {"nan", Quantity::Loss, std::nullopt},
      {"1e999", Quantity::Loss, std::nullopt},
      {"dBm", Quantity::Power, std::nullopt},
      {"4109dBm", Quantity::Power, std::nullopt},     // beyond the double range
      {"1,000", Quantity::Resistance, std::nullopt},  // a thousand or one: see below
      {"2,500mW", Quantity::Power, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    const std::optional<double> value = readQuantity(c.text, c.quantity);
    ASSERT_EQ(value.has_value(), c.value.has_value());
    if (value) {
      EXPECT_DOUBLE_EQ(*value, *c.value);
    }
  }
}

TEST(CommaReadings, ACommaThatMaySeparateThousandsHasTwoReadings) {
  struct CommaCase {
    std::string text;
    std::optional<std::pair<std::string, std::string>> readings;
  };
  using Readings = std::pair<std::string, std::string>;
  const CommaCase cases[] = {
      {"1,000", Readings{"1000", "1.0"}},
      {"999,999", Readings{"999999", "999.999"}},
      {" -2,250k ", Readings{"-2250k", "-2.25k"}},
      {"+12,500 ohm", Readings{"+12500 ohm", "+12.5 ohm"}},
      {"1,000e3", Readings{"1000e3", "1.0e3"}},
      // A decimal comma without doubt: not three digits after it, a 0 first, four digits
      // before it, or no digits before it.
      {"62,5", std::nullopt},
      {"0,125", std::nullopt},
      {"1,0000", std::nullopt},
      {"1,00", std::nullopt},
      {"1000,000", std::nullopt},
      {",125", std::nullopt},
      {"1.000", std::nullopt},
  };
  for (const CommaCase& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    const std::optional<design::CommaReadings> readings = design::commaReadings(c.text);
    ASSERT_EQ(readings.has_value(), c.readings.has_value());
    if (readings) {
      EXPECT_EQ(readings->thousands, c.readings->first);
      EXPECT_EQ(readings->decimal, c.readings->second);
    }
  }
}

}  // namespace
