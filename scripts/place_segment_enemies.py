#!/usr/bin/env python3
"""Places the path graphs and their enemies in the Jungle and Spaceship segments from each
segment's tile grid, so that they stay right when a segment's ledges change.

    python3 scripts/place_segment_enemies.py FILE...     then: python3 scripts/format_content.py FILE...

Each ledge gets an end marker (Jungle) or a transporter pad (Spaceship) at either end, standing
1 above it, linked along the ledge and to the next ledge up by the nearest ends. A Jungle segment
gets an Ape resting on a free ledge of its upper half with a wake-up trigger two ledges below;
a Spaceship segment gets a SpaceCat with its laser, a door computer and the hatch that bars the
jump to the next ledge up until the computer slides it in under that ledge, and its electricity
barriers cut the links of the ledge they electrify. Running it again replaces what it placed before.
"""
import json
import os
import sys


def load(path):
    text = open(path).read()
    lines = text.split("\n")
    head = []
    while lines and lines[0].strip().startswith("//"):
        head.append(lines.pop(0))
    return head, json.loads("\n".join(lines))


def save(path, head, data):
    open(path, "w").write("\n".join(head) + "\n" + json.dumps(data, indent=1) + "\n")


def tiles(data):
    for c in data["root"]["children"]:
        if c.get("id") == "platforms":
            return c["components"][0]["fields"]["tiles"]


def ledges(data):
    """(left, right, top) world spans of the runs with air above, walls left out; lowest first."""
    t = tiles(data)
    ox, oy = t["origin"]
    rows = t["rows"]
    out = []
    for r, row in enumerate(rows):
        y = oy - r
        above = rows[r - 1] if r > 0 else "." * len(row)
        x = 0
        while x < len(row):
            cx = ox + x
            if row[x] == "#" and cx > -10 and cx < 9 and above[x] != "#":
                start = x
                while x + 1 < len(row) and row[x + 1] == "#" and ox + x + 1 < 9 and above[x + 1] != "#":
                    x += 1
                out.append((ox + start, ox + x + 1, y + 1))
            x += 1
    out.sort(key=lambda l: l[2])
    return out


def child(parent, cid):
    for c in parent.get("children", []):
        if c.get("id") == cid:
            return c


def root_entry_trigger(root):
    """The entry trigger on the segment's own object, where its LevelManager hears the Fuzzlet."""
    kids = root["children"]
    for i, c in enumerate(kids):
        if c.get("name") == "entryTrigger":
            box = c["components"][0]
            x, y, _ = c["position"]
            box["fields"]["offset"] = [x, y]
            root["components"].insert(1, box)
            del kids[i]
            return


def set_path_graph(root, lm, group, specs):
    """The segment's path nodes in `group` after its platforms, the "pathGraph" built from them,
    and the level manager's list of them (which it mirrors with the segment)."""
    lm["transporterEdges"] = [{"ref": spec["id"]} for spec in specs]
    kids = [c for c in root["children"] if c.get("id") not in ("pathGraph", group)]
    at = [i for i, c in enumerate(kids) if c.get("id") == "platforms"][0] + 1
    kids[at:at] = [
        {"id": "pathGraph", "name": "pathGraph",
         "components": [{"type": "PathGraphComponent", "id": "graph", "fields": {"nodeGroup": {"ref": group}}}]},
        {"id": group, "name": group, "children": specs},
    ]
    root["children"] = kids


def nodes_for(ls):
    """Two end markers per ledge, linked along it; each ledge linked to the next by its nearest ends."""
    nodes = []
    for i, (a, b, top) in enumerate(ls):
        left = {"id": 2 * i, "x": a + 0.5, "y": top + 1, "type": -1, "links": {}}
        right = {"id": 2 * i + 1, "x": b - 0.5, "y": top + 1, "type": 1, "links": {}}
        left["links"]["edgeRightID"] = right["id"]
        right["links"]["edgeLeftID"] = left["id"]
        nodes += [left, right]
    for i in range(len(ls) - 1):
        lower = nodes[2 * i: 2 * i + 2]
        upper = nodes[2 * i + 2: 2 * i + 4]
        lo, up = min(((l, u) for l in lower for u in upper), key=lambda p: (abs(p[0]["x"] - p[1]["x"]), p[0]["id"]))
        lo["links"]["edgeAboveID"] = up["id"]
        up["links"]["edgeBelowID"] = lo["id"]
    return nodes


def node_spec(n, prefix, template):
    """A path node instance named "Transporter<id>", its trigger on the ledge's end; an edge
    marker also carries the edge's record, with the same type and its neighbours."""
    s = {"Transporter": dict({"id": n["id"], "edgeType": n["type"]}, **n["links"])}
    s["BoxCollider"] = {"offset": [0.5 * n["type"], 0]}
    if template.endswith("platformEdge"):
        names = {"edgeLeftID": "edgeLeft", "edgeRightID": "edgeRight", "edgeAboveID": "edgeAbove", "edgeBelowID": "edgeBelow"}
        s["PlatformEdge"] = dict({"edgeType": n["type"]},
                                 **{names[k]: {"ref": "%s%d" % (prefix, v)} for k, v in n["links"].items()})
    return {"id": "%s%d" % (prefix, n["id"]), "name": "Transporter%d" % n["id"], "instance": template,
            "position": [n["x"], n["y"], 0], "set": s}


def place_ape(path):
    head, d = load(path)
    root = d["root"]
    ls = ledges(d)
    assert len(ls) == 9, path
    nodes = nodes_for(ls)
    root["id"] = "segment"
    root_entry_trigger(root)
    lm = root["components"][0]["fields"]
    enemies = child(root, "enemies")
    plants = [c["id"] for c in enemies["children"] if c.get("instance") == "LEVELS/common/plantTrap"]
    # The Ape rests facing right, its detector clear of the markers, on the widest ledge of the upper half and wakes when the Fuzzlet is two ledges below.
    held = [(c["position"][0], c["position"][1]) for g in ("enemies", "hazards") for c in child(root, g)["children"]
            if c.get("instance") in ("LEVELS/common/plantTrap", "LEVELS/common/vines")]
    free = [i for i in (5, 6, 7, 4) if not any(ls[i][0] <= x <= ls[i][1] and y == ls[i][2] for x, y in held)]
    rest = max(free, key=lambda i: (i != 4, ls[i][1] - ls[i][0], -i))
    a, b, top = ls[rest]
    assert b - a >= 3, (path, ls[rest])
    wake = ls[rest - 2]
    ape = {"id": "ape0", "instance": "LEVELS/common/ape", "position": [(a + b) / 2 - 0.25, top + 1, 0],
           "set": {"Ape": {"lm": {"ref": "lm"}, "levelManager": {"ref": "segment"}, "myPathGraph": {"ref": "graph"},
                           "edgeScripts": [{"ref": "edge%d" % n["id"]} for n in nodes],
                           "plantTraps": [{"ref": p} for p in plants]}}}
    wakeObj = {"id": "wakeUpApe0", "name": "wakeUpApe", "position": [0, wake[2] + 1.25, 0],
               "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [18, 2.5]}},
                              {"type": "WakeUpApe", "fields": {"ape": {"ref": "ape0"}}}]}
    enemies["children"] = [c for c in enemies["children"] if c.get("id") not in ("ape0", "wakeUpApe0")] + [ape, wakeObj]
    lm["Enemies"] = [e for e in lm["Enemies"] if e["ref"] != "ape0"] + [{"ref": "ape0"}]
    lm["totalEnemiesInLevelEasy"] = 1
    lm["totalEnemiesInLevelHard"] = 1
    set_path_graph(root, lm, "platformEdgeGroup", [node_spec(n, "edge", "LEVELS/common/platformEdge") for n in nodes])
    if not any("Ape" in h for h in head):
        head.insert(1, "// An Ape rests on a ledge above and chases the Fuzzlet over the edge markers once it climbs near;")
        head.insert(2, "// fed to a plant trap it counts as the segment's enemy.")
    save(path, head, d)


def place_cat(path):
    head, d = load(path)
    root = d["root"]
    ls = ledges(d)
    nodes = nodes_for(ls)
    root["id"] = "segment"
    root_entry_trigger(root)
    lm = root["components"][0]["fields"]
    enemies, hazards = child(root, "enemies"), child(root, "hazards")
    drop = ("cat0", "laser0", "catReset0", "computer0", "door0")
    enemies["children"] = [c for c in enemies["children"] if c.get("id") not in drop]
    hazards["children"] = [c for c in hazards["children"] if c.get("id") not in drop]
    shooters = [c["position"] for c in enemies["children"] if c.get("instance") == "LEVELS/common/shooter"]
    barriers = [c for c in hazards["children"] if c.get("instance") == "LEVELS/common/electricityBarrier"]

    def busy(i, shootersToo=True):
        a, b, top = ls[i]
        if shootersToo and any(a - 0.5 <= x <= b + 0.5 and abs(y - top - 0.7) < 0.01 for x, y, _ in shooters):
            return True
        for br in barriers:
            x, y, _ = br["position"]
            if abs(y - top - 0.5) < 0.01 and x < b and x + 9 > a:
                return True
        return False

    # The barriers cut the pads' links into, along and out of the ledge they electrify.
    for br in barriers:
        x, y, _ = br["position"]
        links = []
        for i, (a, b, top) in enumerate(ls):
            if abs(y - top - 0.5) < 0.01 and x < b and x + 9 > a:
                for n in nodes[2 * i: 2 * i + 2]:
                    for k in ("edgeAboveID", "edgeBelowID", "edgeLeftID", "edgeRightID"):
                        if k in n["links"]:
                            pair = sorted((n["id"], n["links"][k]))
                            if [pair[0], pair[1], 2] not in links:
                                links.append([pair[0], pair[1], 2])
        br["set"]["ElectricityController"]["electTranspMatches"] = links

    rest = max([i for i in (6, 7, 5) if not busy(i)], key=lambda i: (ls[i][1] - ls[i][0], i == 6))
    a, b, top = ls[rest]
    catAt = [(a + b) / 2 - 0.25, top + 1, 0]
    pair = next(p for p in ((2, 3), (3, 4), (1, 2), (4, 5), (5, 6), (0, 1), (6, 7)) if not busy(p[0], False) and not busy(p[1], False) and rest not in p)
    A, B = ls[pair[0]], ls[pair[1]]
    # The hatch spans the doorway from B's near edge to 1.5 past A's near edge, its top flush
    # with B's and above the head of one jumping onto A; its frame closes the rest of the row up
    # to the hull on A's side, so that nothing gets above A while it is shut. The computer at A's
    # far end opens it: it slides toward the hull by its width, in behind the frame and, where it
    # reaches past the hull, into a housing on the hull's far side.
    right = B[0] >= A[0]  # B lies right of A
    side = -1 if right else 1  # toward the hull on A's side
    near, doorEnd, hull = (B[0], A[1] - 1.5, -9) if right else (B[1], A[0] + 1.5, 9)
    width = abs(near - doorEnd)
    doorX = (near + doorEnd) / 2
    doorY = B[2] - 0.25
    openX = doorX + side * width
    computerX = A[0] + 1 if right else A[1] - 1
    frameWidth = abs(hull - doorEnd)
    frameX = (doorEnd + hull) / 2 - doorX
    reach = abs(doorEnd + side * width - hull)  # how far the open hatch reaches past the hull's face
    housingWidth = reach + 0.3 if (doorEnd + side * width - hull) * side > 0 else 0
    housingX = hull + side * housingWidth / 2 - doorX
    cat = {"id": "cat0", "instance": "LEVELS/common/spaceCat", "position": catAt,
           "set": {"SpaceCat": {"lm": {"ref": "lm"}, "laser": {"ref": "laser0"}, "myPathGraph": {"ref": "graph"},
                                "transporterGroup": {"ref": "transporterGroup"},
                                "edgeScripts": [{"ref": "pad%d" % n["id"]} for n in nodes],
                                "computer": {"ref": "computer0"}, "resetPosition": {"ref": "catReset0"}}}}
    enemies["children"] += [cat, {"id": "laser0", "instance": "LEVELS/common/laser"},
                            {"id": "catReset0", "name": "catReset", "position": catAt}]
    hazards["children"] += [
        {"id": "computer0", "instance": "LEVELS/common/computer", "position": [computerX, A[2] + 1, 0],
         "set": {"ComputerSwitch": {"door": {"ref": "door0/door"}, "catScript": {"ref": "cat0"}, "lm": {"ref": "lm"}}}},
        {"id": "door0", "instance": "LEVELS/common/spaceDoor", "position": [doorX, doorY, 0],
         "override": {"door": {"set": {"SpaceDoor": {"lm": {"ref": "lm"}, "openPosition": openX, "closedPosition": 0},
                                       "BoxCollider": {"size": [width, 0.5]}, "SpriteRenderer": {"size": [width, 0.5]}}},
                      "shadow": {"set": {"SpriteRenderer": {"size": [width, 0.3]}}},
                      "closer": {"set": {"BoxCollider": {"size": [width, 1]}}},
                      "frame": {"position": [frameX, 0, 0], "set": {"BoxCollider": {"size": [frameWidth, 0.5]},
                                                                     "SpriteRenderer": {"size": [frameWidth, 0.5]}}},
                      "housing": {"position": [housingX, 0, 0], "set": {"SpriteRenderer": {"size": [housingWidth, 0.9]}}}}},
    ]
    lm["Enemies"] = [e for e in lm["Enemies"] if e["ref"] != "cat0"] + [{"ref": "cat0"}]
    # The cat counts toward the portal when a barrier first zaps it; the shooters never do.
    lm["totalEnemiesInLevelEasy"] = 1
    lm["totalEnemiesInLevelHard"] = 1
    set_path_graph(root, lm, "transporterGroup", [node_spec(n, "pad", "LEVELS/common/transporterPad") for n in nodes])
    if not any("SpaceCat" in h for h in head):
        head.insert(1, "// A SpaceCat teleports between the pads toward the Fuzzlet once it enters, and shoots its laser;")
        head.insert(2, "// a computer opens the hatch above it, which shuts behind the Fuzzlet and stops the cat.")
    save(path, head, d)


def main(paths):
    for path in paths:
        world = os.path.basename(os.path.dirname(os.path.dirname(os.path.abspath(path))))
        if world == "Jungle":
            place_ape(path)
        elif world == "Spaceship":
            place_cat(path)
        else:
            print(path + ": not a Jungle or Spaceship segment", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
