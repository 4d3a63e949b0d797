"""A small driver for headless Chromium through the DevTools protocol: serves
the web build on localhost, opens the page, sends real browser input and
reads the page back. Used by test_web.py and bench_web.py."""
import asyncio
import base64
import json
import os
import re
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.request

import websockets

import serve as web_server  # noqa: E402  (beside this file)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def serve(folder, port=0, failures=None):
    """Serves folder on 127.0.0.1 as web-serve does; returns (server, port)."""
    return web_server.serve(folder, port, failures)


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise SystemExit("test-web: no chromium found (apt-get install chromium)")


class Browser:
    """One headless Chromium with its own profile folder (kept between visits)."""

    def __init__(self, profile, width=1280, height=720):
        self.port = free_port()
        self.log = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(
            [find_chromium(), "--headless=new", "--no-sandbox", "--disable-gpu", "--mute-audio",
             "--autoplay-policy=no-user-gesture-required", "--no-first-run", "--disable-extensions",
             f"--window-size={width},{height}", f"--user-data-dir={profile}",
             f"--remote-debugging-port={self.port}", "about:blank"],
            stdout=self.log, stderr=self.log)
        deadline = time.time() + 30
        while True:
            try:
                with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list", timeout=2) as r:
                    pages = [p for p in json.load(r) if p.get("type") == "page"]
                if pages:
                    self.ws_url = pages[0]["webSocketDebuggerUrl"]
                    break
            except OSError:
                pass
            if time.time() > deadline or self.proc.poll() is not None:
                self.close()
                raise SystemExit("test-web: chromium did not start")
            time.sleep(0.2)

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


class Page:
    def __init__(self, ws):
        self.ws = ws
        self.next_id = 0
        self.console = []

    async def call(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        await self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            message = json.loads(await self.ws.recv())
            if message.get("method") == "Runtime.consoleAPICalled":
                args = message["params"]["args"]
                self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
            elif message.get("method") == "Runtime.exceptionThrown":
                d = message["params"]["exceptionDetails"]; self.console.append("exception: " + str(d.get("exception", {}).get("description", d.get("text")))[:400])
            if message.get("id") == my_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})

    async def eval(self, expression, await_promise=False):
        r = await self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=await_promise)
        if "exceptionDetails" in r:
            raise RuntimeError(f"page: {r['exceptionDetails']}")
        return r.get("result", {}).get("value")

    async def wait_for(self, expression, timeout, what):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if await self.eval(expression):
                return
            await asyncio.sleep(0.05)
        raise AssertionError(f"timed out waiting for {what} ({expression})")

    # Keys by their DOM code; the browser turns these into real keydown/keyup events.
    KEYS = {"Space": (" ", 32), "KeyX": ("x", 88), "KeyZ": ("z", 90), "Period": (".", 190), "Comma": (",", 188),
            "Slash": ("/", 191), "F1": ("F1", 112), "F3": ("F3", 114), "Escape": ("Escape", 27), "Enter": ("Enter", 13),
            "F9": ("F9", 120), "KeyN": ("n", 78), "KeyY": ("y", 89),
            "ArrowDown": ("ArrowDown", 40), "ArrowUp": ("ArrowUp", 38), "ArrowLeft": ("ArrowLeft", 37),
            "ArrowRight": ("ArrowRight", 39)}

    async def key(self, code, down):
        key, vk = self.KEYS[code]
        params = dict(type="keyDown" if down else "keyUp", code=code, key=key, windowsVirtualKeyCode=vk,
                      nativeVirtualKeyCode=vk)
        if down and len(key) == 1:
            params["text"] = key
        await self.call("Input.dispatchKeyEvent", **params)

    async def press(self, code, hold=0.05):
        await self.key(code, True)
        await asyncio.sleep(hold)
        await self.key(code, False)


async def open_page(browser, url):
    ws = await websockets.connect(browser.ws_url, max_size=64 * 1024 * 1024)
    page = Page(ws)
    await page.call("Runtime.enable")
    await page.call("Page.enable")
    await page.call("Page.navigate", url=url)
    return page
