#!/usr/bin/env python3
"""Writes a random input script for a long headless run: four players join and
leave, fire, thrust, turn and warp, games start again after each game over.
Keys that end the program or the game (Escape, Alt+F4, the close button) are
left out, so the run ends only at its frame limit.

usage: make_soak_script.py FRAMES [SEED] > script.txt
"""
import random
import sys

frames = int(sys.argv[1])
rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 1)

# Player 1 and 4 keyboards, player 2 the mouse, player 3 a joystick (the default control set).
P1 = ["Z", "X", "PERIOD", "COMMA", "SLASH"]
P4 = ["LEFT", "DOWN", "NUMPAD2", "NUMPAD1", "NUMPAD3", "NUMPAD0"]
lines = ["# soak: %d frames" % frames, "joystick Soakpad 2 4"]
f = 30
lines.append("%d press SPACE" % f)
while f < frames - 10:
    f += rng.randint(1, 12)
    r = rng.random()
    if r < 0.30:
        lines.append("%d hold %s %d" % (f, rng.choice(P1), rng.randint(1, 90)))
    elif r < 0.50:
        lines.append("%d hold %s %d" % (f, rng.choice(P4), rng.randint(1, 90)))
    elif r < 0.60:
        lines.append("%d mouse %d %d" % (f, rng.randint(-40, 40), rng.randint(-40, 40)))
    elif r < 0.68:
        button = rng.choice(["left", "right", "middle"])
        lines.append("%d button %s down" % (f, button))
        lines.append("%d button %s up" % (f + rng.randint(1, 60), button))
    elif r < 0.76:
        lines.append("%d joy 0 axis %d %d" % (f, rng.randint(0, 1), rng.randint(0, 65535)))
    elif r < 0.84:
        b = rng.randint(0, 3)
        lines.append("%d joy 0 button %d down" % (f, b))
        lines.append("%d joy 0 button %d up" % (f + rng.randint(1, 60), b))
    elif r < 0.87:
        lines.append("%d press F%d" % (f, rng.randint(1, 4)))  # join or leave
    elif r < 0.93:
        lines.append("%d press SPACE" % f)  # player 1's warp, or a new game on the title
    else:
        lines.append("%d press RETURN" % f)  # player 2's warp
# Script lines must come in frame order.
lines[2:] = sorted(lines[2:], key=lambda line: int(line.split()[0]))
print("\n".join(lines))
