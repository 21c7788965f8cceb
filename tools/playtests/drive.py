#!/usr/bin/env python3
"""Drives a career level as a person watching the screen would: on a virtual display, it
looks at the road ahead of the car a few times a second and steers towards its middle,
pressing either the HUD's on-screen pedal and arrows with the mouse (one pointer, so it
lets go of the pedal to steer) or the arrow keys. It stops when the game prints its
`result:` line, and writes what it pressed, second by second, as a steps file that
../shared/tools/playtest can replay, plus a few screenshots.

  tools/playtests/drive.py --input mouse|keys --out DIR -- BINARY [GAME ARGS...]

The game is started with --size 1280x720 (the HUD positions below are for that size).
Needs Xvfb, xdotool and imagemagick's import.
"""
import argparse
import os
import re
import subprocess
import sys
import time

WIDTH, HEIGHT = 1280, 720
# Centres of the HUD's hold buttons at 1280x720.
MOUSE = {"Up": (1170, 600), "Down": (1000, 625), "Left": (105, 610), "Right": (275, 610)}
# The HUD's "respawn at the last ring" button.
RESPAWN_BUTTON = (1020, 60)
# Rows ahead of the car where the road is read; the car itself sits lower.
BAND = (275, 320)


def grab(display):
    raw = subprocess.run(["import", "-display", display, "-window", "root", "-depth", "8", "ppm:-"],
                         capture_output=True, check=True).stdout
    m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", raw)
    w, h = int(m.group(1)), int(m.group(2))
    return w, h, raw[m.end():]


def is_road(r, g, b):
    # The asphalt is a blue-grey, lit or in shadow (buildings' dark faces are neutral grey
    # and shadows on the grass green); ramps on it are orange.
    asphalt = r < 110 and b - r >= 10 and b > g and g >= r
    orange = r > 190 and 110 < g < 190 and b < 90
    return asphalt or orange


def road_middle(w, pixels):
    """Mean x of road pixels in the band, and how much of the band is road."""
    total = count = 0
    for y in range(BAND[0], BAND[1], 5):
        row = pixels[y * w * 3:(y + 1) * w * 3]
        for x in range(0, w, 4):
            r, g, b = row[x * 3], row[x * 3 + 1], row[x * 3 + 2]
            if is_road(r, g, b):
                total += x
                count += 1
    samples = ((BAND[1] - BAND[0]) // 5) * (w // 4)
    return (total / count if count else None), count / samples


class Hands:
    """Presses on the HUD with the mouse, or on the keyboard, and writes the steps file."""

    def __init__(self, display, kind, steps):
        self.display, self.kind, self.steps = display, kind, steps
        self.held = None
        self.since = time.time()

    def xdo(self, *args):
        subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": self.display}, check=False)

    def hold(self, what):
        if what == self.held:
            return
        now = time.time()
        if self.held is not None:
            self.release(now)
        elif now - self.since > 0.005:
            self.steps.write(f"wait {now - self.since:.2f}\n")
        self.since = now
        self.held = what
        if self.kind == "mouse":
            x, y = MOUSE[what]
            self.xdo("mousemove", str(x), str(y), "mousedown", "1")
            self.steps.write(f"down {x} {y}\n")
        else:
            self.xdo("keydown", what)

    def respawn(self):
        """Lost the road: back to the last ring with the HUD's button or its key."""
        self.release()
        now = time.time()
        self.steps.write(f"wait {now - self.since:.2f}\n")
        if self.kind == "mouse":
            x, y = RESPAWN_BUTTON
            self.xdo("mousemove", str(x), str(y), "click", "1")
            self.steps.write(f"click {x} {y}\n")
        else:
            self.xdo("key", "BackSpace")
            self.steps.write("key BackSpace\n")
        self.since = time.time()

    def release(self, now=None):
        now = now or time.time()
        if self.held is None:
            return
        if self.kind == "mouse":
            x, y = MOUSE[self.held]
            self.steps.write(f"wait {now - self.since:.2f}\nup {x} {y}\n")
            self.xdo("mouseup", "1")
        else:
            self.steps.write(f"hold {self.held} {now - self.since:.2f}\n")
            self.xdo("keyup", self.held)
        self.held = None
        self.since = now


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--input", choices=["mouse", "keys"], required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--limit", type=float, default=150)
    ap.add_argument("game", nargs=argparse.REMAINDER)
    a = ap.parse_args()
    game_args = a.game[1:] if a.game and a.game[0] == "--" else a.game
    os.makedirs(a.out, exist_ok=True)
    display = next(f":{n}" for n in range(40, 100) if not os.path.exists(f"/tmp/.X{n}-lock"))
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", f"{WIDTH}x{HEIGHT}x24"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    env = {**os.environ, "DISPLAY": display, "ALSOFT_DRIVERS": "null"}
    log = open(os.path.join(a.out, "game.log"), "w")
    game = subprocess.Popen([*game_args, "--size", f"{WIDTH}x{HEIGHT}"], stdout=log, stderr=subprocess.STDOUT, env=env)
    steps = open(os.path.join(a.out, "level1.steps"), "w")
    steps.write(f"# Recorded by drive.py ({a.input}): {' '.join(game_args)}\nwait 6\n")
    hands = Hands(display, a.input, steps)
    result = None
    try:
        time.sleep(6)
        start = time.time()
        hands.since = start
        shot_at = start
        tick = 0
        lost_since = None
        while time.time() - start < a.limit and game.poll() is None:
            text = open(os.path.join(a.out, "game.log"), errors="replace").read()
            m = re.search(r"result: .*", text)
            if m:
                result = m.group(0)
                break
            w, h, pixels = grab(display)
            middle, share = road_middle(w, pixels)
            error = 0 if middle is None else (middle - w / 2) / (w / 2)
            if time.time() - shot_at > 6:
                subprocess.run(["import", "-display", display, "-window", "root",
                                os.path.join(a.out, f"drive_{int(time.time() - start):03d}.png")], check=False)
                shot_at = time.time()
            # Steer when the road's middle drifts off the car's line; otherwise drive on,
            # easing off every third look so the car stays at a speed it can turn at.
            tick += 1
            if share < 0.03:
                lost_since = lost_since or time.time()
                if time.time() - lost_since > 2.5:
                    hands.respawn()
                    lost_since = None
                    time.sleep(1.0)
                    continue
            else:
                lost_since = None
            if error > 0.12:
                hands.hold("Right")
            elif error < -0.12:
                hands.hold("Left")
            elif tick % 3 == 0:
                hands.release()
            else:
                hands.hold("Up")
            time.sleep(0.08)
        hands.release()
        elapsed = time.time() - start
        time.sleep(1.5)
        subprocess.run(["import", "-display", display, "-window", "root", os.path.join(a.out, "end.png")], check=False)
        print(f"drive: {result or 'no result'} after {elapsed:.1f} s of driving ({a.input})")
    finally:
        steps.close()
        game.terminate()
        try:
            game.wait(5)
        except subprocess.TimeoutExpired:
            game.kill()
        xvfb.terminate()
    return 0 if result and "complete" in result else 1


if __name__ == "__main__":
    sys.exit(main())
