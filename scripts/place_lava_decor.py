#!/usr/bin/env python3
"""Paints the Underground's rock piece by piece and places its lava decorations, so that they
stay right when a segment's ledges change.

    python3 scripts/place_lava_decor.py         then: python3 scripts/format_content.py FILES...

Every Underground segment, boss segment, base and top piece gets:
- its platforms painted with one tile per rock piece ("undergroundTiles_<n>", n the editor's
  piece number for the cell's neighbours), written as characters (LEGEND below), so that the
  highlight generator can give each piece its rim of lava light;
- the lava light of LEVELS/common/lavaDecor, set on its painted tilemap; a segment's
  LevelManager flickers the highlights, a base piece (which has none) a FlickerLight;
- a lava pool in a basin outside one of its walls (the side alternates from segment to segment),
  painted as lava cells ("poolLava_0" the surface, "poolLava_1" the body) that the lava tile
  generator covers with drifting lava, with bubbles popping on it (LEVELS/common/lavaSurface);
  a segment's pool is fed by a lava fall (LEVELS/common/lavaFall) from a rock mouth 6 units up.
Everything it adds stands outside the walls (x below -10 or from 10 on), where no route goes.
The Underground bonus rooms get the lava pits beside their walls (LEVELS/common/lavaSidePits).
Running it again replaces what it placed before.
"""
import glob
import os
import sys

from place_segment_enemies import load, save  # a content file as its comment head and its data

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
LEVELS = os.path.join(ROOT, "assets", "resources", "LEVELS")

# Piece number by neighbour case "urdl" (1 where that neighbour is rock), as the editor's palette
# numbers them; a case that needs an inner corner beyond the Underground palette takes the plain
# piece of its case.
PIECES = {"0110": 0, "0111": 1, "0011": 2, "1110": 3, "1111": 4, "1011": 5, "1100": 6, "1101": 7, "1001": 8,
          "0100": 19, "0101": 20, "1010": 21, "0001": 22, "0010": 23, "1000": 24}
INNER = {("dr",): 13, ("dl",): 14, ("ur",): 15, ("ul",): 16, ("ur", "ul", "dr", "dl"): 17}
LEGEND = {0: "F", 1: "T", 2: "7", 3: "[", 4: "#", 5: "]", 6: "L", 7: "_", 8: "J", 13: "a", 14: "b", 15: "c",
          16: "d", 17: "x", 19: "<", 20: "=", 21: "|", 22: ">", 23: "^", 24: "v"}
LAVA = {"~": "poolLava_0", "%": "poolLava_1"}
# The pool's surface row in each segment, in turn (its body is the row below, the basin's floor
# the one below that; the fall's mouth is the two rows from 7 above it).
POOL_ROWS = [-7, -3, -5, -8, -2, -6, -4, -7, -3, -5, -6]


def platforms(root):
    for c in root["children"]:
        if c.get("name") == "platforms":
            return c


def rock_of(grid):
    """The rock cells of a grid inside the walls (what this script adds outside is dropped)."""
    ox, oy = grid["origin"]
    cells = set()
    for r, row in enumerate(grid["rows"]):
        for c, ch in enumerate(row):
            x, y = ox + c, oy - r
            if ch not in ". " and ch not in LAVA and -10 <= x <= 9:
                cells.add((x, y))
    return cells


def basin(side, y0, fall):
    """Rock and lava cells of a pool outside the left wall (mirrored for the right)."""
    rock, lava = set(), {}
    rock |= {(-16, y0), (-16, y0 - 1)} | {(x, y0 - 2) for x in range(-16, -10)}
    for x in range(-15, -10):
        lava[(x, y0)] = "~"
        lava[(x, y0 - 1)] = "%"
    if fall:
        rock |= {(x, y) for x in range(-14, -10) for y in (y0 + 7, y0 + 8)}
    if side == "R":
        rock = {(-1 - x, y) for x, y in rock}
        lava = {(-1 - x, y): ch for (x, y), ch in lava.items()}
    return rock, lava


def piece(cells, x, y):
    n = lambda dx, dy: (x + dx, y + dy) in cells
    u, r, d, l = n(0, 1), n(1, 0), n(0, -1), n(-1, 0)
    inners = tuple(k for k, a, b, diag in (("ur", u, r, (1, 1)), ("ul", u, l, (-1, 1)), ("dr", d, r, (1, -1)),
                                           ("dl", d, l, (-1, -1))) if a and b and not n(*diag))
    case = "".join("1" if v else "0" for v in (u, r, d, l))
    if case == "1111" and inners in INNER:
        return INNER[inners]
    return PIECES[case]


def paint(grid, rock, lava):
    xs = [x for x, _ in rock | set(lava)]
    ys = [y for _, y in rock | set(lava)]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    rows, used = [], set()
    for y in range(y1, y0 - 1, -1):
        row = ""
        for x in range(x0, x1 + 1):
            if (x, y) in lava:
                ch = lava[(x, y)]
            elif (x, y) in rock:
                ch = LEGEND[piece(rock, x, y)]
            else:
                ch = "."
            used.add(ch)
            row += ch
        rows.append(row)
    legend = {ch: f"undergroundTiles_{n}" for n, ch in LEGEND.items() if ch in used}
    legend.update({ch: name for ch, name in LAVA.items() if ch in used})
    grid.clear()
    grid.update({"origin": [x0, y1], "legend": legend, "rows": rows})


def child_ids(root):
    return {c.get("id") for c in root["children"]}


def replace_child(root, spec):
    root["children"] = [c for c in root["children"] if c.get("id") != spec["id"]]
    root["children"].append(spec)


NOTE = "// Its rock is painted piece by piece and its lava placed by scripts/place_lava_decor.py: run it again after"
NOTE2 = "// changing the ledges (a '.' is air, any other mark inside the walls rock: it works out each piece)."


def decorate(path, pool, fall, flicker_by_lm):
    head, data = load(path)
    head = [line for line in head if line not in (NOTE, NOTE2)]
    if pool:
        where = "left" if pool[0] == "L" else "right"
        what = "a lava pool fed by a lava fall" if fall else "a lava pool"
        head = [line for line in head if not line.startswith("// Beside its ")]
        head.append(f"// Beside its {where} wall, out of the way up: {what}, bubbling; its rock is lit by the lava.")
    head += [NOTE, NOTE2]
    root = data["root"]
    plat = platforms(root)
    plat["id"] = "platforms"
    grid = plat["components"][0]["fields"]["tiles"]
    rock = rock_of(grid)
    lava = {}
    if pool:
        side, y0 = pool
        more, lava = basin(side, y0, fall)
        rock |= more
    paint(grid, rock, lava)
    for old in ("lavaDecor", "lavaFall", "lavaSurface", "highlightFlicker"):
        root["children"] = [c for c in root["children"] if c.get("id") != old]
    replace_child(root, {
        "id": "lavaDecor", "instance": "LEVELS/common/lavaDecor",
        "set": {"LavaTileGenerator": {"lavaBaseTilemap": {"ref": "platforms"}},
                "LevelHighlightsGenerator": {"platformTilemap": {"ref": "platforms"}}}})
    if flicker_by_lm:
        lm = next(c for c in root["components"] if c["type"] == "LevelManager")
        lm.setdefault("fields", {})["tilemapHighlights"] = [{"ref": "lavaDecor/highlights"}]
    else:
        replace_child(root, {"id": "highlightFlicker", "name": "highlightFlicker", "components": [
            {"type": "FlickerLight", "fields": {"tilemapColor": {"ref": "lavaDecor/highlights"}}}]})
    if pool:
        side, y0 = pool
        x = -12.5 if side == "L" else 12.5
        width = 2.0
        replace_child(root, {"id": "lavaSurface", "instance": "LEVELS/common/lavaSurface",
                             "position": [x, y0 + 1.3, 0],
                             "set": {"LavaSurface": {"elementRange": [[-width, width]] * 3}}})
        if fall:
            replace_child(root, {"id": "lavaFall", "instance": "LEVELS/common/lavaFall", "position": [x, y0 + 7, 0]})
    save(path, head, data)
    return path


def room(path):
    head, data = load(path)
    root = data["root"]
    root["children"] = [c for c in root.get("children", []) if c.get("id") != "lavaSidePits"]
    root["children"].append({"id": "lavaSidePits", "instance": "LEVELS/common/lavaSidePits"})
    save(path, head, data)
    return path


def main():
    written = []
    segments = sorted(glob.glob(os.path.join(LEVELS, "Underground", "segments", "*.json")))
    segments += sorted(glob.glob(os.path.join(LEVELS, "Underground", "boss", "section*.json")))
    for i, path in enumerate(segments):
        pool = ("L" if i % 2 == 0 else "R", POOL_ROWS[i % len(POOL_ROWS)])
        written.append(decorate(path, pool, fall=True, flicker_by_lm=True))
    bases = sorted(glob.glob(os.path.join(LEVELS, "Underground", "pieces", "base*.json")))
    bases.append(os.path.join(LEVELS, "Underground", "boss", "baseBoss.json"))
    for path in bases:
        written.append(decorate(path, ("L", -5), fall=False, flicker_by_lm=False))
    for path in sorted(glob.glob(os.path.join(LEVELS, "Underground", "pieces", "top*.json"))):
        written.append(decorate(path, None, fall=False, flicker_by_lm=True))
    for path in sorted(glob.glob(os.path.join(LEVELS, "Underground", "GemsRoom0*.json"))):
        written.append(room(path))
    print("\n".join(os.path.relpath(p, ROOT) for p in written))


if __name__ == "__main__":
    sys.exit(main())
