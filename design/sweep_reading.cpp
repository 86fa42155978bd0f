// SPDX-License-Identifier: MIT
#include "design/sweep_reading.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "design/number_reading.h"
#include "design/quantity_format.h"
#include "design/usage_error.h"

namespace design {

namespace {

std::vector<std::string_view> pieces(std::string_view text) {
  std::vector<std::string_view> found;
  for (std::size_t at = text.find(':'); at != std::string_view::npos; at = text.find(':')) {
    found.push_back(text.substr(0, at));
    text.remove_prefix(at + 1);
  }
  found.push_back(text);
  return found;
}

std::string hertz(double value) {
  return formatSiGiven(value, "Hz");
}

}  // namespace

pads::FrequencySweep readSweep(std::string_view name, std::string_view text) {
  const std::string option = std::string(name) + " " + std::string(text);
  const std::vector<std::string_view> parts = pieces(text);
  const auto form = [&]() {
    failUsage(std::string(name) + " takes FROM:TO or FROM:TO:POINTS in hertz, such as 1M:6G or " +
              "1M:6G:201, not " + std::string(text));
  };
  if (parts.size() < 2 || parts.size() > 3) form();
  const std::optional<double> from = readQuantity(parts[0], Quantity::Frequency);
  const std::optional<double> to = readQuantity(parts[1], Quantity::Frequency);
  if (!from || !to || !std::isfinite(*from) || !std::isfinite(*to)) form();
  if (*from <= 0 || *to <= 0) {
    failUsage(option + ": every frequency of a sweep must be above 0 Hz, as in 1M:6G");
  }
  if (*from > *to) {
    failUsage(option + " runs down from " + hertz(*from) + " to " + hertz(*to) +
              "; give the lower frequency first");
  }
  int points = *from == *to ? 1 : pads::kDefaultSweepPoints;
  if (parts.size() == 3) {
    const std::string_view count = parts[2];
    long value = 0;
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), value);
    if (error == std::errc::result_out_of_range ||
        (error == std::errc() && end == count.data() + count.size() &&
         value > pads::kMostSweepPoints)) {
      failUsage(option + " asks for more points than a sweep has, " +
                std::to_string(pads::kMostSweepPoints) + " at most");
    }
    if (error != std::errc() || end != count.data() + count.size()) form();
    const long fewest = *from == *to ? 1 : 2;
    const long most = *from == *to ? 1 : pads::kMostSweepPoints;
    if (value < fewest || value > most) {
      failUsage(option + ": " +
                (*from == *to ? std::string("a sweep of one frequency has 1 point")
                              : "POINTS must be a whole number from 2 to " +
                                    std::to_string(pads::kMostSweepPoints)));
    }
    points = static_cast<int>(value);
  }
  return {*from, *to, points};
}

}  // namespace design
