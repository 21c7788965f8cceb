#!/usr/bin/env python3
"""Checks that every #include in src/ follows the layering of the game.

    python3 tools/check_includes.py [ROOT]      # exit 1 and one line per bad include
    python3 tools/check_includes.py --self-test # plants bad includes in a scratch tree

Rules:
- Game modules form one order (src/CMakeLists.txt declares the same): a module includes
  only itself and the modules below it. flow is at the bottom, content at the top.
- The engine (src/platform) never includes game code.
- Game code never includes SDL, GL, Bullet, SQLite, curl, OpenAL or ImGui headers: it
  reaches them only through the engine's public headers.
- An engine module's private headers are included only inside that module (and its tests).
"""
import os
import re
import shutil
import sys
import tempfile

# Each game module and the modules it may include.
BELOW = {}
BELOW["flow"] = set()
for m in ("vehicle", "controls", "world"):
    BELOW[m] = {"flow"}
for m in ("chase", "garage", "achievements", "replay"):
    BELOW[m] = {"vehicle", "controls", "world", "flow"}
for m in ("menus", "ads", "promo", "analytics"):
    BELOW[m] = {"chase", "garage", "achievements", "replay", "vehicle", "controls", "world", "flow"}
BELOW["content"] = set(BELOW) - {"content"}
GAME_MODULES = set(BELOW)

# Outside libraries only the engine talks to.
ENGINE_ONLY = re.compile(
    r"^(SDL2?/|SDL[._]|epoxy/|GL/|GLES|EGL/|KHR/|btBullet|Bullet|LinearMath/|sqlite3|curl/|AL/|"
    r"imgui|backends/imgui|stb_)")

# Engine headers that are internal to their module.
PRIVATE_HEADERS = {
    "platform/physics/PhysicsInternal.h": "platform/physics",
    "platform/physics/WorldImpl.h": "platform/physics",
    "platform/render/GlProgram.h": "platform/render",
    "platform/render/GlShaders.h": "platform/render",
    "platform/render/GpuCache.h": "platform/render",
    "platform/render/GraphicsSystem.h": "platform/render",
    "platform/render/SceneRenderer.h": "platform/render",
    "platform/render/UiRenderer.h": "platform/render",
    "platform/render/Window.h": "platform/render",
    "platform/input/SdlEvents.h": "platform/input",
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def module_of(rel):
    """The game module or engine folder a path under src/ belongs to."""
    parts = rel.split("/")
    if parts[0] == "platform":
        return "platform/" + parts[1] if len(parts) > 2 else "platform"
    return parts[0]


def check_file(root, rel_path, top, problems):
    """Checks one file; `top` is "src", "tests" or "bench"."""
    with open(os.path.join(root, top, rel_path), encoding="utf-8", errors="replace") as f:
        lines = f.readlines()
    owner = module_of(rel_path) if top == "src" else None
    test_owner = None
    if top == "tests" and rel_path.startswith("platform/"):
        test_owner = "/".join(rel_path.split("/")[:2])
    for number, line in enumerate(lines, 1):
        m = INCLUDE.match(line)
        if not m:
            continue
        quote, target = m.group(1), m.group(2)
        where = f"{top}/{rel_path}:{number}"
        first = target.split("/")[0]
        if target in PRIVATE_HEADERS:
            home = PRIVATE_HEADERS[target]
            if not ((top == "src" and owner == home) or test_owner == home):
                problems.append(f"{where}: includes {target}, which is private to src/{home}")
                continue
        if top != "src":
            continue
        if owner.startswith("platform"):
            if quote == '"' and first in GAME_MODULES:
                problems.append(f"{where}: the engine includes game code ({target})")
            continue
        if owner not in GAME_MODULES:
            continue
        if ENGINE_ONLY.match(target):
            problems.append(f"{where}: game module {owner} includes {target}; only the engine may")
            continue
        if quote == '"' and first in GAME_MODULES and first != owner and first not in BELOW[owner]:
            direction = "up" if owner in BELOW[first] else "sideways"
            problems.append(f"{where}: module {owner} includes {target}, which points {direction} "
                            f"to module {first}")


def check_tree(root):
    problems = []
    for top in ("src", "tests", "bench"):
        base = os.path.join(root, top)
        if not os.path.isdir(base):
            continue
        for folder, _, files in os.walk(base):
            for name in sorted(files):
                if name.endswith((".h", ".hpp", ".cpp", ".cc", ".inl")):
                    rel = os.path.relpath(os.path.join(folder, name), base).replace(os.sep, "/")
                    check_file(root, rel, top, problems)
    return sorted(problems)


def self_test():
    """Plants one fault of each kind in a scratch tree and expects each to be named."""
    cases = [
        ("src/flow/Hud.cpp", '#include "vehicle/VehicleMenu.h"\n', "points up to module vehicle"),
        ("src/vehicle/Damage.cpp", '#include "controls/MobileInput.h"\n', "points sideways to module controls"),
        ("src/platform/core/Engine.cpp", '#include "flow/Keys.h"\n', "the engine includes game code"),
        ("src/menus/Menu.cpp", "#include <SDL2/SDL.h>\n", "only the engine may"),
        ("src/content/Scene.cpp", '#include "platform/physics/WorldImpl.h"\n', "private to src/platform/physics"),
    ]
    allowed = [
        ("src/vehicle/Ok.cpp", '#include "flow/Keys.h"\n#include "vehicle/Other.h"\n'),
        ("src/content/Ok.cpp", '#include "menus/Menu.h"\n#include "flow/Keys.h"\n'),
        ("src/platform/physics/Ok.cpp", '#include "platform/physics/WorldImpl.h"\n#include <btBulletDynamicsCommon.h>\n'),
        ("tests/platform/physics/OkTest.cpp", '#include "platform/physics/WorldImpl.h"\n'),
    ]
    failures = 0
    scratch = tempfile.mkdtemp(prefix="include-check-")
    try:
        for path, text in allowed:
            os.makedirs(os.path.dirname(os.path.join(scratch, path)), exist_ok=True)
            with open(os.path.join(scratch, path), "w") as f:
                f.write(text)
        if check_tree(scratch):
            print("self-test: allowed includes were reported:", *check_tree(scratch), sep="\n  ")
            failures += 1
        for path, text, expected in cases:
            full = os.path.join(scratch, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
            found = [p for p in check_tree(scratch) if p.startswith(path + ":1:")]
            if not found or expected not in found[0]:
                print(f"self-test: planting {text.strip()} in {path} was not reported as '{expected}'")
                failures += 1
            os.remove(full)
    finally:
        shutil.rmtree(scratch)
    if failures:
        return 1
    print(f"include check self-test: {len(cases)} planted faults reported, {len(allowed)} allowed files pass")
    return 0


def main(argv):
    if "--self-test" in argv:
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    problems = check_tree(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) break the module order (see tools/check_includes.py)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
