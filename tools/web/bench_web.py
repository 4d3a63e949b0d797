#!/usr/bin/python3
"""./zarvo.sh bench-web: the web build's figures in headless Chromium.

- The game's frame cost at the desktop bench's full frame load, in the browser
  (with and without Asyncify) against the native build in the same run.
- The cost of showing a whole new canvas each frame at 1280 x 720 and 1920 x 1080
  (the backend's presenter: one putImageData per frame), and the frames per
  second the page keeps doing it.
- The web backend's presenting step at full load in each beam look (Thin,
  Bright, Glow) beside Thin, at 1280 x 720 and 1920 x 1080, in its own bench
  program with the page's script; and what a glow drawn by the page itself (a
  canvas blur filter over the whole picture) would cost instead.
- Start-up to the title from a fresh profile, the data download from localhost
  included, less the game's own fixed wait (the palette's 0.5 s; the start-up
  text test is skipped with the page's #notest), and the bytes the server sent
  for that first visit (pre-compressed files where the browser takes them).

The native figure needs build/bench/zarvo_bench (./zarvo.sh bench builds it);
without it the browser's figures stand alone."""
import asyncio
import os
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import cdp  # noqa: E402

FULL_LOAD = re.compile(r"full load \(129 junk, 201 shots.*median (\d+) us, p99 (\d+) us")

# The title is up when its top line ("PRESS SPACE TO BEGIN") is drawn: checked
# at every animation frame, in milliseconds since the page was opened.
TITLE_WATCH = """window.titleAt = 0;
(function watch() {
  const c = document.getElementById('screen');
  if (c && c.width > 0 && window.Module && Module.zarvoWeb && Module.zarvoWeb.presented) {
    const w = Math.round(c.width * 0.2), h = Math.round(c.height / 30);
    const d = c.getContext('2d').getImageData(Math.round(c.width * 0.4), 0, w, h).data;
    let lit = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] | d[i + 1] | d[i + 2]) lit++;
    if (lit > 50) { window.titleAt = performance.now(); return; }
  }
  requestAnimationFrame(watch);
})();"""

# A pad in the first slot, so that the default control set's joystick player
# finds one and start-up asks nothing.
FAKE_PAD = """navigator.getGamepads = () => [{id: 'bench pad', index: 0, connected: true, axes: [0, 0, 0, 0],
  buttons: Array.from({length: 16}, () => ({pressed: false, value: 0}))}];"""

PRESENT = """(async () => {
  const results = {};
  for (const [w, h] of [[1280, 720], [1920, 1080]]) {
    const c = document.createElement('canvas');
    c.style.cssText = 'position:fixed;inset:0;width:100%;height:100%;object-fit:contain;z-index:5';
    document.body.appendChild(c);
    const present = Module.zarvoWeb.makePresenter(c);
    const pixels = new Uint8ClampedArray(w * h * 4);
    const frame = () => new Promise(r => requestAnimationFrame(r));
    const costs = [];
    let start = 0;
    for (let i = 0; i < 200; i++) {
      await frame();
      if (i === 20) start = performance.now();
      const u32 = new Uint32Array(pixels.buffer);
      u32.fill(0xff000000 | (i * 0x010305));  // a whole new picture every frame
      const t0 = performance.now();
      present(pixels, w, h, 0, 0, w, h);
      c.getContext('2d').getImageData(0, 0, 1, 1);  // wait for the upload to finish
      if (i >= 20) costs.push(performance.now() - t0);
    }
    await frame();
    const seconds = (performance.now() - start) / 1000;
    costs.sort((a, b) => a - b);
    results[w + 'x' + h] = {median: costs[costs.length >> 1], p99: costs[Math.floor(costs.length * 0.99)],
                            fps: 180 / seconds};
    c.remove();
  }
  return results;
})()"""


# The page's own way to a glow, as a possible stand-in for the backend's: the
# picture drawn, then drawn again blurred and added (a canvas filter), every
# frame over the whole canvas, against drawing it once; a test picture of
# lines, timed to the end of the drawing.
CANVAS_GLOW = """(async () => {
  const results = {};
  for (const [w, h] of [[1280, 720], [1920, 1080]]) {
    const src = document.createElement('canvas'), dst = document.createElement('canvas');
    src.width = dst.width = w; src.height = dst.height = h;
    dst.style.cssText = 'position:fixed;inset:0;width:100%;height:100%;object-fit:contain;z-index:5';
    document.body.appendChild(dst);
    const s = src.getContext('2d'), d = dst.getContext('2d', {alpha: false});
    const frame = () => new Promise(r => requestAnimationFrame(r));
    for (const glow of [false, true]) {
      const costs = [];
      for (let i = 0; i < 140; i++) {
        await frame();
        s.fillStyle = '#000'; s.fillRect(0, 0, w, h);
        s.strokeStyle = '#6f6';
        s.beginPath();
        for (let k = 0; k < 300; k++) {
          s.moveTo((k * 37 + i) % w, (k * 53) % h);
          s.lineTo((k * 91 + 40) % w, (k * 17 + i) % h);
        }
        s.stroke();
        const t0 = performance.now();
        d.globalCompositeOperation = 'copy'; d.filter = 'none';
        d.drawImage(src, 0, 0);
        if (glow) { d.globalCompositeOperation = 'lighter'; d.filter = 'blur(2px)'; d.drawImage(src, 0, 0); }
        d.getImageData(0, 0, 1, 1);  // wait for the drawing to finish
        if (i >= 20) costs.push(performance.now() - t0);
      }
      costs.sort((a, b) => a - b);
      results[w + 'x' + h + (glow ? ' glow' : ' plain')] = costs[costs.length >> 1];
    }
    dst.remove();
  }
  return results;
})()"""

# The web backend's presenting step in each look: "  1280x720  Glow ... / Thin 1.23".
WEB_PRESENT = re.compile(r"^\s+(\d+)x(\d+)\s+(\w+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)", re.M)


def native_figure(build):
    exe = Path(build) / "bench" / "zarvo_bench"
    if not exe.exists():
        return None
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    out = subprocess.run([str(exe), "frame load"], capture_output=True, text=True, env=env, check=True).stdout
    m = FULL_LOAD.search(out)
    return int(m.group(1)), int(m.group(2))


async def bench_output(browser, url):
    page = await cdp.open_page(browser, url)
    await page.wait_for("typeof Module !== 'undefined' && Module.benchEnded", 600, "the bench to end")
    out = "\n".join(await page.eval("Module.benchOutput"))
    await page.ws.close()
    return out


async def browser_figure(browser, url):
    out = await bench_output(browser, url)
    m = FULL_LOAD.search(out)
    if not m:
        raise SystemExit("bench-web: no frame figure in the browser's output:\n" + out)
    return int(m.group(1)), int(m.group(2))


async def page_figures(browser, base, server):
    ws_page = await cdp.open_page(browser, "about:blank")
    await ws_page.call("Page.addScriptToEvaluateOnNewDocument", source=FAKE_PAD + TITLE_WATCH)
    await ws_page.call("Page.navigate", url=base + "index.html#notest")
    await ws_page.wait_for("typeof Module !== 'undefined' && Module.zarvoStarted > 0", 60, "the game to start")
    started = await ws_page.eval("Module.zarvoStarted") / 1000
    await ws_page.wait_for("window.titleAt > 0", 60, "the title")
    title = await ws_page.eval("window.titleAt") / 1000
    await ws_page.eval("navigator.serviceWorker.ready.then(() => true)", await_promise=True)
    await asyncio.sleep(0.5)
    sent = server.handler.sent[0]  # the first visit, the offline copy's worker included
    boxes = await ws_page.eval("Module.zarvoWeb.boxCount || 0")
    await asyncio.sleep(1)
    present = await ws_page.eval(PRESENT, await_promise=True)
    glow = await ws_page.eval(CANVAS_GLOW, await_promise=True)
    await ws_page.ws.close()
    return started, title, boxes, present, glow, sent


async def look_figures(browser, base):
    """The backend's presenting step at full load in each beam look: rows of
    (size, look, present median, p99, game steps median, passes per second)."""
    out = await bench_output(browser, base + "bench.html?js=zarvo_web_bench_present.js&args=web%20present")
    rows = [(f"{m[0]}x{m[1]}", m[2], *map(float, m[3:])) for m in WEB_PRESENT.findall(out)]
    if len(rows) != 6:
        raise SystemExit("bench-web: no figures for the beam looks in the browser's output:\n" + out)
    return rows


def main():
    web = Path(sys.argv[1] if len(sys.argv) > 1 else "build-web").resolve()
    native = Path(sys.argv[2] if len(sys.argv) > 2 else "build").resolve()
    server, port = cdp.serve(str(web))
    base = f"http://127.0.0.1:{port}/"
    with tempfile.TemporaryDirectory(prefix="zarvo-web-bench-", ignore_cleanup_errors=True) as profile:
        browser = cdp.Browser(profile)
        try:
            started, title, boxes, present, glow, sent = asyncio.run(page_figures(browser, base, server))
            looks = asyncio.run(look_figures(browser, base))
            nat1 = native_figure(native)
            web_async = asyncio.run(browser_figure(browser, base + "bench.html?js=zarvo_web_bench.js&args=frame"))
            web_plain = asyncio.run(
                browser_figure(browser, base + "bench.html?js=zarvo_web_bench_plain.js&args=frame"))
            nat2 = native_figure(native)
        finally:
            browser.close()
    server.shutdown()
    files = sum(web.joinpath(f"zarvo_V1.{x}").stat().st_size for x in ("js", "wasm", "data"))
    print("== web: start-up")
    print(f"  first visit: {sent / 1e6:.2f} MB transferred (the files: {files / 1e6:.2f} MB; target: under 2 MB)")
    print(f"  page opened to the game's start (download from localhost, compile): {started:.2f} s; "
          f"to the title: {title:.2f} s; less the palette's 0.5 s wait: {title - 0.5:.2f} s "
          f"(target: under 2 s; {boxes} boxes)")
    print("== web: frame cost at full load (129 junk, 201 shots, 32 weapon instances, 4 ships), 1920x1080")
    if nat1 and nat2:
        nat = min(nat1[0], nat2[0])
        print(f"  native: median {nat1[0]} / {nat2[0]} us (before / after the browser runs)")
        versus = lambda f: f"{f / nat:.2f} x native"  # noqa: E731
    else:
        print(f"  native: no {native}/bench/zarvo_bench (./zarvo.sh bench builds it); browser figures alone")
        versus = lambda f: "no native figure"  # noqa: E731
    print(f"  browser, Asyncify build (as played): median {web_async[0]} us, p99 {web_async[1]} us: "
          f"{versus(web_async[0])} (target: within 2 x)")
    print(f"  browser, without Asyncify: median {web_plain[0]} us, p99 {web_plain[1]} us: "
          f"{versus(web_plain[0])}; Asyncify costs {100 * (web_async[0] / web_plain[0] - 1):+.0f} %")
    print("== web: showing a whole new canvas every frame (one putImageData, software compositing)")
    for size, f in present.items():
        print(f"  {size}: median {f['median']:.2f} ms, p99 {f['p99']:.2f} ms per frame; "
              f"{f['fps']:.0f} frames per second kept")
    print("== web: the presenting step per pass at full load in each beam look (changed parts, one upload)")
    thin = {}
    for size, look, median, p99, steps, passes in looks:
        thin.setdefault(size, median)
        print(f"  {size} {look:6}: median {median:.2f} ms, p99 {p99:.2f} ms ({median / thin[size]:.2f} x Thin); "
              f"game steps {steps:.2f} ms; {passes:.0f} passes per second kept")
    print("== web: the page's own glow (a canvas blur filter added over the whole picture) against drawing it once")
    for size in ("1280x720", "1920x1080"):
        plain, blurred = glow[size + " plain"], glow[size + " glow"]
        print(f"  {size}: drawn once {plain:.2f} ms, with the filter's glow {blurred:.2f} ms per frame "
              f"(the glow alone {blurred - plain:.2f} ms)")


if __name__ == "__main__":
    main()
