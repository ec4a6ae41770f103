# SPDX-License-Identifier: GPL-3.0-or-later
"""What the browser tests and the web benchmark share: a bitfall-server serving a web build on loopback,
Debian's Chromium headless in a profile folder of its own, driven over its DevTools protocol, and the pictures
it takes."""
import base64
import io
import json
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import websocket
from PIL import Image

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"

# Phone-sized and desktop-sized pages: CSS pixels, device pixels per CSS pixel, touch.
PHONE = {"name": "phone", "width": 540, "height": 960, "scale": 2, "touch": True}
DESKTOP = {"name": "desktop", "width": 1366, "height": 768, "scale": 1, "touch": False}

# The game lays itself out on this portrait screen, letterboxed into whatever it is shown on.
REFERENCE = (1080, 1920)


class Failure(Exception):
    pass


def wait_for(what, check, seconds, step=0.05):
    """check()'s first true value within `seconds`, or Failure naming `what`."""
    end = time.monotonic() + seconds
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure(f"{what}: not within {seconds} s")
        time.sleep(step)


def _unprivileged():
    """Run as root (CI), the browser runs as `nobody`: Chromium will not run as root without giving up its
    sandbox."""
    return pwd.getpwnam("nobody") if os.geteuid() == 0 else None


def _own(path, user):
    if user:
        os.chown(path, user.pw_uid, user.pw_gid)


class Server:
    """bitfall-server serving `web` beside its API on a free loopback port, with a throwaway store."""

    def __init__(self, binary, web, workers=0):
        self.dir = tempfile.mkdtemp(prefix="bitfall-web-server-")
        port_file = os.path.join(self.dir, "port")
        self.log_path = os.path.join(self.dir, "server.log")
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen(
            [binary, "--listen", "127.0.0.1:0", "--port-file", port_file, "--db",
             os.path.join(self.dir, "store.db"), "--workers", str(workers), "--web", web],
            stdout=self.log, stderr=subprocess.STDOUT)

        def port():
            if self.process.poll() is not None:
                raise Failure("bitfall-server stopped:\n" + self.read_log())
            try:
                with open(port_file) as f:
                    return int(f.read().strip() or 0)
            except (OSError, ValueError):
                return 0

        self.port = wait_for("bitfall-server listening", port, 60)
        self.url = f"http://127.0.0.1:{self.port}/"

    def read_log(self):
        with open(self.log_path) as f:
            return f.read()

    def close(self):
        self.process.send_signal(signal.SIGTERM)
        self.process.wait(30)
        self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)


class Chromium:
    """Debian's Chromium, headless, in a new profile folder, listening for DevTools on a loopback port of its
    choosing. Every host name but 127.0.0.1 resolves to nothing, and the browser's own background traffic
    (updates, safe browsing, metrics) is off, so nothing leaves the machine."""

    def __init__(self):
        if not os.access(CHROMIUM, os.X_OK):
            raise Failure("Chromium is not installed (tools/deps.sh --web installs it)")
        user = _unprivileged()
        self.profile = tempfile.mkdtemp(prefix="bitfall-chromium-")
        _own(self.profile, user)
        args = [
            CHROMIUM, "--headless=new", "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
            f"--user-data-dir={self.profile}", "--no-first-run", "--no-default-browser-check",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-extensions", "--disable-default-apps", "--no-pings", "--metrics-recording-only",
            "--disable-breakpad", "--disable-crash-reporter", "--password-store=basic", "--use-mock-keychain",
            "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
            "--disable-features=Translate,MediaRouter,OptimizationHints,DialMediaRouteProvider",
            # Software rendering: WebGL 2 on SwiftShader, as on a machine without a GPU.
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
            "--mute-audio", "about:blank",
        ]
        env = dict(os.environ, HOME=self.profile)
        if user:
            args = ["runuser", "-u", "nobody", "--", "env", f"HOME={self.profile}"] + args
        self.log = open(os.path.join(tempfile.gettempdir(), f"bitfall-chromium-{os.getpid()}.log"), "w")
        self.process = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT, env=env,
                                        start_new_session=True)
        active = os.path.join(self.profile, "DevToolsActivePort")

        def endpoint():
            if self.process.poll() is not None:
                raise Failure("Chromium stopped at start; see " + self.log.name)
            try:
                with open(active) as f:
                    lines = f.read().split("\n")
                return (int(lines[0]), lines[1]) if len(lines) > 1 and lines[1] else None
            except (OSError, ValueError):
                return None

        port, path = wait_for("Chromium's DevTools", endpoint, 60)
        self.cdp = Cdp(f"ws://127.0.0.1:{port}{path}")

    def page(self, size):
        """A tab in a browser context of its own: its storage (IndexedDB, the game's saves) starts empty."""
        return Page(self.cdp, size)

    def close(self):
        try:
            self.cdp.send("Browser.close", timeout=10)
        except Exception:
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait(10)
        self.cdp.close()
        self.log.close()
        # The browser's log is kept only where it stopped at start (the message names it).
        os.unlink(self.log.name)
        shutil.rmtree(self.profile, ignore_errors=True)


class Cdp:
    """The DevTools protocol over one WebSocket to the browser; pages are sessions on it (flat mode)."""

    def __init__(self, url):
        self.ws = websocket.create_connection(url, timeout=120, suppress_origin=True)
        self.next_id = 0
        self.events = []  # every event received, in order: (sessionId, method, params)

    def send(self, method, params=None, session=None, timeout=60):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.ws.send(json.dumps(message))
        end = time.monotonic() + timeout
        while True:
            self.ws.settimeout(max(0.05, end - time.monotonic()))
            try:
                reply = json.loads(self.ws.recv())
            except websocket.WebSocketTimeoutException:
                raise Failure(f"{method}: no answer within {timeout} s")
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise Failure(f"{method}: {reply['error'].get('message')}")
                return reply.get("result", {})
            if "method" in reply:
                self.events.append((reply.get("sessionId"), reply["method"], reply.get("params", {})))

    def close(self):
        self.ws.close()


class Page:
    """One tab at one page size, with what its console and the game say kept as it goes."""

    def __init__(self, cdp, size):
        self.cdp, self.size = cdp, size
        self.context = cdp.send("Target.createBrowserContext")["browserContextId"]
        self.target = cdp.send("Target.createTarget",
                               {"url": "about:blank", "browserContextId": self.context})["targetId"]
        self.session = cdp.send("Target.attachToTarget", {"targetId": self.target, "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            self.send(domain + ".enable")
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": size["width"], "height": size["height"], "deviceScaleFactor": size["scale"],
                   "mobile": size["touch"]})
        if size["touch"]:
            self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.send("Emulation.setFocusEmulationEnabled", {"enabled": True})

    def send(self, method, params=None, timeout=60):
        return self.cdp.send(method, params, self.session, timeout)

    def close(self):
        # The context itself (kept in memory, as every context but the first is) goes with the browser: disposing
        # of it at once can wait on the closing tab for long. A tab that does not close quickly is left to the
        # browser's end too: what failed in it matters more.
        try:
            self.cdp.send("Target.closeTarget", {"targetId": self.target}, timeout=10)
        except Failure as e:
            print(f"the {self.size['name']} page did not close: {e}", file=sys.stderr)

    def go(self, url):
        start = len(self.cdp.events)
        self.send("Page.navigate", {"url": url})
        wait_for(url, lambda: self._event_since(start, "Page.loadEventFired"), 60, 0.1)

    def reload(self):
        """Loads the page again, as a player's reload does, and waits for the new document's load event."""
        start = len(self.cdp.events)
        self.send("Page.reload", {"ignoreCache": False})
        wait_for("the reloaded page", lambda: self._event_since(start, "Page.loadEventFired"), 60, 0.1)

    def _event_since(self, start, method):
        self.cdp.send("Browser.getVersion")  # takes in what has come meanwhile, whatever the page is doing
        return any(s == self.session and m == method for s, m, _ in self.cdp.events[start:])

    def eval(self, expression, timeout=60):
        """The expression's value (a Promise awaited), as JSON; a thrown error becomes Failure."""
        r = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                           "returnByValue": True, "timeout": int(timeout * 1000)},
                      timeout=timeout + 5)
        if "exceptionDetails" in r:
            d = r["exceptionDetails"]
            raise Failure(f"{expression}: " + (d.get("exception", {}).get("description") or d.get("text", "")))
        return r["result"].get("value")

    def wait_ready(self, seconds=30):
        """Waits for the title's first frame (bitfall.ready); if it never comes, says what the page showed and
        logged."""
        start = len(self.cdp.events)
        try:
            wait_for("the page's script", lambda: self.eval("typeof window.bitfall === 'object'"), seconds)
            self.eval("bitfall.ready", timeout=seconds)
        except Failure as e:
            shown = self.eval("(document.getElementById('status') || {}).textContent", timeout=10)
            said = [" ".join(str(a.get("value", "")) for a in p.get("args", []))
                    for s, m, p in self.cdp.events[start:] if s == self.session and m == "Runtime.consoleAPICalled"]
            raise Failure(f"{e}; the page shows {shown!r}; its console, last lines: {said[-20:]}")

    def read(self, path, field=None):
        args = json.dumps(path) + ("" if field is None else ", " + json.dumps(field))
        return self.eval(f"bitfall.read({args})")

    def has(self, path, field):
        """Whether the driver can read the field (the object exists in a loaded scene)."""
        return self.eval(f"(() => {{ try {{ bitfall.read({json.dumps(path)}, {json.dumps(field)}); return true; }}"
                         f" catch (e) {{ return false; }} }})()")

    def wait_value(self, path, field, value, seconds):
        return wait_for(f"{path} {field} = {value!r}",
                        lambda: self.has(path, field) and self.read(path, field) == value, seconds, 0.1)

    # Input, as the page gets it from a person: a finger, the mouse, keys.
    def tap(self, x, y, seconds=0.1):
        """A finger (on a touch page) or the mouse pressed at a point of the page for `seconds`."""
        if self.size["touch"]:
            self.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
            time.sleep(seconds)
            self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        else:
            # A mouse comes to a place before it presses there; the game's window learns it has the mouse then.
            self.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
            time.sleep(0.05)
            for kind in ("mousePressed", "mouseReleased"):
                self.send("Input.dispatchMouseEvent",
                          {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})
                time.sleep(seconds)

    def tap_past_title(self):
        """From the title, once it may be left, to the main menu. While the title may still be skipped, a click
        (a moment's press) only skips to its end and a second one goes on; a finger held for a few frames does
        both at once."""
        x, y = self.size["width"] / 2, self.size["height"] / 2
        self.wait_value("@TitleScreen", "TitleScreen.AllowContinue", True, 30)
        self.tap(x, y)
        in_menu = lambda: self.has("@MainMenu", "MainMenu.enabled")  # noqa: E731
        wait_for("the title skipped or left",
                 lambda: in_menu() or not self.read("@TitleScreen", "TitleScreen.AllowSkip"), 5)
        if not in_menu():
            self.tap(x, y)
        self.wait_value("@MainMenu", "MainMenu.enabled", True, 15)

    def sign_in(self, name, ok_point):
        """In the menu of a page played online: the name typed into the sign-in prompt and OK tapped, as a new
        player does."""
        wait_for("the sign-in prompt", lambda: self.has("@SignInPrompt", "SignInPrompt.enabled"), 15, 0.1)
        self.type_text(name)
        self.tap(*self.reference_to_page(ok_point))
        wait_for("the sign-in prompt gone", lambda: not self.has("@SignInPrompt", "SignInPrompt.enabled"), 15, 0.1)

    KEYS = {"Space": (" ", 32), "Enter": ("Enter", 13), "Escape": ("Escape", 27), "A": ("a", 65),
            "D": ("d", 68), "W": ("w", 87), "ArrowDown": ("ArrowDown", 40)}

    def key(self, name, down=True):
        key, code = self.KEYS[name]
        params = {"type": "keyDown" if down else "keyUp", "key": key,
                  "code": "Key" + name if len(name) == 1 else name,
                  "windowsVirtualKeyCode": code, "nativeVirtualKeyCode": code}
        if down and len(key) == 1:
            params["text"] = key
        self.send("Input.dispatchKeyEvent", params)

    def type_text(self, text):
        """Letters and digits typed on the keyboard, one key at a time."""
        for c in text:
            code = ord(c.upper()) if c.isalnum() else 189
            name = ("Key" + c.upper()) if c.isalpha() else ("Digit" + c) if c.isdigit() else "Minus"
            for kind in ("keyDown", "keyUp"):
                params = {"type": kind, "key": c, "code": name, "windowsVirtualKeyCode": code,
                          "nativeVirtualKeyCode": code}
                if kind == "keyDown":
                    params["text"] = c
                self.send("Input.dispatchKeyEvent", params)
            time.sleep(0.03)

    def press(self, name, seconds=0.1):
        self.key(name, True)
        time.sleep(seconds)
        self.key(name, False)

    def reference_to_page(self, point):
        """A point of the reference screen (as the desktop build's driver gives it) in CSS pixels of the page."""
        w, h = self.size["width"], self.size["height"]
        s = min(w / REFERENCE[0], h / REFERENCE[1])
        return ((w - REFERENCE[0] * s) / 2 + point[0] * s, (h - REFERENCE[1] * s) / 2 + point[1] * s)

    def screenshot(self, path=None):
        data = base64.b64decode(self.send("Page.captureScreenshot", {"format": "png"})["data"])
        if path:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        return Image.open(io.BytesIO(data)).convert("RGB")

    def console_errors(self):
        """What the page's console showed at error level: console.error, uncaught exceptions, failed loads."""
        errors = []
        for session, method, p in self.cdp.events:
            if session != self.session:
                continue
            if method == "Runtime.consoleAPICalled" and p.get("type") in ("error", "assert"):
                errors.append(" ".join(str(a.get("value", a.get("description", ""))) for a in p.get("args", [])))
            elif method == "Runtime.exceptionThrown":
                d = p.get("exceptionDetails", {})
                errors.append(d.get("exception", {}).get("description") or d.get("text", ""))
            elif method == "Log.entryAdded" and p.get("entry", {}).get("level") == "error":
                errors.append(p["entry"].get("text", "") + " " + p["entry"].get("url", ""))
        return errors


# The desktop build beside the browser.
def desktop(game, *args, script=None, timeout=120):
    """The desktop game, headless unless told otherwise, in a data folder of its own; its standard output."""
    with tempfile.TemporaryDirectory(prefix="bitfall-desktop-") as data:
        extra = []
        if script is not None:
            path = os.path.join(data, "script.json")
            with open(path, "w") as f:
                json.dump(script, f)
            extra = ["--headless", "--script", path]
        r = subprocess.run([game, "--data-dir", os.path.join(data, "d"), *extra, *args], capture_output=True,
                           text=True, timeout=timeout)
        return r


def reference_points(game, services=None):
    """Where the desktop build puts the buttons the tests tap, in reference pixels: the menu's PLAY, the touch
    buttons, and the pause menu's way back to the main menu once its panel has come in."""
    steps = [{"load": "MainMenu"}, {"frames": 30}, {"pointer_down": "Menu/Play"}, {"pointer_up": True},
             {"load": "Play"},
             {"wait_until": {"get": "#Player", "field": "Player.curState"}, "equals": "PlayerIdle_State",
              "max_seconds": 10},
             {"press": "Escape"}, {"frames": 2}, {"release": "Escape"}, {"frames": 90},
             {"pointer_down": "PauseCanvas/Frame/Box/MainMenu"}, {"pointer_up": True}, {"frames": 30},
             {"load": "Play"},
             {"wait_until": {"get": "#Player", "field": "Player.curState"}, "equals": "PlayerIdle_State",
              "max_seconds": 10},
             {"touches": 1}, {"frames": 5}, {"touches": 0}, {"frames": 30}]
    # Last, since pressing them does what they do; with a finger on the screen first, which brings them up
    # where they are drawn for one.
    for button in ("HUD/Launch", "HUD/Left", "HUD/Right", "HUD/Pause"):
        steps += [{"pointer_down": button}, {"pointer_up": True}]
    r = desktop(game, script=steps)
    if r.returncode != 0:
        raise Failure("the desktop build cannot find the buttons:\n" + r.stdout + r.stderr)
    lines = r.stdout.splitlines()
    if services:
        # The sign-in prompt a game played online opens in the menu.
        r = desktop(game, "--services", services, script=[
            {"load": "MainMenu"}, {"frames": 60}, {"pointer_down": "SignInPanel/Window/OK"}, {"pointer_up": True}])
        if r.returncode != 0:
            raise Failure("the desktop build cannot find the sign-in prompt:\n" + r.stdout + r.stderr)
        lines += r.stdout.splitlines()
    points = {}
    for line in lines:
        step = json.loads(line)
        if "at" in step:
            points[step["pointer_down"]] = step["at"]
    return points



# Pictures: what is drawn, and where.
def _content_mask(image, view):
    """Rows of the letterboxed view, each a list of booleans: a pixel that stands out of the dark backdrop (text,
    the logo; not the faint grid)."""
    x0, y0, w, h = view
    # At one size, so that pictures of any size are measured alike.
    crop = image.crop((x0, y0, x0 + w, y0 + h)).resize((540, 960), Image.BILINEAR)
    return crop, [max(p) > 110 for p in crop.getdata()]


def letterbox(width, height):
    s = min(width / REFERENCE[0], height / REFERENCE[1])
    w, h = round(REFERENCE[0] * s), round(REFERENCE[1] * s)
    return ((width - w) // 2, (height - h) // 2, w, h)


def drawn_fraction(image):
    """The share of pixels that are not the colour most of the picture has."""
    small = image.resize((image.width // 4 or 1, image.height // 4 or 1))
    colours = small.getcolors(small.width * small.height)
    most = max(colours)[1]
    return sum(n for n, c in colours if max(abs(a - b) for a, b in zip(c, most)) > 24) / (small.width * small.height)


def text_bands(image):
    """The horizontal bands of drawn content (lines of text, the logo) in the letterboxed view, top to bottom, each
    as its box (left, top, right, bottom) in fractions of the view, so that pictures of any size compare."""
    view = letterbox(image.width, image.height)
    crop, mask = _content_mask(image, view)
    w, h = crop.width, crop.height
    rows = [mask[y * w:(y + 1) * w] for y in range(h)]
    min_pixels = max(2, w // 400)
    gap = max(2, h // 300)
    bands, start, last = [], None, None
    for y, row in enumerate(rows):
        if sum(row) >= min_pixels:
            if start is None:
                start = y
            elif y - last > gap:
                bands.append((start, last))
                start = y
            last = y
    if start is not None:
        bands.append((start, last))
    boxes = []
    for top, bottom in bands:
        if bottom - top + 1 < h // 400:
            continue
        cols = [any(rows[y][x] for y in range(top, bottom + 1)) for x in range(w)]
        left = cols.index(True)
        right = w - 1 - cols[::-1].index(True)
        boxes.append((left / w, top / h, (right + 1) / w, (bottom + 1) / h))
    return boxes


def boxes_match(a, b, tolerance):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))
