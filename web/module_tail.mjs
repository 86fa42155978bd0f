
// SPDX-License-Identifier: MIT
// attenuator.mjs: `attenuator design` as a function, in a browser or under node.
const attenuatorModule = await createAttenuatorDesign();

// design(["pi", "--loss", "20"]) -> {status, stdout, stderr}, exactly as the command line
// `attenuator design pi --loss 20` gives them.
export function design(args) {
  if (!Array.isArray(args) || !args.every((word) => typeof word === "string")) {
    throw new TypeError("design() takes an array of strings, the words after `attenuator design`");
  }
  return runDesign(attenuatorModule, args);
}
