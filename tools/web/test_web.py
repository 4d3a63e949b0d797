#!/usr/bin/python3
"""./zarvo.sh test-web: the web build in headless Chromium, driven through the
DevTools protocol with the browser's own key events.

Visit 1: the page loads, the start-up box (no joystick) is answered from the
keyboard, Space starts a game (player 1's head-up display appears), thrust
moves player 1's ship, Escape through the pointer lock opens the menu and F9
closes it, sounds are decoded and played, F1 ends the game and the score goes into the
high-score table. Visit 2, in the same browser profile, with a gamepad: the
table the first visit saved is there, no box asks for a joystick, F3 brings in
player 3 on the gamepad and its thrust button moves that ship.

The high-score table is first set to empty places (-1) so that any score of
the first game, even 0, takes the top line and can be recognised."""
import asyncio
import base64
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import cdp  # noqa: E402

SCORES = "/zarvo/HighScores.txt"

# The canvas as counts for one player: the most common colour in the player's
# column of the head-up display is taken as the player's colour; then how many
# pixels of it the column holds, and where the rest of them (the ship) lie.
MEASURE = """((player) => {
  const c = document.getElementById('screen'), ctx = c.getContext('2d');
  const d = ctx.getImageData(0, 0, c.width, c.height).data;
  const left = Math.round(c.width * (2 + 3 * player) / 16), right = left + Math.round(c.width * 0.14);
  const counts = {};
  for (let y = 0; y < c.height / 12; y++) for (let x = left; x < right; x++) {
    const i = 4 * (y * c.width + x), key = d[i] + ',' + d[i + 1] + ',' + d[i + 2];
    if (key !== '0,0,0') counts[key] = (counts[key] || 0) + 1;
  }
  let colour = '', hud = 0;
  for (const k in counts) if (counts[k] > hud) { hud = counts[k]; colour = k; }
  const [r, g, b] = colour ? colour.split(',').map(Number) : [-1, -1, -1];
  let n = 0, sx = 0, sy = 0;
  for (let y = Math.floor(c.height / 12); y < c.height * 0.95; y++) for (let x = 0; x < c.width; x++) {
    const i = 4 * (y * c.width + x);
    if (d[i] === r && d[i + 1] === g && d[i + 2] === b) { n++; sx += x; sy += y; }
  }
  return {colour: colour, hud: hud, ship: n, x: n ? sx / n : -1, y: n ? sy / n : -1};
})"""

# A gamepad the page finds in its first slot; the test sets window.testPad's
# axes and buttons as a player would move them.
FAKE_PAD = """window.testPad = {id: 'test pad', index: 0, connected: true, axes: [0, 0, 0, 0],
  buttons: Array.from({length: 16}, () => ({pressed: false, value: 0}))};
navigator.getGamepads = () => [window.testPad];"""


async def snap(page, path):
    """Keeps the canvas as a PNG, to look at when a check fails."""
    shot = await page.eval("document.getElementById('screen').toDataURL()")
    Path(path).write_bytes(base64.b64decode(shot.split(",")[1]))


async def measure(page, player):
    return await page.eval(f"{MEASURE}({player})")


async def check_ship_moves(page, player, push, release):
    """The player's display is up and the ship moves while `push` holds its thrust."""
    before = await measure(page, player)
    if before["ship"] <= 5:
        await snap(page, "test-web-failed.png")
    assert before["ship"] > 5, f"player {player + 1}'s ship is not on the screen ({before})"
    await push()
    await asyncio.sleep(0.7)
    await release()
    await asyncio.sleep(0.3)
    after = await measure(page, player)
    moved = ((after["x"] - before["x"]) ** 2 + (after["y"] - before["y"]) ** 2) ** 0.5
    assert after["ship"] > 5 and moved > 15, f"player {player + 1}'s ship did not move: {before} -> {after}"
    return before, after, moved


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
    await page.wait_for("Module.zarvoWeb.presented > 130", 30, "the title")
    title = await measure(page, 0)  # junk of the title's attract mode may cross the corner

    await page.press("Space")
    await asyncio.sleep(3.5)  # the level caption and the start of play
    game = await measure(page, 0)
    assert game["hud"] > 200 and game["colour"] != title["colour"], \
        f"no game started: player 1's display is missing ({title} -> {game})"
    before, after, moved = await check_ship_moves(page, 0, lambda: page.key("Period", True),
                                                  lambda: page.key("Period", False))
    print(f"test-web: game started (display {game['hud']} px), player 1's ship moved {moved:.0f} px "
          f"({before['x']:.0f},{before['y']:.0f}) -> ({after['x']:.0f},{after['y']:.0f}); {boxes} box(es) answered")

    # A click locks the pointer; Escape then releases it in the browser and
    # still opens the game's menu, which holds the game: thrust moves nothing.
    for kind in ("mousePressed", "mouseReleased"):
        await page.call("Input.dispatchMouseEvent", type=kind, x=640, y=360, button="left", clickCount=1)
    await page.wait_for("document.pointerLockElement !== null", 5, "the pointer lock")
    await page.press("Escape")
    await page.wait_for("document.pointerLockElement === null", 5, "Escape to release the pointer")
    await asyncio.sleep(0.3)
    held = await measure(page, 0)
    await page.key("Period", True)
    await asyncio.sleep(0.7)
    await page.key("Period", False)
    still = await measure(page, 0)
    assert abs(still["x"] - held["x"]) + abs(still["y"] - held["y"]) < 3, f"the menu did not hold the game: {held} -> {still}"
    await page.press("F9")  # the second Escape key closes the menu; play goes on
    await asyncio.sleep(0.3)
    await check_ship_moves(page, 0, lambda: page.key("Period", True), lambda: page.key("Period", False))
    print("test-web: Escape through the pointer lock opened the menu, F9 closed it")

    sounds = await page.eval("[Module.zarvoWeb.soundsLoaded(), Module.zarvoWeb.soundsPlayed || 0]")
    assert sounds[0] > 10 and sounds[1] > 0, f"sounds loaded and played: {sounds}"
    print(f"test-web: {sounds[0]} sounds decoded, {sounds[1]} played")

    syncs = await page.eval("Module.zarvoWeb.syncs || 0")
    await page.press("F1")  # player 1 leaves: the game ends and the table is saved
    await page.wait_for(f"!Module.zarvoWeb.readFile('{SCORES}').startsWith('-1')", 30, "the saved high score")
    table = await page.eval(f"Module.zarvoWeb.readFile('{SCORES}')")
    await page.wait_for(f"(Module.zarvoWeb.syncs || 0) > {syncs}", 10, "the browser storage to be written")

    # The page hidden (as when its tab is closed): the settings the shutdown
    # would save go to the browser storage.
    await page.eval("Module.zarvoWeb.removeFile('/saved/zarvo/zarvo.ini')")
    await page.eval("Object.defineProperty(document, 'hidden', {get: () => true}); "
                    "document.dispatchEvent(new Event('visibilitychange'))")
    await page.wait_for("Module.zarvoWeb.readFile('/saved/zarvo/zarvo.ini') !== null", 10,
                        "the settings to be saved as the page is hidden")
    print("test-web: hiding the page saved the settings")
    await page.ws.close()
    return table


async def second_visit(browser, url, table):
    page = await cdp.open_page(browser, "about:blank")
    await page.call("Page.addScriptToEvaluateOnNewDocument", source=FAKE_PAD)
    await page.call("Page.navigate", url=url)
    await page.wait_for("typeof Module !== 'undefined' && Module.zarvoStarted > 0", 60, "the game to start")
    await page.wait_for(f"Module.zarvoWeb.readFile('{SCORES}') !== null", 30, "the saved high scores")
    found = await page.eval(f"Module.zarvoWeb.readFile('{SCORES}')")
    assert found == table, f"the second visit found another table: {found!r} instead of {table!r}"
    print(f"test-web: the second visit found the first one's high score {table.split()[0]}")

    # The start-up text test takes 97 event passes; the title follows.
    await page.wait_for("Module.zarvoWeb.presented > 130", 30, "the title")
    await asyncio.sleep(0.5)
    boxes = await page.eval("Module.zarvoWeb.boxCount || 0")
    assert boxes == 0, "with a gamepad the game still asked for a joystick"
    await page.press("Space")
    await asyncio.sleep(1)
    await page.press("F3")  # player 3 joins on the gamepad
    await asyncio.sleep(3.5)
    thrust = "window.testPad.buttons[3].pressed = %s"  # the default controls: button 4 thrusts
    before, after, moved = await check_ship_moves(page, 2, lambda: page.eval(thrust % "true"),
                                                  lambda: page.eval(thrust % "false"))
    print(f"test-web: player 3's ship moved {moved:.0f} px on the gamepad's thrust button")
    await page.ws.close()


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
