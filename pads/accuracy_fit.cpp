// SPDX-License-Identifier: MIT
#include "pads/accuracy_fit.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace pads {

namespace {

struct Point {
  double loss;
  double error;
};

// Whether b lies on or below the line from a to c.
bool notAbove(const Point& a, const Point& b, const Point& c) {
  return (b.error - a.error) * (c.loss - a.loss) <= (c.error - a.error) * (b.loss - a.loss);
}

}  // namespace

StatedAccuracy fitStatedAccuracy(std::span<const double> settings, std::span<const double> errors) {
  std::vector<Point> points;
  points.reserve(settings.size());
  double mean = 0;
  for (std::size_t i = 0; i < settings.size(); ++i) {
    points.push_back({settings[i], std::fabs(errors[i])});
    mean += settings[i];
  }
  if (points.empty()) return {0, 0};
  mean /= static_cast<double>(points.size());
  std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) {
    return a.loss < b.loss || (a.loss == b.loss && a.error > b.error);
  });
  // The upper hull: any lowest envelope is a line through one of its edges, or a horizontal
  // line through its highest point, or a line from the origin through its steepest one.
  std::vector<Point> hull;
  for (const Point& p : points) {
    if (!hull.empty() && hull.back().loss == p.loss) continue;
    while (hull.size() >= 2 && notAbove(hull[hull.size() - 2], hull.back(), p)) hull.pop_back();
    hull.push_back(p);
  }
  double highest = 0;
  double steepest = 0;  // dB per dB
  for (const Point& p : points) {
    highest = std::max(highest, p.error);
    if (p.loss > 0) steepest = std::max(steepest, p.error / p.loss);
  }
  StatedAccuracy best{highest, 0};
  const auto consider = [&best, mean](StatedAccuracy stated) {
    if (stated.at(mean) < best.at(mean)) best = stated;
  };
  bool errorAtZero = false;
  for (const Point& p : points) errorAtZero = errorAtZero || (p.loss <= 0 && p.error > 0);
  if (!errorAtZero && steepest > 0) consider({0, steepest * 100});
  for (std::size_t i = 1; i < hull.size(); ++i) {
    const double slope = (hull[i].error - hull[i - 1].error) / (hull[i].loss - hull[i - 1].loss);
    const double offset = hull[i].error - slope * hull[i].loss;
    if (slope >= 0 && offset >= 0) consider({offset, slope * 100});
  }
  return best;
}

}  // namespace pads
