
// SPDX-License-Identifier: MIT
// attenuator.mjs: `attenuator design` as a function, in a page, in a worker or under node. The
// WebAssembly is that of the calculator page, in attenuator-design.js beside this file.
const moduleFile = new URL("./attenuator-design.js", import.meta.url);

// Node is told by what node has, not by what a page lacks: a worker has no document either.
const inNode = typeof process !== "undefined" && typeof process.versions?.node === "string";

async function loadFactory() {
  if (inNode) {
    const { readFileSync } = await import("node:fs");
    const { runInThisContext } = await import("node:vm");
    return runInThisContext(`${readFileSync(moduleFile, "utf8")}\n;createAttenuatorDesign`, {
      filename: moduleFile.href,
    });
  }
  if (typeof document !== "undefined") {
    await new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = moduleFile.href;
      script.onload = resolve;
      script.onerror = () => reject(new Error(`cannot load ${moduleFile.href}`));
      document.head.append(script);
    });
    return globalThis.createAttenuatorDesign;
  }
  // A worker, a module worker too, which has no importScripts: the script's text, run as a
  // function of its own.
  const response = await fetch(moduleFile);
  if (!response.ok) throw new Error(`cannot load ${moduleFile.href}: ${response.status}`);
  return new Function(`${await response.text()}\n;return createAttenuatorDesign;`)();
}

const attenuatorModule = await (await loadFactory())();

// A lone surrogate has no UTF-8 form: the command line could not have been given it.
const loneSurrogate = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/;

// What is wrong with `args` as the words after `attenuator design`, or null.
function wordsProblem(args) {
  if (!Array.isArray(args)) return "design() takes an array of strings, the words after `attenuator design`";
  for (let i = 0; i < args.length; ++i) {
    if (!Object.hasOwn(args, i)) return `design(): word ${i} is a hole in the array`;
    const word = args[i];
    if (typeof word !== "string") return `design(): word ${i} is a ${typeof word}, not a string`;
    if (word.includes("\0")) return `design(): word ${i} holds a NUL character, which no command-line word can`;
    if (loneSurrogate.test(word)) return `design(): word ${i} holds a lone surrogate, which has no UTF-8 form`;
  }
  return null;
}

// design(["pi", "--loss", "20"]) -> {status, stdout, stderr}, exactly as the command line
// `attenuator design pi --loss 20` gives them. With {onOutput(chunk)} the output goes to the
// callback in pieces as it is written, as the command line streams it, and stdout is "";
// without it, an output past 256 MB is status 1 with a message that says to pass one.
export function design(args, options = {}) {
  const problem = wordsProblem(args);
  if (problem) throw new TypeError(problem);
  const onOutput = options?.onOutput;
  if (onOutput !== undefined && typeof onOutput !== "function") {
    throw new TypeError("design(args, {onOutput}): onOutput is a function that takes each piece");
  }
  return runDesign(attenuatorModule, args, onOutput);
}
