#!/usr/bin/env python3
"""Writes a random input script for a long headless run: four players join and
leave, fire, thrust, turn and warp, games start again after each game over,
and now and then the menu is opened and closed again. Keys that end the
program or the game (Alt+F4, the close button, the menu's Quit row) are left
out, so the run ends only at its frame limit. The console is not visited: its
key works only in a game, and a script cannot tell whether a game is running.

usage: make_soak_script.py FRAMES [SEED] > script.txt
"""
import random
import sys

frames = int(sys.argv[1])
rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 1)

# Player 1 and 4 keyboards, player 2 the mouse, player 3 a joystick (the default control set).
P1 = ["Z", "X", "PERIOD", "COMMA", "SLASH"]
P4 = ["LEFT", "DOWN", "NUMPAD2", "NUMPAD1", "NUMPAD3", "NUMPAD0"]

actions = []  # (first frame, last frame, script lines)
f = 40
while f < frames - 100:
    f += rng.randint(1, 12)
    r = rng.random()
    if r < 0.30:
        n = rng.randint(1, 90)
        actions.append((f, f + n, ["%d hold %s %d" % (f, rng.choice(P1), n)]))
    elif r < 0.50:
        n = rng.randint(1, 90)
        actions.append((f, f + n, ["%d hold %s %d" % (f, rng.choice(P4), n)]))
    elif r < 0.60:
        actions.append((f, f, ["%d mouse %d %d" % (f, rng.randint(-40, 40), rng.randint(-40, 40))]))
    elif r < 0.68:
        button, n = rng.choice(["left", "right", "middle"]), rng.randint(1, 60)
        actions.append((f, f + n, ["%d button %s down" % (f, button), "%d button %s up" % (f + n, button)]))
    elif r < 0.76:
        actions.append((f, f, ["%d joy 0 axis %d %d" % (f, rng.randint(0, 1), rng.randint(0, 65535))]))
    elif r < 0.84:
        b, n = rng.randint(0, 3), rng.randint(1, 60)
        actions.append((f, f + n, ["%d joy 0 button %d down" % (f, b), "%d joy 0 button %d up" % (f + n, b)]))
    elif r < 0.87:
        actions.append((f, f + 1, ["%d press F%d" % (f, rng.randint(1, 4))]))  # join or leave
    elif r < 0.93:
        actions.append((f, f + 1, ["%d press SPACE" % f]))  # player 1's warp, or a new game on the title
    else:
        actions.append((f, f + 1, ["%d press RETURN" % f]))  # player 2's warp

# Menu visits, each alone in its stretch of frames: open, move the selection, close.
visits = []
m = rng.randint(300, 700)
while m < frames - 100:
    visits.append((m, m + 60, ["%d press ESCAPE" % m, "%d press DOWN" % (m + 25), "%d hold ESCAPE 3" % (m + 40)]))
    m += rng.randint(600, 1500)
clear = [a for a in actions if not any(a[0] <= v[1] + 5 and v[0] - 5 <= a[1] for v in visits)]

lines = [line for a in clear + visits for line in a[2]]
lines.sort(key=lambda line: int(line.split()[0]))
print("# soak: %d frames, %d menu visits" % (frames, len(visits)))
print("joystick Soakpad 2 4")
print("30 press SPACE")
print("\n".join(lines))
