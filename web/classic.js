// SPDX-License-Identifier: MIT
// The program in a canvas: its picture drawn as the wasm module hands it over, keydown
// events (and on a touch screen the key row's and the on-screen keyboard's text) queued for
// it, its rows as text for a screen reader, and its end. The page knows nothing of the
// dialogue.
"use strict";

(() => {
  const canvas = document.getElementById("screen");
  const frame = document.getElementById("frame");
  const context = canvas.getContext("2d");
  const image = context.createImageData(canvas.width, canvas.height);
  const ended = document.getElementById("ended");
  const endedText = document.getElementById("ended-text");
  const again = document.getElementById("again");
  const stage = document.getElementById("stage");
  const keys = document.getElementById("keys");
  const typing = document.getElementById("typing");
  const mirror = document.getElementById("mirror");
  const changes = document.getElementById("changes");

  // Key events as "key\tcode\tSCAG" (Shift, Ctrl, Alt, AltGr as 0 or 1), oldest first.
  const keyEvents = [];
  let wake = null;
  let running = false;
  let audio = null;
  let lastKeyTime = null;

  const page = {
    // Resolves once a key event is queued; no timer, no polling.
    nextKeyEvent() {
      if (keyEvents.length > 0) return Promise.resolve();
      document.body.dataset.waiting = "key";
      return new Promise((resolve) => {
        wake = resolve;
      });
    },
    // The pause after the attenuation line; keys typed meanwhile stay queued.
    sleep(milliseconds) {
      return new Promise((resolve) => setTimeout(resolve, milliseconds));
    },
    // The screen's rows as text, given at each wait for a key: the mirror takes them, and the
    // rows that changed since the last wait are announced.
    showText(text) {
      const rows = text.split("\n");
      const changed = [];
      rows.forEach((row, i) => {
        const line = mirror.children[i];
        if (line.textContent === row) return;
        line.textContent = row;
        if (row.trim() !== "") changed.push(row.trim());
      });
      if (changed.length > 0) changes.textContent = changed.join("\n");
    },
    takeKeyEvent() {
      return keyEvents.length > 0 ? keyEvents.shift() : null;
    },
    showPicture(bytes, width, height, border) {
      image.data.set(bytes);
      context.putImageData(image, 0, 0);
      frame.style.backgroundColor = "#" + border.toString(16).padStart(6, "0");
      const frames = Number(document.body.dataset.frames || 0) + 1;
      document.body.dataset.frames = String(frames);
      // For the benchmark: when the first picture was drawn, and how long after its keydown
      // a key's picture reached the screen (the next animation frame).
      if (frames === 1) document.body.dataset.firstFrameMs = performance.now().toFixed(1);
      if (lastKeyTime !== null) {
        const keyTime = lastKeyTime;
        lastKeyTime = null;
        requestAnimationFrame(() => {
          document.body.dataset.echoMs = (performance.now() - keyTime).toFixed(2);
        });
      }
    },
    beep() {
      // A short tone; the audio context sleeps again afterwards, so that it costs nothing idle.
      try {
        if (!audio) audio = new AudioContext();
        audio.resume();
        const tone = audio.createOscillator();
        const gain = audio.createGain();
        tone.type = "square";
        tone.frequency.value = 800;
        gain.gain.value = 0.1;
        tone.connect(gain).connect(audio.destination);
        tone.onended = () => audio.suspend();
        tone.start();
        tone.stop(audio.currentTime + 0.2);
      } catch (error) {
        // No audio here: the bell is silent.
      }
      document.body.dataset.beeps = String(Number(document.body.dataset.beeps || 0) + 1);
    },
  };

  const modifierKeys = new Set(["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock", "OS"]);

  for (let i = 0; i < 25; ++i) mirror.append(document.createElement("div"));

  // One event for the program: "key\tcode\tSCAG" (Shift, Ctrl, Alt, AltGr as 0 or 1).
  function queueKey(event, time) {
    if (!running) return;
    lastKeyTime = time;
    keyEvents.push(event);
    if (wake) {
      const resolve = wake;
      wake = null;
      delete document.body.dataset.waiting;
      resolve();
    }
  }

  function onKeyDown(event) {
    if (modifierKeys.has(event.key) || event.metaKey || event.isComposing) return;
    // An input method's keys (Android's "Unidentified", 229) come as text to the input.
    if (event.key === "Unidentified" || event.keyCode === 229) return;
    // Tab and Shift+Tab go on to the rest of the page: the program never reads them.
    if (event.key === "Tab" && !event.ctrlKey && !event.altKey) return;
    event.preventDefault();
    const flag = (on) => (on ? "1" : "0");
    queueKey(
      `${event.key}\t${event.code}\t${flag(event.shiftKey)}${flag(event.ctrlKey)}${flag(event.altKey)}` +
        flag(event.getModifierState && event.getModifierState("AltGraph")),
      event.timeStamp,
    );
  }
  canvas.addEventListener("keydown", onKeyDown);
  typing.addEventListener("keydown", onKeyDown);

  // Text from an on-screen keyboard or an input method, one character a key, as the same
  // characters typed on a PC keyboard would give; the input stays empty.
  function typeText(text, time) {
    for (const character of text) {
      if (character === "\n" || character === "\r") queueKey("Enter\tEnter\t0000", time);
      else queueKey(`${character}\t\t0000`, time);
    }
  }
  typing.addEventListener("beforeinput", (event) => {
    if (!event.cancelable) return; // a composition: its text is taken when it ends
    event.preventDefault();
    if (event.inputType === "insertLineBreak" || event.inputType === "insertParagraph") {
      queueKey("Enter\tEnter\t0000", event.timeStamp);
    } else if (event.inputType.startsWith("deleteContentBackward") || event.inputType === "deleteWordBackward") {
      queueKey("Backspace\tBackspace\t0000", event.timeStamp);
    } else if (event.inputType.startsWith("insert") && event.data) {
      typeText(event.data, event.timeStamp);
    }
  });
  const takeTyped = (event) => {
    if (event.isComposing || typing.value === "") return;
    typeText(typing.value, event.timeStamp);
    typing.value = "";
  };
  typing.addEventListener("input", takeTyped);
  typing.addEventListener("compositionend", takeTyped);

  // The key row of a touch screen: what the program's screens ask for, each as the PC key.
  const keyRow = [
    ..."0123456789".split("").map((d) => [d, `${d}\tDigit${d}\t0000`]),
    [".", ".\tPeriod\t0000"],
    ["E", "E\tKeyE\t1000"],
    ["-", "-\tMinus\t0000"],
    ["+", "+\tEqual\t1000"],
    ["Enter", "Enter\tEnter\t0000", "wide"],
    ["⌫", "Backspace\tBackspace\t0000", "", "Backspace"],
    ["Esc", "Escape\tEscape\t0000", "", "Escape"],
    ["P", "p\tKeyP\t0000"],
    ["T", "t\tKeyT\t0000"],
    ["Y", "y\tKeyY\t0000"],
    ["N", "n\tKeyN\t0000"],
    ["Ctrl-Break", "Pause\tPause\t0100", "wide"],
  ];
  for (const [label, event, size, name] of keyRow) {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = label;
    button.dataset.key = label;
    if (size) button.className = size;
    if (name) button.setAttribute("aria-label", name);
    // The key does not take the focus, so that an open on-screen keyboard stays open.
    button.addEventListener("pointerdown", (e) => e.preventDefault());
    button.addEventListener("click", (e) => queueKey(event, e.timeStamp));
    keys.append(button);
  }
  const keyboardButton = document.createElement("button");
  keyboardButton.type = "button";
  keyboardButton.textContent = "Keyboard";
  keyboardButton.className = "wide";
  keyboardButton.addEventListener("click", () => typing.focus());
  keys.append(keyboardButton);

  // On a touch screen the key row shows with the picture, and a tap on the picture brings up
  // the on-screen keyboard.
  const coarse = window.matchMedia("(pointer: coarse)");
  function showKeyRow() {
    const touch = coarse.matches || navigator.maxTouchPoints > 0;
    keys.hidden = !touch;
    document.body.classList.toggle("touch", touch);
    fit();
  }
  coarse.addEventListener("change", showKeyRow);
  let pointerType = "mouse";
  canvas.addEventListener("pointerdown", (event) => {
    pointerType = event.pointerType;
  });
  canvas.addEventListener("click", () => {
    if (pointerType === "touch" || pointerType === "pen") typing.focus();
  });

  // One program pixel a whole number of device pixels: as many as one CSS pixel takes, so
  // that browser zoom enlarges the picture, or fewer where the page is narrower (a phone, in
  // either orientation). Where a smaller whole number would leave more than a quarter of the
  // room unused (one device pixel on a phone of 3), the picture fills the room instead.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const view = window.visualViewport;
    const viewHeight = view ? view.height : window.innerHeight;
    const padding = parseFloat(getComputedStyle(frame).paddingLeft) || 0;
    const keysBeside = !keys.hidden && getComputedStyle(stage).flexDirection === "row";
    const keysRoom = keys.hidden ? 0 : keysBeside ? keys.offsetWidth + 8 : keys.offsetHeight + 8;
    const roomWidth = stage.clientWidth - 2 * padding - (keysBeside ? keysRoom : 0);
    const roomHeight = viewHeight - 2 * padding - (keysBeside ? 0 : keysRoom);
    const room = Math.max(1, Math.min(roomWidth, (roomHeight * 640) / 350));
    const fits = Math.floor((room * ratio) / 640);
    const natural = Math.max(1, Math.round(ratio));
    let width = room;
    if (fits >= natural) width = (640 * natural) / ratio;
    else if (fits >= 1 && (640 * fits) / ratio >= 0.75 * room) width = (640 * fits) / ratio;
    canvas.style.width = `${width}px`;
    canvas.style.height = `${(width * 350) / 640}px`;
    document.body.dataset.scale = String((width * ratio) / 640);
  }
  window.addEventListener("resize", fit);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", fit);
  new ResizeObserver(fit).observe(stage);
  // A change of zoom or of screen changes the device pixel ratio.
  function watchRatio() {
    window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener("change", () => {
      fit();
      watchRatio();
    }, { once: true });
  }
  watchRatio();
  showKeyRow();

  function run(module) {
    running = true;
    keyEvents.length = 0;
    ended.hidden = true;
    delete document.body.dataset.ended;
    canvas.focus();
    module.ccall("attenuatorRunClassic", "number", [], [], { async: true }).then((status) => {
      running = false;
      wake = null;
      delete document.body.dataset.waiting;
      const report = module.UTF8ToString(module._attenuatorErrorReport());
      endedText.textContent = report
        ? `The program has stopped with a run-time error: ${report}.`
        : `The program has ended (exit status ${status}).`;
      ended.hidden = false;
      document.body.dataset.ended = report ? "error" : "end";
      again.focus();
    });
  }

  createAttenuatorClassic({ classicPage: page }).then((module) => {
    again.addEventListener("click", () => run(module));
    run(module);
  });
})();
