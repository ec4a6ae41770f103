#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web build's three targets, measured in Debian's Chromium, headless, on software rendering (SwiftShader),
with the page served by bitfall-server on loopback:

  transfer   the bytes a first visit brings over the wire (wasm, js, data, page; compressed)   <= 8 MB
  load       page load to the title's first frame, a first visit in a new browser context     <= 3 s
  frame      a frame of a run in play at a 540 x 960 page until its drawing is done, p99      <= 16 ms

    bench/web/targets.py [BUILD_DIR] [WEB_DIR]   (default build/dev and build/web)

Prints one JSON object per figure and a line for each target; exits 1 when one is missed. Bounded: three
loads, one run of about fifteen seconds."""
import json
import os
import statistics
import sys
import time

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(root, "tests", "web"))
import harness  # noqa: E402

build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "dev")
web = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "build", "web")
TARGETS = {"transfer_mb": 8.0, "load_s": 3.0, "frame_p99_ms": 16.0}
PLAY_PAGE = {"name": "play", "width": 540, "height": 960, "scale": 1, "touch": False}

# Set before the page's own script runs: the moment bitfall.ready resolves, on the page's clock (0 is the start
# of the navigation), with nothing waiting on the DevTools round trip.
TITLE_CLOCK = """
(() => {
  const poll = setInterval(() => {
    if (window.bitfall && window.bitfall.ready) {
      clearInterval(poll);
      window.bitfall.ready.then(() => { window.__titleAt = performance.now(); });
    }
  }, 1);
})();
"""


def first_visit(browser, url):
    """A page in a new context (no cache, no storage): what came over the wire and when the title was drawn."""
    page = browser.page(PLAY_PAGE)
    try:
        page.send("Network.enable")
        page.send("Page.addScriptToEvaluateOnNewDocument", {"source": TITLE_CLOCK})
        start = len(browser.cdp.events)
        page.go(url)
        page.wait_ready(60)
        title_ms = harness.wait_for("the title's clock", lambda: page.eval("window.__titleAt"), 10)
        time.sleep(0.5)  # what the page still fetches after its first frame counts too
        page.eval("1")  # takes in the events that came meanwhile
        transferred = {}
        urls = {}
        for session, method, p in browser.cdp.events[start:]:
            if session != page.session:
                continue
            if method == "Network.responseReceived":
                urls[p["requestId"]] = p["response"]["url"]
            elif method == "Network.loadingFinished":
                transferred[p["requestId"]] = p["encodedDataLength"]
        files = {urls.get(k, k).rsplit("/", 1)[-1] or "/": v for k, v in transferred.items()}
        return title_ms / 1000, files
    finally:
        page.close()


# WebGL only queues the drawing: the browser's GPU process (SwiftShader here) does it after the page's frame has
# returned, so the game's own figure (bitfall.frameTimes) leaves it out. This times each animation frame from
# its start until gl.finish() says that everything it drew is drawn.
DRAWN_CLOCK = """
(() => {
  let gl = null;
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    const context = getContext.call(this, kind, ...rest);
    if (kind === 'webgl2' && context) gl = context;
    return context;
  };
  window.__drawn = [];
  window.__between = [];
  let last = 0;
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((t) => {
    const start = performance.now();
    callback(t);
    if (!gl || !window.__measure) return;
    gl.finish();
    window.__drawn.push(performance.now() - start);
    if (last) window.__between.push(start - last);
    last = start;
  });
})();
"""


def frames_in_play(browser, url, points):
    """The frame times of a run: from the title (tapped past) through the menu's PLAY to ten seconds of falling."""
    page = browser.page(PLAY_PAGE)
    try:
        page.send("Page.addScriptToEvaluateOnNewDocument", {"source": DRAWN_CLOCK})
        page.go(url)
        page.wait_ready(60)
        page.tap_past_title()
        page.sign_in("Bench", points["SignInPanel/Window/OK"])
        time.sleep(0.5)
        page.tap(*page.reference_to_page(points["Menu/Play"]))
        page.wait_value("#Player", "Player.curState", "PlayerIdle_State", 30)
        page.press("Space")
        page.wait_value("#Player", "Player.curState", "PlayerFalling_State", 5)
        page.eval("window.__measure = true")
        for key in ("D", "A", "D", "A"):
            page.press(key, 0.5)
            time.sleep(2.0)
        page.eval("window.__measure = false")
        return (page.eval("bitfall.frameTimes()"), page.eval("window.__drawn"), page.eval("window.__between"),
                page.read("#Player", "Player.curState"))
    finally:
        page.close()


def p99(values):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(len(ordered) * 0.99))]


def main():
    server = harness.Server(os.path.join(build, "bitfall-server"), web)
    browser = harness.Chromium()
    results = {}
    try:
        loads = []
        for _ in range(3):
            seconds, files = first_visit(browser, server.url)
            loads.append(seconds)
        total = sum(files.values())
        print(json.dumps({"figure": "transfer", "bytes": total, "files": files}))
        print(json.dumps({"figure": "load", "seconds": [round(s, 3) for s in loads]}))
        results["transfer_mb"] = total / 1e6
        results["load_s"] = statistics.median(loads)

        game, drawn, between, state = frames_in_play(browser, server.url,
                                                     harness.reference_points(os.path.join(build, "bitfall"), server.url))
        for name, times in (("frame (the game's own figure)", game), ("frame drawn", drawn),
                            ("time between frames", between)):
            print(json.dumps({"figure": name, "frames": len(times), "p50_ms": round(statistics.median(times), 2),
                              "p99_ms": round(p99(times), 2), "worst_ms": round(max(times), 2),
                              "player": state}))
        results["frame_p99_ms"] = p99(drawn)
    finally:
        browser.close()
        server.close()

    missed = 0
    for name, target in TARGETS.items():
        ok = results[name] <= target
        missed += not ok
        print(f"{name:14} {results[name]:8.2f}  target <= {target:g}  {'met' if ok else 'MISSED'}")
    return 1 if missed else 0


if __name__ == "__main__":
    if not os.path.exists(os.path.join(web, "index.html")):
        print(f"no web build in {web} (make web)")
        sys.exit(2)
    sys.exit(main())
