// SPDX-License-Identifier: MIT
// The long check of the extended type (make check-numeric, x86-64 only): every operation
// over random operands, and every formula over random inputs, against the x87 long double;
// the digits that free format and templates show, from std::to_chars, against the exact
// big-number decimal. Prints the counts; exits 1 on any difference in what is stored or
// printed.
//
//   numeric_check [--operands N] [--formulas N] [--formats N]

#include <quadmath.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "checks/formula_cases.h"
#include "checks/x87_reference.h"
#include "numeric/bits.h"
#include "numeric/decimal_digits.h"
#include "numeric/elementary.h"
#include "numeric/extended.h"

namespace {

using checks::fromLongDouble;
using checks::toLongDouble;
using numeric::Extended;

// Holds the program's own arithmetic against independent references in three checks, which main
// runs one after another and joins into one exit status. For the operations, a table gives each
// one in three forms (ours, x87, 113-bit) with a maker of operands, and one loop feeds the same
// operands to all of them. The x87 result is the yardstick and the 113-bit one the judge when the
// two disagree. Formulas are compared as whole outcomes, and formats as decimal digits. Fixed
// seeds start each check's draws.
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

// Takes the exponent without its bias: ext(false, 0, kIntegerBit) is 1 and ext(false, -3,
// kIntegerBit) is 0.125. The significand must have its top bit set to be a normal value, which is
// why the callers OR in kIntegerBit.
Extended ext(bool negative, int exponent, std::uint64_t significand) {
  return Extended::fromParts(negative, exponent + Extended::kExponentBias, significand);
}

// What a store makes of a value: the single's bits, or a fault (not a number, or beyond the
// single range) as a bit pattern of its own.
std::uint64_t storedBits(float value) {
  // Both fault codes need a 33rd bit, so neither can equal the pattern of a finite single. NaNs
  // with different payloads, and infinities of either sign, come out alike.
  if (std::isnan(value)) return 0x1'0000'0005;
  if (std::isinf(value)) return 0x1'0000'0006;
  return numeric::bitsOf(value);
}

// 21 significant digits are enough to tell any two 64-bit significands apart; the hexadecimal form
// shows the bits themselves.
std::string show(long double x) {
  char text[80];
  std::snprintf(text, sizeof text, "%.21Lg (%La)", x, x);
  return text;
}

// The operand kinds: random extended values, singles, results near the single range's top
// and bottom, and results within a hair of a tie between two singles.
enum class Kind { Extended, Single, NearOverflow, NearUnderflow, NearTie };
// checkOperations cycles through this list by i % 5, so its length and that 5 must agree.
constexpr Kind kKinds[] = {Kind::Extended, Kind::Single, Kind::NearOverflow, Kind::NearUnderflow,
                           Kind::NearTie};

// Source of random operands with chosen exponents. All draws come from one generator, so each call
// moves the operands that later calls return.
class Operands {
 public:
  explicit Operands(std::uint64_t seed) : random_(seed) {}

  std::uint64_t bits() { return random_(); }
  int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool coin() { return (random_() & 1) != 0; }

  // Both exponent bounds are included. The forced top bit makes the value normal and nonzero, so
  // zeros can come only from single().
  Extended any(int low, int high) {
    return ext(coin(), uniform(low, high), random_() | kIntegerBit);
  }
  Extended positive(int low, int high) {
    return ext(false, uniform(low, high), random_() | kIntegerBit);
  }
  // Draws again on an infinity or a NaN, about one pattern in 128 of all; zeros and subnormal
  // singles do get through.
  Extended single() {
    for (;;) {
      const auto value = numeric::singleFromBits(static_cast<std::uint32_t>(random_()));
      if (std::isfinite(value)) return Extended::fromFloat(value);
    }
  }
  // A value halfway between two neighbouring singles of about 2^exponent.
  Extended tie(int exponent) {
    // A single keeps 24 of the 64 significand bits and drops the low 40. Clearing bits 0 to 38 and
    // setting bit 39 leaves exactly half of the single's last place, while the bits above stay
    // random.
    const std::uint64_t significand = (random_() | kIntegerBit) & ~((std::uint64_t{1} << 39) - 1);
    return ext(coin(), exponent, significand | (std::uint64_t{1} << 39));
  }
  // 1 + or - 2^-k for k from 25 to 90: a factor that moves a tie by a hair.
  Extended hair() {
    // The step lies between 2^-k and 2^(1-k). Near 1 the extended type resolves about 2^-64, so
    // with rounding to nearest, from k = 66 on the factor is exactly 1 and the tie stays a tie;
    // smaller k moves it just off to one side.
    const int k = uniform(25, 90);
    const Extended one = Extended::fromInteger(1);
    const Extended step = ext(false, -k, kIntegerBit | (random_() >> 1));
    return coin() ? one + step : one - step;
  }

 private:
  std::mt19937_64 random_;
};

// One row of the table. The three functions must mean the same operation on the same operands, and
// operands must leave a and b within the domain where their results can be compared.
struct Operation {
  const char* name;
  int arity;
  std::function<Extended(Extended, Extended)> ours;
  std::function<long double(long double, long double)> x87;
  std::function<__float128(__float128, __float128)> exact;  // to 113 bits
  // Operands of each kind; for the one-operand functions the second is unused.
  std::function<void(Operands&, Kind, Extended&, Extended&)> operands;
};

// Exact, since the 64 significand bits fit in the 113 of the quad type.
__float128 toQuad(Extended x) {
  return static_cast<__float128>(toLongDouble(x));
}

// Picks pairs whose result, and not just the operands, falls where the kind says. For a product or
// quotient, b therefore stays near 1 in size; for a sum or difference it is at most about as large
// as a.
void binaryOperands(Operands& o, Kind kind, Extended& a, Extended& b, bool multiplicative) {
  switch (kind) {
    case Kind::Extended:
      a = o.any(-300, 300);
      b = o.any(-300, 300);
      break;
    case Kind::Single:
      a = o.single();
      b = o.single();
      break;
    case Kind::NearOverflow: {
      // The single range ends just below 2^128, so these exponents put results on both sides of
      // it.
      const int e = o.uniform(120, 130);
      a = o.any(e - 2, e);
      b = multiplicative ? o.any(-3, 3) : o.any(e - 3, e);
      break;
    }
    case Kind::NearUnderflow: {
      // Covers the smallest normal single, 2^-126, the smallest subnormal, 2^-149, and half of
      // that, below which a store gives 0. In a sum b can lie 70 binary places under a, too small
      // to do more than tip the rounding.
      const int e = o.uniform(-155, -120);
      a = o.any(e - 2, e);
      b = multiplicative ? o.any(-3, 3) : o.any(e - 70, e);
      break;
    }
    case Kind::NearTie:
      // Below 2^-126 singles have a coarser step, so a tie there is no longer halfway between two
      // of them.
      a = o.tie(o.uniform(-140, 127));
      if (multiplicative) {
        b = o.hair();
      } else {
        const int k = o.uniform(25, 90);
        // The counterpart of hair() for sums: a + b is a times 1 + or - about 2^-k, a tie moved
        // slightly.
        b = a * ext(o.coin(), -k, o.bits() | kIntegerBit);
      }
      break;
  }
}

std::vector<Operation> operations() {
  std::vector<Operation> list;
  list.push_back(
      {"+", 2, [](Extended a, Extended b) { return a + b; },
       [](long double a, long double b) { return a + b; },
       [](__float128 a, __float128 b) { return a + b; },
       [](Operands& o, Kind k, Extended& a, Extended& b) { binaryOperands(o, k, a, b, false); }});
  list.push_back({"-", 2, [](Extended a, Extended b) { return a - b; },
                  [](long double a, long double b) { return a - b; },
                  [](__float128 a, __float128 b) { return a - b; },
                  [](Operands& o, Kind k, Extended& a, Extended& b) {
                    binaryOperands(o, k, a, b, false);
                    // Turns a - b into the sum that the pair was made for, so that near ties stay
                    // near ties.
                    b = -b;
                  }});
  list.push_back(
      {"*", 2, [](Extended a, Extended b) { return a * b; },
       [](long double a, long double b) { return a * b; },
       [](__float128 a, __float128 b) { return a * b; },
       [](Operands& o, Kind k, Extended& a, Extended& b) { binaryOperands(o, k, a, b, true); }});
  list.push_back({"/", 2, [](Extended a, Extended b) { return a / b; },
                  [](long double a, long double b) { return a / b; },
                  [](__float128 a, __float128 b) { return a / b; },
                  [](Operands& o, Kind k, Extended& a, Extended& b) {
                    binaryOperands(o, k, a, b, true);
                    // Dividing by 1 / b multiplies by b again, up to rounding, which brings the
                    // quotient back to a tie moved by a hair.
                    if (k == Kind::NearTie) b = Extended::fromInteger(1) / b;
                    // A zero can come from the singles; the replacement keeps division by zero out
                    // of this comparison.
                    if (b.isZero()) b = Extended::fromInteger(3);
                  }});
  list.push_back({"sqrt", 1, [](Extended a, Extended) { return squareRoot(a); },
                  [](long double a, long double) { return std::sqrt(a); },
                  [](__float128 a, __float128) { return sqrtq(a); },
                  [](Operands& o, Kind k, Extended& a, Extended&) {
                    switch (k) {
                      case Kind::Extended:
                        a = o.positive(-600, 600);
                        break;
                      case Kind::Single:
                        a = o.single();
                        if (a.negative()) a = -a;
                        break;
                      case Kind::NearOverflow:
                        // The root halves the exponent: 250 to 257 becomes 125 to 128, around the
                        // top of the single range.
                        a = o.positive(250, 257);
                        break;
                      case Kind::NearUnderflow:
                        // Halved, these exponents run from -155 to -120, through the subnormal
                        // singles and past their lower end.
                        a = o.positive(-310, -240);
                        break;
                      case Kind::NearTie: {
                        // The square of a tie, moved by a hair: its root is within a hair
                        // of the tie.
                        Extended t = o.tie(o.uniform(-70, 63));
                        if (t.negative()) t = -t;
                        // Squaring doubles the exponent, so the tie is drawn from -70 to 63 to
                        // have a square well within the extended range.
                        a = t * t * o.hair();
                        break;
                      }
                    }
                  }});
  list.push_back({"ln", 1, [](Extended a, Extended) { return numeric::naturalLogarithm(a); },
                  [](long double a, long double) { return std::log(a); },
                  [](__float128 a, __float128) { return logq(a); },
                  [](Operands& o, Kind k, Extended& a, Extended&) {
                    // A logarithm of an extended value never nears the limits of a single: even
                    // 2^16000 gives only about 11090. The kinds choose arguments here, from huge
                    // and tiny ones to those around 1, where the result nears 0 and leading digits
                    // cancel.
                    switch (k) {
                      case Kind::Extended:
                        a = o.positive(-16000, 16000);
                        break;
                      case Kind::Single:
                        a = o.single();
                        if (a.negative()) a = -a;
                        // The logarithm of 0 is not finite, so 2 takes its place.
                        if (a.isZero()) a = Extended::fromInteger(2);
                        break;
                      case Kind::NearOverflow:
                        a = o.positive(-2, 2);
                        break;  // ln near 0
                      case Kind::NearUnderflow:
                        a = o.positive(-150, -120);
                        break;
                      case Kind::NearTie:
                        a = o.hair();
                        break;  // ln (1 + h) = h - h^2/2 ...
                    }
                  }});
  list.push_back({"pow", 2,
                  [](Extended a, Extended b) {
                    // An out-of-range power becomes a NaN, as in the x87 form next to it, so two
                    // refusals count as agreement.
                    const numeric::Power p = numeric::power(a, b);
                    return p.outOfRange ? Extended::notANumber() : p.value;
                  },
                  [](long double a, long double b) {
                    // The limit is the one in referencePower: 10^616 passes, as 616 * 3.3219 is
                    // about 2046.3, and 10^617 does not, at about 2049.6. Very small powers are
                    // refused in the same way.
                    if (std::fabs(b * std::log2(a)) >= 2048.0L)
                      return static_cast<long double>(NAN);
                    return std::pow(a, b);
                  },
                  [](__float128 a, __float128 b) { return powq(a, b); },
                  [](Operands& o, Kind k, Extended& a, Extended& b) {
                    const Extended ten = Extended::fromInteger(10);
                    switch (k) {
                      case Kind::Extended:
                        a = o.positive(-20, 20);
                        b = ext(o.coin(), o.uniform(-20, 5), o.bits() | kIntegerBit);
                        break;
                      case Kind::Single:
                        // The program's only power: 10^(dB 0.1), dB a single.
                        a = ten;
                        // The mask clears the sign and holds the exponent field to at most 138, so
                        // dB stays below 4096 in size and the power within range. The factor is
                        // the double nearest 0.1, the same value as the reference uses.
                        b = Extended::fromFloat(numeric::singleFromBits(
                                static_cast<std::uint32_t>(o.bits() & 0x457FFFFF) |
                                (o.coin() ? 0x80000000u : 0))) *
                            Extended::fromDouble(0.1);
                        break;
                      case Kind::NearOverflow:
                        a = ten;
                        // The exponent's size runs from 16 to 1024. This passes both the single
                        // limit, near 10^38.5, and the limit of the power function, near 10^616.5,
                        // in either direction.
                        b = ext(o.coin(), o.uniform(4, 9), o.bits() | kIntegerBit);
                        break;
                      case Kind::NearUnderflow:
                        a = ten;
                        // b lies between -32 and -64, so the powers fall from normal singles
                        // through the subnormal ones to those that store as 0.
                        b = ext(true, o.uniform(5, 5), o.bits() | kIntegerBit);
                        break;
                      case Kind::NearTie:
                        a = ten;
                        // The smallest exponents give powers just above or below 1; the largest
                        // reach about 10^127 either way.
                        b = ext(o.coin(), o.uniform(-30, 6), o.bits() | kIntegerBit);
                        break;
                    }
                  }});
  return list;
}

// Returns false only if a result, once rounded to single, differs from the x87 one and is not the
// nearer to the exact value. Differences in the extended bits alone are counted and reported but
// do not fail the check.
bool checkOperations(long count) {
  bool allStoredAlike = true;
  std::printf("Operations, %ld operands each, against the x87 long double:\n", count);
  std::printf("  %-5s %12s %12s %12s %12s %12s\n", "", "operands", "extended", "ours nearer",
              "x87 nearer", "stored");
  for (const Operation& op : operations()) {
    // The name goes into the seed, so an operation added to the table leaves the operands of the
    // others as they were.
    Operands o(0x5EED'0000 + std::hash<std::string>{}(op.name));
    long extendedDifferences = 0, storedDifferences = 0, oursNearer = 0, x87Nearer = 0;
    int shown = 0, shownNearer = 0;
    for (long i = 0; i < count; ++i) {
      const Kind kind = kKinds[i % 5];
      Extended a, b;
      op.operands(o, kind, a, b);
      const Extended ours = op.ours(a, b);
      const long double reference = op.x87(toLongDouble(a), toLongDouble(b));
      const Extended x87 = fromLongDouble(reference);
      const bool sameNan = ours.isNotANumber() && std::isnan(reference);
      // Two NaNs agree whatever their bits; all else must be identical to be passed over. The
      // costly exact value is worked out only past this point.
      if (sameNan || ours.identical(x87)) continue;
      ++extendedDifferences;
      const float oursStored = ours.toFloat();
      const auto x87Stored = static_cast<float>(reference);
      const __float128 exact = op.exact(toQuad(a), toQuad(b));
      const __float128 oursError = fabsq(toQuad(ours) - exact);
      const __float128 x87Error = fabsq(static_cast<__float128>(reference) - exact);
      // Equal errors count for neither side. If an error is a NaN both comparisons are false, so a
      // stored difference then fails the check.
      if (oursError < x87Error) ++oursNearer;
      if (x87Error < oursError) {
        ++x87Nearer;
        if (shownNearer++ < 3) {
          char exactText[64];
          quadmath_snprintf(exactText, sizeof exactText, "%.36Qg", exact);
          std::printf("    x87 nearer: %s %s %s: ours %s, x87 %s, exact %s\n",
                      show(toLongDouble(a)).c_str(), op.name, show(toLongDouble(b)).c_str(),
                      show(toLongDouble(ours)).c_str(), show(reference).c_str(), exactText);
        }
      }
      if (storedBits(oursStored) != storedBits(x87Stored)) {
        ++storedDifferences;
        // A stored difference is a fault only where the x87 value is the nearer one.
        if (!(oursError < x87Error)) allStoredAlike = false;
        if (shown++ < 5) {
          char exactText[64];
          quadmath_snprintf(exactText, sizeof exactText, "%.36Qg", exact);
          std::printf("    %s %s %s: ours %s, x87 %s, exact %s\n", show(toLongDouble(a)).c_str(),
                      op.name, show(toLongDouble(b)).c_str(), show(toLongDouble(ours)).c_str(),
                      show(reference).c_str(), exactText);
        }
      }
    }
    std::printf("  %-5s %12ld %12ld %12ld %12ld %12ld\n", op.name, count, extendedDifferences,
                oursNearer, x87Nearer, storedDifferences);
  }
  std::printf(
      "  (extended: results that differ in any bit; ours nearer, x87 nearer: of those,\n"
      "  the ones where that result is nearer the exact value, taken to 113 bits; stored:\n"
      "  results that differ once rounded to single, which fails the check unless ours\n"
      "  is the nearer)\n");
  return allStoredAlike;
}

// Gives both versions the same inputs and compares whole outcomes, bit for bit, stops included. A
// calculation with stops in both networks counts once in stops.
bool checkFormulas(long count) {
  std::mt19937_64 random(0xF0'4D'01A5);
  long differences = 0, stops = 0;
  for (long i = 0; i < count; ++i) {
    const checks::FormulaInputs in = checks::randomInputs(random);
    const checks::FormulaOutcome ours = checks::runEquations(in);
    const checks::FormulaOutcome x87 = checks::runReferenceEquations(in);
    if (ours.error != 0) ++stops;
    if (ours == x87) continue;
    if (differences++ < 5) {
      std::printf("  inputs %a %a %a %a %a:", in.powerIn, in.powerOut, in.impedanceIn,
                  in.impedanceOut, in.attenuationDb);
      for (int q = 0; q < checks::kQuantityCount; ++q) {
        // Prints just the quantities that differ, by their index in the outcome; if only the stops
        // differ, none appear before the stop.
        if (numeric::bitsOf(ours.values[q]) != numeric::bitsOf(x87.values[q])) {
          std::printf(" [%d] %a vs %a", q, ours.values[q], x87.values[q]);
        }
      }
      std::printf(" stop %d@%d vs %d@%d\n", ours.error, ours.position, x87.error, x87.position);
    }
  }
  std::printf(
      "Formulas: %ld calculations (T and PI, %ld of them stopped by a fault): %ld differ "
      "from the x87 long double in a stored value or a stop\n",
      count, stops, differences);
  return differences == 0;
}

bool checkFormats(long count) {
  // Every single of a stride through all bit patterns, then random ones. The layout of free
  // format and of the templates is one piece of code fed these digits, so the digits are what
  // can differ.
  long compared = 0, differences = 0;
  std::mt19937_64 random(0xF0'47);
  // The added 1 makes count steps pass the whole 32-bit range: for 10,000,000 the stride is 429 +
  // 1 = 430, and 430 * 10,000,000 is just over 2^32. The last few patterns wrap around to the
  // start.
  const std::uint64_t stride =
      count > 0 ? (std::uint64_t{1} << 32) / static_cast<std::uint64_t>(count) + 1 : 1;
  for (long i = 0; i < 2 * count; ++i) {
    const auto bits = i < count ? static_cast<std::uint32_t>(static_cast<std::uint64_t>(i) * stride)
                                : static_cast<std::uint32_t>(random());
    const auto value = numeric::singleFromBits(bits);
    // Infinities and NaNs have no digits to compare, so compared ends up below 2 * count.
    if (!std::isfinite(value)) continue;
    ++compared;
    const numeric::DecimalDigits library = numeric::shownDigits(value);
    const numeric::DecimalDigits exact = numeric::exactShownDigits(value);
    // The sign, the digits and the place of the point must all agree, since equal digits with
    // another point are another number.
    const bool same = library.negative == exact.negative && library.digits == exact.digits &&
                      library.point == exact.point;
    if (!same && differences++ < 5) {
      std::printf("  %a: 0.%s e%d from std::to_chars, 0.%s e%d from the big number\n", value,
                  library.digits.c_str(), library.point, exact.digits.c_str(), exact.point);
    }
  }
  std::printf(
      "Formatting: %ld finite singles (of %ld by a stride through every bit pattern and %ld "
      "random): %ld differ in their 16 shown digits from the big-number decimal\n",
      compared, count, count, differences);
  return differences == 0;
}

}  // namespace

int main(int argc, char** argv) {
  long operands = 10'000'000, formulas = 10'000'000, formats = 10'000'000;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option given last without its number falls through to the usage message and status 2.
    if (arg == "--operands" && i + 1 < argc) {
      // atol gives 0 for text that is not a number, and a count of 0 skips the check.
      operands = std::atol(argv[++i]);
    } else if (arg == "--formulas" && i + 1 < argc) {
      formulas = std::atol(argv[++i]);
    } else if (arg == "--formats" && i + 1 < argc) {
      formats = std::atol(argv[++i]);
    } else {
      std::fprintf(stderr,
                   "usage: numeric_check [--operands N] [--formulas N] [--formats N] "
                   "\n");
      return 2;
    }
  }
  bool ok = true;
  // The check stands left of &&, so the later ones still run and print after one has failed.
  if (operands > 0) ok = checkOperations(operands) && ok;
  if (formulas > 0) ok = checkFormulas(formulas) && ok;
  if (formats > 0) ok = checkFormats(formats) && ok;
  std::printf(ok ? "numeric check: passed\n" : "numeric check: FAILED\n");
  return ok ? 0 : 1;
}
