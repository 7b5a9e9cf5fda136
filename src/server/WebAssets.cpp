// The style sheet and the replay player's script: plain CSS and JavaScript, with no build step.
#include "server/WebAssets.h"

QByteArray styleSheet() {
    return QByteArrayLiteral(R"css(:root {
  --ink: #1f2430; --muted: #6b7280; --paper: #f6f3ee; --card: #ffffff; --line: #e4ded4;
  --accent: #b5651d; --accent-dark: #8a4a12; --wall: #5b4636; --floor: #efe6d6; --target: #d9a441;
}
* { box-sizing: border-box; }
body { margin: 0; font: 16px/1.5 system-ui, -apple-system, "Segoe UI", sans-serif; color: var(--ink);
  background: var(--paper); }
header { display: flex; align-items: baseline; gap: .75rem; padding: 1rem 2rem; background: var(--wall);
  color: #fff; }
header .brand { color: #fff; font-weight: 700; font-size: 1.4rem; text-decoration: none; letter-spacing: .02em; }
header .tagline { color: #e8d9c4; }
main { max-width: 60rem; margin: 2rem auto; padding: 0 1.5rem; }
footer { max-width: 60rem; margin: 3rem auto 2rem; padding: 0 1.5rem; color: var(--muted); font-size: .875rem; }
h1 { font-size: 1.75rem; margin: .25rem 0 1rem; }
a { color: var(--accent-dark); }
.crumbs { margin: 0; color: var(--muted); font-size: .9rem; }
.facts { color: var(--muted); margin-top: -.5rem; }
.empty, .none { color: var(--muted); font-style: italic; }
table.board { width: 100%; border-collapse: collapse; background: var(--card); border-radius: 10px;
  overflow: hidden; box-shadow: 0 1px 3px rgba(0,0,0,.08); }
table.board th, table.board td { padding: .6rem .9rem; text-align: left; border-bottom: 1px solid var(--line); }
table.board th { background: #faf7f2; font-size: .8rem; text-transform: uppercase; letter-spacing: .05em;
  color: var(--muted); }
table.board tr:last-child td { border-bottom: 0; }
table.board tbody tr:hover { background: #fdf9f3; }
.num { text-align: right !important; font-variant-numeric: tabular-nums; }
.rank { color: var(--muted); width: 3rem; }
.nick { font-weight: 600; overflow-wrap: anywhere; }
.date { color: var(--muted); font-size: .9rem; white-space: nowrap; }
.actions { white-space: nowrap; text-align: right !important; }
.button, button { display: inline-block; padding: .35rem .8rem; border-radius: 6px; border: 1px solid var(--accent);
  background: var(--accent); color: #fff; font: inherit; font-size: .9rem; text-decoration: none; cursor: pointer; }
.button:hover, button:hover { background: var(--accent-dark); border-color: var(--accent-dark); }
.button.quiet, button { background: transparent; color: var(--accent-dark); }
.button.quiet:hover, button:hover { color: #fff; }
button.primary { background: var(--accent); color: #fff; min-width: 5rem; }
.player { background: var(--card); border-radius: 12px; padding: 1rem; box-shadow: 0 1px 3px rgba(0,0,0,.08); }
.player canvas { display: block; max-width: 100%; height: auto; margin: 0 auto; border-radius: 8px;
  background: #2b2420; }
.controls { display: flex; flex-wrap: wrap; align-items: center; gap: .5rem; margin-top: .75rem; }
.controls label { display: flex; align-items: center; gap: .4rem; color: var(--muted); margin-left: .5rem; }
.counter { margin-left: auto; font-variant-numeric: tabular-nums; color: var(--muted); }
.status { min-height: 1.5em; margin: .5rem 0 0; color: var(--accent-dark); font-weight: 600; }
)css");
}

QByteArray playerScript() {
    return QByteArrayLiteral(
        R"js(// Replays a shared solution: loads the level and the steps as JSON and moves the pieces step by step.
"use strict";
(function () {
  const section = document.getElementById("player");
  const canvas = document.getElementById("board");
  const context = canvas.getContext("2d");
  const status = document.getElementById("status");
  const counter = document.getElementById("counter");
  const playButton = document.getElementById("play");
  const speed = document.getElementById("speed");
  const delta = { l: [-1, 0], u: [0, -1], r: [1, 0], d: [0, 1] };
  let level = null, shown = 0, timer = null, view = null;

  // The cells the worker can reach, found from its start; walls and the world outside stay dark.
  function insideCells(map) {
    const inside = new Set(), queue = [map.worker];
    for (const crate of map.crates) queue.push(crate);
    while (queue.length) {
      const [c, r] = queue.pop();
      const key = c + "," + r;
      if (inside.has(key) || r < 0 || r >= map.rows || c < 0 || c >= map.columns) continue;
      if (map.cells[r][c] === "#") continue;
      inside.add(key);
      queue.push([c - 1, r], [c + 1, r], [c, r - 1], [c, r + 1]);
    }
    return inside;
  }

  // The bounding box of everything worth drawing, so a small level fills the canvas.
  function frame(map) {
    let left = map.columns, top = map.rows, right = -1, bottom = -1;
    for (let r = 0; r < map.rows; r++)
      for (let c = 0; c < map.columns; c++)
        if (map.cells[r][c] !== " " || view.inside.has(c + "," + r)) {
          left = Math.min(left, c); right = Math.max(right, c); top = Math.min(top, r); bottom = Math.max(bottom, r);
        }
    if (right < 0) return { left: 0, top: 0, columns: map.columns, rows: map.rows };
    return { left, top, columns: right - left + 1, rows: bottom - top + 1 };
  }

  function position(count) {
    const worker = level.map.worker.slice(), crates = level.map.crates.map((c) => c.slice());
    for (let i = 0; i < count; i++) {
      const letter = level.steps[i], [dc, dr] = delta[letter.toLowerCase()];
      worker[0] += dc; worker[1] += dr;
      if (letter !== letter.toLowerCase()) {
        const crate = crates.find((c) => c[0] === worker[0] && c[1] === worker[1]);
        if (crate) { crate[0] += dc; crate[1] += dr; }
      }
    }
    return { worker, crates };
  }

  function draw() {
    const map = level.map, f = view.frame, size = view.size;
    context.fillStyle = "#2b2420";
    context.fillRect(0, 0, canvas.width, canvas.height);
    const x = (c) => (c - f.left) * size, y = (r) => (r - f.top) * size;
    for (let r = f.top; r < f.top + f.rows; r++)
      for (let c = f.left; c < f.left + f.columns; c++) {
        const cell = map.cells[r][c];
        if (cell === "#") {
          context.fillStyle = "#5b4636"; context.fillRect(x(c), y(r), size, size);
          context.fillStyle = "#6e5643"; context.fillRect(x(c) + 2, y(r) + 2, size - 4, size / 2 - 3);
        } else if (view.inside.has(c + "," + r)) {
          context.fillStyle = "#efe6d6"; context.fillRect(x(c), y(r), size, size);
          context.strokeStyle = "#e2d6c1"; context.strokeRect(x(c) + .5, y(r) + .5, size - 1, size - 1);
        }
        if (cell === "." || cell === "%") {
          context.fillStyle = "#d9a441";
          context.beginPath(); context.arc(x(c) + size / 2, y(r) + size / 2, size / 5, 0, 2 * Math.PI); context.fill();
        }
        if (cell === "%") {
          context.fillStyle = "#9c8b77"; context.fillRect(x(c) + size * .15, y(r) + size * .15, size * .7, size * .7);
        }
      }
    const now = position(shown);
    for (const [c, r] of now.crates) {
      const home = map.cells[r][c] === ".";
      context.fillStyle = home ? "#3f8f4f" : "#a0522d";
      context.fillRect(x(c) + size * .1, y(r) + size * .1, size * .8, size * .8);
      context.strokeStyle = home ? "#2c6b39" : "#6e3a1f"; context.lineWidth = 2;
      context.strokeRect(x(c) + size * .1, y(r) + size * .1, size * .8, size * .8);
      context.beginPath();
      context.moveTo(x(c) + size * .1, y(r) + size * .1); context.lineTo(x(c) + size * .9, y(r) + size * .9);
      context.moveTo(x(c) + size * .9, y(r) + size * .1); context.lineTo(x(c) + size * .1, y(r) + size * .9);
      context.stroke(); context.lineWidth = 1;
    }
    const [wc, wr] = now.worker;
    context.fillStyle = "#2f5d8a";
    context.beginPath(); context.arc(x(wc) + size / 2, y(wr) + size / 2, size * .36, 0, 2 * Math.PI); context.fill();
    context.fillStyle = "#f4d9b0";
    context.beginPath(); context.arc(x(wc) + size / 2, y(wr) + size * .42, size * .16, 0, 2 * Math.PI); context.fill();
    counter.textContent = shown + " / " + level.steps.length;
    status.textContent = shown === level.steps.length ? "Solved." : "";
  }

  function stop() { if (timer !== null) { clearInterval(timer); timer = null; } playButton.textContent = "Play"; }
  function go(count) { shown = Math.max(0, Math.min(level.steps.length, count)); draw(); }
  function play() {
    if (timer !== null) { stop(); return; }
    if (shown === level.steps.length) go(0);
    playButton.textContent = "Pause";
    timer = setInterval(() => { if (shown >= level.steps.length) stop(); else go(shown + 1); }, 1000 / Number(speed.value));
  }

  document.getElementById("restart").addEventListener("click", () => { stop(); go(0); });
  document.getElementById("back").addEventListener("click", () => { stop(); go(shown - 1); });
  document.getElementById("forward").addEventListener("click", () => { stop(); go(shown + 1); });
  document.getElementById("end").addEventListener("click", () => { stop(); go(level.steps.length); });
  playButton.addEventListener("click", play);
  speed.addEventListener("input", () => { if (timer !== null) { stop(); play(); } });

  fetch(section.dataset.solution).then((r) => {
    if (!r.ok) throw new Error("the server answered " + r.status);
    return r.json();
  }).then((json) => {
    level = json;
    view = { inside: insideCells(json.map) };
    view.frame = frame(json.map);
    view.size = Math.floor(Math.min(48, 960 / view.frame.columns, 640 / view.frame.rows));
    canvas.width = view.frame.columns * view.size;
    canvas.height = view.frame.rows * view.size;
    // An address ending in "#solved" opens on the solved position.
    go(location.hash === "#solved" ? level.steps.length : 0);
  }).catch((error) => { status.textContent = "The solution could not be loaded: " + error.message; });
})();
)js");
}
