
// SPDX-License-Identifier: MIT
// attenuator.mjs: `attenuator design` as a function, in a browser or under node. The
// WebAssembly is that of the calculator page, in attenuator-design.js beside this file.
const moduleFile = new URL("./attenuator-design.js", import.meta.url);

async function loadFactory() {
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
  const { readFileSync } = await import("node:fs");
  const { runInThisContext } = await import("node:vm");
  return runInThisContext(`${readFileSync(moduleFile, "utf8")}\n;createAttenuatorDesign`, {
    filename: moduleFile.href,
  });
}

const attenuatorModule = await (await loadFactory())();

// design(["pi", "--loss", "20"]) -> {status, stdout, stderr}, exactly as the command line
// `attenuator design pi --loss 20` gives them.
export function design(args) {
  if (!Array.isArray(args) || !args.every((word) => typeof word === "string")) {
    throw new TypeError("design() takes an array of strings, the words after `attenuator design`");
  }
  return runDesign(attenuatorModule, args);
}
