// SPDX-License-Identifier: MIT
// The long check of the design command's numbers as text (make check-numeric): JsonLayout's
// numbers against nlohmann::json's own dump of them, over every whole number to 10^7 and its
// negative, random whole numbers of every length to 2^53 and every three-digit mantissa at
// every power of ten from 10^-5 to 10^22 (the whole numbers below 10^15 are written without
// nlohmann::json); and the shortest decimal's search, which a build without std::to_chars for a
// double uses, against the library's digits over random doubles of every magnitude. Prints the
// counts; exits 1 on any difference.
//
//   number_text_check [--numbers N]   (N random numbers of each kind; 10^7 by default)

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "design/json_layout.h"
#include "design/shortest_decimal_detail.h"

namespace {

// Whether JsonLayout writes `values`, as one array, as nlohmann::json dumps it; the first
// difference is printed.
bool laidOutAsDumped(const std::vector<double>& values) {
  std::ostringstream out;
  design::JsonLayout json(out);
  json.beginArray();
  for (const double value : values) json.number(value);
  json.endArray();
  const std::string ours = out.str();
  const std::string theirs = nlohmann::json(values).dump(2);
  if (ours == theirs) return true;
  std::size_t at = 0;
  while (at < ours.size() && at < theirs.size() && ours[at] == theirs[at]) ++at;
  const std::size_t from = at < 40 ? 0 : at - 40;
  std::printf("JSON numbers differ after ...%s\n", ours.substr(from, at - from).c_str());
  return false;
}

// The numbers made by `next`, checked in arrays of 10^6.
template <class Next>
bool checkNumbers(const char* name, long count, Next next) {
  std::vector<double> values;
  bool ok = true;
  for (long i = 0; i < count && ok; ++i) {
    values.push_back(next(i));
    if (values.size() == 1'000'000) {
      ok = laidOutAsDumped(values);
      values.clear();
    }
  }
  ok = ok && laidOutAsDumped(values);
  std::printf("%-40s %10ld numbers: %s\n", name, count,
              ok ? "as nlohmann::json dumps them" : "DIFFER");
  return ok;
}

// The searched digits of random doubles (every bit pattern alike, subnormals too) against the
// library's shortest scientific conversion.
bool checkSearchedDigits(long count) {
  std::mt19937_64 random(31);
  long differ = 0;
  for (long i = 0; i < count; ++i) {
    std::uint64_t bits = random();
    if (i % 4 == 3) bits >>= 12;  // a subnormal
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    char text[64];
    char* end =
        std::to_chars(text, text + sizeof text - 1, value, std::chars_format::scientific).ptr;
    *end = '\0';
    std::string digits;
    const char* p = text;
    for (; p != end && *p != 'e'; ++p) {
      if (*p >= '0' && *p <= '9') digits += *p;
    }
    const int power = std::atoi(p + 1);
    const design::DecimalDigits searched = design::detail::searchedShortestDigits(value);
    if (searched.digits != digits ||
        searched.exponent != power - static_cast<int>(digits.size()) + 1) {
      if (differ++ < 5) std::printf("searched digits differ for %a\n", value);
    }
  }
  std::printf("%-40s %10ld doubles: %ld differ\n", "shortest digits, searched", count, differ);
  return differ == 0;
}

}  // namespace

int run(int argc, char** argv) {
  long numbers = 10'000'000;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--numbers") == 0 && i + 1 < argc) {
      numbers = std::atol(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: number_text_check [--numbers N]\n");
      return 2;
    }
  }
  bool ok = true;
  ok = checkNumbers("every whole number and its negative", 2 * numbers,
                    [](long i) { return static_cast<double>(i % 2 == 0 ? i / 2 : -(i / 2)); }) &&
       ok;
  std::mt19937_64 random(29);
  ok = checkNumbers("random whole numbers to 2^53", numbers,
                    [&random](long) {
                      const int length = 1 + static_cast<int>(random() % 53);
                      return static_cast<double>(random() >> (64 - length));
                    }) &&
       ok;
  ok = checkNumbers("three-digit mantissas, 10^-5 to 10^22", 900 * 28,
                    [](long i) {
                      const long mantissa = 100 + i / 28;  // each one at 28 powers of ten in turn
                      return static_cast<double>(mantissa) * std::pow(10.0, i % 28 - 7);
                    }) &&
       ok;
  // The search takes some 17,000 instructions a number: a tenth as many.
  ok = checkSearchedDigits(numbers / 10) && ok;
  return ok ? 0 : 1;
}

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "number_text_check: %s\n", e.what());
    return 1;
  }
}
