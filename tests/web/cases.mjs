// SPDX-License-Identifier: MIT
// The designs the web tests compare with the native program: every network, every series,
// the ways to give the loss, powers, derating, two-part values, tolerance, runners-up, and
// usage errors.
import { execFileSync, spawnSync } from "node:child_process";

export const designCases = [
  ["t", "--loss", "10"],
  ["tee", "--zin", "75", "--loss", "6", "--series", "E6"],
  ["pi", "--zin", "50", "--loss", "20", "--series", "E24", "--power", "10"],
  ["π", "--zin", "50", "--zout", "75", "--loss", "10", "--series", "E96", "--power", "10"],
  ["bridged-t", "--zin", "600", "--loss", "3", "--series", "E12"],
  ["l", "--zin", "600", "--zout", "50", "--series", "E48"],
  ["h", "--zin", "50", "--zout", "75", "--loss", "10", "--series", "E192"],
  ["o", "--zin", "300", "--loss", "12", "--series", "none", "--power", "250m"],
  ["splitter", "--zin", "50", "--power", "1"],
  ["t", "--zin", "50", "--zout", "300", "--min-loss", "--power", "5", "--derate", "1.5"],
  ["pi", "--pin", "100", "--pout", "25.1189", "--derate", "3"],
  ["t", "--zin", "4k7", "--loss", "3,5", "--power", "40dBm"],
  ["pi", "--zin", "1M5", "--loss", "60", "--power", "2kW"],
  ["pi", "--loss", "20", "--series", "E12", "--parts", "2", "--power", "10"],
  ["t", "--zin", "50", "--zout", "75", "--loss", "10", "--series", "E6", "--parts", "2"],
  ["pi", "--loss", "20", "--tolerance", "5", "--alternatives", "3"],
  ["o", "--zin", "600", "--loss", "6", "--series", "E24", "--tolerance", "1", "--power", "1"],
  ["t", "--loss", "10", "--min-return-loss", "40", "--loss-tolerance", "0.05", "--alternatives", "2"],
];

// Words the command refuses, each with its one line on standard error.
export const errorCases = [
  ["pi", "--zin", "abc", "--loss", "10"],
  ["t", "--loss", "-3"],
  ["bridged-t", "--zin", "50", "--zout", "75", "--loss", "10"],
  ["t", "--zin", "50", "--zout", "75", "--loss", "1"],
  ["pi", "--loss", "10", "--series", "E7"],
  ["t", "--loss", "10", "--derate", "0.5"],
  ["t"],
  ["x", "--loss", "10"],
  ["pi", "--loss", "20", "--parts", "3"],
  ["t", "--loss", "20", "--alternatives", "21"],
  ["t", "--loss", "20", "--tolerance", "abc"],
];

export function nativeDesign(args) {
  // A long table runs to megabytes: more than spawnSync holds by default.
  const result = spawnSync(process.env.ATTENUATOR_BINARY, ["design", ...args], { encoding: "utf8", maxBuffer: 1 << 30 });
  if (result.error) throw result.error;
  return { status: result.status, stdout: result.stdout, stderr: result.stderr };
}

export function nativeFrame(keys) {
  return execFileSync(process.env.ATTENUATOR_NATIVE_FRAMES, [keys], { maxBuffer: 1 << 24 });
}

export function site(file) {
  const folder = process.env.ATTENUATOR_SITE;
  if (!folder) throw new Error("ATTENUATOR_SITE names the built site (make test-web sets it)");
  return `${folder}/${file}`;
}
