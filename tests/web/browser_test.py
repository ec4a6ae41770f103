#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web build in a real browser: Debian's Chromium, headless, on software rendering, loading the page from a
bitfall-server on loopback, at a phone-sized page (touch, two device pixels per CSS pixel) and a desktop-sized
one. At each: the title draws, laid out as the desktop build lays it out; a tap reaches the main menu; a run
launches and the player falls; the run's replay, read out of the page, plays to the same end in the desktop
build; the saves are there after a reload; and the console shows no error.

    browser_test.py WEB_DIR SERVER GAME [SHOTS_DIR]

WEB_DIR is `make web`'s build/web; SERVER and GAME the desktop build's bitfall-server and bitfall. Without a web
build or without Chromium it says so and exits 77 (CTest's skip)."""
import hashlib
import json
import os
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import Failure  # noqa: E402

WEB, SERVER, GAME = sys.argv[1:4] if len(sys.argv) >= 4 else (None, None, None)
SHOTS = sys.argv[4] if len(sys.argv) > 4 else None

# How far a line of the title may sit from where the desktop build draws it, in fractions of the game's view:
# a few pixels, for the glitch's jitter and the fonts' hinting at another size.
LAYOUT_TOLERANCE = 0.02


def desktop_title_layout():
    """The title's lines that stand still, as the desktop build draws them: those found alike in two pictures taken
    at different moments once the logo is up (the typed dialogue changes between them and is left out)."""
    shots = tempfile.mkdtemp(prefix="bitfall-desktop-title-")
    results = {}

    def take(frames):
        png = os.path.join(shots, f"title-{frames}.png")
        r = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 540x960x24", GAME, "--data-dir",
                            os.path.join(shots, f"d{frames}"), "--screenshot", png, "--after-frames", str(frames)],
                           capture_output=True, text=True, timeout=180)
        results[frames] = (r, png)

    threads = [threading.Thread(target=take, args=(n,)) for n in (540, 780)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    bands = []
    for frames, (r, png) in sorted(results.items()):
        if r.returncode != 0 or not os.path.exists(png):
            raise Failure("the desktop build's title screenshot failed:\n" + r.stdout + r.stderr)
        bands.append(harness.text_bands(harness.Image.open(png).convert("RGB")))
    steady = [b for b in bands[0] if any(harness.boxes_match(b, c, 0.002) for c in bands[1])]
    if len(steady) < 3:
        raise Failure(f"the desktop title has too few steady lines to compare with: {bands}")
    return steady


class Context:
    server = None
    browser = None
    points = None
    layout = None


def setUpModule():
    Context.server = harness.Server(SERVER, WEB, workers=1)
    Context.browser = harness.Chromium()
    found = {}
    threads = [threading.Thread(target=lambda: found.update(points=harness.reference_points(GAME, Context.server.url))),
               threading.Thread(target=lambda: found.update(layout=desktop_title_layout()))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    if "points" not in found or "layout" not in found:
        raise Failure("the desktop build's references could not be made")
    Context.points, Context.layout = found["points"], found["layout"]


def tearDownModule():
    if Context.browser:
        Context.browser.close()
    if Context.server:
        Context.server.close()


class PlayedInTheBrowser:
    """The whole road at one page size; each step needs the one before, so they run as one test in order."""
    size = None

    def shot(self, page, name):
        path = os.path.join(SHOTS, f"{name}-{self.size['name']}.png") if SHOTS else None
        return page.screenshot(path)

    def tap_reference(self, page, path):
        page.tap(*page.reference_to_page(Context.points[path]))

    def data_files(self, page):
        """Every file of the game's data folder in the browser's storage, with a hash of its bytes."""
        listing = {}
        for folder in ("", "Saves", "Replays"):
            for name in page.eval(f"bitfall.files({json.dumps(folder)})"):
                path = f"{folder}/{name}" if folder else name
                data = page.eval(f"(() => {{ const b = bitfall.readFile({json.dumps(path)});"
                                 f" return b === null ? null : Array.from(b); }})()")
                if data is not None:
                    listing[path] = hashlib.sha256(bytes(data)).hexdigest()
        return listing

    def test_the_road_through_the_game(self):
        page = Context.browser.page(self.size)
        try:
            self.road(page)
        finally:
            page.close()

    def road(self, page):
        page.go(Context.server.url)
        page.wait_ready(60)
        self.assertEqual(page.eval("bitfall.online"), Context.server.url,
                         "served by bitfall-server, the page plays online through it")

        # The canvas fills the page, sharp at the device's pixel ratio.
        canvas = page.eval("(() => { const c = document.querySelector('canvas'); const r = c.getBoundingClientRect();"
                           " return [r.width, r.height, c.width, c.height]; })()")
        w, h, s = self.size["width"], self.size["height"], self.size["scale"]
        self.assertEqual(canvas[:2], [w, h])
        self.assertEqual(canvas[2:], [w * s, h * s])

        # The title: drawn, and laid out as on the desktop once its logo is up.
        page.wait_value("@TitleScreen", "TitleScreen.AllowContinue", True, 30)
        time.sleep(1.5)
        title = self.shot(page, "title")
        self.assertEqual(title.size, (w * s, h * s))
        self.assertGreater(harness.drawn_fraction(title), 0.005, "the title is drawn")
        bands = harness.text_bands(title)
        for line in Context.layout:
            self.assertTrue(any(harness.boxes_match(line, b, LAYOUT_TOLERANCE) for b in bands),
                            f"the title's line at {line} (desktop) is not where the browser draws: {bands}")

        # A tap goes on to the main menu, where a new player online signs in with a name.
        page.tap_past_title()
        name = "Web" + self.size["name"].capitalize()
        page.sign_in(name, Context.points["SignInPanel/Window/OK"])
        me = page.eval("fetch('v1/boards/all').then(r => r.status)")
        self.assertEqual(me, 200, "the page reaches the server's API")
        self.assertIn("POST /v1/players 201", Context.server.read_log())
        time.sleep(1.0)
        self.assertGreater(harness.drawn_fraction(self.shot(page, "menu")), 0.005, "the menu is drawn")

        # PLAY starts a run; after its opening the player waits, is launched and falls.
        self.tap_reference(page, "Menu/Play")
        page.wait_value("#Player", "Player.curState", "PlayerIdle_State", 30)
        if self.size["touch"]:
            # The on-screen buttons come up at the first touch of the shaft, as for a player's finger.
            page.tap(w / 2, h / 3)
            page.wait_value("@TouchControls", "TouchControls.Shown", True, 5)
            self.tap_reference(page, "HUD/Launch")
        else:
            page.press("Space")
        page.wait_value("#Player", "Player.curState", "PlayerFalling_State", 5)
        top = page.read("#Player", "position")[1]
        time.sleep(1.0)
        self.shot(page, "run")
        self.assertLess(page.read("#Player", "position")[1], top - 2, "the player falls")
        # Some seconds of steering, for a replay with something in it.
        for side in ("Right", "Left", "Right"):
            if self.size["touch"]:
                page.tap(*page.reference_to_page(Context.points["HUD/" + side]), 0.5)
            else:
                page.press("D" if side == "Right" else "A", 0.5)
            time.sleep(1.5)

        # Leaving through the pause menu keeps the run's replay, which plays to the same end on the desktop.
        if self.size["touch"]:
            self.tap_reference(page, "HUD/Pause")
        else:
            page.press("Escape")
        page.wait_value("PauseCanvas", "activeInTree", True, 5)
        time.sleep(1.5)
        self.tap_reference(page, "PauseCanvas/Frame/Box/MainMenu")
        page.wait_value("@MainMenu", "MainMenu.enabled", True, 15)
        replays = harness.wait_for("the run's replay", lambda: [n for n in page.eval("bitfall.files('Replays')")
                                                               if n.startswith("run-")], 10)
        page.eval("bitfall.synced()")
        self.assertAgreesOnTheDesktop(page, "Replays/" + replays[0])
        # The page sent the run, and the server's verifier, replaying it with the game's own code, put it on
        # the board under the player's name.
        board = lambda: page.eval("fetch('v1/boards/all?limit=100').then(r => r.json())")  # noqa: E731
        harness.wait_for("the run verified and on the board",
                         lambda: any(e["player"] == name for e in board()["entries"]), 60)

        # What the game wrote is still there after a reload.
        before = self.data_files(page)
        self.assertIn("Replays/" + replays[0], before)
        page.reload()
        page.wait_ready(60)
        self.assertEqual(self.data_files(page), before)

        self.assertEqual(page.eval("bitfall.errors"), [], "the game logged no error")
        self.assertEqual(page.console_errors(), [], "the console shows no error")

    def assertAgreesOnTheDesktop(self, page, path):
        data = bytes(page.eval(f"Array.from(bitfall.readFile({json.dumps(path)}))"))
        with tempfile.TemporaryDirectory(prefix="bitfall-web-replay-") as d:
            replay = os.path.join(d, "web.bfr")
            with open(replay, "wb") as f:
                f.write(data)
            if SHOTS:
                with open(os.path.join(SHOTS, f"replay-{self.size['name']}.bfr"), "wb") as f:
                    f.write(data)
            r = harness.desktop(GAME, "--replay", replay, "--headless")
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr[-2000:])
        report = json.loads(r.stdout.splitlines()[-1])
        print(f"\n{self.size['name']}: the browser's replay on the desktop: {report}", file=sys.stderr)
        self.assertTrue(report["same"], report)
        self.assertNotEqual(report["recordedState"], "", "the browser recorded the run's end")
        self.assertEqual(report["score"], report["recordedScore"])
        self.assertEqual(report["state"], report["recordedState"])


class Phone(PlayedInTheBrowser, unittest.TestCase):
    size = harness.PHONE


class Desktop(PlayedInTheBrowser, unittest.TestCase):
    size = harness.DESKTOP


if __name__ == "__main__":
    if not WEB:
        print(__doc__)
        sys.exit(2)
    if not os.path.exists(os.path.join(WEB, "index.html")):
        print(f"no web build in {WEB} (make web): the browser tests skip")
        sys.exit(77)
    if not os.access(harness.CHROMIUM, os.X_OK):
        print("Chromium is not installed (tools/deps.sh --web): the browser tests skip")
        sys.exit(77)
    if SHOTS:
        os.makedirs(SHOTS, exist_ok=True)
    unittest.main(argv=[sys.argv[0], "-v"])
