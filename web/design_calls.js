// SPDX-License-Identifier: MIT
// The design command on a loaded module: the same words as `attenuator design`, the same
// output. Shared by the pages and by attenuator.mjs.

// Output past this many bytes is refused unless it is taken in pieces: one string of it would
// be more than a page or node should hold at once.
const kOutputLimit = 256 * 1024 * 1024;
const kOutOfMemory = "attenuator: out of memory\n";

// 268435456 bytes is "256", 1048576 "1", 100000 "0.095".
function megabytes(bytes) {
  return String(Number((bytes / (1024 * 1024)).toPrecision(2)));
}

// Calls `exported(count, words)` with `args` as C strings and frees them again; null without
// calling when the module's memory cannot hold them.
function withWords(module, args, exported) {
  const pointers = [];
  let list = 0;
  try {
    const encoder = new TextEncoder();
    for (const word of args) {
      const bytes = encoder.encode(word);
      const pointer = module._malloc(bytes.length + 1);
      if (pointer === 0) return null;
      pointers.push(pointer);
      // HEAPU8 is read after the allocation, which may have grown the memory under it.
      module.HEAPU8.set(bytes, pointer);
      module.HEAPU8[pointer + bytes.length] = 0;
    }
    list = module._malloc(4 * Math.max(1, pointers.length));
    if (list === 0) return null;
    pointers.forEach((pointer, i) => {
      module.HEAPU32[(list >> 2) + i] = pointer;
    });
    return exported(pointers.length, list);
  } finally {
    pointers.forEach((pointer) => module._free(pointer));
    if (list !== 0) module._free(list);
  }
}

// `attenuator design ARGS…`: {status, stdout, stderr}. With `onOutput`, the output goes to it
// in pieces as it is written (each a string of whole characters) and `stdout` is empty;
// without it, output past `outputLimit` bytes ends the design with status 1 and a message.
function runDesign(module, args, onOutput, outputLimit = kOutputLimit) {
  const decoder = new TextDecoder();
  const pieces = [];
  let bytes = 0;
  let overLimit = false;
  let failure = null;
  const deliver = (text) => {
    if (text === "") return;
    if (onOutput) onOutput(text);
    else pieces.push(text);
  };
  module.attenuatorTakeOutput = (pointer, length) => {
    try {
      bytes += length;
      if (!onOutput && bytes > outputLimit) {
        overLimit = true;
        return 0;
      }
      deliver(decoder.decode(module.HEAPU8.subarray(pointer, pointer + length), { stream: true }));
      return 1;
    } catch (error) {
      // Thrown back once the design has stopped, so that the module is left in order.
      failure = error;
      return 0;
    }
  };
  let status;
  try {
    status = withWords(module, args, module._attenuatorDesign);
  } finally {
    module.attenuatorTakeOutput = null;
  }
  if (failure) throw failure;
  if (status === null) return { status: 1, stdout: "", stderr: kOutOfMemory };
  const stderr = module.UTF8ToString(module._attenuatorErrors());
  if (overLimit) {
    return {
      status: 1,
      stdout: "",
      stderr:
        `attenuator: the output passes ${megabytes(outputLimit)} MB, more than one string ` +
        "should hold; pass design(args, {onOutput(chunk)}) to take it in pieces\n",
    };
  }
  deliver(decoder.decode());
  return { status, stdout: pieces.join(""), stderr };
}

// The design of ARGS… cell by cell, or null with the message in `stderr`.
function designView(module, args) {
  const view = withWords(module, args, module._attenuatorDesignView);
  if (view === null) return { view: null, stderr: kOutOfMemory };
  return { view: JSON.parse(module.UTF8ToString(view)), stderr: module.UTF8ToString(module._attenuatorErrors()) };
}

// Every option of the command and every network.
function optionTable(module) {
  return JSON.parse(module.UTF8ToString(module._attenuatorOptionTable()));
}
