#!/usr/bin/env python3
"""Writes the 16 career level files, assets/levels/level01.json .. level16.json.

Each level is laid out with a small "course builder": it drives a pen over the ground,
laying road slabs (sloped ones are ramps), jumps with their kicker and landing, raised
platforms on pillars, and rings along the way. Jumps are worked out from the speed the
course asks for at the ring in the air, so a car that arrives at that speed flies through
the ring and lands on the landing ramp.

    python3 tools/career_levels.py            # writes assets/levels
    python3 tools/career_levels.py --check    # fails when the files differ from the script

Level file format (read by src/content/career/LevelData.cpp):
    level, title, timed, timeLimit (s), mirror, destruction {amount}, speedTrap {target},
    rings: [x, y, z] or {"at": [x, y, z], "speed": m/s, "via": [[x, y, z], ...]},
    track: {"type": "road", "from", "to", "width", "thickness", "color"} or
           {"type": "box", "center", "size", "yaw", "color"}.
Ring positions are where the ring stands: 1 m above the road for rings on the road.
"speed" and "via" only guide the autopilot: the speed to pass the ring at, and points to
drive over before it (lining up with a kicker).
"""
import json
import math
import os
import random
import sys

G = 9.81
RING_ABOVE_ROAD = 1.0   # ring position above the road surface
CAR_ORIGIN = 0.3        # a car's origin above the road it rests on
RING_CENTRE = 1.8       # the ring's opening centre above its position
ROAD_WIDTH = 14.0
PILLAR = [0.35, 0.35, 0.4]
PLATFORM = [0.25, 0.45, 0.75]


def r2(v):
    return round(v + 0.0, 2)


def vec(x, y, z):
    return [r2(x), r2(y), r2(z)]


class Course:
    """A pen that lays a course: position on the ground (x, z), heading in degrees (0 = +z,
    90 = +x) and the height of the road surface under it."""

    def __init__(self, level, title):
        self.level = level
        self.title = title
        self.x = 0.0
        self.z = 0.0
        self.heading = 0.0
        self.y = 0.0
        self.width = ROAD_WIDTH
        self.rings = []
        self.track = []
        self.pending_via = []
        self.meta = {}

    # --- geometry -------------------------------------------------------------------
    def dir(self, heading=None):
        h = math.radians(self.heading if heading is None else heading)
        return math.sin(h), math.cos(h)

    def at(self, ahead=0.0, side=0.0, y=None):
        dx, dz = self.dir()
        return (self.x + dx * ahead + dz * side, self.y if y is None else y, self.z + dz * ahead - dx * side)

    def _slab(self, a, b, width=None, color=None):
        """A road slab from point a to b (x, surface y, z)."""
        piece = {"type": "road", "from": vec(a[0], a[1] + 0.02, a[2]), "to": vec(b[0], b[1] + 0.02, b[2]),
                 "width": r2(width or self.width), "thickness": 0.3 if max(a[1], b[1]) < 0.5 else 0.6}
        if color:
            piece["color"] = color
        self.track.append(piece)
        # Raised road stands on pillars.
        length = math.dist((a[0], a[2]), (b[0], b[2]))
        steps = max(1, int(length // 14))
        for i in range(steps + 1):
            t = (i + 0.5) / (steps + 1)
            x, y, z = (a[k] + (b[k] - a[k]) * t for k in range(3))
            if y > 1.2:
                self.track.append({"type": "box", "center": vec(x, (y - 0.6) / 2, z),
                                   "size": vec(1.6, y - 0.6, 1.6), "color": PILLAR})

    def straight(self, length, rise=0.0):
        """Road ahead; with `rise` it climbs (a ramp) or drops over its length."""
        a = (self.x, self.y, self.z)
        dx, dz = self.dir()
        self.x += dx * length
        self.z += dz * length
        self.y += rise
        self._slab(a, (self.x, self.y, self.z))
        return self

    def turn(self, angle, radius):
        """An arc to the right (positive angle) or left, laid as short straight slabs."""
        steps = max(2, int(math.ceil(abs(angle) / 12)))
        step = angle / steps
        chord = 2 * radius * math.sin(math.radians(abs(step)) / 2)
        # Each slab is a little longer than its chord so the outer edges meet.
        overlap = self.width * math.tan(math.radians(abs(step)) / 2)
        for _ in range(steps):
            self.heading += step / 2
            dx, dz = self.dir()
            a = (self.x - dx * overlap / 2, self.y, self.z - dz * overlap / 2)
            self.x += dx * chord
            self.z += dz * chord
            b = (self.x + dx * overlap / 2, self.y, self.z + dz * overlap / 2)
            self._slab(a, b)
            self.heading += step / 2
            # The autopilot follows the bend instead of cutting across it.
            self.via()
        return self

    def skip(self, length, drop_to=None):
        """Moves the pen without laying road (a gap)."""
        dx, dz = self.dir()
        self.x += dx * length
        self.z += dz * length
        if drop_to is not None:
            self.y = drop_to
        return self

    # --- rings ----------------------------------------------------------------------
    def ring(self, ahead=0.0, side=0.0, speed=None, height=None):
        """A ring on the road (or at `height` above the road for one in the air)."""
        x, y, z = self.at(ahead, side)
        ring = {"at": vec(x, y + (RING_ABOVE_ROAD if height is None else height), z)}
        if speed:
            ring["speed"] = r2(speed)
        if self.pending_via:
            ring["via"] = self.pending_via
            self.pending_via = []
        self.rings.append(ring)
        return self

    def via(self, ahead=0.0, side=0.0):
        """A point the autopilot drives over before the next ring."""
        x, y, z = self.at(ahead, side)
        self.pending_via.append(vec(x, y + CAR_ORIGIN, z))
        return self

    def ring_at(self, x, y, z, speed=None):
        ring = {"at": vec(x, y, z)}
        if speed:
            ring["speed"] = r2(speed)
        self.rings.append(ring)
        return self

    # --- stunt pieces ---------------------------------------------------------------
    def jump(self, speed, gap, rise=2.5, slope=10.0, land=None, landing_slope=7.0, run_up=None):
        """A kicker, a gap with a ring in the air, and a landing ramp back down to `land`
        (the take-off height by default). The ring is placed on the flight path of a car
        that leaves the kicker at `speed` m/s; the landing begins below the path of a car
        20 % slower, so the jump forgives a slow or fast run-up."""
        if run_up:
            self.straight(run_up)
        base = self.y
        land = base if land is None else land
        theta = math.radians(slope)
        self.via()                       # line up with the kicker
        self.straight(rise / math.tan(theta), rise)
        lip = self.y + CAR_ORIGIN

        def flight(x, v):
            return lip + x * math.tan(theta) - G * x * x / (2 * v * v * math.cos(theta) ** 2)

        slow = speed * 0.8
        # The landing's top edge stays under the slow car's path with room for the wheels.
        top = min(self.y - 0.2, flight(gap, slow) - CAR_ORIGIN - 1.0)
        top = max(top, land + 0.5)
        mid = gap * 0.5
        self.ring(ahead=mid, height=flight(mid, speed) - self.y - RING_CENTRE, speed=speed)
        self.skip(gap, drop_to=top)
        drop = top - land
        self.straight(drop / math.tan(math.radians(landing_slope)), -drop)
        return self

    def table(self, height=2.5, slope=10.0, top=25.0):
        """Up a ramp, across a raised table, and down again: drivable either way."""
        run = height / math.tan(math.radians(slope))
        self.straight(run, height)
        self.straight(top)
        self.straight(run, -height)
        return self

    def climb(self, height, slope=8.0):
        self.straight(height / math.tan(math.radians(slope)), height)
        return self

    def target_field(self, points):
        """Destruction targets standing on the ground at the given (x, z) offsets from the pen."""
        for (ox, oz) in points:
            self.ring_at(self.x + ox, self.y + RING_ABOVE_ROAD, self.z + oz)
        return self

    def block(self, ahead, side, size, yaw=0.0, color=None):
        x, y, z = self.at(ahead, side)
        piece = {"type": "box", "center": vec(x, y + size[1] / 2, z), "size": vec(*size), "yaw": r2(yaw)}
        if color:
            piece["color"] = color
        self.track.append(piece)
        return self

    def pad(self, ahead, side, size, height):
        """A flat raised platform (decoration or target plinth) with its top at `height`."""
        x, _, z = self.at(ahead, side)
        self.track.append({"type": "box", "center": vec(x, height / 2, z), "size": vec(size[0], height, size[1]),
                           "color": PLATFORM})
        return self

    def decorate(self, count, clearance=32.0):
        """Scenery: blocks of buildings around the course, never closer than `clearance`
        metres to the road or a ring, so nobody drives into them by cutting a corner."""
        rng = random.Random(self.level * 7919)
        points = [r["at"] for r in self.rings]
        for piece in self.track:
            if piece["type"] == "road":
                a, b = piece["from"], piece["to"]
                steps = max(1, int(math.dist(a, b) // 8))
                points += [[a[k] + (b[k] - a[k]) * i / steps for k in range(3)] for i in range(steps + 1)]
        xs = [p[0] for p in points]
        zs = [p[2] for p in points]
        lo_x, hi_x, lo_z, hi_z = min(xs) - 70, max(xs) + 70, min(zs) - 70, max(zs) + 70
        palette = [[0.55, 0.55, 0.6], [0.7, 0.68, 0.62], [0.45, 0.5, 0.58], [0.62, 0.42, 0.36], [0.8, 0.78, 0.72]]
        placed = 0
        for _ in range(count * 20):
            if placed == count:
                break
            x, z = rng.uniform(lo_x, hi_x), rng.uniform(lo_z, hi_z)
            w, d, h = rng.uniform(8, 22), rng.uniform(8, 22), rng.uniform(5, 28)
            reach = clearance + max(w, d) / 2
            if any(math.dist((x, z), (p[0], p[2])) < reach for p in points):
                continue
            self.track.append({"type": "box", "center": vec(x, h / 2, z), "size": vec(w, h, d),
                               "yaw": r2(rng.uniform(0, 90)), "color": rng.choice(palette)})
            points.append([x, 0, z])  # keep the blocks apart too
            placed += 1
        return self

    # --- output ---------------------------------------------------------------------
    def to_json(self):
        out = {"level": self.level, "title": self.title}
        out.update(self.meta)
        out["rings"] = [r["at"] if list(r) == ["at"] else r for r in self.rings]
        out["track"] = self.track
        return out


def start(level, title, **meta):
    c = Course(level, title)
    c.meta = meta
    c.skip(-12)
    c.straight(12)       # the start line behind ring 0
    c.ring()             # ring 0: the spawn point
    return c


# --- the career ------------------------------------------------------------------------
# Difficulty rises with the level number: longer courses, sharper turns, bigger jumps,
# raised sections, and countdowns that leave less slack.

def level01():
    c = start(1, "First Rings", timeLimit=90)
    c.straight(60).ring().straight(60).turn(40, 80).ring().straight(40).table(height=1.5, slope=7, top=20)
    c.straight(20).turn(-50, 70).ring().straight(50).ring().straight(40)
    return c


def level02():
    c = start(2, "Kicker", timeLimit=90)
    c.straight(50).ring().straight(30)
    c.jump(speed=20, gap=12, rise=2.0, slope=9)
    c.straight(30).ring().straight(40).turn(60, 70).ring().straight(60).ring().straight(30)
    return c


def level03():
    c = start(3, "Against the Clock", timed=True, timeLimit=40)
    c.straight(50).ring().turn(50, 60).straight(30).ring().turn(-70, 60).straight(20).ring()
    c.straight(30).table(height=2.0, top=20).straight(10).ring().turn(60, 55).ring()
    c.straight(40).ring().straight(30)
    return c


def level04():
    c = start(4, "Smash Yard", destruction={"amount": 6}, timeLimit=120)
    c.straight(40)
    c.target_field([(-30, 30), (30, 35), (0, 70), (-45, 90), (45, 95), (0, 130), (-25, 160), (25, 165)])
    # A table to jump from, off to the side of the targets.
    c.skip(90)
    c.heading = -90
    c.skip(90).table(height=2.0, top=15)
    return c


def level05():
    c = start(5, "Speed Trap", speedTrap={"target": 150}, timeLimit=90)
    c.straight(90).ring().straight(70).ring().straight(30).table(height=1.5, slope=6, top=30)
    c.straight(30).ring().straight(60).ring().straight(40)
    return c


def level06():
    c = start(6, "Platform Hop", timeLimit=100)
    c.straight(40).ring().straight(20).climb(4.0).straight(20).ring().straight(30)
    c.turn(50, 70).straight(20).ring().straight(20).climb(-4.0).straight(20).ring()
    c.straight(30).turn(-60, 70).ring().straight(40)
    return c


def level07():
    c = start(7, "Reverse Run", mirror=True, timed=True, timeLimit=40)
    c.straight(50).ring().turn(-45, 70).ring().straight(20).table(height=2.5, top=25).ring()
    c.turn(60, 60).straight(30).ring().straight(20).table(height=2.0, top=15).straight(10).ring()
    c.turn(-40, 80).straight(30).ring().straight(30)
    return c


def level08():
    c = start(8, "Gap Jumps", timed=True, timeLimit=32)
    c.straight(40).ring().straight(40)
    c.jump(speed=22, gap=14, rise=2.5, slope=10)
    c.straight(40).ring().turn(70, 70).straight(50)
    c.jump(speed=22, gap=16, rise=2.5, slope=10)
    c.straight(30).ring().straight(30)
    return c


def level09():
    c = start(9, "Demolition Derby", destruction={"amount": 8}, timed=True, timeLimit=48)
    c.straight(30)
    c.target_field([(-25, 25), (25, 30), (-50, 60), (50, 65), (0, 80), (-35, 115), (35, 120),
                    (0, 150), (-60, 150), (60, 155)])
    # A table to jump from, off to the side of the targets.
    c.skip(100)
    c.heading = 90
    c.skip(95).table(height=2.0, top=15)
    return c


def level10():
    c = start(10, "Hairpins", timed=True, timeLimit=52)
    c.straight(50).ring().turn(150, 30).straight(20).ring().straight(40).turn(-150, 30).ring()
    c.straight(40).ring().turn(120, 35).straight(20).ring().turn(-90, 40).straight(30).ring()
    c.straight(20).table(height=2.5, top=20).straight(20).ring().straight(30)
    return c


def level11():
    c = start(11, "Trap Line", speedTrap={"target": 250}, timed=True, timeLimit=28)
    c.straight(90).ring().straight(60).ring().straight(30)
    c.jump(speed=24, gap=14, rise=2.0, slope=8)
    c.straight(40).ring().straight(70).ring().straight(60).ring().straight(40)
    return c


def level12():
    c = start(12, "Sky Bridge", timeLimit=110)
    c.straight(40).ring().straight(20).climb(5.0).straight(30).ring().straight(20)
    c.jump(speed=21, gap=12, rise=1.5, slope=9, land=5.0, landing_slope=5)
    c.straight(20).turn(45, 80).straight(20).ring().straight(20).climb(-5.0).straight(30).ring()
    c.straight(40)
    return c


def level13():
    c = start(13, "Reverse Gauntlet", mirror=True, timed=True, timeLimit=46)
    c.straight(40).ring().turn(70, 45).straight(20).ring().table(height=3.0, top=20).straight(15).ring()
    c.turn(-90, 40).straight(25).ring().straight(15).table(height=2.5, top=20).ring()
    c.turn(80, 45).straight(30).ring().straight(20).turn(-50, 60).ring().straight(30)
    return c


def level14():
    c = start(14, "Wreck Arena", destruction={"amount": 11}, timed=True, timeLimit=70)
    c.straight(30)
    c.target_field([(-20, 25), (20, 25), (-50, 50), (50, 50), (0, 70), (-70, 90), (70, 90),
                    (-30, 110), (30, 110), (0, 140), (-55, 150), (55, 150), (0, 185)])
    c.skip(110)
    c.heading = 90
    c.skip(105).table(height=2.5, top=20)
    return c


def level15():
    c = start(15, "Mega Ramp", timed=True, timeLimit=28)
    c.straight(40).ring().straight(50)
    c.jump(speed=25, gap=20, rise=3.5, slope=12)
    c.straight(30).ring().turn(-60, 70).straight(20).climb(4.0).straight(25).ring()
    c.jump(speed=21, gap=12, rise=1.5, slope=9, land=4.0, landing_slope=5)
    c.straight(15).climb(-4.0).straight(20).ring().straight(30)
    return c


def level16():
    c = start(16, "Final Exam", timed=True, timeLimit=52)
    c.straight(40).ring().turn(60, 50).straight(20).ring().straight(30)
    c.jump(speed=23, gap=16, rise=2.5, slope=10)
    c.straight(20).turn(-90, 45).ring().straight(20).table(height=3.0, top=20).ring()
    c.turn(120, 35).straight(20).ring().straight(30).climb(4.0).straight(20).ring()
    c.jump(speed=21, gap=12, rise=1.5, slope=9, land=4.0, landing_slope=5)
    c.straight(15).climb(-4.0).turn(-60, 60).ring().straight(30)
    return c


LEVELS = [level01, level02, level03, level04, level05, level06, level07, level08,
          level09, level10, level11, level12, level13, level14, level15, level16]


def render(course):
    """One ring or track piece per line, so a diff shows which piece moved."""
    data = course.to_json()
    compact = lambda v: json.dumps(v, separators=(", ", ": "))
    lines = ["{"]
    keys = list(data)
    for i, key in enumerate(keys):
        end = "," if i + 1 < len(keys) else ""
        value = data[key]
        if isinstance(value, list):
            lines.append('  "%s": [' % key)
            for j, item in enumerate(value):
                lines.append("    " + compact(item) + ("," if j + 1 < len(value) else ""))
            lines.append("  ]" + end)
        else:
            lines.append('  "%s": %s%s' % (key, compact(value), end))
    lines.append("}")
    return "\n".join(lines) + "\n"


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "assets", "levels")
    check = "--check" in argv
    stale = []
    os.makedirs(folder, exist_ok=True)
    for build in LEVELS:
        course = build()
        course.decorate(18 + course.level)
        path = os.path.join(folder, "level%02d.json" % course.level)
        text = render(course)
        if check:
            try:
                with open(path) as f:
                    if f.read() != text:
                        stale.append(path)
            except OSError:
                stale.append(path)
        else:
            with open(path, "w") as f:
                f.write(text)
    if stale:
        print("out of date (run tools/career_levels.py):\n  " + "\n  ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
