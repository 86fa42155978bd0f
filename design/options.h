// SPDX-License-Identifier: MIT
#pragma once
// The arguments of `attenuator design`, read and judged once into a plan: what to design and
// how to print it, or the one line that says what was wrong and what would be right.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "design/option_table.h"
#include "design/output_format.h"
#include "design/usage_error.h"
#include "pads/pad_design.h"

namespace design {

// The losses of --table: FROM + i STEP for i from 0, each rounded to the decimals of FROM and
// STEP, so that 0.1:0.5:0.1 gives 0.3 and not the 0.30000000000000004 of the sum.
struct LossTable {
  double from;   // dB
  double step;   // dB
  int rows;      // at least 1
  int decimals;  // the digits after the point of FROM or STEP, whichever has more
  // The minimum loss between the impedances (0 between equal ones) and how it prints: a loss
  // that prints as the minimum is designed at the minimum itself.
  double minimumLoss;
  std::string minimumShown;

  double loss(int row) const;
};

struct DesignPlan;

// The designs of a plan, each made as it is reached: a table of any length holds one at a
// time.
class PlannedDesigns {
 public:
  class Iterator {
   public:
    Iterator(const DesignPlan& plan, int row) : plan_(&plan), row_(row) {}
    pads::DesignRequest operator*() const;
    Iterator& operator++() {
      ++row_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return row_ == other.row_; }

   private:
    const DesignPlan* plan_;
    int row_;
  };

  explicit PlannedDesigns(const DesignPlan& plan) : plan_(plan) {}
  Iterator begin() const { return {plan_, 0}; }
  Iterator end() const;

 private:
  const DesignPlan& plan_;
};

struct DesignPlan {
  bool help = false;  // --help: nothing else matters
  // The one design; for a table, every row's but its loss.
  pads::DesignRequest request{};
  std::optional<LossTable> table = std::nullopt;  // --table: one design a loss
  OutputFormat format = OutputFormat::Text;
  bool bench = false;  // --bench: a whole ngspice deck around the SPICE subcircuit

  int designCount() const { return table ? table->rows : 1; }
  // The design of row `row` (0 for the one design).
  pads::DesignRequest design(int row) const;
  // Every design, one at a time.
  PlannedDesigns designs() const { return PlannedDesigns(*this); }
};

inline pads::DesignRequest PlannedDesigns::Iterator::operator*() const {
  return plan_->design(row_);
}
inline PlannedDesigns::Iterator PlannedDesigns::end() const {
  return {plan_, plan_.designCount()};
}

// The text of an option as given, or none.
using OptionText = std::function<std::optional<std::string_view>(const OptionRow& row)>;
using OptionFilter = std::function<bool(const OptionRow& row)>;

// The options read on their own (--series, --derate, --loss-tolerance, --min-return-loss,
// --parts, --alternatives, --tolerance, --ways, --package, --film, --ambient, the parasitics'
// overrides, --format), those that `wanted` takes, into the plan's request and format: each
// from `textOf`, or else its default; --parts and --alternatives after the series they need,
// --film and --ambient after the package. Throws UsageError.
void applyPlainOptions(const OptionText& textOf, const OptionFilter& wanted, DesignPlan& plan);

// The arguments after the word `design`. Throws UsageError.
DesignPlan readDesignPlan(std::span<const std::string_view> arguments);

}  // namespace design
