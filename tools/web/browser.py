"""Headless chromium driven over the DevTools protocol on a pipe, and out/web served on 127.0.0.1."""

import contextlib
import functools
import http.server
import json
import os
import select
import shutil
import subprocess
import tempfile
import threading
import time

CHROMIUM = "/usr/bin/chromium"
# On a machine running more than its cores can (many tests at once on few cores), a wait lasts longer in
# proportion, up to this many times: a page that loads in a second when idle may take a minute then.
MOST_CROWDING = 8
# Nothing that reaches for the network.
FLAGS = [
    "--headless=new", "--no-first-run", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--disable-quic", "--remote-debugging-pipe", "--autoplay-policy=user-gesture-required",
    "about:blank",
]
# Where WebGL draws: chromium's own software renderer, which needs no display (the tests' choice), or the
# display's GL driver, the one that the native show draws with (under Xvfb, the same software rasterizer).
BACKENDS = {
    "swiftshader": ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
    "gl": ["--use-angle=gl", "--ignore-gpu-blocklist"],
}


def deadline_after(seconds):
    """The moment `seconds` from now, stretched by how crowded the machine's cores are."""
    crowding = min(MOST_CROWDING, max(1.0, os.getloadavg()[0] / len(os.sched_getaffinity(0))))
    return time.monotonic() + seconds * crowding


class Quiet(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, served, **kwargs):
        self.served = served
        super().__init__(*args, **kwargs)

    def log_message(self, *args):
        pass

    def log_request(self, code="-", size="-"):
        if self.served is not None:
            self.served.append((self.path, int(code)))


@contextlib.contextmanager
def serve(directory, served=None, handler=Quiet):
    """Serves `directory` on 127.0.0.1 at a free port with `handler` (a subclass of Quiet); yields the base
    URL. Each request's path and status go into the list `served`, when given."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(handler, directory=directory, served=served))
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield "http://127.0.0.1:%d/" % server.server_address[1]
    finally:
        server.shutdown()
        server.server_close()


class Browser:
    """One headless chromium with one page; every call raises on a protocol error or after `timeout` s."""

    def __init__(self, width=1024, height=768, extra_flags=(), backend="swiftshader"):
        self.profile = tempfile.mkdtemp(prefix="show-chromium-")
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        flags = BACKENDS[backend] + FLAGS + list(extra_flags) + (["--no-sandbox"] if os.geteuid() == 0 else [])
        self.process = subprocess.Popen(
            [CHROMIUM, "--user-data-dir=" + self.profile, "--window-size=%d,%d" % (width, height)] + flags,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, close_fds=False,
            preexec_fn=lambda: (os.dup2(to_browser_r, 3), os.dup2(from_browser_w, 4)))
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            self.page(domain + ".enable")
        self.page("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                  mobile=False)

    def close(self):
        with contextlib.suppress(OSError):
            self.call("Browser.close", timeout=10)
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _read_message(self, deadline):
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.from_browser], [], [], left)[0]:
                raise TimeoutError("no answer from chromium")
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise OSError("chromium closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, session=None, timeout=60, **params):
        self.next_id += 1
        request = {"id": self.next_id, "method": method, "params": params}
        if session:
            request["sessionId"] = session
        os.write(self.to_browser, json.dumps(request).encode() + b"\0")
        deadline = deadline_after(timeout)
        while True:
            message = self._read_message(deadline)
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def page(self, method, timeout=60, **params):
        return self.call(method, session=self.session, timeout=timeout, **params)

    def open(self, url, timeout=60):
        """Loads `url` and waits until its document has loaded."""
        self.page("Page.navigate", url=url)
        self.wait_for("location.href == %s && document.readyState == 'complete'" % json.dumps(url), timeout)

    def reload(self, timeout=60):
        """Reloads the page and waits until the new document has loaded."""
        self.evaluate("window.reloading = true")
        self.page("Page.reload")
        self.wait_for("!window.reloading && document.readyState == 'complete'", timeout)

    def evaluate(self, expression, timeout=60):
        result = self.page("Runtime.evaluate", timeout=timeout, expression=expression, awaitPromise=True,
                           returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout):
        """Polls `expression` until it is truthy; returns its value."""
        started = time.monotonic()
        deadline = deadline_after(timeout)
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.1)
        raise TimeoutError("%s still false after %.0f s" % (expression, time.monotonic() - started))

    def screenshot(self, width, height):
        """The top-left width x height pixels of the page as PNG bytes."""
        import base64
        shot = self.page("Page.captureScreenshot", format="png",
                         clip={"x": 0, "y": 0, "width": width, "height": height, "scale": 1})
        return base64.b64decode(shot["data"])

    def errors(self):
        """Console errors and uncaught exceptions seen so far."""
        found = []
        for event in self.events:
            method, params = event["method"], event.get("params", {})
            if method == "Runtime.exceptionThrown":
                found.append(params["exceptionDetails"].get("text", "exception"))
            elif method == "Runtime.consoleAPICalled" and params["type"] == "error":
                found.append(" ".join(str(a.get("value", a.get("description"))) for a in params["args"]))
            elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
                found.append(params["entry"]["text"])
        return found
