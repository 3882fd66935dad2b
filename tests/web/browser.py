#!/usr/bin/python3
"""The browser build in a real headless Chromium (SwiftShader WebGL2), served on 127.0.0.1 by
korvanne-services --web over a redis-server of its own, driven through the DevTools protocol:
load the page, see it sign in to the service over fetch, click through the tutorial's start to
the village by pointer events, play the tutorial's run, come home and find the record and the
day's score on the service, reload and find the record and the same player, and see a second
tab refused.

    browser.py SITE SERVICES OUT     (OUT gets the screenshots, the browser's log and figures)
Exit 0 on success, 1 on a failed check, 77 when Chromium or redis-server is missing.
"""
import base64
import json
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request
import zlib

import websocket

FAILED = []
NO_LOCKS = "without Web Locks"
NO_LOCKS_JS = "delete Navigator.prototype.locks;"


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    if not ok:
        FAILED.append(what)
    return ok


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(what, predicate, timeout, step=0.1):
    end = time.time() + timeout
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    raise TimeoutError(what)


class Page:
    """One tab, spoken to over its DevTools websocket."""

    def __init__(self, ws_url, log):
        self.ws = websocket.create_connection(ws_url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.log = log
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Log.enable")

    def call(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == mine:
                if "error" in msg:
                    raise RuntimeError(method + ": " + json.dumps(msg["error"]))
                return msg.get("result", {})
            self.note(msg)

    def note(self, msg):
        m = msg.get("method")
        if m == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in msg["params"]["args"])
            self.log.write("console: " + text + "\n")
        elif m == "Runtime.exceptionThrown":
            self.log.write("exception: " + json.dumps(msg["params"]["exceptionDetails"])[:2000] + "\n")
        elif m == "Log.entryAdded":
            self.log.write("log: " + msg["params"]["entry"].get("text", "") + "\n")

    def eval(self, expression):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError(expression + ": " + json.dumps(r["exceptionDetails"])[:500])
        return r["result"].get("value")

    def probe(self):
        text = self.eval("typeof Module !== 'undefined' && Module._korvanne_probe && "
                         "Module.korvanneFirstFrame !== undefined ? "
                         "Module.UTF8ToString(Module._korvanne_probe()) : null")
        return json.loads(text) if text else None

    def canvas_origin(self):
        r = self.eval("(function(){var b=Module.canvas.getBoundingClientRect();return [b.left,b.top];})()")
        return r[0], r[1]

    def mouse(self, kind, x, y, buttons):
        ox, oy = self.canvas_origin()
        params = {"type": kind, "x": ox + x, "y": oy + y, "button": "left", "buttons": buttons,
                  "clickCount": 1 if kind != "mouseMoved" else 0, "pointerType": "mouse"}
        self.call("Input.dispatchMouseEvent", **params)

    def click_at(self, x, y):
        self.mouse("mouseMoved", x, y, 0)
        self.mouse("mousePressed", x, y, 1)
        time.sleep(0.08)  # held over a frame or two, as a finger
        self.mouse("mouseReleased", x, y, 0)

    def control(self, name):
        p = self.probe()
        for c in (p or {}).get("controls", []):
            if c["name"] == name:
                return c
        return None

    def click(self, name, timeout=20):
        c = wait_for("the control " + name, lambda: self.control(name), timeout)
        self.click_at(c["x"], c["y"])

    def screenshot(self, path):
        data = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        with open(path, "wb") as f:
            f.write(data)
        return data

    def close(self):
        self.ws.close()


def png_pixels(data):
    """RGB(A) rows of an 8-bit truecolour PNG, as Chromium writes them."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype in (2, 6)
            channels = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def not_blank(data):
    """A picture with a scene and an interface: many colours, and no one colour nearly everywhere."""
    width, height, channels, rows = png_pixels(data)
    counts = {}
    for y in range(0, height, 4):
        row = rows[y]
        for x in range(0, width, 4):
            i = x * channels
            key = (row[i] >> 3, row[i + 1] >> 3, row[i + 2] >> 3)
            counts[key] = counts.get(key, 0) + 1
    total = sum(counts.values())
    return len(counts) >= 50 and max(counts.values()) < 0.6 * total, len(counts)


def redis_call(port, *args):
    """One command to the test's redis-server, its reply decoded (enough RESP for the checks)."""
    with socket.create_connection(("127.0.0.1", port), timeout=5) as sock:
        out = "*%d\r\n" % len(args) + "".join("$%d\r\n%s\r\n" % (len(a.encode()), a) for a in args)
        sock.sendall(out.encode())
        f = sock.makefile("rb")

        def read():
            line = f.readline().rstrip(b"\r\n")
            kind, rest = line[:1], line[1:]
            if kind in (b"+", b"-"):
                return rest.decode()
            if kind == b":":
                return int(rest)
            if kind == b"$":
                n = int(rest)
                return None if n < 0 else f.read(n + 2)[:-2].decode("utf-8", "replace")
            if kind == b"*":
                n = int(rest)
                return None if n < 0 else [read() for _ in range(n)]
            raise RuntimeError("redis: " + line.decode())

        return read()


def api(base, method, path, body=None, token=None):
    """A call to korvanne-services as any client makes it: status and JSON answer."""
    req = urllib.request.Request(base.rstrip("/") + path, method=method,
                                 data=json.dumps(body).encode() if body is not None else None)
    req.add_header("Content-Type", "application/json")
    if token:
        req.add_header("Authorization", "Bearer " + token)
    try:
        with urllib.request.urlopen(req, timeout=10) as r:
            return r.status, json.load(r)
    except urllib.error.HTTPError as e:
        return e.code, None


def percentiles(values):
    v = sorted(values)
    if not v:
        return {}
    pick = lambda p: v[min(len(v) - 1, int(p * (len(v) - 1) + 0.5))]
    return {"n": len(v), "p50": pick(0.5), "p95": pick(0.95), "p99": pick(0.99)}


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    site, services_exe, out = sys.argv[1:]
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    redis_exe = shutil.which("redis-server")
    if not chromium or not redis_exe:
        print("skipped: no chromium or redis-server")
        return 77
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="korvanne-browser-")
    children = []
    log = open(os.path.join(out, "browser.log"), "w")
    try:
        redis_port = free_port()
        children.append(subprocess.Popen(
            [redis_exe, "--bind", "127.0.0.1", "--port", str(redis_port), "--dir", work,
             "--save", "", "--appendonly", "no", "--protected-mode", "yes"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for("redis-server", lambda: socket.socket().connect_ex(("127.0.0.1", redis_port)) == 0, 10)
        service = subprocess.Popen(
            [services_exe, "--redis", "127.0.0.1:%d" % redis_port, "--listen", "127.0.0.1:0",
             "--web", site], stdout=subprocess.PIPE, stderr=log, text=True)
        children.append(service)
        line = service.stdout.readline()
        if "://" not in line:
            raise RuntimeError("korvanne-services did not start: " + line)
        url = line.strip().split()[-1] + "/"
        print("serving " + url, flush=True)

        profile = os.path.join(work, "profile")
        browser = subprocess.Popen(
            [chromium, "--headless=new", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
             "--user-data-dir=" + profile, "--remote-debugging-port=0", "--remote-allow-origins=*",
             "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             "--ignore-gpu-blocklist", "--window-size=540,960", "--autoplay-policy=user-gesture-required",
             "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
             "about:blank"], stdout=log, stderr=log)
        children.append(browser)
        port_file = os.path.join(profile, "DevToolsActivePort")
        wait_for("Chromium's DevTools port", lambda: os.path.exists(port_file) and open(port_file).read().count("\n") >= 1, 30)
        devtools = int(open(port_file).read().split("\n")[0])

        def tabs():
            with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % devtools) as r:
                return [t for t in json.load(r) if t["type"] == "page"]

        page = Page(wait_for("a tab", tabs, 10)[0]["webSocketDebuggerUrl"], log)
        started = time.time()
        page.call("Page.navigate", url=url)
        first = wait_for("the first frame", page.probe, 120, 0.25)
        first_ms = page.eval("Module.korvanneFirstFrame")
        check(True, "the page shows its first frame %.0f ms after navigation (%.1f s to here)"
              % (first_ms, time.time() - started))
        check(not page.eval("Array.from(document.scripts).some(s => s.src && !s.src.startsWith(location.origin))"),
              "the page loads no script from elsewhere")
        # The page's own server is the service: the game signs in there by itself.
        online = wait_for("the sign-in", lambda: (lambda o: o if o["signedIn"] else None)(page.probe()["online"]), 30)
        player = online["player"]
        check(bool(player) and not online["unreachable"],
              "the game signs in to the page's service over fetch (player %s)" % player)
        sizes = {}
        for name in ("index.html", "korvanne.js", "korvanne.wasm", "korvanne.data"):
            with open(os.path.join(site, name), "rb") as f:
                raw = f.read()
            sizes[name] = (len(raw), len(zlib.compress(raw, 9)) + 18)

        # The start: the loading screen, the language, the story pages, the greeting.
        page.click("LoadingScreen.Button", 60)
        wait_for("the loading screen to go", lambda: not page.probe()["loading"], 30)
        audio = page.eval("(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none'")
        check(audio in ("running", "none"), "audio after the first click: " + audio)
        page.click("StartTutorial.English")
        for n in (1, 2):
            wait_for("start page %d" % (n - 1), lambda: page.probe()["startPage"] == n - 1, 20)
            page.click("StartTutorial.Set")
        wait_for("the last start page", lambda: page.probe()["startPage"] == 2, 20)
        page.click("StartTutorial.Set")
        wait_for("the greeting", lambda: page.probe()["startPage"] == -1 and page.control("TutorialController.NextStep"), 20)
        page.click("TutorialController.NextStep")
        wait_for("the guide to the play button", lambda: page.probe()["step"] == 1, 20)
        shot1 = page.screenshot(os.path.join(out, "1_village.png"))
        ok, colours = not_blank(shot1)
        check(ok, "the village screenshot is not blank (%d colours)" % colours)
        check(page.probe()["mode"] == 0, "the tutorial's start leads to the village")

        # The tutorial's run: a finger held on the trees as the camera flies on, till 20 wood.
        page.click("PlayButton")
        wait_for("the run", lambda: page.probe()["mode"] == 1, 30)
        frames_before = len(page.eval("Module.korvanneFrames"))
        page.eval("window.korvanneRaf = []; (function tick(t){ korvanneRaf.push(t); "
                  "if (korvanneRaf.length < 100000) requestAnimationFrame(tick); })(performance.now())")
        held = None
        end = time.time() + 180
        while time.time() < end:
            p = page.probe()
            if p["step"] >= 3:
                break
            t = p["tree"]
            if t is None:
                if held:
                    page.mouse("mouseReleased", held[0], held[1], 0)
                    held = None
            elif held is None:
                page.mouse("mouseMoved", t["x"], t["y"], 0)
                page.mouse("mousePressed", t["x"], t["y"], 1)
                held = (t["x"], t["y"])
            else:
                page.mouse("mouseMoved", t["x"], t["y"], 1)
                held = (t["x"], t["y"])
            time.sleep(0.05)
        if held:
            page.mouse("mouseReleased", held[0], held[1], 0)
        p = page.probe()
        check(p["step"] >= 3, "holding on trees gathers the tutorial's wood (step %d)" % p["step"])
        shot2 = page.screenshot(os.path.join(out, "2_farming.png"))
        ok, colours = not_blank(shot2)
        check(ok, "the run's screenshot is not blank (%d colours)" % colours)
        raf = page.eval("korvanneRaf")
        work_ms = page.eval("Module.korvanneFrames")[frames_before:]
        drawn_at = page.eval("Module.korvanneFrameTimes")[frames_before:]

        revision = p["revision"]
        page.click("SwitchGameMode.ToVillage")
        home = wait_for("the village with the run's summary", lambda: (lambda q: q if q["mode"] == 0 and q["summary"] else None)(page.probe()), 30)
        check(home["revision"] > revision, "coming home saves the record (revision %d)" % home["revision"])
        page.screenshot(os.path.join(out, "3_summary.png"))
        saved = home["revision"]
        wood = home["wood"]

        # The record and the day's score reach the service: the cloud copy, and the board a
        # rival reads.
        def cloud_version():
            v = redis_call(redis_port, "HGET", "{p:%s}:save" % player, "version")
            return int(v) if v else 0
        version = wait_for("the cloud copy", cloud_version, 20)
        data = redis_call(redis_port, "HGET", "{p:%s}:save" % player, "data") or ""
        check(version >= 1 and '"revision"' in data, "the record is in the cloud copy (version %d, %d bytes)"
              % (version, len(data)))
        boards = wait_for("the day's score", lambda: [k for k in redis_call(redis_port, "KEYS", "{b:*}:scores")
                                                     if redis_call(redis_port, "ZSCORE", k, player)], 20)
        board = boards[0][3:boards[0].rindex(":", 0, boards[0].index("}"))]
        status, rival = api(url, "POST", "/v1/register", {"name": "Rival"})
        status, top = api(url, "GET", "/v1/boards/%s/top?count=10" % board, token=(rival or {}).get("token"))
        check(status == 200 and any(e["player"] == player for e in top["entries"]),
              "a rival finds the browser's player on the day board %s" % board)
        # A desktop player on the same service, whom the browser's next start meets as a rival.
        console = os.environ.get("KORVANNE_CONSOLE")
        if console:
            desk = os.path.join(work, "desktop")
            run = subprocess.run([console, "--data-dir", desk, "--services", url.rstrip("/")],
                                 input="start\nservices wait\nset Save.Score 4321\n"
                                       "services name \"Desktop Ann\"\nservices wait\npause\nservices wait\n",
                                 capture_output=True, text=True, timeout=120)
            check(run.returncode == 0, "a desktop player reports a score to the same service")
        synced = page.eval("Module.korvanneSynced")

        # Hidden, the game pauses (and saves); shown again, it resumes.
        hide = ("(function(h){Object.defineProperty(document,'hidden',{configurable:true,get:()=>h});"
                "Object.defineProperty(document,'visibilityState',{configurable:true,get:()=>h?'hidden':'visible'});"
                "document.dispatchEvent(new Event('visibilitychange'));})(%s)")
        page.eval(hide % "true")
        p = page.probe()
        check(p["paused"] and p["revision"] > saved, "a hidden page pauses the game and saves the record")
        page.eval(hide % "false")
        check(not page.probe()["paused"], "the page shown again resumes the game")
        saved = page.probe()["revision"]
        wait_for("the record written to IndexedDB", lambda: page.eval("Module.korvanneSynced") > synced, 10)
        time.sleep(0.5)

        # A second tab finds the game open and refuses.
        def second_tab(what, shot=None):
            with urllib.request.urlopen(urllib.request.Request(
                    "http://127.0.0.1:%d/json/new?about:blank" % devtools, method="PUT")) as r:
                tab = Page(json.load(r)["webSocketDebuggerUrl"], log)
            if NO_LOCKS in what:
                tab.call("Page.addScriptToEvaluateOnNewDocument", source=NO_LOCKS_JS)
            tab.call("Page.navigate", url=url)
            refused = wait_for("the second tab's answer", lambda: tab.eval(
                "typeof Module !== 'undefined' && Module.korvanneRefused === true"), 15, 0.25)
            check(refused and tab.eval("Module.korvanneFirstFrame === undefined"), what)
            if shot:
                tab.screenshot(os.path.join(out, shot))
            text = tab.eval("document.getElementById('status').textContent")
            check("another tab" in text, "the refusing tab says why: " + text)
            tab.call("Page.close")
            tab.close()

        second_tab("a second tab refuses while the first plays", "4_second_tab.png")
        # Where the page has no Web Locks (plain http from another machine), the same by a
        # BroadcastChannel: from the reload on, both tabs go without.
        page.call("Page.addScriptToEvaluateOnNewDocument", source=NO_LOCKS_JS)

        # A reload keeps the record.
        page.call("Page.reload")
        time.sleep(0.5)
        again = wait_for("the first frame after the reload", page.probe, 120, 0.25)
        check(again["revision"] >= saved, "the reload finds the record (revision %d, saved %d)"
              % (again["revision"], saved))
        again = wait_for("the sign-in after the reload", lambda: (lambda q: q if q["online"]["signedIn"] else None)(page.probe()), 30)
        check(again["online"]["player"] == player, "after the reload the game is the same player on the service")
        if console:
            met = wait_for("the desktop rival", lambda: [r for r in page.probe()["online"]["rivals"]
                                                        if r["name"] == "Desktop Ann"], 30)
            check(met[0]["score"] == 4321, "the browser's next start meets the desktop player as a rival (%s)" % met)
        page.click("LoadingScreen.Button", 60)
        back = wait_for("the village after the reload",
                        lambda: (lambda q: q if not q["loading"] else None)(page.probe()), 30)
        time.sleep(1.0)
        back = page.probe()
        # A newcomer would meet the start pages again; the record's player does not.
        check(abs(back["wood"] - wood) < 1e-3 and back["startPage"] == -1 and back["mode"] == 0,
              "the record after the reload has the run's wood (%.0f), past the start pages (step %d)"
              % (back["wood"], back["step"]))
        page.screenshot(os.path.join(out, "5_after_reload.png"))
        if console:
            # The rivals' window on the map, as the player opens it.
            page.click("SwitchGameMode.ToMap")
            page.click("LeaderboardWindowOpen.OpenLeaderBoard")
            time.sleep(1.0)
            ok, colours = not_blank(page.screenshot(os.path.join(out, "7_rivals.png")))
            check(ok, "the rivals' window on the map is drawn (%d colours)" % colours)
            page.click("LeaderboardUI.Close")

        second_tab("a second tab refuses while the first plays, " + NO_LOCKS)

        # A wide window: the game keeps its portrait shape, letterboxed in the middle, and draws
        # at the new size.
        page.call("Emulation.setDeviceMetricsOverride", width=1280, height=720, deviceScaleFactor=1,
                  mobile=False)
        time.sleep(1.5)
        box = page.eval("(function(){var b=Module.canvas.getBoundingClientRect();"
                        "return [b.left,b.top,b.width,b.height,Module.canvas.width,Module.canvas.height];})()")
        wide = page.probe()
        check(abs(box[2] / box[3] - 9 / 16) < 0.01 and box[3] == 720 and abs(box[0] * 2 + box[2] - 1280) < 2
              and box[4] == round(box[2]) and box[5] == 720 and wide["height"] == 720,
              "a wide window letterboxes the portrait game (canvas %s)" % box)
        page.screenshot(os.path.join(out, "6_wide.png"))
        page.call("Emulation.clearDeviceMetricsOverride")

        figures = {"first_frame_ms": first_ms, "frame_work_ms": percentiles(work_ms),
                   "drawn_interval_ms": percentiles([b - a for a, b in zip(drawn_at, drawn_at[1:])]),
                   "browser_frame_interval_ms": percentiles([b - a for a, b in zip(raf, raf[1:])]),
                   "bytes": {k: {"raw": v[0], "gzip": v[1]} for k, v in sizes.items()},
                   "gzip_total": sum(v[1] for v in sizes.values())}
        with open(os.path.join(out, "figures.json"), "w") as f:
            json.dump(figures, f, indent=2)
        print(json.dumps(figures), flush=True)
        page.close()
    except Exception as e:  # a step that never came: say which, keep the log
        check(False, "%s: %s" % (type(e).__name__, e))
    finally:
        for c in reversed(children):
            c.send_signal(signal.SIGTERM)
            try:
                c.wait(10)
            except subprocess.TimeoutExpired:
                c.kill()
        log.close()
        shutil.rmtree(work, ignore_errors=True)
    print("browser: %s" % ("all checks pass" if not FAILED else "%d failed" % len(FAILED)))
    return 1 if FAILED else 0


if __name__ == "__main__":
    sys.exit(main())
