// SPDX-License-Identifier: MIT
#include "design/command.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "design/data.h"
#include "design/option_table.h"
#include "design/options.h"
#include "design/text.h"

namespace design {

namespace {

// 0 once everything is written; a full disk or a closed output is no success: status 1 with
// one line on `err`.
int finishOutput(std::ostream& out, std::ostream& err) {
  errno = 0;
  out.flush();
  if (out) return 0;
  err << "attenuator: cannot write the output";
  if (errno != 0) err << ": " << std::strerror(errno);
  err << '\n';
  return 1;
}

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
              outputs, Z/3 each; 6.02 dB to each output, so no loss option

)";
constexpr std::string_view kAfterOptions =
    R"(Numbers are read as engineers write them: 62.5 or 62,5; 4.7k, 2.2M, 250m,
10u; resistor codes 4k7, 2R2, 1M5; units Ω, ohm, ohms, R, W and dB; powers
also as 40dBm or 10dBW.

The standard values are chosen together: of all combinations of each
resistor's two neighbours in the series, the one whose worse return loss is
highest; among equals, the one whose loss is nearest the loss asked.

Examples:
  attenuator design t --loss 10
  attenuator design pi --zin 50 --zout 75 --loss 10 --power 10 --series E96
  attenuator design l --zin 600 --zout 50
  attenuator design pi --pin 100 --pout 25.1189 --format json
  attenuator design t --table 1:20:1 --format csv > pads.csv

Exit status: 0 on success, 1 when the output cannot be written, 2 on a usage
error (one line on standard error).
)";

}  // namespace

std::string_view designUsage() {
  static const std::string kUsage = "Usage:\n" + designSynopsis() + std::string(kDescription) +
                                    "Options:\n" + designOptionHelp() + "\n" +
                                    std::string(kAfterOptions);
  return kUsage;
}

int runDesign(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err) {
  DesignOptions options;
  try {
    options = readDesignOptions(arguments.subspan(arguments.empty() ? 0 : 1));
  } catch (const UsageError& error) {
    err << "attenuator: " << error.message << '\n';
    return 2;
  }
  if (options.help) {
    out << designUsage();
    return finishOutput(out, err);
  }
  std::vector<pads::PadDesign> designs;
  designs.reserve(options.designs.size());
  for (const pads::DesignRequest& request : options.designs) {
    designs.push_back(pads::designPad(request));
  }
  switch (options.format) {
    case OutputFormat::Text:
      if (options.table) {
        writeTextTable(out, designs);
      } else {
        writeText(out, designs.front());
      }
      break;
    case OutputFormat::Json:
      writeJson(out, designs, options.table);
      break;
    case OutputFormat::Csv:
      writeCsv(out, designs);
      break;
  }
  return finishOutput(out, err);
}

int runDesign(int argc, char** argv) {
  std::vector<std::string_view> arguments(argv, argv + argc);
  std::ios::sync_with_stdio(false);
  return runDesign(arguments, std::cout, std::cerr);
}

}  // namespace design
