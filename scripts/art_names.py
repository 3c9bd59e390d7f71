#!/usr/bin/env python3
"""Lists every sprite, HUD sprite and tile name the shipped scenes and templates draw, with how
often each is placed, the size it is drawn at in world units (renderer size times the scales of
its object and parents; the smallest and largest seen) and whether assets/art has a file for it.

    python3 scripts/art_names.py            # the table, most placed first
    python3 scripts/art_names.py --missing  # only the names without art (exit 1 when any)
"""
import json
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ASSETS = os.path.join(ROOT, "assets")
ART = os.path.join(ASSETS, "art")


def load(path):
    text = open(path, encoding="utf-8").read()
    # JSON with // comments: drop each comment that is not inside a string.
    out, i, n, in_str = [], 0, len(text), False
    while i < n:
        c = text[i]
        if in_str:
            out.append(c)
            if c == "\\":
                out.append(text[i + 1])
                i += 1
            elif c == '"':
                in_str = False
        elif c == '"':
            in_str = True
            out.append(c)
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        else:
            out.append(c)
        i += 1
    return json.loads("".join(out))


def has_art(name):
    return any(os.path.isfile(os.path.join(ART, name + ext)) for ext in (".svg", ".png"))


def walk(obj, scale, found, where):
    s = obj.get("scale", [1, 1, 1])
    sx, sy = scale[0] * abs(s[0]), scale[1] * abs(s[1])
    for comp in obj.get("components", []):
        fields = comp.get("fields", {})
        kind = comp.get("type")
        if kind == "SpriteRenderer" and fields.get("sprite"):
            size = fields.get("size", [1, 1])
            note(found, fields["sprite"], "sprite", (size[0] * sx, size[1] * sy), where)
        elif kind == "HudSprite" and fields.get("spriteName"):
            note(found, fields["spriteName"], "hud", None, where)
        elif kind == "Tilemap":
            tiles = fields.get("tiles", [])
            if isinstance(tiles, dict):  # a grid: {"origin", "legend", "rows"}
                tiles = [{"tile": t} for t in tiles.get("legend", {}).values()]
            for cell in tiles:
                if cell.get("tile"):
                    note(found, cell["tile"], "tile", (1, 1), where)
    for child in obj.get("children", []):
        walk(child, (sx, sy), found, where)


def note(found, name, kind, size, where):
    e = found.setdefault(name, {"kind": kind, "count": 0, "min": None, "max": None, "files": set()})
    e["count"] += 1
    e["files"].add(where)
    if size:
        h = max(size)
        e["min"] = h if e["min"] is None else min(e["min"], h)
        e["max"] = h if e["max"] is None else max(e["max"], h)


def shipped_files():
    for base, _, files in os.walk(ASSETS):
        if "fixture" in base:
            continue
        for f in sorted(files):
            if f.endswith(".json") and (os.sep + "scenes" in base or os.sep + "resources" in base):
                yield os.path.join(base, f)


def main():
    found = {}
    for path in shipped_files():
        doc = load(path)
        where = os.path.relpath(path, ASSETS)
        for obj in doc.get("objects", []) + doc.get("templates", []) + ([doc["root"]] if "root" in doc else []):
            walk(obj, (1, 1), found, where)
    missing_only = "--missing" in sys.argv
    missing = 0
    for name, e in sorted(found.items(), key=lambda kv: (-kv[1]["count"], kv[0])):
        art = has_art(name)
        missing += not art
        if missing_only and art:
            continue
        size = "" if e["min"] is None else f"{e['min']:.2f}-{e['max']:.2f}"
        print(f"{e['count']:5d}  {e['kind']:6s}  {'art ' if art else '----'}  {size:12s} {name}"
              f"   ({len(e['files'])} files, e.g. {sorted(e['files'])[0]})")
    print(f"{len(found)} names, {missing} without art", file=sys.stderr)
    return 1 if missing_only and missing else 0


if __name__ == "__main__":
    sys.exit(main())
