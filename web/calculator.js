// SPDX-License-Identifier: MIT
// The design calculator: a form built from the command's option table, the design recomputed
// on each input through the same C++ as `attenuator design`, the results laid out from what
// it gives, and the URL holding the command line's option names.
"use strict";

(() => {
  // Options the form does not offer: one design at a time, its formats behind buttons.
  const notInForm = new Set(["--table", "--format", "--help", "--bench"]);
  const lossWays = [
    { id: "loss", label: "In dB", options: ["--loss"] },
    { id: "min-loss", label: "Least loss", options: ["--min-loss"] },
    { id: "powers", label: "From two powers", options: ["--pin", "--pout"] },
  ];
  // Each option's name in words and its unit; an option not listed here (a newer one) takes
  // its help's first words and goes with the advanced ones.
  const words = {
    "--zin": { label: "Input impedance", unit: "Ω" },
    "--zout": { label: "Output impedance", unit: "Ω", placeholder: "same as input" },
    "--loss": { label: "Loss", unit: "dB" },
    "--pin": { label: "Power in", unit: "W" },
    "--pout": { label: "Power out", unit: "W" },
    "--power": { label: "Source power", unit: "W", placeholder: "none" },
    "--series": { label: "Standard values" },
    "--derate": { label: "Derating factor", unit: "×" },
    "--loss-tolerance": { label: "Loss error that counts as the return-loss goal", unit: "dB" },
    "--min-return-loss": { label: "Return-loss goal", unit: "dB" },
    "--parts": { label: "Parts per resistor" },
    "--alternatives": { label: "Runners-up to list" },
    "--tolerance": { label: "Part tolerance", unit: "%", placeholder: "none" },
    "--ways": { label: "Splitter outputs" },
    "--package": { label: "Chip package" },
    "--film": { label: "Resistor film" },
    "--ambient": { label: "Ambient temperature", unit: "°C" },
    "--part-inductance": { label: "Part inductance", unit: "H" },
    "--part-capacitance": { label: "Part capacitance", unit: "F" },
    "--pad-capacitance": { label: "Pad capacitance to ground", unit: "F" },
    "--frequency": { label: "Frequencies from:to[:points]", unit: "Hz" },
    "--flatness": { label: "Usable bandwidth's flatness", unit: "dB" },
    "--bandwidth-return-loss": { label: "Usable bandwidth's return loss", unit: "dB" },
  };
  const mainOptions = new Set(["--zin", "--zout", "--power", "--series", "--ways"]);
  // Options that mean something for one network only.
  const onlyFor = { "--ways": "splitter" };
  // The networks whose loss the command fixes: the L pad has the least loss that matches its
  // impedances, the splitter 6.02 dB to each output.
  const fixedLoss = {
    l: "An L pad always has the least loss that matches its two impedances.",
    splitter: "The splitter's loss is fixed: 6.021 dB to each output.",
  };
  // What each output format is saved as.
  const formats = {
    json: { title: "JSON", type: "application/json", extension: () => "json" },
    csv: { title: "CSV", type: "text/csv", extension: () => "csv" },
    spice: { title: "SPICE", type: "text/plain", extension: () => "cir" },
    touchstone: { title: "Touchstone", type: "text/plain", extension: (ports) => `s${ports}p` },
  };
  // How long the input is left alone before its summary is announced (milliseconds).
  const settleTime = 700;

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
  let networks = new Map(); // key -> {key, title, equalImpedancesOnly}
  const fields = new Map(); // option name -> {row, input, field, fromLink}
  // Parameters of the link that no field holds ("foo=1"), passed on to the command as it would
  // read them, so that its message says what is wrong with them.
  let extras = [];

  // The unit of a newer option, from the name of its value in the usage.
  const unitsOfValues = { OHMS: "Ω", DB: "dB", POWER: "W", WATTS: "W", PERCENT: "%", HZ: "Hz", HERTZ: "Hz", CELSIUS: "°C" };

  function wordsOf(row) {
    if (words[row.name]) return words[row.name];
    const first = row.help.split(/[\n;(]/)[0].trim();
    return { label: first.charAt(0).toUpperCase() + first.slice(1), unit: unitsOfValues[row.valueName] };
  }

  function fieldFor(row, advanced) {
    const id = `field-${paramName(row.name)}`;
    const { label, unit, placeholder } = wordsOf(row);
    const help = element("small", { id: `${id}-help`, class: advanced ? "help" : "help visually-hidden", text: row.help.replace(/\n/g, " ") });
    const error = element("span", { id: `${id}-error`, class: "error" });
    let input;
    if (row.kind === "switch") {
      input = element("input", { id, name: paramName(row.name), type: "checkbox" });
    } else if (row.kind === "word") {
      input = element("select", { id, name: paramName(row.name) });
      for (const word of row.words) {
        input.append(element("option", { value: word, text: word === "none" ? "none: exact values" : word }));
      }
      input.value = row.defaultText;
    } else {
      input = element("input", {
        id,
        name: paramName(row.name),
        type: "text",
        inputmode: row.name === "--zin" || row.name === "--zout" ? "text" : "decimal",
        autocomplete: "off",
        spellcheck: "false",
        placeholder: placeholder || row.defaultText || "",
      });
    }
    input.setAttribute("aria-describedby", `${id}-error ${id}-help`);
    const hint = element("small", { class: "hint", "aria-hidden": "true", text: `${row.name}` });
    const field = element("div", { class: "field", "data-option": row.name }, [
      element("label", { for: id, text: unit ? `${label}, ${unit}` : label }),
      input,
      hint,
      help,
      error,
    ]);
    fields.set(row.name, { row, input, field, fromLink: false });
    return field;
  }

  function buildForm() {
    const networkSelect = $("network");
    for (const network of table.networks) {
      networks.set(network.key, network);
      networkSelect.append(element("option", { value: network.key, text: `${network.title} (${network.key})` }));
    }
    networkSelect.value = networks.has("pi") ? "pi" : table.networks[0].key;
    const rows = new Map(table.options.map((row) => [row.name, row]));
    const ways = $("loss-ways");
    const wayChoice = element("div", { class: "way-choice" });
    const wayPanels = element("div", { class: "ways" });
    lossWays.forEach((way, i) => {
      const radioId = `way-${way.id}`;
      const radio = element("input", { type: "radio", name: "loss-way", id: radioId, value: way.id });
      if (i === 0) radio.checked = true;
      wayChoice.append(element("span", { class: "way" }, [radio, element("label", { for: radioId, text: way.label })]));
      for (const option of way.options) {
        const row = rows.get(option);
        if (row && row.kind !== "switch") wayPanels.append(fieldFor(row, false));
      }
    });
    ways.append(wayChoice, wayPanels);
    for (const row of table.options) {
      if (notInForm.has(row.name) || row.lossWay) continue;
      const advanced = !mainOptions.has(row.name);
      $(advanced ? "advanced-fields" : "fields").append(fieldFor(row, advanced));
    }
    buildExports(rows.get("--format"));
  }

  // A copy and a download button for each output format but text.
  function buildExports(formatRow) {
    const box = $("exports");
    for (const kind of formatRow ? formatRow.words : ["json", "csv"]) {
      if (kind === "text") continue;
      const format = formats[kind] || { title: kind, type: "text/plain", extension: () => kind };
      const copyButton = element("button", { type: "button", id: `copy-${kind}`, class: "export", text: `Copy ${format.title}` });
      const saveButton = element("button", { type: "button", id: `save-${kind}`, class: "export", text: `Download ${format.title}` });
      copyButton.addEventListener("click", () => copy(kind, copyButton));
      saveButton.addEventListener("click", () => save(kind, format));
      box.append(element("span", { class: "export-pair" }, [copyButton, saveButton]));
    }
    // The SPICE netlist as a whole ngspice deck, its sources and analyses with it.
    if (table.options.some((row) => row.name === "--bench")) {
      const bench = element("input", { type: "checkbox", id: "spice-bench" });
      bench.addEventListener("change", () => {
        resetCopyButtons();
        const url = urlOf(formEntries());
        if (document.body.dataset.state === "ready") $("link").href = url;
        window.history.replaceState(null, "", url);
      });
      box.append(element("span", { class: "bench" }, [bench, element("label", { for: "spice-bench", text: " SPICE as a whole ngspice deck (--bench)" })]));
    }
  }
  const withBench = (kind) => kind === "spice" && $("spice-bench") !== null && $("spice-bench").checked;

  const network = () => $("network").value;
  function lossWay() {
    return document.querySelector('input[name="loss-way"]:checked').value;
  }

  // Whether an option means anything for the chosen network.
  function applies(name) {
    const properties = networks.get(network());
    if (name === "--zout") return !(properties && properties.equalImpedancesOnly);
    if (onlyFor[name]) return network() === onlyFor[name];
    const row = fields.get(name)?.row || table.options.find((r) => r.name === name);
    if (row && row.lossWay) return !fixedLoss[network()];
    return true;
  }

  // A field is sent when it means something here (its loss way chosen), or when the link gave
  // it: then the command's own message says what is wrong with it.
  function isSent(name) {
    const entry = fields.get(name);
    if (entry && entry.fromLink) return true;
    if (!applies(name)) return false;
    const row = entry ? entry.row : table.options.find((r) => r.name === name);
    if (row && row.lossWay) return lossWays.find((w) => w.id === lossWay()).options.includes(name);
    return true;
  }

  function showFields() {
    const way = lossWays.find((w) => w.id === lossWay());
    for (const [name, entry] of fields) {
      const sent = isSent(name);
      const usable = applies(name) || entry.fromLink;
      entry.input.disabled = !usable;
      entry.field.classList.toggle("unused", !usable);
      if (entry.row.lossWay) entry.field.hidden = !(way.options.includes(name) || entry.fromLink);
      else entry.field.hidden = false;
      entry.sent = sent;
    }
    const fixed = fixedLoss[network()];
    const anyFromLink = lossWays.some((w) => w.options.some((o) => fields.get(o)?.fromLink || (o === "--min-loss" && minLossFromLink)));
    $("loss-fixed").hidden = !fixed;
    $("loss-fixed").textContent = fixed || "";
    for (const radio of document.querySelectorAll('input[name="loss-way"]')) radio.disabled = Boolean(fixed) && !anyFromLink;
    const zout = fields.get("--zout");
    if (zout && !applies("--zout")) zout.input.placeholder = "same as input";
    const setCount = [...fields.values()].filter((e) => $("advanced-fields").contains(e.field) && e.sent && hasValue(e)).length;
    $("advanced-count").textContent = setCount > 0 ? `(${setCount} set)` : "";
  }

  function hasValue(entry) {
    if (entry.row.kind === "switch") return entry.input.checked;
    const value = entry.input.value.trim();
    if (value === "") return false;
    return entry.row.kind !== "word" || value !== entry.row.defaultText || entry.fromLink;
  }

  let minLossFromLink = false;

  // The form's entries as [option, text as typed], and the words after `attenuator design`:
  // a value is split at its spaces as a shell splits it, so that "500 mW" is read as the
  // command line reads `--power 500 mW`.
  function formEntries() {
    const entries = [];
    for (const row of table.options) {
      if (notInForm.has(row.name)) continue;
      if (row.name === "--min-loss") {
        if (minLossFromLink || (applies(row.name) && lossWay() === "min-loss")) entries.push([row.name, null]);
        continue;
      }
      const entry = fields.get(row.name);
      if (!entry || !isSent(row.name) || !hasValue(entry)) continue;
      if (row.kind === "switch") {
        entries.push([row.name, null]);
        continue;
      }
      entries.push([row.name, entry.input.value.trim()]);
    }
    return entries;
  }

  function wordsOfEntries(entries) {
    const list = [network()];
    for (const [name, text] of entries) {
      list.push(name);
      if (text !== null) list.push(...text.split(/\s+/));
    }
    for (const [name, value] of extras) {
      list.push(`--${name}`);
      if (value !== "") list.push(...value.trim().split(/\s+/));
    }
    return list;
  }

  // The form from the link's parameters, with the command line's names:
  // ?network=pi&zin=50&loss=20&series=E24&power=10; min-loss for the least loss, advanced for
  // the advanced options unfolded. A page opened with no parameters designs a 10 dB PI pad.
  function readUrl() {
    const params = new URLSearchParams(window.location.search);
    if ([...params.keys()].length === 0) {
      fields.get("--loss").input.value = "10";
      return;
    }
    if (params.has("network")) {
      // Another name the command knows ("tee", "π", "e96") is kept as given.
      const select = $("network");
      const given = params.get("network");
      if (![...select.options].some((option) => option.value === given)) {
        select.append(element("option", { value: given, text: given }));
      }
      select.value = given;
    }
    $("advanced").open = params.has("advanced");
    const ways = [];
    for (const [key, value] of params) {
      if (key === "network" || key === "advanced") continue;
      if (key === "bench" && value === "" && $("spice-bench")) {
        $("spice-bench").checked = true;
        continue;
      }
      const name = `--${key}`;
      const entry = fields.get(name);
      if (name === "--min-loss") {
        minLossFromLink = true;
        ways.push("min-loss");
        continue;
      }
      if (!entry) {
        extras.push([key, value]);
        continue;
      }
      if (entry.row.kind === "switch") {
        // A switch given a value is passed on as it is, for the command to say what it makes of it.
        if (value !== "") extras.push([key, value]);
        else entry.input.checked = entry.fromLink = true;
        continue;
      }
      if (entry.row.kind === "word" && ![...entry.input.options].some((o) => o.value === value)) {
        entry.input.append(element("option", { value, text: value }));
      }
      entry.input.value = value;
      entry.fromLink = true;
      if (entry.row.lossWay) ways.push(name === "--loss" ? "loss" : "powers");
    }
    if (ways.length > 0) $(`way-${ways[0]}`).checked = true;
  }

  // The link of the form as it is: every value as it was typed, and what the link gave that no
  // field holds.
  function urlOf(entries) {
    const parts = [`network=${encodeURIComponent(network())}`];
    for (const [name, text] of entries) {
      parts.push(text === null ? paramName(name) : `${paramName(name)}=${encodeURIComponent(text)}`);
    }
    for (const [name, value] of extras) parts.push(value === "" ? encodeURIComponent(name) : `${encodeURIComponent(name)}=${encodeURIComponent(value)}`);
    if ($("advanced").open) parts.push("advanced");
    if ($("spice-bench") && $("spice-bench").checked) parts.push("bench");
    return `${window.location.pathname}?${parts.join("&")}`;
  }

  function clearErrors() {
    for (const node of document.querySelectorAll(".error")) node.textContent = "";
    for (const entry of fields.values()) entry.input.removeAttribute("aria-invalid");
    $("network").removeAttribute("aria-invalid");
    $("form-error").hidden = true;
  }

  // The message next to the field it names first, or below the form when it names none shown.
  function showError(message) {
    // The first clause names what is wrong ("unknown option '--foo'; the options are --zin,
    // …"); the rest may only name what would be right.
    const shown = (name) => {
      const entry = fields.get(name);
      return entry && !entry.field.hidden && !entry.input.disabled;
    };
    const firstClause = message.split(";")[0].match(/--[a-z-]+/g) || [];
    const named = firstClause.length > 0 ? firstClause.find(shown) : (message.match(/--[a-z-]+/g) || []).find(shown);
    if (named) {
      const entry = fields.get(named);
      $(`field-${paramName(named)}-error`).textContent = message;
      entry.input.setAttribute("aria-invalid", "true");
      if ($("advanced-fields").contains(entry.field)) $("advanced").open = true;
      return;
    }
    if (/\bnetwork\b/.test(message) && !/--/.test(message.replace(/^attenuator: /, "").split(";")[0])) {
      $("network-error").textContent = message;
      $("network").setAttribute("aria-invalid", "true");
      return;
    }
    const box = $("form-error");
    box.replaceChildren(element("span", { text: message }));
    if (extras.length > 0) {
      const names = extras.map(([name]) => `--${name}`).join(", ");
      const button = element("button", { type: "button", text: `Leave out ${names}` });
      button.addEventListener("click", () => {
        extras = [];
        userInput();
      });
      box.append(" ", button);
    }
    box.hidden = false;
  }

  const svgNs = "http://www.w3.org/2000/svg";
  const svg = (name, attributes) => {
    const node = document.createElementNS(svgNs, name);
    for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
    return node;
  };
  const cellWidth = 12;
  const cellHeight = 30;

  // The network's drawing, one cell of text a 12 x 30 box: lines for the box-drawing
  // characters, a rectangle for each run of resistor blocks, an open terminal for each port
  // ("In", "Out", "Out 1"), and each resistor's name with its chosen value. Its text
  // alternative says which resistors are in series and which are shunts, and where.
  function schematic(drawing, resistors, title) {
    // The drawing's own words for its ports ("input", "output 1") become the terminals' labels.
    const portWords = [];
    const rows = drawing.split("\n").map((row, r) =>
      Array.from(row.replace(/ (input|output)( \d+)?\b/g, (match, word, number, at) => {
        portWords.push({ row: r, column: at + 1, word, number: number ? number.trim() : "" });
        return " ".repeat(match.length);
      })),
    );
    const used = Math.max(...rows.map((row) => row.join("").trimEnd().length));
    const width = used + 5;
    const height = rows.length * cellHeight + cellHeight / 2;
    const picture = svg("svg", { viewBox: `0 0 ${width * cellWidth} ${height}`, role: "img", class: "schematic" });
    const values = new Map(resistors.map((r) => [r.name, r.label]));
    const at = (row, column) => (rows[row] && rows[row][column]) || " ";
    const line = (x1, y1, x2, y2) => picture.append(svg("line", { x1, y1, x2, y2 }));
    const text = (x, y, content, attributes = {}) => {
      const node = svg("text", { x, y, ...attributes });
      node.textContent = content;
      picture.append(node);
      return node;
    };
    const terminals = [];
    const parts = []; // {name, series, column}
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
          // holds no wire across it. A name just right of a block belongs to a shunt.
          const node = text(left, top + 12, name, { class: "label" });
          const value = svg("tspan", { x: left, dy: "1.05em", class: "value" });
          value.textContent = values.get(name) || "";
          node.append(value);
          parts.push({ name, series: row[c - 1] !== "█", column: c });
          c += name.length;
          continue;
        }
        if (ch === "█") {
          let end = c;
          while (at(r, end + 1) === "█") ++end;
          if (end > c) {
            picture.append(svg("rect", { x: left, y: middle - 6, width: (end - c + 1) * cellWidth, height: 12, class: "resistor" }));
          } else {
            picture.append(svg("rect", { x: centre - 6, y: top, width: 12, height: cellHeight, class: "resistor" }));
          }
          c = end + 1;
          continue;
        }
        if (ch === "o" && !/[A-Za-z]/.test(at(r, c - 1)) && !/[A-Za-z]/.test(at(r, c + 1))) {
          terminals.push({ row: r, column: c });
          // The wire reaches the terminal's ring from the side it comes from.
          if ("─┬┴┼".includes(at(r, c + 1))) line(centre + 5, middle, left + cellWidth, middle);
          if ("─┬┴┼".includes(at(r, c - 1))) line(left, middle, centre - 5, middle);
          picture.append(svg("circle", { cx: centre, cy: middle, r: 5, class: "terminal" }));
          c += 1;
          continue;
        }
        if (/[A-Za-z0-9⋮]/.test(ch)) {
          const word = row.slice(c).join("").match(/^(⋮|[A-Za-z0-9]+)/)[0];
          text(left, middle + 4, word, { class: "note" });
          c += word.length;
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
          line(left + 3, middle + 4, left + cellWidth - 3, middle + 4);
        }
        c += 1;
      }
    });
    // The ports: the drawing's words where it has them, else In on the left and Out on the
    // right, once a side (a balanced pad's second terminal is the same port's other wire).
    const leftmost = Math.min(...terminals.map((t) => t.column));
    const rightmost = Math.max(...terminals.map((t) => t.column));
    const labelled = new Set();
    for (const terminal of terminals) {
      const word = portWords.find((w) => w.row === terminal.row && Math.abs(w.column - terminal.column) <= 2);
      let name = "";
      if (word) name = word.word === "input" ? "In" : `Out${word.number ? ` ${word.number}` : ""}`;
      else if (terminal.column === leftmost && !labelled.has("In")) name = "In";
      else if (terminal.column === rightmost && !labelled.has("Out") && !portWords.some((w) => w.word === "output")) name = "Out";
      if (!name) continue;
      labelled.add(name);
      const y = terminal.row * cellHeight + cellHeight / 2 + 4;
      const onLeft = terminal.column === leftmost && name === "In";
      const x = onLeft ? terminal.column * cellWidth - 2 : (terminal.column + 1) * cellWidth + 2;
      text(x, y, name, { class: "port", "text-anchor": onLeft ? "end" : "start" });
    }
    // The words of the text alternative: "R4 68 Ω, shunt at the input".
    const inColumn = leftmost;
    const outColumn = rightmost;
    const described = parts.map(({ name, series, column }) => {
      const value = values.get(name) || "";
      if (series) return `${name} ${value} in series`;
      const third = (outColumn - inColumn) / 3;
      const where = column < inColumn + third ? "at the input" : column > outColumn - third ? "at the output" : "in the middle";
      return `${name} ${value}, shunt ${where}`;
    });
    const outputs = [...labelled].filter((n) => n.startsWith("Out")).sort((a, b) => Number(a.slice(4)) - Number(b.slice(4)));
    const inWords = (list) => (list.length > 1 ? `${list.slice(0, -1).join(", ")} and ${list[list.length - 1]}` : list[0]);
    const titleNode = svg("title", {});
    titleNode.textContent = `Schematic of the ${title}: In on the left, ${inWords(outputs)} on the right; ${described.join("; ")}.`;
    picture.prepend(titleNode);
    return picture;
  }

  // Labels at least 12 px wide however small the drawing is shown: the text's size in the
  // drawing's units follows the width it is given.
  function sizeSchematicText() {
    const picture = document.querySelector("#schematic svg");
    if (!picture) return;
    const shown = picture.getBoundingClientRect().width;
    if (shown === 0) return;
    const scale = shown / picture.viewBox.baseVal.width;
    picture.style.fontSize = `${Math.min(22, Math.max(9, 13 / scale)).toFixed(2)}px`;
  }

  function showView(view) {
    $("heading").textContent = view.heading;
    const title = view.heading.split(",")[0];
    $("schematic").replaceChildren(schematic(view.drawing, view.resistors, title));
    sizeSchematicText();
    const head = element("tr", {}, view.columns.map((c) => element("th", { scope: "col", text: c })));
    // A row of how a two-part value is made ("= 240 Ω + 7.5 Ω") spans the figures; on a phone
    // each resistor is a card, its figures labelled by their columns.
    const body = view.rows.map((row) =>
      element("tr", { class: row[0] === "" ? "part" : "resistor" }, row.map((cell, i) => {
        if (i === 0) return element("th", { scope: "row", text: cell });
        if (row.length === 2) return element("td", { colspan: view.columns.length - 1, class: "parts", text: cell });
        return element("td", { "data-column": view.columns[i] || "", text: cell });
      })),
    );
    $("table").replaceChildren(element("thead", {}, [head]), element("tbody", {}, body));
    $("standard").textContent = view.standardLine;
    $("tolerance").textContent = view.toleranceLine;
    $("isolation").textContent = view.isolationLine || "";
    // The parts of a package, each resistor's parts, margin and film temperature, as the
    // command line's text gives them.
    $("package-parts").textContent = view.packageParts || "";
    $("package-parts").hidden = !view.packageParts;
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
    $("summary-heading").textContent = view.heading;
    $("summary-values").textContent = view.resistors.map((r) => `${r.name} ${r.label}`).join(" · ");
    $("summary-figures").textContent = view.standardLine;
    // The splitter's outputs are numbered; its last is drawn even where the middle ones are not.
    ports = Math.max(1, ...(view.drawing.match(/output \d+/g) || []).map((o) => Number(o.slice(7)))) + 1;
  }

  // Only the table is worked out on each input; the JSON, the CSV and the text are the
  // command's own output, made when they are asked for.
  let designWords = [];
  let ports = 2;
  let everShown = false;
  // How long each recomputation took (milliseconds), for the benchmark.
  const recomputeTimes = [];
  window.recomputeTimes = recomputeTimes;

  function showText() {
    if (!$("as-text").open) return;
    $("text").textContent = runDesign(module, designWords).stdout;
    $("command").textContent = `attenuator design ${designWords.map((w) => (/^[\w.,:+-]+$/.test(w) ? w : `'${w.replace(/'/g, "'\\''")}'`)).join(" ")}`;
  }

  function recompute() {
    const started = performance.now();
    try {
      recomputeNow();
    } finally {
      recomputeTimes.push(performance.now() - started);
    }
  }

  let lastMessage = "";
  function recomputeNow() {
    showFields();
    clearErrors();
    const entries = formEntries();
    designWords = wordsOfEntries(entries);
    $("link").href = urlOf(entries);
    resetCopyButtons();
    let view = null;
    let message = "";
    if (network().startsWith("-")) {
      // The command line would read this as an option, not a network.
      message = `'${network()}' is not a network; choose ${table.networks.map((n) => n.key).join(", ")}`;
      $("network-error").textContent = message;
      $("network").setAttribute("aria-invalid", "true");
    } else {
      const designed = designView(module, designWords);
      view = designed.view;
      message = designed.stderr.replace(/\n$/, "");
      if (view === null) {
        if (message === "") message = "the page shows one design at a time; --table, --format and --help are for the command line";
        showError(message);
      }
    }
    lastMessage = message;
    const failed = view === null;
    document.body.dataset.state = failed ? "error" : "ready";
    for (const note of document.querySelectorAll(".stale-note")) {
      note.hidden = !failed;
      note.dataset.text = note.dataset.text || note.textContent;
      note.textContent = everShown ? note.dataset.text : "No design yet: correct the marked field.";
    }
    $("summary").classList.toggle("stale", failed);
    $("results").classList.toggle("stale", failed);
    for (const button of document.querySelectorAll("button.export")) button.disabled = failed;
    const link = $("link");
    if (failed) {
      link.removeAttribute("href");
      link.setAttribute("aria-disabled", "true");
      $("text").textContent = "";
      return;
    }
    link.removeAttribute("aria-disabled");
    showView(view);
    showText();
    everShown = true;
  }

  // What a screen reader is told once the input has settled: the summary, or the message.
  let announceTimer = null;
  function announceLater() {
    clearTimeout(announceTimer);
    announceTimer = setTimeout(() => {
      const live = $("announce");
      live.textContent = document.body.dataset.state === "error"
        ? `Out of date: ${lastMessage.replace(/^attenuator: /, "")}`
        : [$("summary-heading").textContent, $("summary-values").textContent, $("summary-figures").textContent].filter(Boolean).join(". ");
      live.dataset.announcements = String(Number(live.dataset.announcements || 0) + 1);
    }, settleTime);
  }

  function userInput() {
    recompute();
    window.history.replaceState(null, "", $("link").getAttribute("href") || urlOf(formEntries()));
    announceLater();
  }

  // The command's output in `kind`, or null with its message shown by the buttons.
  function output(kind) {
    const result = runDesign(module, [...designWords, ...(withBench(kind) ? ["--bench"] : []), "--format", kind]);
    if (result.status !== 0) {
      $("export-status").textContent = result.stderr.trim();
      return null;
    }
    return result.stdout;
  }

  function resetCopyButtons() {
    for (const button of document.querySelectorAll('button[id^="copy-"]')) {
      button.textContent = button.dataset.label || button.textContent;
    }
    $("export-status").textContent = "";
    $("copy-fallback").hidden = true;
  }

  let copiedTimer = null;
  function copied(button) {
    button.dataset.label = button.dataset.label || button.textContent;
    button.textContent = "Copied";
    clearTimeout(copiedTimer);
    copiedTimer = setTimeout(() => {
      button.textContent = button.dataset.label;
    }, 2000);
  }

  async function copy(kind, button) {
    const text = output(kind);
    if (text === null) return;
    $("copy-fallback").hidden = true;
    try {
      await navigator.clipboard.writeText(text);
      copied(button);
      return;
    } catch {
      // No clipboard here (a plain-http page) or no permission: the text is selected instead.
    }
    const box = $("copy-fallback");
    box.value = text;
    box.hidden = false;
    box.focus();
    box.select();
    let done = false;
    try {
      done = document.execCommand("copy");
    } catch {
      done = false;
    }
    if (done) {
      copied(button);
    } else {
      $("export-status").textContent = "The text is selected below: copy it with Ctrl+C (⌘C), or a long press on a phone.";
    }
  }

  function save(kind, format) {
    const text = output(kind);
    if (text === null) return;
    const link = element("a", {
      href: URL.createObjectURL(new Blob([text], { type: format.type })),
      download: `attenuator.${format.extension(ports)}`,
    });
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }

  createAttenuatorDesign().then((loaded) => {
    module = loaded;
    table = optionTable(module);
    buildForm();
    readUrl();
    const form = $("form");
    form.addEventListener("input", (event) => {
      // A list or a choice is read at its change.
      if (event.target.tagName === "SELECT" || event.target.type === "radio" || event.target.type === "checkbox") return;
      const entry = [...fields.values()].find((e) => e.input === event.target);
      if (entry) entry.fromLink = false;
      userInput();
    });
    form.addEventListener("change", (event) => {
      if (event.target.name === "loss-way") {
        for (const way of lossWays) for (const option of way.options) if (fields.has(option)) fields.get(option).fromLink = false;
        minLossFromLink = false;
      }
      if (event.target === $("network")) {
        // The fields that do not apply to the new network are no longer sent, link or not.
        for (const entry of fields.values()) if (!applies(entry.row.name)) entry.fromLink = false;
        if (!applies("--min-loss")) minLossFromLink = false;
      }
      const entry = [...fields.values()].find((e) => e.input === event.target);
      if (entry) entry.fromLink = false;
      userInput();
    });
    form.addEventListener("submit", (event) => {
      event.preventDefault();
      userInput();
    });
    // Only the user's unfolding goes into the link, not the page's own for a message inside.
    let userToggled = false;
    $("advanced").querySelector("summary").addEventListener("click", () => {
      userToggled = true;
    });
    $("advanced").addEventListener("toggle", () => {
      if (!userToggled) return;
      userToggled = false;
      const url = urlOf(formEntries());
      if (document.body.dataset.state === "ready") $("link").href = url;
      window.history.replaceState(null, "", url);
    });
    $("as-text").addEventListener("toggle", showText);
    new ResizeObserver(sizeSchematicText).observe($("schematic"));
    recompute();
  });
})();
