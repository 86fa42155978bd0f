// SPDX-License-Identifier: MIT
// The program in a canvas: its picture drawn as the wasm module hands it over, keydown
// events queued for it, and its end. The page knows nothing of the dialogue.
"use strict";

(() => {
  const canvas = document.getElementById("screen");
  const frame = document.getElementById("frame");
  const context = canvas.getContext("2d");
  const image = context.createImageData(canvas.width, canvas.height);
  const ended = document.getElementById("ended");
  const endedText = document.getElementById("ended-text");
  const again = document.getElementById("again");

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

  canvas.addEventListener("keydown", (event) => {
    if (modifierKeys.has(event.key) || event.metaKey || event.isComposing) return;
    event.preventDefault();
    if (!running) return;
    lastKeyTime = event.timeStamp;
    const flag = (on) => (on ? "1" : "0");
    keyEvents.push(
      `${event.key}\t${event.code}\t${flag(event.shiftKey)}${flag(event.ctrlKey)}${flag(event.altKey)}` +
        flag(event.getModifierState && event.getModifierState("AltGraph")),
    );
    if (wake) {
      const resolve = wake;
      wake = null;
      delete document.body.dataset.waiting;
      resolve();
    }
  });

  // The largest whole scale that fits the page, at least 1; pixels stay square and sharp.
  function fit() {
    const room = Math.min(window.innerWidth - 16, (window.innerHeight - 120) * (640 / 350));
    const ratio = window.devicePixelRatio || 1;
    const scale = Math.max(1, Math.floor((room * ratio) / 640));
    const cssPixels = scale / ratio;
    canvas.style.width = `${640 * cssPixels}px`;
    canvas.style.height = `${350 * cssPixels}px`;
  }
  window.addEventListener("resize", fit);
  fit();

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
