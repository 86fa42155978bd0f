// SPDX-License-Identifier: MIT
// `attenuator design` in process: its usage errors, one line on standard error.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "run_design.h"

namespace {

using namespace design_test;

TEST(DesignErrors, OneLineOnStandardErrorStatusTwoNothingOut) {
  const ErrorCase cases[] = {
      {{},
       "design needs a network: t, pi, bridged-t, l, h, o, splitter or step (see attenuator "
       "design --help)"},
      {{"x", "--loss", "3"},
       "unknown network 'x'; choose t, pi, bridged-t, l, h, o, splitter or step"},
      {{"t", "--loss", "3", "--foo"},
       "unknown option '--foo'; the options are --zin, --zout, --loss, --min-loss, --pin, "
       "--pout, --power, --series, --derate, --loss-tolerance, --min-return-loss, --parts, "
       "--alternatives, --tolerance, --ways, --package, --film, --ambient, --part-inductance, "
       "--part-capacitance, --pad-capacitance, --table, --frequency, --flatness, "
       "--bandwidth-return-loss, --format, --bench and --help"},
      {{"t", "--loss"}, "--loss needs a value: dB such as 10 or 3,5"},
      {{"t", "--loss", "--zin", "50"}, "--loss needs a value: dB such as 10 or 3,5"},
      {{"t", "--loss", "3", "--zin", "5x"},
       "cannot read '5x' as an impedance for --zin; write ohms such as 50, 62.5, 4k7 or 1M5"},
      {{"t", "--loss", "ten"},
       "cannot read 'ten' as a loss for --loss; write dB such as 10 or 3,5"},
      {{"t", "--loss", "3", "--zin", "0"},
       "--zin must be above 0 Ω, not 0 Ω: an impedance is a positive resistance"},
      {{"t", "--loss", "3", "--zout=-75"},
       "--zout must be above 0 Ω, not -75 Ω: an impedance is a positive resistance"},
      {{"t", "--loss", "3", "--power", "0"},
       "--power must be above 0 W, not 0 W; leave it out for no dissipations"},
      {{"t", "--pin", "-1", "--pout", "1"},
       "--pin must be above 0 W, not -1 W; the loss is the ratio of two powers above 0 W"},
      {{"t", "--pin", "1", "--pout", "0"},
       "--pout must be above 0 W, not 0 W; the loss is the ratio of two powers above 0 W"},
      // Values outside the limits are shown as written, never rounded onto the limit.
      {{"t", "--loss", "3", "--power", "1e-300"},
       "--power 1e-300 W is below the smallest power designed for, 1 pW"},
      {{"t", "--loss", "3", "--power", "0.99p"},
       "--power 0.99p is below the smallest power designed for, 1 pW"},
      {{"t", "--loss", "3", "--pin", "1.0001T", "--pout", "1"},
       "--pin 1.0001T is above the largest power designed for, 1 TW"},
      {{"t", "--loss", "3", "--zin", "1.0001T"},
       "--zin 1.0001T is outside the impedances designed for, 1 µΩ to 1 TΩ"},
      {{"t", "--loss", "3", "--zout", "0.0000009"},
       "--zout 0.0000009 Ω is outside the impedances designed for, 1 µΩ to 1 TΩ"},
      // 50 and 50.000001 ohms: a minimum loss of 0.001228 dB (see the title's test).
      {{"t", "--zout", "50.000001", "--loss", "0.001"},
       "0.001 dB is below the minimum loss of 0.001228 dB between 50 Ω and 50.000001 Ω; ask for "
       "at least that, or use --min-loss"},
      {{"t", "--zin", "50", "--zout", "600", "--loss", "3"},
       "3 dB is below the minimum loss of 16.63 dB between 50 Ω and 600 Ω; ask for at least "
       "that, or use --min-loss"},
      {{"pi", "--zin", "75", "--zout", "50", "--loss", "5.7"},
       "5.7 dB is below the minimum loss of 5.719 dB between 75 Ω and 50 Ω; ask for at least "
       "that, or use --min-loss"},
      {{"t", "--zin", "50", "--zout", "600", "--pin", "2", "--pout", "1"},
       "3.010 dB is below the minimum loss of 16.63 dB between 50 Ω and 600 Ω; ask for at "
       "least that, or use --min-loss"},
      {{"bridged-t", "--zin", "50", "--zout", "75", "--loss", "6"},
       "a bridged-t pad needs equal impedances, not 50 Ω and 75 Ω; give --zin alone, or the "
       "same --zout"},
      {{"splitter", "--zout", "75"},
       "the splitter needs equal impedances, not 50 Ω and 75 Ω; give --zin alone, or the same "
       "--zout"},
      {{"t", "--pin", "1", "--pout", "1"},
       "--pout (1 W) must be less than --pin (1 W): a pad only loses power"},
      {{"t", "--pin", "1", "--pout", "2"},
       "--pout (2 W) must be less than --pin (1 W): a pad only loses power"},
      {{"t"}, "give the loss: --loss DB, --min-loss, or --pin and --pout"},
      {{"t", "--loss", "3", "--min-loss", "--zout", "75"},
       "give only one of --loss, --min-loss, --pin with --pout, and --table"},
      {{"t", "--pin", "10", "--loss", "3"},
       "--pin goes with --pout to give the loss from two powers; for the source's available "
       "power alone use --power"},
      {{"t", "--min-loss"},
       "--min-loss needs two different impedances; between equal ones any loss above 0 dB is "
       "possible, so give --loss"},
      {{"t", "--loss", "0"},
       "0 dB between equal impedances is a plain wire; ask for a loss above 0 dB"},
      {{"pi", "--loss", "-3"},
       "-3 dB would be a gain, and a resistive pad only loses; ask for a loss above 0 dB"},
      {{"t", "--loss", "200.0001"},
       "--loss 200.0001 dB is above the largest loss designed, 200 dB"},
      {{"t", "--loss", "500dB"}, "--loss 500dB is above the largest loss designed, 200 dB"},
      {{"t", "--loss", "1e-300"}, "--loss 1e-300 dB is below the smallest loss designed, 0.001 dB"},
      {{"t", "--loss", "0.0009999"},
       "--loss 0.0009999 dB is below the smallest loss designed, 0.001 dB"},
      // 10 log10(1e12 / 1e-9) = 210 dB.
      {{"t", "--pin", "1T", "--pout", "1n"},
       "the loss from --pin and --pout (210.0 dB) is above the largest loss designed, 200 dB"},
      {{"t", "--table", "100:300:100"},
       "the last loss of --table (300 dB) is above the largest loss designed, 200 dB"},
      {{"t", "--table", "0.0001:1:0.1"},
       "the first loss of --table (0.0001 dB) is below the smallest loss designed, 0.001 dB"},
      {{"l", "--zin", "50", "--zout", "75", "--loss", "10"},
       "an l pad works only at its minimum loss of 5.719 dB between 50 Ω and 75 Ω; leave out "
       "the loss or use --min-loss"},
      {{"l", "--loss", "3"},
       "an l pad matches two different impedances; give a --zout other than --zin"},
      {{"splitter", "--loss", "6"},
       "the splitter's loss to each output is fixed at 6.021 dB; leave out --loss, --min-loss, "
       "--pin, --pout and --table"},
      {{"splitter", "--ways", "4", "--loss", "6"},
       "the splitter's loss to each output is fixed at 12.04 dB; leave out --loss, --min-loss, "
       "--pin, --pout and --table"},
      {{"splitter", "--ways", "17"}, "--ways must be a whole number from 2 to 16, not 17"},
      {{"splitter", "--ways", "1"}, "--ways must be a whole number from 2 to 16, not 1"},
      {{"splitter", "--ways", "2.5"}, "--ways must be a whole number from 2 to 16, not 2.5"},
      {{"pi", "--loss", "6", "--ways", "3"},
       "--ways 3 counts the outputs of a splitter; the other networks have one"},
      {{"pi", "--loss", "6", "--package", "0302"},
       "unknown package '0302' for --package; choose 0201, 0402, 0603, 0805, 1206, 1210, 2010 "
       "or 2512"},
      {{"pi", "--loss", "6", "--package", "0603", "--film", "metal"},
       "unknown film 'metal' for --film; choose thick or thin"},
      {{"pi", "--loss", "6", "--film", "thin"},
       "--film thin is the film of a --package; give one too"},
      {{"pi", "--loss", "6", "--package", "0201", "--film", "thin"},
       "--film thin is not made in 0201: thin film comes in 0402 to 2512; give --film thick or a "
       "larger --package"},
      {{"pi", "--loss", "6", "--ambient", "85"},
       "--ambient 85 derates the parts of a --package; give one too"},
      {{"pi", "--loss", "6", "--package", "0603", "--ambient", "155"},
       "--ambient 155 is at or above the 155 °C where thick-film parts take no power"},
      {{"pi", "--loss", "6", "--package", "0603", "--film", "thin", "--ambient", "130 °C"},
       "--ambient 130 °C is at or above the 125 °C where thin-film parts take no power"},
      {{"pi", "--loss", "6", "--package", "0603", "--ambient", "-60"},
       "--ambient must be at least -55 °C, where chip resistors are rated from, not -60"},
      {{"pi", "--loss", "6", "--part-inductance", "2u"},
       "--part-inductance must be from 0 to 1 µH, not 2u"},
      {{"pi", "--loss", "6", "--pad-capacitance", "-0.1p"},
       "--pad-capacitance must be from 0 to 1 nF, not -0.1p"},
      {{"pi", "--loss", "6", "--part-capacitance", "0.05"},
       "--part-capacitance must be from 0 to 1 nF, not 0.05"},
      // 4.091 W over 1206 parts of 250 mW, each at most half that: 33 parts.
      {{"pi", "--loss", "20", "--power", "5", "--package", "1206"},
       "--package 1206: R4 dissipates 4.091 W, more than 16 parts can share: each part may "
       "take 125.0 mW (its 250.0 mW rating at 25 °C over --derate 2); give a larger --package, "
       "or a lower --power or --derate"},
      // At 100 °C a thick-film 0603 takes 100 mW × 55 / 85 = 64.71 mW, half that a part; R1
      // of the 10 dB T dissipates 2 W × 0.5195 = 1.039 W, which needs 33.
      {{"t", "--loss", "10", "--power", "2", "--package", "0603", "--ambient", "100"},
       "--package 0603: R1 dissipates 1.039 W, more than 16 parts can share: each part may "
       "take 32.35 mW (its 64.71 mW rating at 100 °C over --derate 2); give a larger "
       "--package, or a lower --power or --derate"},
      {{"t", "--loss", "3", "--series", "E10"},
       "unknown series 'E10' for --series; choose E6, E12, E24, E48, E96, E192 or none"},
      {{"t", "--loss", "3", "--format", "xml"},
       "unknown format 'xml' for --format; choose text, json, csv, spice or touchstone"},
      {{"t", "--loss", "3", "--derate", "0.5"},
       "--derate must be at least 1, not 0.5: a part run above its rating fails"},
      {{"t", "--loss", "6", "--power", "1", "--derate", "1e9"},
       "--derate must be at most 100, not 1e9: no rating is above 1 kW anyway"},
      {{"t", "--loss", "6", "--power", "1", "--derate", "100.001"},
       "--derate must be at most 100, not 100.001: no rating is above 1 kW anyway"},
      {{"t", "--loss", "6", "--loss-tolerance", "0"},
       "--loss-tolerance must be more than 0 dB, not 0: it is the loss error that counts as "
       "much as the return-loss goal"},
      {{"t", "--loss", "6", "--min-return-loss", "-1"},
       "--min-return-loss must be above 0 and at most 200 dB, not -1"},
      {{"t", "--loss", "6", "--parts", "3"},
       "unknown number of parts '3' for --parts; choose 1 or 2"},
      {{"t", "--loss", "6", "--parts", "2", "--series", "none"},
       "--parts 2 combines parts of a series; give a --series other than none"},
      {{"t", "--loss", "6", "--series", "none", "--alternatives", "2"},
       "--alternatives lists other standard values; give a --series other than none"},
      {{"t", "--loss", "6", "--alternatives", "2.5"},
       "--alternatives must be a whole number from 0 to 20, not 2.5"},
      {{"t", "--loss", "6", "--alternatives", "21"},
       "--alternatives must be a whole number from 0 to 20, not 21"},
      {{"t", "--loss", "6", "--tolerance", "60%"}, "--tolerance must be from 0 to 50 %, not 60%"},
      {{"t", "--loss", "6", "--tolerance", "five"},
       "cannot read 'five' as a tolerance for --tolerance; write a percentage such as 1, 2 or 5"},
      {{"t", "--table", "1:20"}, "--table takes FROM:TO:STEP in dB, such as 1:20:1, not '1:20'"},
      {{"t", "--table", "1:20:0"},
       "--table takes FROM:TO:STEP in dB, such as 1:20:1 with a STEP above 0, not '1:20:0'"},
      {{"t", "--table", "20:1:1"},
       "--table takes FROM:TO:STEP in dB, such as 1:20:1 with TO not below FROM, not '20:1:1'"},
      {{"t", "--zin", "50", "--zout", "600", "--table", "10:20:1"},
       "10 dB is below the minimum loss of 16.63 dB between 50 Ω and 600 Ω; ask for at least "
       "that, or use --min-loss"},
      {{"t", "--loss", "3", "--zin", "50", "--zin", "75"}, "--zin is given twice; give it once"},
      {{"t", "pi", "--loss", "3"},
       "unexpected argument 'pi' after the network 't'; options start with --"},
      {{"t", "--min-loss=yes", "--zout", "75"},
       "--min-loss takes no value; write --min-loss alone"},
  };
  for (const ErrorCase& c : cases) {
    std::string joined;
    for (const std::string_view a : c.arguments) joined += std::string(a) + " ";
    SCOPED_TRACE(joined);
    const Outcome r = run(c.arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "attenuator: " + c.message + "\n");
  }
}

// A word echoed in a message cannot clear the terminal or break the one line: control
// characters and bytes outside UTF-8 are shown as escapes, valid UTF-8 as it is.
TEST(DesignErrors, EchoedWordsAreEscapedIntoOneLine) {
  expectUsageErrors({
      {{"t", "--loss", "1\x1b[2J"},
       "cannot read '1\\x1b[2J' as a loss for --loss; write dB such as 10 or 3,5"},
      {{"t\nx", "--loss", "3"},
       "unknown network 't\\nx'; choose t, pi, bridged-t, l, h, o, splitter or step"},
      {{"t", "--zin", "50\r\t\x7f", "--loss", "3"},
       "cannot read '50\\r\\t\\x7f' as an impedance for --zin; write ohms such as 50, 62.5, "
       "4k7 or 1M5"},
      // A lone 0xff, a sequence cut short, C1's CSI (U+009B) and an overlong "/"; then Ω.
      {{"t", "--loss", "3", "--format", "\xff\xce-\xc2\x9b\xc0\xaf\xce\xa9"},
       "unknown format '\\xff\\xce-\\xc2\\x9b\\xc0\\xaf\xce\xa9' for --format; choose text, "
       "json, csv, spice or touchstone"},
      {{"t", "--loss", "3", "--\x1b]0;x\x07"},
       "unknown option '--\\x1b]0;x\\x07'; the options are --zin, --zout, --loss, --min-loss, "
       "--pin, --pout, --power, --series, --derate, --loss-tolerance, --min-return-loss, --parts, "
       "--alternatives, --tolerance, --ways, --package, --film, --ambient, --part-inductance, "
       "--part-capacitance, --pad-capacitance, --table, --frequency, --flatness, "
       "--bandwidth-return-loss, --format, --bench and --help"},
      {{"t", "--loss", "3", "--derate", "2\n"},
       "cannot read '2\\n' as a factor for --derate; write a number such as 2 or 1.5"},
      // A backslash typed as it is stands doubled, so that it never reads as an escape: the
      // four characters \x1b typed are not the one Esc.
      {{"t", "--loss", "\\x1b"},
       "cannot read '\\\\x1b' as a loss for --loss; write dB such as 10 or 3,5"},
  });
}

// The sweep and what goes with it; the sweep's own text is held by the reading's test.
TEST(DesignErrors, TheSweepAndItsFormats) {
  expectUsageErrors({
      {{"pi", "--loss", "20", "--frequency", "1M:6G"},
       "--frequency 1M:6G needs the parts' parasitics: give --package (such as --package 0603) "
       "or all three of --part-inductance, --part-capacitance and --pad-capacitance"},
      {{"pi", "--loss", "20", "--frequency", "0:6G"},
       "--frequency 0:6G: every frequency of a sweep must be above 0 Hz, as in 1M:6G"},
      {{"pi", "--loss", "20", "--frequency", "6G:1M:11"},
       "--frequency 6G:1M:11 runs down from 6 GHz to 1 MHz; give the lower frequency first"},
      {{"pi", "--loss", "20", "--frequency", "1M:6G:10002"},
       "--frequency 1M:6G:10002 asks for more points than a sweep has, 10001 at most"},
      {{"pi", "--loss", "20", "--flatness", "1"},
       "--flatness is a limit of the usable bandwidth; give --frequency FROM:TO too"},
      {{"pi", "--loss", "20", "--bandwidth-return-loss", "14"},
       "--bandwidth-return-loss is a limit of the usable bandwidth; give --frequency FROM:TO "
       "too"},
      // The parasitics go into the sweep and the netlist only, and need a package to stand
      // in for unless all three are given.
      {{"t", "--loss", "3", "--part-inductance", "1n"},
       "--part-inductance is a parasitic of the parts, which only the frequency response and "
       "the SPICE netlist use; give --frequency FROM:TO or --format spice too"},
      {{"t", "--loss", "3", "--package", "0603", "--pad-capacitance", "0.1p"},
       "--pad-capacitance is a parasitic of the parts, which only the frequency response and "
       "the SPICE netlist use; give --frequency FROM:TO or --format spice too"},
      {{"t", "--loss", "3", "--format", "spice", "--part-capacitance", "0.1p"},
       "--part-capacitance replaces a parasitic of --package; give --package too, or all three "
       "of --part-inductance, --part-capacitance and --pad-capacitance"},
      {{"pi", "--loss", "20", "--flatness", "0"},
       "--flatness must be above 0 and at most 20 dB, not 0"},
      {{"pi", "--loss", "20", "--format", "touchstone"},
       "--format touchstone writes a frequency sweep; give --frequency FROM:TO"},
      {{"pi", "--loss", "20", "--package", "0603", "--frequency", "1M:1G", "--format", "csv"},
       "--format csv has one row a design and no room for its frequency response; choose "
       "--format json or --format touchstone for the sweep"},
      {{"pi", "--loss", "20", "--bench"},
       "--bench writes a whole ngspice deck; give --format spice with it"},
      {{"pi", "--table", "10:20:5", "--format", "spice", "--bench"},
       "--bench writes the deck of one design, and --table asks for many; leave out --table or "
       "--bench"},
      {{"step", "--bits", "3", "--step", "1", "--format", "touchstone"},
       "--format touchstone is a single pad's frequency sweep; a step attenuator is written as "
       "text, json, csv or spice"},
  });
  // Where the parasitics are used: the 1 nH goes into the netlist's inductors.
  for (const std::vector<std::string_view>& arguments : std::vector<std::vector<std::string_view>>{
           {"t", "--loss", "3", "--package", "0603", "--part-inductance", "1n", "--format",
            "spice"},
           {"t", "--loss", "3", "--part-inductance", "1n", "--part-capacitance", "0.1p",
            "--pad-capacitance", "0.1p", "--format", "spice"},
           {"t", "--loss", "3", "--package", "0603", "--part-inductance", "1n", "--frequency",
            "1M:1G"}}) {
    const Outcome r = run(arguments);
    EXPECT_EQ(r.status, 0) << r.err;
    if (arguments.back() == "spice") {
      EXPECT_NE(r.out.find("L1 r1_l mid 1e-09\n"), std::string::npos) << r.out;
    }
  }
}

// A comma with three digits after it may separate thousands or decimals; the message says how
// to write each. With other digits it is a decimal comma.
TEST(DesignErrors, AThousandsSeparatorIsRefusedAsAmbiguous) {
  expectUsageErrors({
      {{"pi", "--zin", "1,000", "--loss", "10"},
       "--zin 1,000 is ambiguous: write 1000 if the comma separates thousands, or 1.0 if it is a "
       "decimal comma"},
      {{"t", "--loss", "3", "--power", "2,500mW"},
       "--power 2,500mW is ambiguous: write 2500mW if the comma separates thousands, or 2.5mW if "
       "it is a decimal comma"},
      {{"t", "--table", "1:20:1,125"},
       "the loss 1,125 in --table is ambiguous: write 1125 if the comma separates thousands, or "
       "1.125 if it is a decimal comma"},
  });
  for (const std::string_view zin : {"62,5", "0,125", "1,0000", "1234,567"}) {
    SCOPED_TRACE(zin);
    EXPECT_EQ(run({"t", "--zin", zin, "--loss", "3"}).status, 0);
  }
}

// A number that is not 0 but too small for a double is below the limit, never 0.
TEST(DesignErrors, AValueThatUnderflowsGetsTheLimitMessage) {
  expectUsageErrors({
      {{"t", "--loss", "1e-400"}, "--loss 1e-400 dB is below the smallest loss designed, 0.001 dB"},
      {{"t", "--zin", "1e-400", "--loss", "3"},
       "--zin 1e-400 Ω is outside the impedances designed for, 1 µΩ to 1 TΩ"},
      {{"t", "--loss", "3", "--power", "1e-400mW"},
       "--power 1e-400mW is below the smallest power designed for, 1 pW"},
      {{"t", "--loss", "3", "--power", "-4000dBm"},
       "--power -4000dBm is below the smallest power designed for, 1 pW"},
      {{"t", "--table", "1e-400:1:0.1"},
       "the first loss of --table (1e-400 dB) is below the smallest loss designed, 0.001 dB"},
      {{"t", "--loss", "0e-400"},
       "0 dB between equal impedances is a plain wire; ask for a loss above 0 dB"},
  });
}

}  // namespace
