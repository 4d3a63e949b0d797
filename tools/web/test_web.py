#!/usr/bin/python3
"""./zarvo.sh test-web: the web build in headless Chromium, driven through the
DevTools protocol with the browser's own key events.

Visit 1: the page loads, the start-up box is answered from the keyboard, Space
starts a game (player 1's head-up display appears), thrust moves player 1's
ship, F1 ends the game and the score goes into the high-score table. Visit 2,
in the same browser profile: the table the first visit saved is there.

The high-score table is first set to empty places (-1) so that any score of
the first game, even 0, takes the top line and can be recognised."""
import asyncio
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import cdp  # noqa: E402

PLAYER1 = (96, 255, 96)  # player 1's colour in the Classic theme
SCORES = "/zarvo/HighScores.txt"

# The canvas as counts: player 1's pixels in the head-up display's corner, and
# where the rest of them (the ship) lie.
MEASURE = """(() => {
  const c = document.getElementById('screen'), ctx = c.getContext('2d');
  const d = ctx.getImageData(0, 0, c.width, c.height).data;
  let hud = 0, n = 0, sx = 0, sy = 0;
  for (let y = 0; y < c.height; y++) for (let x = 0; x < c.width; x++) {
    const i = 4 * (y * c.width + x);
    if (d[i] !== %d || d[i + 1] !== %d || d[i + 2] !== %d) continue;
    if (y < c.height / 12) { hud++; continue; }
    if (y > c.height * 0.95) continue;
    n++; sx += x; sy += y;
  }
  return {hud: hud, ship: n, x: n ? sx / n : -1, y: n ? sy / n : -1};
})()""" % PLAYER1


async def answer_boxes(page, seconds):
    """Answers every box that comes up within the time with Enter, as a player would."""
    answered = 0
    deadline = time.time() + seconds
    while time.time() < deadline:
        if await page.eval("Module.zarvoWeb.boxOpen()"):
            await page.press("Enter")
            answered += 1
        await asyncio.sleep(0.1)
    return answered


async def start(browser, url):
    page = await cdp.open_page(browser, url)
    await page.wait_for("typeof Module !== 'undefined' && Module.zarvoStarted > 0", 60, "the game to start")
    return page


async def first_visit(browser, url):
    page = await start(browser, url)
    boxes = 0
    deadline = time.time() + 30
    while await page.eval(f"Module.zarvoWeb.readFile('{SCORES}')") is None:  # written as the title comes up
        assert time.time() < deadline, "the title did not come up"
        boxes += await answer_boxes(page, 0.2)
    await page.eval(f"Module.zarvoWeb.writeFile('{SCORES}', '-1\\r\\n'.repeat(10))")
    boxes += await answer_boxes(page, 1)
    title = await page.eval(MEASURE)
    assert title["hud"] == 0, f"player 1's display shows on the title: {title}"

    await page.press("Space")
    await asyncio.sleep(3.5)  # the level caption and the start of play
    before = await page.eval(MEASURE)
    assert before["hud"] > 200, f"no game started: player 1's display is missing ({before})"
    assert before["ship"] > 5, f"player 1's ship is not on the screen ({before})"
    await page.key("Period", True)  # thrust
    await asyncio.sleep(0.7)
    await page.key("Period", False)
    await asyncio.sleep(0.3)
    after = await page.eval(MEASURE)
    moved = ((after["x"] - before["x"]) ** 2 + (after["y"] - before["y"]) ** 2) ** 0.5
    assert after["ship"] > 5 and moved > 15, f"the ship did not move: {before} -> {after}"
    print(f"test-web: game started (display {before['hud']} px), ship moved {moved:.0f} px "
          f"({before['x']:.0f},{before['y']:.0f}) -> ({after['x']:.0f},{after['y']:.0f}); {boxes} box(es) answered")

    syncs = await page.eval("Module.zarvoWeb.syncs || 0")
    await page.press("F1")  # player 1 leaves: the game ends and the table is saved
    await page.wait_for(f"!Module.zarvoWeb.readFile('{SCORES}').startsWith('-1')", 30, "the saved high score")
    table = await page.eval(f"Module.zarvoWeb.readFile('{SCORES}')")
    await page.wait_for(f"(Module.zarvoWeb.syncs || 0) > {syncs}", 10, "the browser storage to be written")
    await page.ws.close()
    return table


async def second_visit(browser, url, table):
    page = await start(browser, url)
    await answer_boxes(page, 1)
    found = await page.eval(f"Module.zarvoWeb.readFile('{SCORES}')")
    await page.ws.close()
    assert found == table, f"the second visit found another table: {found!r} instead of {table!r}"
    print(f"test-web: the second visit found the first one's high score {table.split()[0]}")


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else "build-web").resolve()
    if not (folder / "zarvo_V1.wasm").exists():
        raise SystemExit(f"test-web: no web build in {folder} (./zarvo.sh web)")
    server, port = cdp.serve(str(folder))
    url = f"http://127.0.0.1:{port}/index.html"
    with tempfile.TemporaryDirectory(prefix="zarvo-web-profile-", ignore_cleanup_errors=True) as profile:
        for visit in (1, 2):
            browser = cdp.Browser(profile)
            try:
                if visit == 1:
                    table = asyncio.run(first_visit(browser, url))
                else:
                    asyncio.run(second_visit(browser, url, table))
            finally:
                browser.close()
    server.shutdown()
    print("test-web: passed")


if __name__ == "__main__":
    main()
