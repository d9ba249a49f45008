#include "tools/kit-server/ControlPage.h"

namespace kitserver {

namespace {
constexpr std::string_view kHtml = R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>classday-kit-server control</title>
<link rel="icon" href="data:,">
<style>
  :root { --ink: #1d2430; --muted: #5b6472; --line: #d8dde5; --panel: #ffffff; --back: #f2f4f7;
          --accent: #1f4d3a; --bad: #b42318; --warn: #b54708; --good: #067647; }
  * { box-sizing: border-box; }
  body { margin: 0; font: 15px/1.45 system-ui, "DejaVu Sans", sans-serif; color: var(--ink); background: var(--back); }
  header { background: var(--accent); color: #fff; padding: 12px 20px; display: flex; align-items: baseline; gap: 16px; }
  header h1 { font-size: 20px; margin: 0; }
  header span { opacity: .8; font-size: 13px; }
  main { display: grid; grid-template-columns: minmax(340px, 1.1fr) 2fr; gap: 16px; padding: 16px 20px; }
  section { background: var(--panel); border: 1px solid var(--line); border-radius: 8px; padding: 12px 14px; }
  h2 { font-size: 16px; margin: 0 0 8px; }
  .side { display: flex; flex-direction: column; gap: 16px; }
  table { border-collapse: collapse; width: 100%; }
  th, td { text-align: left; padding: 5px 8px; border-bottom: 1px solid var(--line); vertical-align: top; }
  td.seq, td.time, td.method, td.status, #requests td.fault, th { white-space: nowrap; }
  td.path { overflow-wrap: break-word; }
  #faults td.path { overflow-wrap: anywhere; }
  #requests td.path { min-width: 14em; max-width: 22em; }
  td.fields { min-width: 22em; }
  #faults td:last-child { width: 1%; }
  th { font-size: 12px; text-transform: uppercase; letter-spacing: .04em; color: var(--muted); }
  tbody tr:nth-child(even) { background: #f8f9fb; }
  code, .path, .fields, .fault, .time, .seq { font-family: "DejaVu Sans Mono", monospace; font-size: 13px; }
  .fields span { display: inline-block; margin: 0 6px 2px 0; padding: 0 5px; border-radius: 4px; background: #eef1f5; }
  .fields .masked { background: #fff1d6; }
  .status.s2 { color: var(--good); font-weight: 600; } .status.s4 { color: var(--warn); font-weight: 600; }
  .status.s5 { color: var(--bad); font-weight: 600; }
  .fault span { background: #fde2e0; color: var(--bad); border-radius: 4px; padding: 0 5px; }
  label { display: block; font-size: 13px; color: var(--muted); margin-top: 6px; }
  input, select, button { font: inherit; padding: 5px 8px; border: 1px solid #b8c0cc; border-radius: 6px; }
  input { width: 100%; }
  button { background: var(--accent); color: #fff; border-color: var(--accent); cursor: pointer; }
  button.plain { background: #fff; color: var(--ink); border-color: #b8c0cc; }
  .row { display: flex; gap: 8px; align-items: center; margin-top: 8px; flex-wrap: wrap; }
  .presets button { padding: 2px 8px; font-size: 13px; }
  #message { color: var(--bad); min-height: 1.2em; margin: 0; padding: 0 20px; }
  #media { max-height: 260px; overflow: auto; margin: 6px 0 0; padding-left: 18px; }
  .empty { color: var(--muted); font-style: italic; }
</style>
</head>
<body>
<header><h1>classday-kit-server</h1><span>control page &middot; requests, faults and the region answer, live</span></header>
<p id="message"></p>
<main>
  <div class="side">
    <section>
      <h2>Faults in force</h2>
      <table><thead><tr><th>Path</th><th>Fault</th><th></th></tr></thead><tbody id="faults"></tbody></table>
      <label for="fault-path">Path (an endpoint, a file path, or * for every path)</label>
      <input id="fault-path" list="known-paths" placeholder="/gdk/fetchproject.php" autocomplete="off">
      <datalist id="known-paths"></datalist>
      <label for="fault-text">Fault: status:N, latency:MS, error-text, truncate, nonjson, drop, trickle:BPS, none</label>
      <input id="fault-text" placeholder="status:500" autocomplete="off">
      <div class="row presets" id="presets"></div>
      <div class="row"><button id="fault-set">Set fault</button></div>
    </section>
    <section>
      <h2>Region answer</h2>
      <div class="row">
        <select id="region"><option value="eea">eea</option><option value="other">other</option><option value="unknown">unknown</option></select>
        <button id="region-set">Set region</button>
      </div>
      <p>GET <code>/getconfig/pubvendors</code> answers <code id="region-body"></code></p>
    </section>
    <section>
      <h2>Served data</h2>
      <div id="catalogue" class="empty">no catalogue</div>
      <ul id="media"></ul>
    </section>
  </div>
  <section>
    <h2>Requests <span class="row" style="display:inline-flex;margin:0 0 0 12px"><button class="plain" id="clear-log">Clear log</button><button class="plain" id="reset">Reset faults, log and region</button></span></h2>
    <table>
      <thead><tr><th>#</th><th>Time (UTC)</th><th>Method</th><th>Path</th><th>Fields</th><th>Status</th><th>Fault</th></tr></thead>
      <tbody id="requests"></tbody>
    </table>
  </section>
</main>
<script>
"use strict";
const $ = (selector) => document.querySelector(selector);
const PRESETS = ["status:500", "status:404", "latency:2000", "error-text", "truncate", "nonjson", "drop", "trickle:200"];
let shownRequests = "";
let shownFaults = "";

function say(text) { $("#message").textContent = text || ""; }
function element(tag, text, className) {
  const node = document.createElement(tag);
  if (text !== undefined) node.textContent = text;
  if (className) node.className = className;
  return node;
}
async function getJson(url) {
  const reply = await fetch(url, { cache: "no-store" });
  if (!reply.ok) throw new Error(url + " answered " + reply.status);
  return reply.json();
}
async function post(url, fields) {
  const reply = await fetch(url, { method: "POST", body: new URLSearchParams(fields) });
  const text = await reply.text();
  say(reply.ok ? "" : url + ": " + text);
  await refresh();
  return reply.ok;
}
function clock(iso) { return iso ? iso.slice(11, 23) : ""; }

function renderRequests(entries) {
  const key = entries.length + ":" + (entries.length ? entries[entries.length - 1].seq : 0);
  if (key === shownRequests) return;
  shownRequests = key;
  const body = $("#requests");
  body.replaceChildren();
  if (!entries.length) {
    const row = element("tr");
    row.appendChild(element("td", "No requests yet.", "empty")).colSpan = 7;
    body.appendChild(row);
  }
  for (const entry of entries.slice().reverse()) {
    const row = element("tr");
    row.appendChild(element("td", String(entry.seq), "seq"));
    row.appendChild(element("td", clock(entry.time), "time"));
    row.appendChild(element("td", entry.method, "method"));
    const query = (entry.query || []).map((f) => f.name + "=" + f.value).join("&");
    row.appendChild(element("td", entry.path + (query ? "?" + query : ""), "path"));
    const fields = element("td", undefined, "fields");
    for (const field of entry.fields || []) {
      fields.appendChild(element("span", field.name + "=" + field.value, field.value === "***" ? "masked" : ""));
    }
    row.appendChild(fields);
    row.appendChild(element("td", String(entry.status), "status s" + String(entry.status)[0]));
    const fault = element("td", undefined, "fault");
    if (entry.fault) fault.appendChild(element("span", entry.fault));
    row.appendChild(fault);
    body.appendChild(row);
  }
}

function renderFaults(faults) {
  const key = JSON.stringify(faults);
  if (key === shownFaults) return;
  shownFaults = key;
  const body = $("#faults");
  body.replaceChildren();
  if (!faults.length) {
    const row = element("tr");
    row.appendChild(element("td", "No faults: every path answers normally.", "empty")).colSpan = 3;
    body.appendChild(row);
  }
  for (const fault of faults) {
    const row = element("tr");
    row.dataset.path = fault.path;
    row.appendChild(element("td", fault.path, "path"));
    row.appendChild(element("td", fault.fault.split(",").join(", "), "fault"));
    const cell = element("td");
    const clear = element("button", "Clear", "plain clear");
    clear.addEventListener("click", () => post("/__control/fault", { path: fault.path, fault: "none" }));
    cell.appendChild(clear);
    row.appendChild(cell);
    body.appendChild(row);
  }
}

async function refresh() {
  try {
    const lines = await (await fetch("/__control/requests", { cache: "no-store" })).text();
    renderRequests(lines.split("\n").filter((line) => line.trim()).map((line) => JSON.parse(line)));
    renderFaults((await getJson("/__control/faults")).faults);
    const region = await getJson("/__control/region");
    if (document.activeElement !== $("#region")) $("#region").value = region.region;
    $("#region-body").textContent = region.body;
  } catch (error) {
    say("The server does not answer: " + error.message);
  }
}

async function loadOnce() {
  try {
    const endpoints = await getJson("/__control/endpoints");
    for (const endpoint of endpoints.endpoints) {
      const option = element("option");
      option.value = endpoint.path;
      option.label = endpoint.method + " " + endpoint.path;
      $("#known-paths").appendChild(option);
    }
    const files = await getJson("/__control/files");
    if (files.catalogue) {
      const link = element("a", "Catalogue: " + files.catalogue);
      link.href = files.catalogue;
      $("#catalogue").replaceChildren(link);
      $("#catalogue").className = "";
    }
    for (const path of files.media) {
      const item = element("li");
      const link = element("a", path);
      link.href = path.split("/").map(encodeURIComponent).join("/");
      item.appendChild(link);
      $("#media").appendChild(item);
    }
    if (files.truncated) $("#media").appendChild(element("li", "(more files not listed)", "empty"));
  } catch (error) {
    say("The server does not answer: " + error.message);
  }
}

for (const preset of PRESETS) {
  const button = element("button", preset, "plain");
  button.addEventListener("click", () => { $("#fault-text").value = preset; });
  $("#presets").appendChild(button);
}
$("#fault-set").addEventListener("click", () =>
  post("/__control/fault", { path: $("#fault-path").value.trim(), fault: $("#fault-text").value.trim() }));
$("#region-set").addEventListener("click", () => post("/__control/region", { region: $("#region").value }));
$("#clear-log").addEventListener("click", () => post("/__control/clear", {}));
$("#reset").addEventListener("click", () => post("/__control/reset", {}));
loadOnce();
refresh();
setInterval(refresh, 1000);
</script>
</body>
</html>
)html";
}  // namespace

std::string_view ControlPage::Html() {
    return kHtml;
}

}  // namespace kitserver
