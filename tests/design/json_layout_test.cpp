// SPDX-License-Identifier: MIT
// JsonLayout against nlohmann::json's own dump(2) of the same document.

#include "design/json_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/json_document.h"

namespace {

using namespace design::literals;

// `values` as one array, laid out by JsonLayout and dumped by nlohmann::json.
void expectAsDumped(const std::vector<double>& values) {
  std::ostringstream out;
  design::JsonLayout json(out);
  json.beginArray();
  for (const double value : values) json.number(value);
  json.endArray();
  const std::string ours = out.str();
  const std::string theirs = testing_support::dumpedArray(values);
  if (ours == theirs) return;
  // The first number that differs, rather than two long texts.
  std::istringstream oursLines(ours);
  std::istringstream theirsLines(theirs);
  std::string a;
  std::string b;
  while (std::getline(oursLines, a) && std::getline(theirsLines, b)) {
    ASSERT_EQ(a, b);
  }
  FAIL() << "the texts differ in length";
}

// The whole numbers are written without nlohmann::json below 10^15: each of them up to 2^18,
// and some of their negatives, reads as its dump.
TEST(JsonLayoutNumbers, EveryWholeNumberTo2To18) {
  std::vector<double> values;
  for (int n = 0; n <= 1 << 18; ++n) {
    values.push_back(n);
    if (n % 7 == 0) values.push_back(-n);
    if (values.size() >= 200'000) {
      expectAsDumped(values);
      values.clear();
    }
  }
  expectAsDumped(values);
}

// Every three-digit mantissa (all the E-series values) at every power of ten from 10^-3 to the
// fifteen digits where the dump turns to a power of ten, and past it.
TEST(JsonLayoutNumbers, SeriesValuesAtEveryPowerOfTen) {
  std::vector<double> values;
  for (int mantissa = 100; mantissa <= 999; ++mantissa) {
    for (int power = -3; power <= 17; ++power) {
      values.push_back(mantissa * std::pow(10.0, power - 2));
    }
  }
  expectAsDumped(values);
}

// Random whole numbers of every length up to 53 bits, and random doubles near them.
TEST(JsonLayoutNumbers, RandomWholeNumbers) {
  std::mt19937_64 bits(23);
  std::vector<double> values;
  for (int i = 0; i < 100'000; ++i) {
    const int length = 1 + static_cast<int>(bits() % 53);
    const double whole = static_cast<double>(bits() >> (64 - length));
    values.push_back(i % 2 == 0 ? whole : -whole);
    if (i % 10 == 0) values.push_back(whole + 0.5);
  }
  expectAsDumped(values);
}

TEST(JsonLayoutNumbers, TheEdgesOfTheSwitchToAPowerOfTen) {
  const double kTwoTo53 = 9007199254740992.0;
  expectAsDumped({0.0,
                  -0.0,
                  1.0,
                  -1.0,
                  999999999999999.0,
                  -999999999999999.0,
                  std::nextafter(1e15, 0.0),
                  1e15,
                  -1e15,
                  1e15 + 1,
                  1e15 + 0.125,
                  1e16,
                  kTwoTo53 - 1,
                  kTwoTo53,
                  kTwoTo53 + 2,
                  1e21,
                  1e300,
                  0.5,
                  -0.25,
                  std::numeric_limits<double>::max(),
                  std::numeric_limits<double>::denorm_min()});
}

// A table's layout keeps each number's text from one design to the next, and dumps a number
// that one design gives many times once: the same numbers again, more of them than it keeps,
// and 49.9 every fifth, read as their dump.
TEST(JsonLayoutNumbers, NumbersKeptFromOneDesignToTheNext) {
  std::mt19937_64 bits(24);
  std::uniform_real_distribution<double> figures(0.001, 1e6);
  std::vector<double> design;
  for (int i = 0; i < 5000; ++i) design.push_back(i % 5 == 0 ? 49.9 : figures(bits));
  std::ostringstream out;
  design::JsonLayout json(out, true);
  json.beginArray();
  for (int copy = 0; copy < 3; ++copy) {
    json.beginArray();
    for (const double value : design) json.number(value);
    json.endArray();
  }
  json.endArray();
  EXPECT_EQ(out.str(), testing_support::dumpedArrays({design, design, design}));
}

// Keys known when compiled and keys known when run, strings that need an escape, and every
// kind of value, nested as a design nests them.
TEST(JsonLayout, LaidOutAsTheDumpOfTheSameDocument) {
  std::ostringstream out;
  design::JsonLayout json(out);
  json.beginObject();
  json.field("network"_key, "pi");
  json.field(std::string("R1"), 61.9);
  json.field("quote\"d", "tab\there");
  json.key("parts"_key);
  json.beginArray();
  json.beginObject();
  json.field("value"_key, 8660.0);
  json.field("margin"_key, std::optional<double>());
  json.field("overloaded"_key, true);
  json.key("count"_key);
  json.integer(-12);
  json.endObject();
  json.beginObject();
  json.endObject();
  json.beginArray();
  json.endArray();
  json.endArray();
  json.key("none"_key);
  json.null();
  json.endObject();
  // The same document on one line, its keys in the same order, dumped again.
  const std::string document =
      R"({"network": "pi", "R1": 61.9, "quote\"d": "tab\there", "parts": [)"
      R"({"value": 8660.0, "margin": null, "overloaded": true, "count": -12}, {}, []],)"
      R"( "none": null})";
  EXPECT_EQ(out.str(), testing_support::dumpedAgain(document));
}

}  // namespace
