#!/usr/bin/env python3
"""Places a lift (LEVELS/common/movingPlatform) in a segment by the hull, beside two ledges of the
same side one above the other whose ends toward the hull are flush, so that it carries the Fuzzlet from the lower one to the upper
one past a gem that hangs on its way; the climb by the ledges stays as it was.

    python3 scripts/place_lifts.py FILE...     then: python3 scripts/format_content.py FILE...

The lift stands a quarter unit clear of the ledges' ends and of the hull, in a column with no
tile from the lower ledge up to two units over the upper one, and turns half a unit below the
lower ledge and half a unit above the upper one. Running it again replaces what it placed before.
"""
import copy
import json
import re
import sys

from place_segment_enemies import load, save, ledges, tiles, child

WIDTH = 2.5


def spot(d):
    """(x, low, high) of a lift beside two same-side ledges, or None."""
    t = tiles(d)
    ox, oy = t["origin"]
    rows = t["rows"]

    def solid(x, y):  # the cell whose top is at y + 1 and left at x
        r, c = oy - y, x - ox
        return 0 <= r < len(rows) and 0 <= c < len(rows[r]) and rows[r][c] == "#"

    ls = ledges(d)
    for i in range(2, len(ls) - 2):
        lo, hi = ls[i], ls[i + 2]
        for side in (1, -1):
            # The ledges' ends toward the hull on this side; the lift between them and the hull.
            # Both ends flush, so that the Fuzzlet steps on from the one and off onto the other.
            if (lo[1] if side > 0 else lo[0]) != (hi[1] if side > 0 else hi[0]):
                continue
            end = lo[1] if side > 0 else lo[0]
            hull = 9 if side > 0 else -9
            room = (hull - end) * side - 0.5
            if room < WIDTH or (lo[0] + lo[1]) * side < 0 or (hi[0] + hi[1]) * side < 0:
                continue
            x = end + side * (0.25 + WIDTH / 2)
            cells = range(int(min(x - WIDTH / 2, x + WIDTH / 2)) - 1, int(max(x - WIDTH / 2, x + WIDTH / 2)) + 1)
            if any(solid(cx, y) for cx in cells for y in range(lo[2], hi[2] + 3)
                   if cx + 1 > x - WIDTH / 2 and cx < x + WIDTH / 2):
                continue
            return x, lo[2], hi[2]
    return None


def place(path):
    head, d = load(path)
    root = d["root"]
    kids = [c for c in root["children"] if c.get("id") != "lifts"]
    found = spot(d)
    if found is None:
        print(path + ": no room for a lift", file=sys.stderr)
        return False
    x, low, high = found
    gem = None
    for group in ("easy", "hard", "veryEasy"):
        g = child(root, group)
        for c in (g or {}).get("children", []):
            if c.get("name", "").startswith("gem") and gem is None:
                gem = copy.deepcopy(c)
    # It turns half a unit past each ledge, so that the Fuzzlet steps down onto it or off it
    # while it passes the ledge.
    lift = {"id": "lift0", "instance": "LEVELS/common/movingPlatform", "position": [x, low - 0.5, 0],
            "set": {"Platform": {"platformRange": [low - 0.5, high + 0.5]}}}
    group = {"id": "lifts", "name": "lifts", "children": [lift]}
    if gem is not None:
        old = gem["id"]
        gem["position"] = [x, round((low + high) / 2 + 2.4, 2), 0]
        # The copy's own ids (the gem's and its parts', "gem0Collider" and the like) and its refs to them.
        text = re.sub('"%s([A-Za-z]*)"' % old, r'"liftGem0\1"', json.dumps(gem))
        group["children"].append(json.loads(text))
    at = [i for i, c in enumerate(kids) if c.get("id") == "platforms"][0] + 1
    kids.insert(at, group)
    root["children"] = kids
    if not any("lift" in h for h in head):
        head.insert(1, "// A lift by the hull carries the Fuzzlet between two ledges of one side, past a gem.")
    save(path, head, d)
    return True


if __name__ == "__main__":
    sys.exit(0 if all([place(p) for p in sys.argv[1:]]) else 1)
