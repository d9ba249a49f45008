#!/usr/bin/env python3
"""The control page in a real headless browser: Debian's chromium driven through chromedriver's WebDriver
protocol. Loads GET /__control/ of a freshly started classday-kit-server, sets a fault with the page's own
controls, plays one headless day of the game against the server, then finds the faulted request (with its
secrets masked) and the fault on the page, clears the fault from the page and saves a screenshot.

usage: control_page_browser_test.py KIT_SERVER GAME DEMO_DATA_DIR [SCREENSHOT.png]
Everything talks to 127.0.0.1 only; every wait is bounded.
"""
import base64
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request

ELEMENT = "element-6066-11e4-a52e-4f735466cecf"  # the W3C WebDriver key of an element reference
FAULTED_PATH = "/gdk/fetchproject.php"
FAULT = "status:503"


def fail(message):
    print("control page test: " + message, file=sys.stderr)
    sys.exit(1)


def http(method, url, body=None, timeout=30):
    data = None if body is None else json.dumps(body).encode()
    request = urllib.request.Request(url, data=data, method=method, headers={"Content-Type": "application/json"})
    try:
        with urllib.request.urlopen(request, timeout=timeout) as reply:
            return json.loads(reply.read() or b"null")
    except urllib.error.HTTPError as error:
        fail(f"{method} {url} answered {error.code}: {error.read()[:500]!r}")


def wait_for(what, probe, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = probe()
        if value:
            return value
        time.sleep(0.2)
    fail("gave up waiting for " + what)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Browser:
    def __init__(self, scratch):
        self.port = free_port()
        self.driver = subprocess.Popen(["chromedriver", f"--port={self.port}", "--allowed-ips=127.0.0.1"],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.base = f"http://127.0.0.1:{self.port}"
        wait_for("chromedriver", self._ready, 20)
        args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--window-size=1400,1000",
                "--user-data-dir=" + os.path.join(scratch, "browser-profile")]
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # chromium refuses to run as root inside its sandbox
        capabilities = {"browserName": "chrome", "goog:chromeOptions": {"binary": shutil.which("chromium"), "args": args}}
        reply = http("POST", self.base + "/session", {"capabilities": {"alwaysMatch": capabilities}}, 60)
        self.session = self.base + "/session/" + reply["value"]["sessionId"]

    def _ready(self):
        try:
            return http("GET", self.base + "/status", timeout=2)["value"]["ready"]
        except (urllib.error.URLError, OSError, ConnectionError):
            return False

    def open(self, url):
        http("POST", self.session + "/url", {"url": url})

    def run(self, script, *args):
        return http("POST", self.session + "/execute/sync", {"script": script, "args": list(args)})["value"]

    def find(self, css):
        return http("POST", self.session + "/element", {"using": "css selector", "value": css})["value"][ELEMENT]

    def type(self, css, text):
        element = self.find(css)
        http("POST", f"{self.session}/element/{element}/clear", {})
        http("POST", f"{self.session}/element/{element}/value", {"text": text})

    def click(self, css):
        http("POST", f"{self.session}/element/{self.find(css)}/click", {})

    def screenshot(self, path):
        with open(path, "wb") as out:
            out.write(base64.b64decode(http("GET", self.session + "/screenshot")["value"]))

    def close(self):
        try:
            http("DELETE", self.session, timeout=10)
        finally:
            self.driver.terminate()
            self.driver.wait(10)


def start_server(binary, data):
    server = subprocess.Popen([binary, "--port", "0", "--data", data], stdout=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    if not line.startswith("listening on http://127.0.0.1:"):
        fail("the kit server did not start: " + line)
    # Its request log goes to stdout; keep the pipe drained so the server never blocks on it.
    subprocess.Popen(["cat"], stdin=server.stdout, stdout=subprocess.DEVNULL)
    return server, line.split("listening on ", 1)[1].strip()


def server_faults(base):
    with urllib.request.urlopen(base + "/__control/faults", timeout=10) as reply:
        return json.loads(reply.read())["faults"]


ROW_OF_FAULTED_REQUEST = """
for (const row of document.querySelectorAll('#requests tr')) {
  const text = (css) => (row.querySelector(css) || {}).textContent || '';
  if (text('.path') === arguments[0] && text('.fault') === arguments[1])
    return {status: text('.status'), fields: [...row.querySelectorAll('.fields span')].map((s) => s.textContent)};
}
return null;
"""


def main():
    if len(sys.argv) < 4:
        fail(__doc__)
    kit_server, game, demo_data = sys.argv[1:4]
    screenshot = sys.argv[4] if len(sys.argv) > 4 else None
    for tool in ("chromium", "chromedriver"):
        if not shutil.which(tool):
            fail(f"'{tool}' is missing: scripts/setup installs it (chromium, chromium-driver)")
    scratch = tempfile.mkdtemp(prefix="classday-control-page.")
    server = browser = None
    try:
        data = os.path.join(scratch, "served")
        shutil.copytree(demo_data, data)
        server, base = start_server(kit_server, data)
        browser = Browser(scratch)
        browser.open(base + "/__control/")
        wait_for("the page's first refresh",
                 lambda: "No faults" in browser.run("return document.querySelector('#faults').textContent"))

        browser.type("#fault-path", FAULTED_PATH)
        browser.type("#fault-text", FAULT)
        browser.click("#fault-set")
        wait_for("the fault set from the page", lambda: server_faults(base) == [{"path": FAULTED_PATH, "fault": FAULT}])
        wait_for("the fault listed on the page", lambda: browser.run(
            "const row = document.querySelector('#faults tr[data-path=\"' + arguments[0] + '\"]');"
            "return row && row.textContent.includes(arguments[1]);", FAULTED_PATH, FAULT))

        game_data = os.path.join(scratch, "game")
        os.mkdir(game_data)
        played = subprocess.run(
            [game, "--headless", "--autoplay", "--days", "1", "--seed", "3", "--dt", "0.1", "--data-dir", game_data,
             "--report", os.path.join(game_data, "report.json"), "--log-file", os.path.join(game_data, "game.log"),
             "--set", "web.kit=" + base, "--set", "web.adservice=" + base],
            env=dict(os.environ, SDL_AUDIODRIVER="dummy"), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            timeout=120)
        if played.returncode != 0:
            fail(f"the game's day ended with {played.returncode}")

        row = wait_for("the faulted request on the page",
                       lambda: browser.run(ROW_OF_FAULTED_REQUEST, FAULTED_PATH, FAULT))
        if row["status"] != "503":
            fail("the faulted request shows status " + row["status"])
        names = [field.split("=", 1)[0] for field in row["fields"]]
        if names[:2] != ["ProjectId", "Signature"] or "Signature=***" not in row["fields"]:
            fail("the request's fields are not shown in order with the signature masked: " + repr(row["fields"]))
        if not browser.run("return document.querySelector('#requests').textContent.includes('/getconfig/pubvendors')"):
            fail("the region check the game made is not on the page")
        if not browser.run("return !!document.querySelector('#catalogue a[href=\"/orvikads/catalogue.json\"]')"):
            fail("no link to the served catalogue")

        if screenshot:
            browser.screenshot(screenshot)
        browser.click(f"#faults tr[data-path='{FAULTED_PATH}'] .clear")
        wait_for("the fault cleared from the page", lambda: server_faults(base) == [])
        print("control page test: fault set and cleared from the page, the day's faulted request shown")
    finally:
        if browser:
            browser.close()
        if server:
            server.terminate()
            server.wait(10)
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
