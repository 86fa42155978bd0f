// SPDX-License-Identifier: MIT
// The design command on a loaded module: the same words as `attenuator design`, the same
// output. Shared by the pages and by attenuator.mjs.

// Calls `exported(count, words)` with `args` as C strings and frees them again.
function withWords(module, args, exported) {
  const pointers = args.map((word) => {
    const size = module.lengthBytesUTF8(word) + 1;
    const pointer = module._malloc(size);
    module.stringToUTF8(word, pointer, size);
    return pointer;
  });
  const list = module._malloc(4 * Math.max(1, pointers.length));
  pointers.forEach((pointer, i) => {
    module.HEAPU32[(list >> 2) + i] = pointer;
  });
  try {
    return exported(pointers.length, list);
  } finally {
    pointers.forEach((pointer) => module._free(pointer));
    module._free(list);
  }
}

// `attenuator design ARGS…`: {status, stdout, stderr}.
function runDesign(module, args) {
  const status = withWords(module, args, module._attenuatorDesign);
  return {
    status,
    stdout: module.UTF8ToString(module._attenuatorOutput()),
    stderr: module.UTF8ToString(module._attenuatorErrors()),
  };
}

// The design of ARGS… cell by cell, or null with the message in `stderr`.
function designView(module, args) {
  const view = JSON.parse(module.UTF8ToString(withWords(module, args, module._attenuatorDesignView)));
  return { view, stderr: module.UTF8ToString(module._attenuatorErrors()) };
}

// Every option of the command and every network.
function optionTable(module) {
  return JSON.parse(module.UTF8ToString(module._attenuatorOptionTable()));
}
