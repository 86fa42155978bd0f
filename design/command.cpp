// SPDX-License-Identifier: MIT
#include "design/command.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <ios>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "design/command_detail.h"
#include "design/design_writer.h"
#include "design/networks.h"
#include "design/option_table.h"
#include "design/options.h"
#include "design/quantity_format.h"
#include "design/row_workers.h"
#include "design/step_data.h"
#include "design/step_options.h"
#include "design/step_spice.h"
#include "design/step_text.h"
#include "output/fd_stream.h"
#include "output/reader_gone.h"
#include "pads/power_sharing.h"

namespace design {

namespace {

// 0 once everything is written; a full disk or a closed output is no success: status 1 with
// one line on `err` that names the reason. A reader that has gone ends the process silently
// by SIGPIPE. `error` is the errno that stopped the writing, 0 when unknown.
int finishOutput(std::ostream& out, std::ostream& err, const std::function<int()>& error) {
  out.flush();
  if (out) return 0;
  const int reason = error();
  if (reason == EPIPE) output::endAsReaderGone();
  err << "attenuator: cannot write the output";
  if (reason != 0) err << ": " << std::strerror(reason);
  err << '\n';
  return 1;
}

// Each design is written as soon as it and every design before it are computed, so that a
// table of any length takes the memory of a few designs, and its first row is out at once. A
// long enough table is designed on `cores` cores (0: those the process may run on), each row
// designed and formatted on one of them, each thread with a formatter of its own, and written
// in order by this thread. A failed output stops the designing.
void writeDesigns(const DesignPlan& plan, std::ostream& out, int cores) {
  const std::unique_ptr<DesignWriter> writer =
      makeDesignWriter(plan.format, out, plan.table.has_value(), plan.bench);
  // A table's header goes out before its first row is designed; a single design's once the
  // design is made, so that one that cannot be built writes nothing.
  if (plan.table) writer->begin();
  const auto beforeRows = [&plan, &writer](int first) {
    if (first == 0 && !plan.table) writer->begin();
  };
  // What was written of rows from `first` on: the first row goes out at once.
  const auto written = [&out](int first) {
    if (first == 0) out.flush();
    return static_cast<bool>(out);
  };
  // The rows of a table differ in their loss alone.
  const pads::DesignBasis basis = pads::designBasis(plan.request);
  const auto design = [&plan, &basis](int row) { return pads::designPad(plan.design(row), basis); };
  const int rows = plan.designCount();
  const int workers = rowWorkers(cores, rows);
  const RowBlocks blocks = rowBlocks(workers, plan.request.frequency.has_value());
  bool complete = false;
  if (std::unique_ptr<RowFormatter> writers = writer->formatter()) {
    // Thread 0's is the writer's own; each worker makes its own as it begins.
    std::vector<std::unique_ptr<RowFormatter>> formatters(static_cast<std::size_t>(workers) + 1);
    formatters[0] = std::move(writers);
    RowWorkers<std::string> texts(
        rows, workers, blocks,
        [&design, &formatters](int row, int thread, std::string& text) {
          formatters[static_cast<std::size_t>(thread)]->format(design(row), row, text);
        },
        [&formatters, &writer](int thread) {
          formatters[static_cast<std::size_t>(thread)] = writer->formatter();
        },
        [&formatters](int thread, std::string& text) {
          formatters[static_cast<std::size_t>(thread)]->endBlock(text);
        });
    complete = texts.takeInOrder([&](const std::string& text, int first) {
      beforeRows(first);
      writer->write(text);
      return written(first);
    });
  } else {
    // A format whose designs' text depends on those before formats them here, in order.
    RowWorkers<std::vector<pads::PadDesign>> designs(
        rows, workers, blocks, [&design](int row, int, std::vector<pads::PadDesign>& made) {
          made.push_back(design(row));
        });
    complete = designs.takeInOrder([&](const std::vector<pads::PadDesign>& made, int first) {
      beforeRows(first);
      for (const pads::PadDesign& d : made) writer->add(d);
      return written(first);
    });
  }
  if (complete) writer->finish();
}

}  // namespace

std::string tooManyPartsMessage(const pads::DesignRequest& q, const pads::TooManyParts& e) {
  const pads::Package& p = *q.package;
  const std::string named = "--package " + std::string(p.name) +
                            (p.film == pads::Film::Thin ? " --film thin" : "") + ": " +
                            e.resistor() + " dissipates " + formatSi(e.dissipation(), "W");
  const std::string at = formatGiven(q.ambient) + " \u00B0C";
  if (!(e.perPart() > 0)) return named + ", and at " + at + " a part takes none";
  return named + ", more than " + std::to_string(pads::kMostEqualParts) +
         " parts can share: each part may take " + formatSi(e.perPart(), "W") + " (its " +
         formatSi(pads::deratedPower(p, q.ambient), "W") + " rating at " + at + " over --derate " +
         formatGiven(q.derate) + "); give a larger --package, or a lower --power or --derate";
}

// A step attenuator whose parts in their package would run past --derate: the part with the
// least margin, which section and resistor it is, and what its chip may take.
std::string overloadedStepMessage(const pads::StepDesign& d) {
  const pads::StepRequest& q = d.request;
  const pads::Package& p = *q.package;
  std::string where;
  double least = 0;
  double dissipation = 0;
  for (std::size_t k = 0; k < d.sections.size(); ++k) {
    for (const pads::ResistorFigures& r : d.sections[k].resistors) {
      for (const pads::PartFigures& part : r.parts) {
        if (!part.margin || !part.deratedRating || (!where.empty() && *part.margin >= least)) {
          continue;
        }
        least = *part.margin;
        dissipation = *part.deratedRating / *part.margin;
        where = "section " + std::to_string(k + 1) + "'s " + r.name;
      }
    }
  }
  const std::string at = formatGiven(q.ambient) + " \u00B0C";
  return "--package " + std::string(p.name) + (p.film == pads::Film::Thin ? " --film thin" : "") +
         ": " + where + " dissipates " + formatSi(dissipation, "W") +
         " in a part, and each part may take " +
         formatSi(pads::deratedPower(p, q.ambient) / q.derate, "W") + " (its " +
         formatSi(pads::deratedPower(p, q.ambient), "W") + " rating at " + at + " over --derate " +
         formatGiven(q.derate) +
         "); a step attenuator's sections keep one part a position (or two with --parts 2): give "
         "a larger --package, or a lower --power or --derate";
}

namespace {

// What the usage says before and after the options, which come from their table.
constexpr std::string_view kDescription = R"(
Designs a resistive attenuator between two impedances, rounds it to standard
resistor values (IEC 60063) and measures what those values give in the
circuit: the loss, the return loss and VSWR at both ports, each resistor's
dissipation and the power rating to buy.

Networks:
  t, tee      T: R1 series at the input, R2 shunt, R3 series at the output
  pi, π       PI: R4 shunt at the input, R5 series, R6 shunt at the output
  bridged-t   bridged T, equal impedances: R1 and R2 series arms, R3 bridge,
              R4 shunt
  l           minimum-loss pad: R1 series on the higher-impedance side, R2
              shunt across the lower; always at the minimum loss
  h           balanced T: R1a, R1b, R2, R3a, R3b (each series arm halved, one
              half in each leg)
  o           balanced PI: R4, R5a, R5b, R6 (the series arm halved)
  splitter    resistive power splitter, equal impedances: R1 input, R2 and R3
              outputs, Z/3 each; 6.02 dB to each output, so no loss option;
              with --ways N, R2 to R(N+1), Z(N-1)/(N+1) each, 20 log10 N dB
  step        a switched step attenuator, a bank of pi, t or bridged-t
              sections: see attenuator design step --help

)";
constexpr std::string_view kAfterOptions =
    R"(Numbers are read as engineers write them: 62.5 or 62,5; 4.7k, 2.2M, 250m,
10u; resistor codes 4k7, 2R2, 1M5; units Ω, ohm, ohms, R, W and dB, also as
a word of their own (--loss 3 dB); powers also as 40dBm or 10dBW. 1,000
could be a thousand or one, so it is refused: write 1000 or 1.0.

Examples:
  attenuator design t --loss 10
  attenuator design pi --zin 50 --zout 75 --loss 10 --power 10 --series E96
  attenuator design l --zin 600 --zout 50
  attenuator design pi --pin 100 --pout 25.1189 --format json
  attenuator design t --table 1:20:1 --format csv > pads.csv
  attenuator design pi --loss 20 --format spice > pad.cir

The JSON follows the JSON Schema share/attenuator/design.schema.json (every
field with its unit).

Exit status: 0 on success, 1 when the output cannot be written, 2 on a usage
error (one line on standard error), 141 (SIGPIPE) when the reader has gone.
)";

}  // namespace

std::string_view designUsage() {
  static const std::string kUsage = "Usage:\n" + designSynopsis() + std::string(kDescription) +
                                    "Options:\n" + designOptionHelp() + "\n" +
                                    std::string(kAfterOptions);
  return kUsage;
}

namespace {

// `design step ...`: a bank of sections, written once all its settings are measured.
int stepOrUsage(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
                const std::function<int()>& error) {
  StepOptions options;
  try {
    options = readStepOptions(arguments);
  } catch (const UsageError& e) {
    err << "attenuator: " << e.message << '\n';
    return 2;
  }
  if (options.help) {
    out << stepUsage();
    return finishOutput(out, err, error);
  }
  const pads::StepDesign d = pads::designStepBank(options.request);
  if (d.overloaded) {
    err << "attenuator: " << overloadedStepMessage(d) << '\n';
    return 2;
  }
  switch (options.format) {
    case OutputFormat::Text:
      writeStepText(out, d, options.allSettings);
      break;
    case OutputFormat::Json:
      writeStepJson(out, d);
      break;
    case OutputFormat::Csv:
      writeStepCsv(out, d);
      break;
    case OutputFormat::Spice:
      writeStepSpice(out, d, options.setting);
      break;
    case OutputFormat::Touchstone:  // refused for a step attenuator
      break;
  }
  return finishOutput(out, err, error);
}

int designOrUsage(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
                  const std::function<int()>& error, int cores) {
  if (arguments.size() > 1 && arguments[1] == kStepName) {
    return stepOrUsage(arguments.subspan(2), out, err, error);
  }
  DesignPlan plan;
  try {
    plan = readDesignPlan(arguments.subspan(arguments.empty() ? 0 : 1));
  } catch (const UsageError& e) {
    err << "attenuator: " << e.message << '\n';
    return 2;
  }
  if (plan.help) {
    out << designUsage();
  } else {
    try {
      writeDesigns(plan, out, cores);
    } catch (const pads::TooManyParts& e) {
      // A table's rows before the one that needs too many parts are out already.
      out.flush();
      err << "attenuator: " << tooManyPartsMessage(plan.request, e) << '\n';
      return 2;
    }
  }
  return finishOutput(out, err, error);
}

// A design that runs out of memory (a table too long for a small `ulimit -v`) ends with one
// line and status 1, whatever part of the work it was in; the line itself needs no memory.
int outOfMemory(std::ostream& err) {
  err.clear();
  err << "attenuator: out of memory\n";
  err.flush();
  return 1;
}

}  // namespace

int detail::runDesignOnCores(std::span<const std::string_view> arguments, std::ostream& out,
                             std::ostream& err, int cores) {
  try {
    return designOrUsage(
        arguments, out, err, [] { return 0; }, cores);
  } catch (const std::bad_alloc&) {
    return outOfMemory(err);
  }
}

int runDesign(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err) {
  return detail::runDesignOnCores(arguments, out, err, 0);
}

int runDesign(int argc, char** argv) {
  // Ignored while the design is written, so that a write error is seen and named; a reader
  // that has gone (`| head`) still ends it by SIGPIPE, once the writing has stopped.
  std::signal(SIGPIPE, SIG_IGN);
  // Standard error as std::cerr would write it, each piece of a message as it is put, but
  // without the eight standard streams, which would otherwise be set up at every start.
  output::FdStream err(STDERR_FILENO);
  err.setf(std::ios_base::unitbuf);
  try {
    std::vector<std::string_view> arguments(argv, argv + argc);
    output::FdStream out(STDOUT_FILENO);
    return designOrUsage(
        arguments, out, err, [&out] { return out.error(); }, 0);
  } catch (const std::bad_alloc&) {
    return outOfMemory(err);
  }
}

}  // namespace design
