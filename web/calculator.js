// SPDX-License-Identifier: MIT
// The design calculator: a form built from the command's option table, the design recomputed
// on each input through the same C++ as `attenuator design`, the results laid out from what
// it gives, and the URL holding the command line's option names.
"use strict";

(() => {
  // Options the form does not offer: one design at a time, its formats behind buttons.
  const notInForm = new Set(["--table", "--format", "--help"]);
  const lossWays = [
    { id: "loss", label: "Loss in dB", options: ["--loss"] },
    { id: "min-loss", label: "Minimum loss", options: ["--min-loss"] },
    { id: "powers", label: "Two powers", options: ["--pin", "--pout"] },
  ];

  const $ = (id) => document.getElementById(id);
  const element = (name, attributes = {}, children = []) => {
    const node = document.createElement(name);
    for (const [key, value] of Object.entries(attributes)) {
      if (key === "text") node.textContent = value;
      else node.setAttribute(key, value);
    }
    for (const child of children) node.append(child);
    return node;
  };
  const paramName = (option) => option.replace(/^--/, "");

  let module = null;
  let table = null;
  const inputs = new Map(); // option name -> input or select

  function fieldFor(row) {
    const id = `field-${paramName(row.name)}`;
    const help = element("small", { id: `${id}-help`, text: row.help.replace(/\n/g, " ") });
    const error = element("span", { id: `${id}-error`, class: "error", role: "alert" });
    let input;
    if (row.kind === "word") {
      input = element("select", { id, name: paramName(row.name) });
      for (const word of row.words) input.append(element("option", { value: word, text: word }));
      input.value = row.defaultText;
    } else {
      input = element("input", {
        id,
        name: paramName(row.name),
        type: "text",
        inputmode: "decimal",
        autocomplete: "off",
        placeholder: row.defaultText || "",
      });
    }
    input.setAttribute("aria-describedby", `${id}-help ${id}-error`);
    inputs.set(row.name, input);
    const label = element("label", { for: id, text: `${row.name} ${row.valueName}`.trim() });
    return element("div", { class: "field", "data-option": row.name }, [label, input, help, error]);
  }

  function buildForm() {
    const networkSelect = $("network");
    for (const network of table.networks) {
      networkSelect.append(element("option", { value: network.key, text: `${network.title} (${network.key})` }));
    }
    const rows = new Map(table.options.map((row) => [row.name, row]));
    const ways = $("loss-ways");
    const wayPanels = element("div", { class: "ways" });
    lossWays.forEach((way, i) => {
      const radioId = `way-${way.id}`;
      const radio = element("input", { type: "radio", name: "loss-way", id: radioId, value: way.id });
      if (i === 0) radio.checked = true;
      ways.append(element("span", { class: "way" }, [radio, element("label", { for: radioId, text: way.label })]));
      for (const option of way.options) {
        const row = rows.get(option);
        if (row && row.kind !== "switch") wayPanels.append(fieldFor(row));
      }
    });
    ways.append(wayPanels);
    const fields = $("fields");
    for (const row of table.options) {
      if (notInForm.has(row.name) || row.lossWay) continue;
      fields.append(fieldFor(row));
    }
  }

  function lossWay() {
    return document.querySelector('input[name="loss-way"]:checked').value;
  }

  function showWay() {
    const way = lossWays.find((w) => w.id === lossWay());
    for (const w of lossWays) {
      for (const option of w.options) {
        const field = document.querySelector(`[data-option="${option}"]`);
        if (field) field.hidden = !way.options.includes(option);
      }
    }
  }

  // The words after `attenuator design`, from the form.
  function formWords() {
    const words = [$("network").value];
    const way = lossWays.find((w) => w.id === lossWay());
    for (const row of table.options) {
      if (notInForm.has(row.name)) continue;
      if (row.lossWay && !way.options.includes(row.name)) continue;
      if (row.kind === "switch") {
        words.push(row.name);
        continue;
      }
      const input = inputs.get(row.name);
      const value = input.value.trim();
      if (value === "" || (row.kind === "word" && value === row.defaultText)) continue;
      words.push(row.name, value);
    }
    return words;
  }

  // The form from URL parameters with the command line's names:
  // ?network=pi&zin=50&loss=20&series=E24&power=10; min-loss for the minimum loss.
  function readUrl() {
    const params = new URLSearchParams(window.location.search);
    if (params.has("network")) {
      // Another name the command knows ("tee", "π") is kept as given.
      const network = params.get("network");
      const select = $("network");
      if (![...select.options].some((option) => option.value === network)) {
        select.append(element("option", { value: network, text: network }));
      }
      select.value = network;
    }
    let way = "loss";
    if (params.has("min-loss")) way = "min-loss";
    if (params.has("pin") || params.has("pout")) way = "powers";
    $(`way-${way}`).checked = true;
    for (const [name, input] of inputs) {
      const key = paramName(name);
      if (params.has(key)) input.value = params.get(key);
    }
  }

  function urlOf(words) {
    const params = new URLSearchParams();
    params.set("network", words[0]);
    for (let i = 1; i < words.length; ++i) {
      const row = table.options.find((r) => r.name === words[i]);
      if (row.kind === "switch") params.set(paramName(row.name), "");
      else params.set(paramName(row.name), words[++i]);
    }
    return `${window.location.pathname}?${params.toString().replace(/=&/g, "&").replace(/=$/, "")}`;
  }

  function clearErrors() {
    for (const node of document.querySelectorAll(".error")) node.textContent = "";
    for (const input of inputs.values()) input.removeAttribute("aria-invalid");
    $("form-error").hidden = true;
  }

  // The message next to the field it names first, or above the form when it names none shown.
  function showError(message) {
    const named = (message.match(/--[a-z-]+/g) || []).find((name) => {
      const field = document.querySelector(`[data-option="${name}"]`);
      return field && !field.hidden;
    });
    if (named) {
      $(`field-${paramName(named)}-error`).textContent = message;
      inputs.get(named).setAttribute("aria-invalid", "true");
    } else {
      $("form-error").textContent = message;
      $("form-error").hidden = false;
    }
  }

  const svgNs = "http://www.w3.org/2000/svg";
  const svg = (name, attributes) => {
    const node = document.createElementNS(svgNs, name);
    for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
    return node;
  };

  // The network's drawing, one cell of text a 12 x 30 box: lines for the box-drawing
  // characters, a rectangle for each run of resistor blocks, a circle for each terminal, and
  // each resistor's name with its chosen value.
  function schematic(drawing, resistors) {
    const cellWidth = 12;
    const cellHeight = 30;
    const rows = drawing.split("\n").map((row) => Array.from(row));
    const width = Math.max(...rows.map((row) => row.length)) + 8;
    const picture = svg("svg", {
      viewBox: `0 0 ${width * cellWidth} ${rows.length * cellHeight + cellHeight}`,
      role: "img",
      class: "schematic",
    });
    const values = new Map(resistors.map((r) => [r.name, r.label]));
    picture.append(svg("title", {}));
    picture.firstChild.textContent = `Schematic: ${resistors.map((r) => `${r.name} ${r.label}`).join(", ")}`;
    const at = (row, column) => (rows[row] && rows[row][column]) || " ";
    const line = (x1, y1, x2, y2) => picture.append(svg("line", { x1, y1, x2, y2 }));
    rows.forEach((row, r) => {
      const top = r * cellHeight;
      const middle = top + cellHeight / 2;
      let c = 0;
      while (c < row.length) {
        const ch = row[c];
        const left = c * cellWidth;
        const centre = left + cellWidth / 2;
        const label = row.slice(c).join("").match(/^R\d+[a-z]?/);
        if (label && (c === 0 || !/[A-Za-z0-9]/.test(row[c - 1]))) {
          const name = label[0];
          // The name and the value under it, both within the label's own row: a label's row
          // holds no wire across it.
          const text = svg("text", { x: left, y: top + 12, class: "label" });
          text.textContent = name;
          const value = svg("tspan", { x: left, dy: 13, class: "value" });
          value.textContent = values.get(name) || "";
          text.append(value);
          picture.append(text);
          c += name.length;
          continue;
        }
        // Other words of the drawing ("input", "output 1") as they are written; a lone "o" is
        // a terminal.
        const word = row.slice(c).join("").match(/^[A-Za-z0-9]+( [A-Za-z0-9]+)*/);
        if (word && word[0] !== "o") {
          const text = svg("text", { x: left, y: middle + 4, class: "note" });
          text.textContent = word[0];
          picture.append(text);
          c += word[0].length;
          continue;
        }
        if (ch === "█") {
          let end = c;
          while (at(r, end + 1) === "█") ++end;
          if (end > c) {
            picture.append(svg("rect", { x: left, y: middle - 6, width: (end - c + 1) * cellWidth, height: 12 }));
          } else {
            picture.append(svg("rect", { x: centre - 5, y: top, width: 10, height: cellHeight }));
          }
          c = end + 1;
          continue;
        }
        const goesLeft = "─┬┴┼┤┘┐".includes(ch);
        const goesRight = "─┬┴┼├└┌".includes(ch);
        const goesUp = "│┴┼├┤└┘".includes(ch);
        const goesDown = "│┬┼├┤┌┐".includes(ch);
        if (goesLeft) line(left, middle, centre, middle);
        if (goesRight) line(centre, middle, left + cellWidth, middle);
        if (goesUp) line(centre, top, centre, middle);
        if (goesDown) line(centre, middle, centre, top + cellHeight);
        // The earth under a shunt resistor.
        if (ch === "┴" && at(r + 1, c) === " " && at(r, c - 1) === " ") {
          line(left, middle, left + cellWidth, middle);
        }
        if (ch === "o") picture.append(svg("circle", { cx: centre, cy: middle, r: 4, class: "terminal" }));
        c += 1;
      }
    });
    return picture;
  }

  function showView(view) {
    $("heading").textContent = view.heading;
    $("schematic").replaceChildren(schematic(view.drawing, view.resistors));
    const head = element("tr", {}, view.columns.map((c) => element("th", { scope: "col", text: c })));
    // A row of how a two-part value is made ("= 240 Ω + 7.5 Ω") spans the figures.
    const body = view.rows.map((row) =>
      element("tr", {}, row.map((cell, i) => {
        if (i === 0) return element("th", { scope: "row", text: cell });
        if (row.length === 2) return element("td", { colspan: view.columns.length - 1, class: "parts", text: cell });
        return element("td", { text: cell });
      })),
    );
    $("table").replaceChildren(element("thead", {}, [head]), element("tbody", {}, body));
    $("standard").textContent = view.standardLine;
    $("tolerance").textContent = view.toleranceLine;
    const alternatives = $("alternatives");
    alternatives.hidden = view.alternatives.length === 0;
    if (view.alternatives.length > 0) {
      const [columns, ...rows] = view.alternatives;
      alternatives.replaceChildren(
        element("caption", { text: "Next by the same rule" }),
        element("thead", {}, [element("tr", {}, columns.map((c) => element("th", { scope: "col", text: c })))]),
        element("tbody", {}, rows.map((row) =>
          element("tr", {}, row.map((cell, i) => element(i === 0 ? "th" : "td", i === 0 ? { scope: "row", text: cell } : { text: cell })))),
        ),
      );
    }
  }

  // Only the table is worked out on each input; the JSON, the CSV and the text are the
  // command's own output, made when they are asked for.
  let words = [];
  // How long each recomputation took (milliseconds), for the benchmark.
  const recomputeTimes = [];
  window.recomputeTimes = recomputeTimes;

  function showText() {
    if (!$("as-text").open) return;
    $("text").textContent = runDesign(module, words).stdout;
    $("command").textContent = `attenuator design ${words.map((w) => (/^[\w.,:+-]+$/.test(w) ? w : `'${w}'`)).join(" ")}`;
  }

  function recompute() {
    const started = performance.now();
    try {
      recomputeNow();
    } finally {
      recomputeTimes.push(performance.now() - started);
    }
  }

  function recomputeNow() {
    showWay();
    clearErrors();
    words = formWords();
    const { view, stderr } = designView(module, words);
    const results = $("results");
    if (view === null) {
      showError(stderr.replace(/\n$/, ""));
      results.classList.add("stale");
      document.body.dataset.state = "error";
      return;
    }
    showView(view);
    showText();
    const url = urlOf(words);
    $("link").href = url;
    window.history.replaceState(null, "", url);
    results.classList.remove("stale");
    document.body.dataset.state = "ready";
  }

  function output(kind) {
    return runDesign(module, [...words, "--format", kind]).stdout;
  }
  function copy(kind) {
    navigator.clipboard.writeText(output(kind)).catch(() => {});
  }
  function save(kind) {
    const type = kind === "json" ? "application/json" : "text/csv";
    const link = element("a", {
      href: URL.createObjectURL(new Blob([output(kind)], { type })),
      download: `attenuator.${kind}`,
    });
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }

  createAttenuatorDesign().then((loaded) => {
    module = loaded;
    table = optionTable(module);
    buildForm();
    readUrl();
    $("form").addEventListener("input", recompute);
    $("form").addEventListener("change", recompute);
    $("form").addEventListener("submit", (event) => {
      event.preventDefault();
      recompute();
    });
    $("copy-json").addEventListener("click", () => copy("json"));
    $("copy-csv").addEventListener("click", () => copy("csv"));
    $("save-json").addEventListener("click", () => save("json"));
    $("save-csv").addEventListener("click", () => save("csv"));
    $("as-text").addEventListener("toggle", showText);
    recompute();
  });
})();
