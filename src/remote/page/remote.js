// The console's remote page: sixteen strips kept in step with the console
// over one WebSocket. Every control is an ARIA slider or toggle button with
// the window's own names ("Fader 3", "Knob 37", "Pan 3", "Mute 3", "Solo 3").
"use strict";

(function () {
  const STRIPS = 16;
  const SEND_GAP_MS = 16;
  const desk = document.getElementById("desk");
  const statusLine = document.getElementById("status");
  const link = document.getElementById("link");
  const strips = [];
  let socket = null;
  let readOnly = false;
  let retryMs = 250;
  let retryTimer = 0;

  function el(tag, cls, attrs) {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    for (const k in attrs || {}) e.setAttribute(k, attrs[k]);
    return e;
  }

  // --- Sending ------------------------------------------------------------
  // Moves of one control leave at most every SEND_GAP_MS; the last one
  // always leaves.
  const pending = new Map();
  function send(key, message) {
    let p = pending.get(key);
    if (!p) { p = { last: 0, timer: 0, message: null }; pending.set(key, p); }
    p.message = message;
    const wait = p.last + SEND_GAP_MS - performance.now();
    if (wait <= 0) return flush(p);
    if (!p.timer) p.timer = setTimeout(() => { p.timer = 0; flush(p); }, wait);
  }
  // Leaves at once, after nothing else of that control.
  function sendNow(key, message) {
    const p = pending.get(key);
    if (p) { clearTimeout(p.timer); p.timer = 0; p.message = null; }
    if (socket && socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(message));
    if (p) p.last = performance.now();
  }
  function flush(p) {
    if (!p.message) return;
    if (socket && socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(p.message));
    p.message = null;
    p.last = performance.now();
  }

  // --- A slider (fader, knob, pan) -----------------------------------------
  // kind: "fader" | "knob" | "pan"; index: strip or knob number.
  function makeSlider(kind, index, name, cls) {
    const s = el("div", cls, {
      role: "slider", tabindex: "0", "aria-label": name,
      "aria-valuemin": "0", "aria-valuemax": kind === "pan" ? "127" : "126", "aria-valuenow": "0",
    });
    if (kind === "fader") s.setAttribute("aria-orientation", "vertical");
    if (kind !== "knob") s.appendChild(el("div", "thumb"));
    const c = { el: s, kind: kind, index: index, min: 0, max: kind === "pan" ? 127 : 126, value: 0, held: false };
    s.addEventListener("keydown", (e) => keyMove(c, e));
    s.addEventListener("pointerdown", (e) => grab(c, e));
    return c;
  }

  function show(c, value, min, max) {
    if (min !== undefined) { c.min = min; c.max = max; }
    c.value = value;
    const lo = Math.min(c.min, c.max), hi = Math.max(c.min, c.max);
    c.el.setAttribute("aria-valuemin", String(lo));
    c.el.setAttribute("aria-valuemax", String(hi));
    c.el.setAttribute("aria-valuenow", String(value));
    const f = hi > lo ? (value - lo) / (hi - lo) : 0;
    if (c.kind === "knob") c.el.style.setProperty("--angle", (-135 + 270 * f) + "deg");
    else c.el.style.setProperty("--f", String(f));
  }

  function move(c, value) {
    const lo = Math.min(c.min, c.max), hi = Math.max(c.min, c.max);
    value = Math.max(lo, Math.min(hi, Math.round(value)));
    if (readOnly || value === c.value) return;
    show(c, value);
    if (c.onLocal) c.onLocal(value);
    const key = c.kind + c.index;
    if (c.kind === "knob") send(key, { type: "knob", knob: c.index, value: value });
    else send(key, { type: c.kind, strip: c.index, value: value });
  }

  function keyMove(c, e) {
    const step = { ArrowUp: 1, ArrowRight: 1, ArrowDown: -1, ArrowLeft: -1, PageUp: 10, PageDown: -10 }[e.key];
    if (step !== undefined) move(c, c.value + step);
    else if (e.key === "Home") move(c, Math.min(c.min, c.max));
    else if (e.key === "End") move(c, Math.max(c.min, c.max));
    else return;
    e.preventDefault();
  }

  // Faders and pans go where the pointer is; a knob turns as the pointer
  // goes up or down.
  function grab(c, e) {
    if (readOnly || e.button > 0) return;
    e.preventDefault();
    c.el.focus();
    c.el.setPointerCapture(e.pointerId);
    c.held = true;
    c.el.classList.add("held");
    const startY = e.clientY, startValue = c.value;
    const at = (ev) => {
      const r = c.el.getBoundingClientRect();
      const lo = Math.min(c.min, c.max), hi = Math.max(c.min, c.max);
      if (c.kind === "fader") return lo + (hi - lo) * (r.bottom - 11 - ev.clientY) / Math.max(1, r.height - 22);
      if (c.kind === "pan") return lo + (hi - lo) * (ev.clientX - r.left - 5) / Math.max(1, r.width - 10);
      return startValue + (startY - ev.clientY) * (hi - lo) / 150;
    };
    if (c.kind !== "knob") move(c, at(e));
    const onMove = (ev) => move(c, at(ev));
    const onUp = () => {
      // A fader let go says its value once more, as the window's does.
      if (c.kind === "fader" && !readOnly) sendNow("fader" + c.index, { type: "fader", strip: c.index, value: c.value });
      c.el.removeEventListener("pointermove", onMove);
      c.el.removeEventListener("pointerup", onUp);
      c.el.removeEventListener("pointercancel", onUp);
      c.held = false;
      c.el.classList.remove("held");
      if (c.latest) { const l = c.latest; c.latest = null; l(); }
    };
    c.el.addEventListener("pointermove", onMove);
    c.el.addEventListener("pointerup", onUp);
    c.el.addEventListener("pointercancel", onUp);
  }

  // What the console says; a control being held shows it when let go.
  function follow(c, apply) {
    if (c.held) c.latest = apply;
    else apply();
  }

  function makeKey(kind, s, text) {
    const b = el("button", "key " + kind, { type: "button", "aria-pressed": "false",
                                            "aria-label": (kind === "mute" ? "Mute " : "Solo ") + (s + 1) });
    b.textContent = text;
    b.addEventListener("click", () => {
      if (readOnly) return;
      const on = b.getAttribute("aria-pressed") !== "true";
      b.setAttribute("aria-pressed", String(on));
      send(kind + s, { type: kind, strip: s, on: on });
    });
    return b;
  }

  // --- The strips, arranged as the window has them --------------------------
  function build() {
    for (let s = 0; s < STRIPS; ++s) {
      const col = el("section", "strip", { "aria-label": "Strip " + (s + 1) });
      const st = { knobs: [], knobDisplays: [] };
      col.appendChild(el("div", "caption")).textContent = "Knobs";
      for (let row = 4; row >= 1; --row) {
        const k = (row - 1) * STRIPS + s;
        const knob = makeSlider("knob", k, "Knob " + (k + 1), "knob");
        const d = el("div", "lcd", { "aria-hidden": "true" });
        knob.onLocal = (v) => { d.textContent = String(v); };
        col.appendChild(knob.el);
        col.appendChild(d);
        st.knobs.push(knob);
        st.knobDisplays.push(d);
      }
      col.appendChild(el("div", "caption")).textContent = "Grp";
      st.group = col.appendChild(el("div", "lcd", { "aria-label": "Group display " + (s + 1) }));
      const keys = col.appendChild(el("div", "keys"));
      st.mute = keys.appendChild(makeKey("mute", s, "MUTE"));
      st.solo = keys.appendChild(makeKey("solo", s, "SOLO"));
      col.appendChild(el("div", "caption")).textContent = "Pan";
      st.pan = makeSlider("pan", s, "Pan " + (s + 1), "pan");
      col.appendChild(st.pan.el);
      st.value = col.appendChild(el("div", "lcd", { "aria-hidden": "true" }));
      st.fader = makeSlider("fader", s, "Fader " + (s + 1), "fader");
      st.fader.onLocal = (v) => { st.value.textContent = String(v); };
      col.appendChild(st.fader.el);
      st.name = col.appendChild(el("div", "lcd name", { "aria-label": "Name " + (s + 1) }));
      st.label = col.appendChild(el("div", "label"));
      desk.appendChild(col);
      strips.push(st);
    }
  }

  function showStrip(m) {
    const st = strips[m.strip];
    if (!st) return;
    st.name.textContent = m.name;
    st.label.textContent = m.label;
    st.fader.el.setAttribute("aria-description", m.label);
    st.group.textContent = m.group;
    follow(st.fader, () => { show(st.fader, m.fader.value, m.fader.min, m.fader.max); st.value.textContent = m.fader.display; });
    follow(st.pan, () => show(st.pan, m.pan, 0, 127));
    st.mute.setAttribute("aria-pressed", String(!!m.mute));
    st.solo.setAttribute("aria-pressed", String(!!m.solo));
    m.knobs.forEach((k, i) => {
      const knob = st.knobs[i];
      follow(knob, () => { show(knob, k.value, k.min, k.max); st.knobDisplays[i].textContent = k.display; });
    });
  }

  function setReadOnly(on) {
    readOnly = on;
    document.body.classList.toggle("readonly", on);
    for (const st of strips) {
      for (const c of [st.fader, st.pan].concat(st.knobs)) c.el.setAttribute("aria-readonly", String(on));
      st.mute.disabled = on;
      st.solo.disabled = on;
    }
  }

  // --- The connection ------------------------------------------------------
  function receive(text) {
    let m;
    try { m = JSON.parse(text); } catch (e) { return; }
    if (m.type === "state") {
      setReadOnly(!!m.readOnly);
      statusLine.textContent = m.status;
      m.strips.forEach(showStrip);
    } else if (m.type === "strips") {
      m.strips.forEach(showStrip);
    } else if (m.type === "status") {
      statusLine.textContent = m.text;
    }
  }

  function connect() {
    const scheme = location.protocol === "https:" ? "wss:" : "ws:";
    const base = location.pathname.replace(/[^/]*$/, "");
    const ws = new WebSocket(scheme + "//" + location.host + base + "ws");
    socket = ws;
    ws.onopen = () => {
      retryMs = 250;
      document.body.classList.remove("offline");
      link.textContent = "Connected";
    };
    ws.onmessage = (e) => receive(e.data);
    ws.onclose = () => {
      if (socket !== ws) return;
      socket = null;
      document.body.classList.add("offline");
      link.textContent = "Disconnected: trying again…";
      retryTimer = setTimeout(() => { retryTimer = 0; connect(); }, retryMs);
      retryMs = Math.min(retryMs * 2, 4000);
    };
  }

  build();
  connect();
  // Back from sleep or the background: try at once.
  document.addEventListener("visibilitychange", () => {
    if (!document.hidden && !socket && retryTimer) { clearTimeout(retryTimer); retryTimer = 0; retryMs = 250; connect(); }
  });
})();
