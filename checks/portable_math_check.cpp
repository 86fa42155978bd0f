// SPDX-License-Identifier: MIT
// The long check of the design engine's logarithms and powers (make check-numeric, x86-64
// only): each function of pads/portable_math over random operands against GCC's quad
// precision (113 bits), rounded once to double. A result must be that double, but where the
// quad value lies so near the midpoint of two doubles that neither 106 nor 113 bits can tell
// the side (a close call, counted apart); the pair from one reduction must be the two
// functions' very doubles, and the quick logarithm within 5 ulps (its largest error is
// printed). Prints the counts; exits 1 on any fault.
//
//   portable_math_check [--operands N]   (N for each function; 10^7 by default)

#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "pads/portable_math.h"

namespace {

using Quad = __float128;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

std::string show(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g (%a)", x, x);
  return text;
}

std::string show(Quad x) {
  char text[80];
  quadmath_snprintf(text, sizeof text, "%.36Qg", x);
  return text;
}

// The operands: random doubles in a range, uniform in value or in the exponent.
class Operands {
 public:
  explicit Operands(std::uint64_t seed) : random_(seed) {}

  double uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  // A positive finite double of random bits: every binade alike, subnormals too.
  double anyPositive() {
    for (;;) {
      std::uint64_t bits = random_() & ~(std::uint64_t{1} << 63);
      double x;
      std::memcpy(&x, &bits, sizeof x);
      if (std::isfinite(x) && x > 0) return x;
    }
  }
  // 1 plus or minus a random amount from 2^-60 to 2^-1, where a logarithm is small.
  double nearOne() {
    const double step = std::ldexp(uniform(1, 2), static_cast<int>(uniform(-60, -1)));
    return (random_() & 1) != 0 ? 1 + step : 1 - step / 2;
  }
  // A random magnitude from 2^-1000 to 2^-1, either sign.
  double tiny() {
    const double x = std::ldexp(uniform(1, 2), static_cast<int>(uniform(-1000, -1)));
    return (random_() & 1) != 0 ? x : -x;
  }
  bool chance(int inEvery) { return random_() % static_cast<std::uint64_t>(inEvery) == 0; }

 private:
  std::mt19937_64 random_;
};

struct Tally {
  const char* name;
  long count = 0;
  long closeCalls = 0;
  long faults = 0;

  void fault(double x, double got, const std::string& expected) {
    if (++faults <= 5) {
      std::printf("  %s(%s) gave %s, not %s\n", name, show(x).c_str(), show(got).c_str(),
                  expected.c_str());
    }
  }
  bool report() const {
    std::printf("%-24s %ld operands, %ld faults, %ld close calls\n", name, count, faults,
                closeCalls);
    return faults == 0;
  }
};

// `got` against the quad reference rounded once: the very double, or a close call.
void expectRounded(Tally& tally, double x, double got, Quad reference) {
  ++tally.count;
  const auto rounded = static_cast<double>(reference);
  if (got == rounded || (std::isnan(got) && std::isnan(rounded))) return;
  if (std::isfinite(got) && std::isfinite(rounded) && std::nextafter(got, rounded) == rounded) {
    // Adjacent doubles: how far the reference lies from their midpoint, in their spacing.
    const Quad spacing = static_cast<Quad>(rounded) - static_cast<Quad>(got);
    const Quad midpoint = static_cast<Quad>(got) + spacing / 2;
    if (fabsq((reference - midpoint) / spacing) < static_cast<Quad>(0x1p-40)) {
      ++tally.closeCalls;
      return;
    }
  }
  tally.fault(x, got, show(rounded) + " from " + show(reference));
}

// Each function over `operands` operands from `draw`, against its reference.
bool checkFunction(const char* name, long operands, std::uint64_t seed,
                   const std::function<double(Operands&)>& draw, double (*function)(double),
                   Quad (*reference)(double)) {
  Operands random(seed);
  Tally tally{name};
  for (long i = 0; i < operands; ++i) {
    const double x = draw(random);
    expectRounded(tally, x, function(x), reference(x));
  }
  return tally.report();
}

Quad naturalLogReference(double x) {
  return logq(x);
}
Quad decimalLogReference(double x) {
  return log10q(x);
}
Quad exponentialReference(double x) {
  return expq(x);
}
Quad exponentialMinusOneReference(double x) {
  return expm1q(x);
}
Quad powerOfTenReference(double x) {
  return powq(10, x);
}

// The pair from one reduction against the two functions, bit for bit (and the sign of 0).
bool checkPair(long operands) {
  Operands random(6);
  Tally tally{"exponentialAndMinusOne"};
  for (long i = 0; i < operands; ++i) {
    const double x = random.chance(4) ? random.tiny() : random.uniform(-745.2, 709.8);
    const pads::ExponentialPair pair = pads::exponentialAndMinusOne(x);
    const double e = pads::exponential(x);
    const double m = pads::exponentialMinusOne(x);
    ++tally.count;
    if (std::memcmp(&pair.exponential, &e, sizeof e) != 0)
      tally.fault(x, pair.exponential, show(e));
    if (std::memcmp(&pair.minusOne, &m, sizeof m) != 0) tally.fault(x, pair.minusOne, show(m));
  }
  return tally.report();
}

// The quick logarithm within 5 ulps of the quad reference: a figure for ranking, never
// printed, it may be a few ulps off (4.1 at 1.0044789437926711).
bool checkQuickLog(long operands) {
  Operands random(7);
  Tally tally{"quickDecimalLog"};
  Quad largest = 0;  // ulps
  for (long i = 0; i < operands; ++i) {
    const double x = random.chance(4) ? random.nearOne() : random.anyPositive();
    const double got = pads::quickDecimalLog(x);
    const Quad reference = log10q(x);
    const double magnitude = std::fabs(static_cast<double>(reference));
    const double ulp = std::nextafter(magnitude, kInfinity) - magnitude;
    ++tally.count;
    const Quad error = fabsq(static_cast<Quad>(got) - reference) / static_cast<Quad>(ulp);
    if (error > largest) largest = error;
    if (!(error <= 5)) tally.fault(x, got, "within 5 ulps of " + show(reference));
  }
  std::printf("  the largest error: %.2f ulps\n", static_cast<double>(largest));
  return tally.report();
}

}  // namespace

int main(int argc, char** argv) {
  long operands = 10'000'000;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--operands") == 0 && i + 1 < argc) {
      operands = std::atol(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: portable_math_check [--operands N]\n");
      return 2;
    }
  }
  // Logarithms over every binade and near 1; exponentials over their whole range with a share
  // of subnormal results (below e^-708.4) and of tiny operands; powers of ten likewise.
  const auto logarithmOperand = [](Operands& r) {
    return r.chance(4) ? r.nearOne() : r.anyPositive();
  };
  const auto exponentialOperand = [](Operands& r) {
    if (r.chance(3)) return r.uniform(-745.2, -708.3);
    return r.chance(4) ? r.tiny() : r.uniform(-745.2, 709.8);
  };
  const auto minusOneOperand = [](Operands& r) {
    return r.chance(2) ? r.tiny() : r.uniform(-50, 709.8);
  };
  const auto powerOfTenOperand = [](Operands& r) {
    if (r.chance(3)) return r.uniform(-323.7, -307.6);
    return r.chance(4) ? r.tiny() : r.uniform(-323.7, 308.3);
  };
  bool ok = true;
  ok = checkFunction("naturalLog", operands, 1, logarithmOperand, pads::naturalLog,
                     naturalLogReference) &&
       ok;
  ok = checkFunction("decimalLog", operands, 2, logarithmOperand, pads::decimalLog,
                     decimalLogReference) &&
       ok;
  ok = checkFunction("exponential", operands, 3, exponentialOperand, pads::exponential,
                     exponentialReference) &&
       ok;
  ok = checkFunction("exponentialMinusOne", operands, 4, minusOneOperand, pads::exponentialMinusOne,
                     exponentialMinusOneReference) &&
       ok;
  ok = checkFunction("powerOfTen", operands, 5, powerOfTenOperand, pads::powerOfTen,
                     powerOfTenReference) &&
       ok;
  ok = checkPair(operands) && ok;
  ok = checkQuickLog(operands) && ok;
  std::printf(ok ? "portable math check: passed\n" : "portable math check: FAILED\n");
  return ok ? 0 : 1;
}
