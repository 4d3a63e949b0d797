#!/usr/bin/python3
"""./zarvo.sh test-web: the web build in headless Chromium, driven through the
DevTools protocol with the browser's own key and touch events.

Visit 1, in a 1280 x 720 window without a gamepad: the page loads and no box
comes up (a browser shows pads only after a press), the picture fills the
page's height with the page's line below it, Space starts a game (player 1's
head-up display appears), thrust moves player 1's ship, Escape through the
pointer lock opens the menu and F9 closes it, sounds are decoded and played,
F1 ends the game and the score goes into the high-score table. Choices made in
the menu (rules, volume) survive a reload as F5 does it; the exit question
takes N (and play goes on) and Y, which ends the program on a page that says
so and offers to play again. Visit 2, in the same browser profile with the
server gone (offline): the page and game come from the offline copy, the
table the first visit saved is there; a gamepad that shows mid-game (as a
browser shows one after its first press) becomes joystick 0, its Start brings
in player 3 and its thrust button moves that ship.

A phone (390 x 844, touch): held upright the page asks to turn it; turned, the
picture fills the screen and the touch controls start a game and fly player 1's
ship with two fingers at once; with player 1 on a joystick (the four-pad set
chosen in the menu) a touch stick and the thrust control fly it; with player 1
on the mouse (a set written over the four-pad one in the page's copy) the stick
points the ship where it points. A tablet held sideways (1180 x 820) shows
player 2's controls on the right half; P2 join brings player 2 in and four
fingers fly both ships. The load failures (data missing, program answered with
a server error, no WebAssembly) each end on a message naming what failed.
Screenshots of the 1280 x 720 page, the turned phone and the tablet are kept
in the build folder as test-web-page.png, test-web-phone*.png and test-web-tablet.png.

The high-score table is first set to empty places (-1) so that any score of
the first game, even 0, takes the top line and can be recognised."""
import asyncio
import base64
import json
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import cdp  # noqa: E402

SCORES = "/zarvo/HighScores.txt"

# The canvas as counts for one player: the most common colour in the player's
# column of the head-up display is taken as the player's colour (unless the
# test names it: junk may cross an empty column); then how many pixels of it
# the column holds, and where the rest of them (the ship) lie.
MEASURE = """((player, want) => {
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
  if (want) { colour = want; hud = counts[want] || 0; }
  const [r, g, b] = colour ? colour.split(',').map(Number) : [-1, -1, -1];
  let n = 0, sx = 0, sy = 0;
  for (let y = Math.floor(c.height / 12); y < c.height * 0.95; y++) for (let x = 0; x < c.width; x++) {
    const i = 4 * (y * c.width + x);
    if (d[i] === r && d[i + 1] === g && d[i + 2] === b) { n++; sx += x; sy += y; }
  }
  return {colour: colour, hud: hud, ship: n, x: n ? sx / n : -1, y: n ? sy / n : -1};
})"""

# A gamepad with the standard mapping in the browser's first slot, shown only
# once the test sets window.testPadShown (as a browser shows a pad after its
# first press); the test sets window.testPad's axes and buttons as a player would.
FAKE_PAD = """window.testPad = {id: 'test pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
  buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
window.testPadShown = false;
navigator.getGamepads = () => window.testPadShown ? [window.testPad] : [];"""


async def snap(page, path):
    """Keeps the canvas as a PNG, to look at when a check fails."""
    shot = await page.eval("document.getElementById('screen').toDataURL()")
    Path(path).write_bytes(base64.b64decode(shot.split(",")[1]))


async def measure(page, player, colour=None):
    return await page.eval(f"{MEASURE}({player}, {json.dumps(colour)})")


async def check_ship_moves(page, player, push, release, hold=0.7):
    """The player's display is up and the ship moves while `push` holds its thrust."""
    before = await measure(page, player)
    if before["ship"] <= 5:
        await snap(page, "test-web-failed.png")
    assert before["ship"] > 5, f"player {player + 1}'s ship is not on the screen ({before})"
    await push()
    await asyncio.sleep(hold)
    await release()
    await asyncio.sleep(0.3)
    after = await measure(page, player)
    moved = ((after["x"] - before["x"]) ** 2 + (after["y"] - before["y"]) ** 2) ** 0.5
    assert after["ship"] > 5 and moved > 15, f"player {player + 1}'s ship did not move: {before} -> {after}"
    return before, after, moved


async def screenshot(page, path):
    """Keeps the whole page as the player sees it."""
    shot = await page.call("Page.captureScreenshot", format="png")
    Path(path).write_bytes(base64.b64decode(shot["data"]))


# Where the picture lies in the page (object-fit: contain) and where the page's line is.
LAYOUT = """(() => {
  const c = document.getElementById('screen'), r = c.getBoundingClientRect();
  const scale = Math.min(r.width / c.width, r.height / c.height);
  const bar = document.getElementById('bar').getBoundingClientRect();
  return {w: c.width * scale, h: c.height * scale, stageW: r.width, stageH: r.height, stageBottom: r.bottom,
          barTop: bar.top, barShown: bar.height > 0, innerW: innerWidth, innerH: innerHeight};
})()"""


async def ini(page):
    return await page.eval("Module.zarvoWeb.readFile('/zarvo/zarvo.ini')")


async def start(browser, url):
    page = await cdp.open_page(browser, url)
    await page.wait_for("typeof Module !== 'undefined' && Module.zarvoStarted > 0", 60, "the game to start")
    return page


async def first_visit(browser, url, folder):
    page = await start(browser, url)
    await page.wait_for(f"Module.zarvoWeb.readFile('{SCORES}') !== null", 30, "the title")  # written as it comes up
    await page.eval(f"Module.zarvoWeb.writeFile('{SCORES}', '-1\\r\\n'.repeat(10))")
    await page.wait_for("Module.zarvoWeb.presented > 130", 30, "the title")
    await asyncio.sleep(0.5)
    boxes = await page.eval("Module.zarvoWeb.boxCount || 0") + await page.eval("Module.zarvoWeb.boxOpen() ? 1 : 0")
    assert boxes == 0, "without a gamepad a box still came up at the start"
    title = await measure(page, 0)  # junk of the title's attract mode may cross the corner

    # The first visit's mode has the page's shape: the picture fills the height,
    # and the page's own line lies below the picture, not over it.
    layout = await page.eval(LAYOUT)
    assert abs(layout["h"] - layout["stageH"]) < 2 and abs(layout["w"] - layout["stageW"]) < 2, \
        f"the picture does not fill the page: {layout}"
    assert layout["barShown"] and layout["barTop"] >= layout["stageBottom"] - 0.5, f"the page's line lies over the picture: {layout}"
    await screenshot(page, folder / "test-web-page.png")

    # The page's buttons: the key panel shows the control set in use (the
    # default: player 1 thrusts with '.' and turns with Z); sound off and on;
    # full screen. A click on them is no click in the game.
    async def click(selector):
        x, y = await page.eval(f"(() => {{ const r = document.querySelector('{selector}').getBoundingClientRect(); "
                               "return [r.x + r.width / 2, r.y + r.height / 2]; })()")
        for kind in ("mousePressed", "mouseReleased"):
            await page.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)
        await asyncio.sleep(0.2)
    await click("#bar .keys-button")
    keys = await page.eval("document.getElementById('keys').hidden ? '' : document.getElementById('keys').innerText")
    for word in ("Default Controls", "Player 4", "Thrust\t.", "Left\tZ", "F1"):
        assert word in keys, f"the key panel lacks {word!r}: {keys!r}"
    await click("#keys .close")
    await click("#bar .sound-button")
    assert await page.eval("[Module.zarvoWeb.muted(), document.querySelector('#bar .sound-button').textContent]") == \
        [True, "Sound off"], "the sound button did not turn the sound off"
    await click("#bar .sound-button")
    assert not await page.eval("Module.zarvoWeb.muted()"), "the sound button did not turn the sound on"
    await click("#bar .full-button")
    await page.wait_for("document.fullscreenElement !== null", 5, "full screen")
    await page.eval("document.exitFullscreen()", await_promise=True)
    assert await page.eval("document.pointerLockElement === null"), "a click on the page's buttons locked the pointer"
    print("test-web: the key panel shows the control set in use; sound off and on; full screen")
    print(f"test-web: no box at the start; the picture fills the {layout['stageW']:.0f} x {layout['stageH']:.0f} "
          f"room above the page's line")

    await page.press("Space")
    await asyncio.sleep(3.5)  # the level caption and the start of play
    game = await measure(page, 0)
    assert game["hud"] > 200 and game["colour"] != title["colour"], \
        f"no game started: player 1's display is missing ({title} -> {game})"
    before, after, moved = await check_ship_moves(page, 0, lambda: page.key("Period", True),
                                                  lambda: page.key("Period", False))
    print(f"test-web: game started (display {game['hud']} px), player 1's ship moved {moved:.0f} px "
          f"({before['x']:.0f},{before['y']:.0f}) -> ({after['x']:.0f},{after['y']:.0f})")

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
    # A short push: the ship already flies towards the top edge.
    await check_ship_moves(page, 0, lambda: page.key("Period", True), lambda: page.key("Period", False), 0.3)
    print("test-web: Escape through the pointer lock opened the menu, F9 closed it")

    # The build's sounds are compressed: the browser must have decoded them.
    sounds = await page.eval("[Module.zarvoWeb.soundsLoaded(), Module.zarvoWeb.soundsDecoded || 0, "
                             "Module.zarvoWeb.soundsPlayed || 0]")
    assert sounds[0] > 10 and sounds[1] > 10 and sounds[2] > 0, f"sounds loaded, decoded and played: {sounds}"
    print(f"test-web: {sounds[0]} sounds loaded, {sounds[1]} files decoded by the browser, {sounds[2]} played")

    syncs = await page.eval("Module.zarvoWeb.syncs || 0")
    await page.press("F1")  # player 1 leaves: the game ends and the table is saved
    await page.wait_for(f"!Module.zarvoWeb.readFile('{SCORES}').startsWith('-1')", 30, "the saved high score")
    table = await page.eval(f"Module.zarvoWeb.readFile('{SCORES}')")
    await page.wait_for(f"(Module.zarvoWeb.syncs || 0) > {syncs}", 10, "the browser storage to be written")
    # The score entered the table: player 1 types initials, and thrust takes
    # each of the three letters (the entry would hold the keys below for 20 s).
    for _ in range(3):
        await page.press("Period", 0.2)
        await asyncio.sleep(0.3)
    await asyncio.sleep(0.5)

    # The page hidden (as when its tab is closed): the settings the shutdown
    # would save go to the browser storage.
    await page.eval("Module.zarvoWeb.removeFile('/saved/zarvo/zarvo.ini')")
    await page.eval("Object.defineProperty(document, 'hidden', {get: () => true}); "
                    "document.dispatchEvent(new Event('visibilitychange'))")
    await page.wait_for("Module.zarvoWeb.readFile('/saved/zarvo/zarvo.ini') !== null", 10,
                        "the settings to be saved as the page is hidden")
    print("test-web: hiding the page saved the settings")

    # Menu choices are saved as they are made: a reload as F5 does it finds them.
    shipped = await ini(page)
    await page.press("Escape")
    await asyncio.sleep(0.5)
    # Rules, the second row: the next; volume, the second row up from the top: two steps down; close.
    for code in ("ArrowDown", "ArrowRight", "ArrowUp", "ArrowUp", "ArrowUp", "ArrowLeft", "ArrowLeft", "Escape"):
        await page.press(code)
        await asyncio.sleep(0.3)
    await page.wait_for(f"Module.zarvoWeb.readFile('/zarvo/zarvo.ini') !== {json.dumps(shipped)}", 10,
                        "the menu's choices to be saved")
    chosen = await ini(page)
    await page.wait_for(f"Module.zarvoWeb.readFile('/saved/zarvo/zarvo.ini') === {json.dumps(chosen)}", 10,
                        "the choices to reach the browser storage")
    await page.call("Page.reload", ignoreCache=False)
    await page.wait_for("typeof Module !== 'undefined' && Module.zarvoStarted > 0", 60, "the reloaded game")
    await page.wait_for("Module.zarvoWeb.presented > 130", 30, "the title after the reload")
    kept = await ini(page)
    assert kept == chosen, f"the reload lost the menu's choices:\n{chosen!r}\n->\n{kept!r}"
    print("test-web: the menu's rules and volume survived a reload")
    for code in ("Escape", "ArrowDown", "ArrowLeft", "Escape"):  # the rules as they were, for the next visit
        await page.press(code)
        await asyncio.sleep(0.3)
    await asyncio.sleep(1)

    # The exit question: N goes back (Space then starts a game), Y ends the program.
    async def ask_to_exit():
        await page.press("Escape")
        await asyncio.sleep(0.5)
        for _ in range(3):  # Quit: the third row up from the top
            await page.press("ArrowUp")
            await asyncio.sleep(0.2)
        await page.press("Enter")
        await asyncio.sleep(0.7)
    before = await measure(page, 0)
    await ask_to_exit()
    await page.press("KeyN")
    await asyncio.sleep(0.5)
    await page.press("Space")
    await asyncio.sleep(3.5)
    game = await measure(page, 0)
    assert game["hud"] > 200 and game["colour"] != before["colour"], f"after N no game started: {before} -> {game}"
    await ask_to_exit()
    await page.press("KeyY")
    await page.wait_for("Module.zarvoEnded === 0 && !!document.getElementById('page-panel')", 10, "the end page")
    text = await page.eval("document.getElementById('page-panel').textContent")
    assert "zarvo has ended" in text and "Play again" in text, f"the end page says {text!r}"
    await page.eval("document.querySelector('#page-panel button').click()")
    await page.wait_for("typeof Module !== 'undefined' && Module.zarvoStarted > 0 && !document.getElementById('page-panel')",
                        60, "the game to start again")
    print("test-web: the exit question took N, then Y ended the program on a page with Play again, which plays again")
    await page.eval("navigator.serviceWorker.ready.then(() => true)", await_promise=True)
    await page.ws.close()
    return table


async def second_visit(browser, url, table):
    """The server is gone: everything comes from the offline copy."""
    page = await cdp.open_page(browser, "about:blank")
    await page.call("Page.addScriptToEvaluateOnNewDocument", source=FAKE_PAD)
    await page.call("Page.navigate", url=url)
    await page.wait_for("typeof Module !== 'undefined' && Module.zarvoStarted > 0", 60, "the game to start")
    await page.wait_for(f"Module.zarvoWeb.readFile('{SCORES}') !== null", 30, "the saved high scores")
    found = await page.eval(f"Module.zarvoWeb.readFile('{SCORES}')")
    assert found == table, f"the second visit found another table: {found!r} instead of {table!r}"
    print(f"test-web: the second visit, offline, started and found the first one's high score {table.split()[0]}")

    # The start-up text test takes 97 event passes; the title follows.
    await page.wait_for("Module.zarvoWeb.presented > 130", 30, "the title")
    await asyncio.sleep(0.5)
    boxes = await page.eval("Module.zarvoWeb.boxCount || 0")
    assert boxes == 0, "with a gamepad the game still asked for a joystick"
    await page.press("Space")
    await asyncio.sleep(1)
    # The pad shows mid-game, as after its first press: it becomes joystick 0,
    # player 3's in the default controls, and its Start (the browser's button 9) brings player 3 in.
    empty = await measure(page, 2)
    await page.eval("window.testPadShown = true")
    await asyncio.sleep(0.5)
    start = "window.testPad.buttons[9].pressed = %s"
    await page.eval(start % "true")
    await asyncio.sleep(0.3)
    await page.eval(start % "false")
    await asyncio.sleep(3.5)
    joined = await measure(page, 2)
    assert empty["ship"] <= 5 < joined["ship"], f"the pad's Start did not bring player 3 in: {empty} -> {joined}"
    print("test-web: a pad that showed mid-game became joystick 0 and its Start brought player 3 in")
    thrust = "window.testPad.buttons[3].pressed = %s"  # the default controls: button 4 (Y) thrusts
    before, after, moved = await check_ship_moves(page, 2, lambda: page.eval(thrust % "true"),
                                                  lambda: page.eval(thrust % "false"))
    print(f"test-web: player 3's ship moved {moved:.0f} px on the gamepad's thrust button")
    await page.ws.close()


# The controls each player's side has; the others (menu, start, ...) are shared.
SIDE_ACTS = ("stick", "left", "thrust", "right", "warp", "fire2", "fire1")


async def centre(page, act, player=0):
    """A touch control's centre and width; player 1's or player 2's side, or a shared one."""
    side = f".side[data-player=\"{player}\"] " if act in SIDE_ACTS else ""
    r = await page.eval(f"(() => {{ const r = document.querySelector('#touch {side}[data-act=\"{act}\"]')"
                        ".getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2, r.width]; })()")
    return r


async def touch(page, kind, points):
    await page.call("Input.dispatchTouchEvent", type=kind,
                    touchPoints=[{"x": x, "y": y, "id": i} for i, (x, y) in points])


async def tap(page, act, wait=0.3):
    x, y, _ = await centre(page, act)
    await touch(page, "touchStart", [(0, (x, y))])
    await asyncio.sleep(0.1)
    await touch(page, "touchEnd", [])
    await asyncio.sleep(wait)


async def hold(page, points, expected):
    """Fingers down on (act, player, dx) controls at once, dx a shift from the
    centre in the control's widths; the controls then held must be `expected`."""
    at = []
    for act, player, dx in points:
        x, y, w = await centre(page, act, player)
        at.append((x + dx * w, y))
    await touch(page, "touchStart", list(enumerate(at)))
    await asyncio.sleep(0.2)
    held = await page.eval("Module.zarvoWeb.touchHeld()")
    assert held == expected, f"{len(points)} fingers hold {held}, not {expected}"


async def let_go(page, shot):
    await screenshot(page, shot)
    await touch(page, "touchEnd", [])
    await asyncio.sleep(0.2)
    held = await page.eval("Module.zarvoWeb.touchHeld()")
    assert held == [], f"lifted fingers still hold {held}"


async def turn(page, width, height):
    """The emulated touch screen at width x height CSS pixels, held the way its shape says."""
    wide = width > height
    await page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=2, mobile=True,
                    screenOrientation={"type": "landscapePrimary" if wide else "portraitPrimary",
                                       "angle": 90 if wide else 0})


async def touch_screen(browser, url, width, height):
    """A touch screen (five fingers) of width x height, the game started on it."""
    page = await cdp.open_page(browser, "about:blank")
    await page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    await turn(page, width, height)
    await page.call("Page.navigate", url=url)
    await page.wait_for("typeof Module !== 'undefined' && Module.zarvoStarted > 0", 60, "the game to start")
    return page


async def second_control_set(page, what, contents=None):
    """The menu's Controls row, the third, moved to the next set (FourPads),
    whose file the test may first replace in the page's copy of the data."""
    if contents is not None:
        await page.eval(f"Module.zarvoWeb.writeFile('/zarvo/Configs/FourPads.Controls', {json.dumps(contents)})")
    for code in ("Escape", "ArrowDown", "ArrowDown", "ArrowRight", "Escape"):
        await page.press(code)
        await asyncio.sleep(0.3)
    await page.wait_for("Module.zarvoWeb.readFile('/zarvo/zarvo.ini').startsWith('FourPads.Controls')", 10,
                        f"the control set ({what})")


async def phone(browser, url, folder):
    page = await touch_screen(browser, url, 390, 844)
    turn_shown = await page.eval("getComputedStyle(document.getElementById('turn')).display")
    assert turn_shown != "none", "held upright, the phone is not asked to be turned"
    await turn(page, 844, 390)
    await page.wait_for("Module.zarvoWeb.presented > 130", 30, "the title")
    await asyncio.sleep(0.5)
    shown = await page.eval("[getComputedStyle(document.getElementById('turn')).display, "
                            "getComputedStyle(document.getElementById('touch')).display, "
                            "Module.zarvoWeb.touchSidesShown()]")
    assert shown[0] == "none" and shown[1] != "none" and shown[2] == 1, \
        f"turned, the page shows {shown} (turn message, touch controls, sides)"
    layout = await page.eval(LAYOUT)
    assert abs(layout["w"] - 844) < 3 and abs(layout["h"] - 390) < 3, f"the picture does not fill the phone: {layout}"
    size = (await centre(page, "thrust"))[2]
    assert size >= 56, f"the touch controls are {size} px, too small for a thumb"

    await tap(page, "start", 3.5)
    game = await measure(page, 0)
    assert game["hud"] > 200, f"the Start control started no game: {game}"
    _, _, moved = await check_ship_moves(page, 0, lambda: hold(page, [("thrust", 0, 0), ("left", 0, 0)],
                                                                ["left", "thrust"]),
                                         lambda: let_go(page, folder / "test-web-phone.png"))
    print(f"test-web: phone: upright it asks to be turned; turned, the picture fills {layout['w']:.0f} x "
          f"{layout['h']:.0f}, Start began a game and two fingers (thrust, left) moved the ship {moved:.0f} px")
    await page.ws.close()


async def phone_stick(browser, url, folder):
    """Player 1 on a joystick: a stick takes the place of left and right, and
    the controls press the joystick's buttons on a pad of their own."""
    page = await touch_screen(browser, url, 844, 390)
    await page.wait_for("Module.zarvoWeb.presented > 130", 30, "the title")
    assert not await page.eval("Module.zarvoWeb.touchStickShown()"), "a keyboard player 1 got the stick"
    await second_control_set(page, "player 1 on joystick 0")
    await page.wait_for("Module.zarvoWeb.touchStickShown()", 5, "the touch stick")
    await tap(page, "start", 3.5)
    _, _, moved = await check_ship_moves(page, 0, lambda: hold(page, [("thrust", 0, 0), ("stick", 0, 0.3)],
                                                                ["stick", "thrust"]),
                                         lambda: let_go(page, folder / "test-web-phone-stick.png"))
    print(f"test-web: phone, player 1 on a joystick: the touch stick and thrust moved the ship {moved:.0f} px")
    await page.ws.close()


def mouse_player_one(default_set):
    """The default control set with player 1 on the mouse: thrust on the right
    button, fire 1 left, fire 2 middle, warp Enter (one field a line: player
    1's device is field 5, its six bindings fields 35 to 40)."""
    lines = default_set.split("\r\n")
    lines[0] = "Mouse Player One"
    lines[4] = " 1 "
    lines[34:40] = [" 2 ", " 0 ", " 0 ", " 1 ", " 4 ", " 13 "]
    return "\r\n".join(lines)


async def phone_mouse(browser, url, folder):
    """Player 1 on the mouse: the stick points the ship (mouse motion), the
    thrust control presses the mouse button the set binds to thrust."""
    page = await touch_screen(browser, url, 844, 390)
    await page.wait_for("Module.zarvoWeb.presented > 130", 30, "the title")
    default = await page.eval("Module.zarvoWeb.readFile('/zarvo/Configs/Default.Controls')")
    await second_control_set(page, "player 1 on the mouse", mouse_player_one(default))
    await page.wait_for("Module.zarvoWeb.touchStickShown()", 5, "the touch stick of a mouse player")
    await tap(page, "start", 3.5)
    # A new ship points up; the stick held to the right turns it there.
    before, after, moved = await check_ship_moves(
        page, 0, lambda: hold(page, [("thrust", 0, 0), ("stick", 0, 0.4)], ["stick", "thrust"]),
        lambda: let_go(page, folder / "test-web-phone-mouse.png"), 1.0)
    dx, dy = after["x"] - before["x"], after["y"] - before["y"]
    assert dx > 2 * abs(dy), f"the ship did not fly where the stick pointed (right): {before} -> {after}"
    print(f"test-web: phone, player 1 on the mouse: with the stick held right and the thrust button, the ship "
          f"turned from up to the right and flew {moved:.0f} px that way")
    await page.ws.close()


async def tablet(browser, url, folder):
    """A tablet held sideways: player 1's controls on the left half, player 2's
    (the default set's mouse player) on the right; P2 join brings player 2 in
    as F2 does, and four fingers fly both ships at once."""
    page = await touch_screen(browser, url, 1180, 820)
    await page.wait_for("Module.zarvoWeb.presented > 130", 30, "the title")
    await asyncio.sleep(0.5)
    assert await page.eval("Module.zarvoWeb.touchSidesShown()") == 2, "the tablet shows one player's controls"
    await page.wait_for("Module.zarvoWeb.touchStickShown(1) && !Module.zarvoWeb.touchStickShown(0)", 5,
                        "the stick for player 2 (mouse) and keys for player 1")
    # Every control of a side lies in its half and is large enough for a thumb.
    for player, acts in ((0, ("left", "thrust", "right", "warp", "fire2", "fire1")),
                         (1, ("stick", "thrust", "warp", "fire2", "fire1"))):
        for act in acts:
            x, _, w = await centre(page, act, player)
            assert w >= 56 and (x + w / 2 <= 590 if player == 0 else x - w / 2 >= 590), \
                f"player {player + 1}'s {act} control lies at {x:.0f} ({w:.0f} px wide)"
    await tap(page, "start", 3.5)
    cyan = "96,255,255"  # player 2's colour in the default set
    assert (await measure(page, 1, cyan))["ship"] <= 5, "player 2 is in before joining"
    await tap(page, "join2", 3.5)
    assert (await measure(page, 1, cyan))["ship"] > 5, "P2 join did not bring player 2 in"

    # Player 1 turns left and thrusts, player 2 points right and thrusts.
    both = [await measure(page, 0), await measure(page, 1, cyan)]
    await hold(page, [("thrust", 0, 0), ("left", 0, 0), ("thrust", 1, 0), ("stick", 1, 0.4)],
               ["2:stick", "2:thrust", "left", "thrust"])
    await asyncio.sleep(1.0)
    await let_go(page, folder / "test-web-tablet.png")
    await asyncio.sleep(0.3)
    after = [await measure(page, 0), await measure(page, 1, cyan)]
    moves = [((a["x"] - b["x"]) ** 2 + (a["y"] - b["y"]) ** 2) ** 0.5 for a, b in zip(both, after)]
    assert min(moves) > 15, f"both ships should have moved: {both} -> {after}"
    assert after[1]["x"] - both[1]["x"] > 2 * abs(after[1]["y"] - both[1]["y"]), \
        f"player 2's ship did not fly where its stick pointed (right): {both[1]} -> {after[1]}"
    print(f"test-web: tablet: two sides of controls; P2 join brought player 2 in; four fingers moved player 1's "
          f"ship {moves[0]:.0f} px and player 2's {moves[1]:.0f} px (to the right, where its stick pointed)")
    await page.ws.close()


# Each failure, and what the page must name.
FAILURES = [
    ("the data missing", {"zarvo_V1.data": 404}, "", ["zarvo_V1.data", "404"]),
    ("a server error for the program", {"zarvo_V1.wasm": 500}, "", ["zarvo_V1.wasm", "500"]),
    ("no WebAssembly", {}, "delete window.WebAssembly;", ["WebAssembly", "browser"]),
]


async def load_failure(browser, url, script, words):
    page = await cdp.open_page(browser, "about:blank")
    if script:
        await page.call("Page.addScriptToEvaluateOnNewDocument", source=script)
    await page.call("Page.navigate", url=url)
    await page.wait_for("!!document.getElementById('page-panel')", 30, "the failure message")
    text = await page.eval("document.getElementById('page-panel').textContent")
    await page.ws.close()
    missing = [w for w in words if w not in text]
    assert not missing, f"the failure message {text!r} does not name {missing}"
    return text


def run_browser(profile, job, **size):
    browser = cdp.Browser(profile, **size)
    try:
        return asyncio.run(job(browser))
    finally:
        browser.close()


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else "build-web").resolve()
    if not (folder / "zarvo_V1.wasm").exists():
        raise SystemExit(f"test-web: no web build in {folder} (./zarvo.sh web)")
    server, port = cdp.serve(str(folder))
    url = f"http://127.0.0.1:{port}/index.html"
    with tempfile.TemporaryDirectory(prefix="zarvo-web-profile-", ignore_cleanup_errors=True) as profile:
        table = run_browser(profile, lambda b: first_visit(b, url, folder))
        server.shutdown()
        server.server_close()
        run_browser(profile, lambda b: second_visit(b, url, table))
    for what, failures, script, words in FAILURES:
        server, port = cdp.serve(str(folder), failures=failures)
        with tempfile.TemporaryDirectory(prefix="zarvo-web-profile-", ignore_cleanup_errors=True) as profile:
            text = run_browser(profile, lambda b: load_failure(b, f"http://127.0.0.1:{port}/index.html", script, words))
        server.shutdown()
        server.server_close()
        print(f"test-web: {what}: the page says {text.splitlines()[0] if text else ''!r}"[:200])
    server, port = cdp.serve(str(folder))
    for step in (phone, phone_stick, phone_mouse, tablet):
        with tempfile.TemporaryDirectory(prefix="zarvo-web-profile-", ignore_cleanup_errors=True) as profile:
            run_browser(profile, lambda b: step(b, f"http://127.0.0.1:{port}/index.html", folder))
    server.shutdown()
    print("test-web: passed")


if __name__ == "__main__":
    main()
