#!/usr/bin/env python3
"""Draws the game's art as SVG files under assets/art, and writes assets/art/art.json (drawn
sizes, pivots, animation frames, autotile names).

    python3 scripts/make_art.py          # rewrites every file it makes

Every drawing is a function of named parameters (a pose's squash, where the eyes look, a
world's palette), so a pose or a world can be retuned and the set remade. The files are plain
SVG that SDL_image rasterises at the size they are drawn; a file edited by hand can be kept by
taking its name out of this script.

Style: a dark outline (about 0.06 units wide at the drawn size) round everything that moves,
warm saturated colours for the Fuzzlet, hot colours only for what hurts, lit top edges on
ground, darker and greyer backgrounds.
"""
import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ART = os.path.join(ROOT, "assets", "art")

OUTLINE = "#22130c"
manifest = {}
written = []


def svg(name, w, h, body, defs=""):
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:g}" height="{h:g}" viewBox="0 0 {w:g} {h:g}">'
            + (f"<defs>{defs}</defs>" if defs else "") + body + "</svg>\n")
    with open(os.path.join(ART, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(text)
    written.append(name)


def entry(name, **fields):
    manifest.setdefault(name, {}).update(fields)


def stops(items):
    return "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a != 1 else "") + "/>"
                   for o, c, a in [(st + (1,))[:3] for st in items])


def lin(id_, items, x1=0, y1=0, x2=0, y2=1):
    return f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{stops(items)}</linearGradient>'


def rad(id_, items, cx=0.5, cy=0.5, r=0.5):
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}">{stops(items)}</radialGradient>'


def pts(points):
    return " ".join(f"{x:.1f},{y:.1f}" for x, y in points)


def fur_path(cx, cy, rx, ry, spikes=26, depth=0.09, seed=1):
    rnd = random.Random(seed)
    p = []
    for i in range(spikes * 2):
        a = math.pi * 2 * i / (spikes * 2)
        k = 1 + (depth * (0.7 + 0.6 * rnd.random()) if i % 2 == 0 else -depth * 0.3)
        p.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
    return "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in p) + " Z"


# ---- the Fuzzlet ---------------------------------------------------------------------------

FUZZ_BODY = ("#ffb44a", "#f27412", "#c4500a")  # light, body, shade


def fuzzlet_svg(sx=1.0, sy=1.0, eyes="open", look=(0, 0), feet=((0, 0), (0, 0)), lift=0.0, mouth="smile",
                body=FUZZ_BODY, tilt=0.0, arms=None):
    """A pose in a 100x100 box whose bottom middle is the feet's ground point."""
    light, main, shade = body
    r = 33
    cy = 100 - 8 - r * sy - lift
    cx = 50
    parts = []
    # feet
    for i, (dx, dy) in enumerate(feet):
        fx = cx + (-14 if i == 0 else 14) * sx + dx
        fy = 95 - dy - lift * 0.3
        parts.append(f'<ellipse cx="{fx:.1f}" cy="{fy:.1f}" rx="11" ry="5.5" fill="{shade}" stroke="{OUTLINE}" '
                     f'stroke-width="3.5"/>')
    if arms:
        for ax, ay in arms:
            parts.append(f'<ellipse cx="{cx + ax:.1f}" cy="{cy + ay:.1f}" rx="7" ry="5" fill="{main}" '
                         f'stroke="{OUTLINE}" stroke-width="3.5"/>')
    g = [f'<path d="{fur_path(cx, cy, r * sx, r * sy)}" fill="url(#fur)" stroke="{OUTLINE}" stroke-width="4" '
         f'stroke-linejoin="round"/>']
    # ear tufts
    for side in (-1, 1):
        bx = cx + side * 13 * sx
        by = cy - r * sy * 0.92
        g.append(f'<polygon points="{pts([(bx - 7 * side, by + 4), (bx + 4 * side, by - 11), (bx + 8 * side, by + 5)])}" '
                 f'fill="{main}" stroke="{OUTLINE}" stroke-width="3.5" stroke-linejoin="round"/>')
    g.append(f'<ellipse cx="{cx:.1f}" cy="{cy + r * sy * 0.38:.1f}" rx="{r * sx * 0.55:.1f}" '
             f'ry="{r * sy * 0.38:.1f}" fill="{light}" opacity="0.75"/>')
    ex, ey = 13 * sx, cy - 5 * sy
    for side in (-1, 1):
        x = cx + side * ex
        if eyes in ("open", "wide"):
            er = 12 if eyes == "wide" else 11
            g.append(f'<ellipse cx="{x:.1f}" cy="{ey:.1f}" rx="{er * min(sx, 1.1):.1f}" ry="{er * 1.15 * sy:.1f}" '
                     f'fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/>')
            pr = 4.5 if eyes == "wide" else 6
            g.append(f'<circle cx="{x + look[0]:.1f}" cy="{ey + look[1]:.1f}" r="{pr}" fill="#1a0f0a"/>')
            g.append(f'<circle cx="{x + look[0] - 2:.1f}" cy="{ey + look[1] - 2.5:.1f}" r="1.8" fill="#ffffff"/>')
        elif eyes == "closed":
            g.append(f'<path d="M{x - 9:.1f},{ey:.1f} Q{x:.1f},{ey + 5:.1f} {x + 9:.1f},{ey:.1f}" fill="none" '
                     f'stroke="{OUTLINE}" stroke-width="3.5" stroke-linecap="round"/>')
        elif eyes == "happy":
            g.append(f'<path d="M{x - 9:.1f},{ey + 3:.1f} Q{x:.1f},{ey - 7:.1f} {x + 9:.1f},{ey + 3:.1f}" fill="none" '
                     f'stroke="{OUTLINE}" stroke-width="3.5" stroke-linecap="round"/>')
        elif eyes == "x":
            g.append(f'<path d="M{x - 6:.1f},{ey - 6:.1f} L{x + 6:.1f},{ey + 6:.1f} M{x + 6:.1f},{ey - 6:.1f} '
                     f'L{x - 6:.1f},{ey + 6:.1f}" stroke="{OUTLINE}" stroke-width="3.5" stroke-linecap="round"/>')
    my = ey + 15 * sy
    if mouth == "smile":
        g.append(f'<path d="M{cx - 6:.1f},{my:.1f} Q{cx:.1f},{my + 5:.1f} {cx + 6:.1f},{my:.1f}" fill="none" '
                 f'stroke="{OUTLINE}" stroke-width="3" stroke-linecap="round"/>')
    elif mouth == "open":
        g.append(f'<ellipse cx="{cx:.1f}" cy="{my + 1:.1f}" rx="5" ry="6" fill="#6a1a10" stroke="{OUTLINE}" '
                 f'stroke-width="2.5"/>')
    elif mouth == "flat":
        g.append(f'<path d="M{cx - 6:.1f},{my + 1:.1f} L{cx + 6:.1f},{my + 1:.1f}" stroke="{OUTLINE}" '
                 f'stroke-width="3" stroke-linecap="round"/>')
    body_group = "".join(g)
    if tilt:
        body_group = f'<g transform="rotate({tilt:.1f} {cx} {cy:.1f})">{body_group}</g>'
    defs = rad("fur", [(0, light), (0.55, main), (1, shade)], cx=0.38, cy=0.32, r=0.75)
    return "".join(parts) + body_group, defs


def fuzzlet_pose(name, **kw):
    body, defs = fuzzlet_svg(**kw)
    svg(name, 100, 100, body, defs)


def draw_fuzzlet():
    fuzzlet_pose("fuzzlet")
    fuzzlet_pose("fuzzlet_idle0")
    fuzzlet_pose("fuzzlet_idle1", sx=1.03, sy=0.97)
    fuzzlet_pose("fuzzlet_blink", eyes="closed", mouth="smile")
    walk = []
    for i in range(6):
        a = math.pi * 2 * i / 6
        n = f"fuzzlet_walk{i}"
        fuzzlet_pose(n, look=(3, 0), lift=abs(math.sin(a)) * 4, sy=1 - 0.03 * math.cos(2 * a),
                     feet=((math.cos(a) * 7, max(0, math.sin(a)) * 6), (-math.cos(a) * 7, max(0, -math.sin(a)) * 6)),
                     tilt=4)
        walk.append(n)
    fuzzlet_pose("fuzzlet_jump0", sx=0.86, sy=1.14, eyes="open", look=(0, -3), mouth="open",
                 feet=((3, 3), (-3, 3)))
    fuzzlet_pose("fuzzlet_jump1", sx=0.92, sy=1.08, look=(0, -3), mouth="open", lift=6, feet=((4, 8), (-4, 8)))
    fuzzlet_pose("fuzzlet_fall0", sx=1.04, sy=0.98, eyes="wide", look=(0, 3), mouth="open", lift=6,
                 feet=((-3, 2), (3, 2)), arms=((-36, -8), (36, -8)))
    fuzzlet_pose("fuzzlet_fall1", sx=1.02, sy=1.0, eyes="wide", look=(0, 3), mouth="open", lift=7,
                 feet=((-2, 4), (2, 4)), arms=((-36, -13), (36, -13)))
    fuzzlet_pose("fuzzlet_land", sx=1.2, sy=0.8, eyes="closed", mouth="flat", feet=((-4, 0), (4, 0)))
    fuzzlet_pose("fuzzlet_cling0", sx=0.9, sy=1.05, look=(-4, 0), tilt=-8, feet=((8, 10), (8, 30)),
                 arms=((28, -10), (28, 8)))
    fuzzlet_pose("fuzzlet_cling1", sx=0.9, sy=1.04, look=(-4, 1), tilt=-8, feet=((8, 11), (8, 29)),
                 arms=((28, -11), (28, 7)))
    fuzzlet_pose("fuzzlet_hitwall", sx=0.82, sy=1.05, eyes="x", mouth="open")
    fuzzlet_pose("fuzzlet_purr0", eyes="happy", mouth="smile", sx=1.02, sy=0.98)
    fuzzlet_pose("fuzzlet_purr1", eyes="happy", mouth="smile", sx=0.98, sy=1.02, tilt=3)
    fuzzlet_pose("fuzzlet_lean", look=(4, 0), tilt=10)
    entry("fuzzlet", size=[5.4, 5.4], pivot=[0.5, 0.0],
          states={"idle": ["fuzzlet_idle0", "fuzzlet_idle1", "fuzzlet_idle1", "fuzzlet_idle0", "fuzzlet_idle0",
                           "fuzzlet_blink"],
                  "leaning": ["fuzzlet_lean"],
                  "walking": walk,
                  "jump": ["fuzzlet_jump0", "fuzzlet_jump1"],
                  "falling": ["fuzzlet_fall0", "fuzzlet_fall1"],
                  "jumpLanding": ["fuzzlet_land", "fuzzlet_idle1", "fuzzlet_idle0"],
                  "catchWall": ["fuzzlet_cling0", "fuzzlet_cling1"],
                  "hitWall": ["fuzzlet_hitwall"],
                  "purr": ["fuzzlet_purr0", "fuzzlet_purr1", "fuzzlet_purr0", "fuzzlet_purr1"]})
    # The same creature in menus, the map and the story scenes.
    for n, kw in {"fuzzletPreview": {}, "fuzzletFigure": {"look": (3, 0)}, "fuzzletMap": {},
                  "fuzzletFloating": {"eyes": "happy", "arms": ((-36, -10), (36, -10)), "lift": 4}}.items():
        fuzzlet_pose(n, **kw)
        entry(n, pivot=[0.5, 0.0] if n in ("fuzzletFigure",) else [0.5, 0.5])
    for n in ("shadow", "fuzzletShadow", "captainShadow", "numberOneShadow", "palletShadow"):
        svg(n, 100, 25, '<ellipse cx="50" cy="12.5" rx="48" ry="11" fill="url(#s)"/>',
            rad("s", [(0, "#000000", 0.45), (1, "#000000", 0)]))
    svg("shield", 100, 100,
        '<circle cx="50" cy="50" r="46" fill="url(#g)" stroke="#bff6ff" stroke-width="3" stroke-opacity="0.8"/>'
        '<path d="M22,34 Q36,14 58,12" fill="none" stroke="#ffffff" stroke-width="4" stroke-opacity="0.7" '
        'stroke-linecap="round"/>',
        rad("g", [(0, "#7fe8ff", 0.05), (0.75, "#6fd8ff", 0.25), (1, "#c8fbff", 0.6)]))
    entry("shield", size=[1.9, 1.9])


# ---- outfits -------------------------------------------------------------------------------

HATS = {  # worn on the Fuzzlet's head, drawn white-ish so the catalogue colour tints them
    "wizardHatColor": '<polygon points="20,80 50,5 80,80" fill="#f4f4f4" stroke="{o}" stroke-width="4" '
                      'stroke-linejoin="round"/><ellipse cx="50" cy="80" rx="42" ry="9" fill="#e8e8e8" '
                      'stroke="{o}" stroke-width="4"/><circle cx="46" cy="44" r="5" fill="#ffffff"/>',
    "cowboyHatColor": '<ellipse cx="50" cy="72" rx="46" ry="11" fill="#ececec" stroke="{o}" stroke-width="4"/>'
                      '<path d="M28,72 L32,36 Q50,28 68,36 L72,72 Z" fill="#f6f6f6" stroke="{o}" stroke-width="4" '
                      'stroke-linejoin="round"/><rect x="30" y="60" width="40" height="7" fill="#cfcfcf"/>',
    "baseballCapColor": '<path d="M22,70 Q24,34 52,32 Q78,34 78,70 Z" fill="#f4f4f4" stroke="{o}" stroke-width="4"/>'
                        '<path d="M70,66 L98,72 L72,76 Z" fill="#e2e2e2" stroke="{o}" stroke-width="4" '
                        'stroke-linejoin="round"/>',
    "tennisHeadbandColor": '<rect x="12" y="48" width="76" height="16" rx="6" fill="#f8f8f8" stroke="{o}" '
                           'stroke-width="4"/><path d="M84,56 L98,46 M84,58 L98,66" stroke="{o}" stroke-width="4"/>',
    "hairBowColor": '<polygon points="50,50 16,30 16,72" fill="#f6f6f6" stroke="{o}" stroke-width="4" '
                    'stroke-linejoin="round"/><polygon points="50,50 84,30 84,72" fill="#f6f6f6" stroke="{o}" '
                    'stroke-width="4" stroke-linejoin="round"/><circle cx="50" cy="50" r="9" fill="#e0e0e0" '
                    'stroke="{o}" stroke-width="4"/>',
    "punkHairColor": '<polygon points="26,80 32,30 42,70 50,10 58,70 68,30 74,80" fill="#f2f2f2" stroke="{o}" '
                     'stroke-width="4" stroke-linejoin="round"/>',
}


def draw_outfits():
    for name, body in HATS.items():
        svg(name, 100, 100, body.format(o=OUTLINE))
        # On the creature's head: a third of the body wide, above the ears.
        entry(name, size=[2.4, 2.4], pivot=[0.5, -1.05])
    palette = ["#e83a3a", "#3a7ae8", "#3ac060", "#e8c03a", "#b04ae8", "#e87a3a", "#3ad0d0", "#f0f0f0",
               "#303030", "#e85a9a"]
    shapes = list(HATS.values())
    for i in range(20):
        c = palette[i % len(palette)]
        body = shapes[i % len(shapes)].format(o=OUTLINE).replace("#f4f4f4", c).replace("#f6f6f6", c) \
            .replace("#f2f2f2", c).replace("#ececec", c).replace("#f8f8f8", c)
        svg(f"outfit_top{i:02d}", 100, 100, '<rect x="2" y="2" width="96" height="96" rx="14" fill="#2a2540" '
            'stroke="#6a60a0" stroke-width="3"/>' + f'<g transform="translate(10 8) scale(0.8)">{body}</g>')
    for i in range(8):
        c = palette[(i * 3) % len(palette)]
        kind = i % 4
        if kind == 0:  # glasses
            art = (f'<circle cx="34" cy="50" r="14" fill="#bfe8ff" stroke="{c}" stroke-width="6"/>'
                   f'<circle cx="66" cy="50" r="14" fill="#bfe8ff" stroke="{c}" stroke-width="6"/>'
                   f'<path d="M48,50 L52,50" stroke="{c}" stroke-width="6"/>')
        elif kind == 1:  # scarf
            art = (f'<rect x="14" y="40" width="72" height="18" rx="8" fill="{c}" stroke="{OUTLINE}" stroke-width="4"/>'
                   f'<rect x="60" y="50" width="14" height="34" rx="5" fill="{c}" stroke="{OUTLINE}" stroke-width="4"/>')
        elif kind == 2:  # bow tie
            art = (f'<polygon points="50,50 20,34 20,66" fill="{c}" stroke="{OUTLINE}" stroke-width="4"/>'
                   f'<polygon points="50,50 80,34 80,66" fill="{c}" stroke="{OUTLINE}" stroke-width="4"/>')
        else:  # moustache
            art = (f'<path d="M50,50 Q36,36 18,52 Q36,58 50,52 Q64,58 82,52 Q64,36 50,50 Z" fill="{c}" '
                   f'stroke="{OUTLINE}" stroke-width="4"/>')
        svg(f"outfit_mid{i:02d}", 100, 100, '<rect x="2" y="2" width="96" height="96" rx="14" fill="#2a2540" '
            'stroke="#6a60a0" stroke-width="3"/>' + art)
    for i in range(6):
        c = palette[(i * 7 + 1) % len(palette)]
        art = "".join(f'<path d="M{x},62 Q{x},44 {x + 16},44 Q{x + 30},44 {x + 30},62 Z" fill="{c}" '
                      f'stroke="{OUTLINE}" stroke-width="4"/><rect x="{x - 2}" y="60" width="34" height="8" rx="3" '
                      f'fill="#f0f0f0" stroke="{OUTLINE}" stroke-width="3"/>' for x in (14, 54))
        svg(f"outfit_bottom{i:02d}", 100, 100, '<rect x="2" y="2" width="96" height="96" rx="14" fill="#2a2540" '
            'stroke="#6a60a0" stroke-width="3"/>' + art)


# ---- tiles ---------------------------------------------------------------------------------

WORLDS = {
    # tile: (top, top light, body, body dark, detail, outline)
    "rockUnderground": ("#a8988a", "#e2d4c0", "#54483f", "#382e27", "stones", "#140f0c"),
    "rockCanyon": ("#e0a050", "#f6c878", "#b8643a", "#8e4628", "strata", "#3a1a0e"),
    "mossJungle": ("#4caa2e", "#8ee05a", "#5c4430", "#3e2c1e", "roots", "#142010"),
    "hullSpaceship": ("#b0bccc", "#eef6ff", "#5c687c", "#424c5e", "rivets", "#10141c"),
}


def tile_detail(kind, body, dark, top, light, u):
    rnd = random.Random(kind)
    d = []
    if kind == "stones":
        for _ in range(4):
            x, y = rnd.uniform(15, 85), rnd.uniform(35 if not u else 15, 85)
            d.append(f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{rnd.uniform(7, 12):.0f}" ry="{rnd.uniform(5, 8):.0f}" '
                     f'fill="#7c6f64" stroke="{dark}" stroke-width="3"/>')
        d.append(f'<circle cx="{rnd.uniform(20, 80):.0f}" cy="{rnd.uniform(50, 85):.0f}" r="3" fill="#e07a2a"/>')
    elif kind == "strata":
        for y in (30, 52, 74):
            d.append(f'<path d="M0,{y} Q25,{y - 4} 50,{y} T100,{y}" fill="none" stroke="{dark}" stroke-width="5"/>')
        d.append(f'<path d="M0,{41} Q25,{38} 50,{41} T100,{41}" fill="none" stroke="#d08a50" stroke-width="3"/>')
    elif kind == "roots":
        d.append(f'<path d="M20,20 Q28,50 18,90 M62,10 Q70,40 60,70 Q56,82 70,96" fill="none" stroke="#8a6a3e" '
                 f'stroke-width="4" stroke-linecap="round"/>')
        d.append(f'<circle cx="40" cy="62" r="4" fill="{dark}"/><circle cx="82" cy="38" r="3" fill="{dark}"/>')
    elif kind == "rivets":
        d.append(f'<rect x="6" y="6" width="88" height="88" rx="4" fill="none" stroke="{dark}" stroke-width="3"/>')
        for x, y in ((14, 14), (86, 14), (14, 86), (86, 86)):
            d.append(f'<circle cx="{x}" cy="{y}" r="4" fill="{light}" stroke="{dark}" stroke-width="2"/>')
        d.append(f'<rect x="30" y="46" width="40" height="8" rx="3" fill="#2a3444"/>'
                 f'<rect x="34" y="48" width="10" height="4" fill="#4ff0ff"/>')
    return "".join(d)


def tile_svg(name, mask):
    top, light, body, dark, kind, outline = WORLDS[name]
    u, r, d, l = bool(mask & 8), bool(mask & 4), bool(mask & 2), bool(mask & 1)
    inset = 3
    x0, x1 = (0 if l else inset), (100 if r else 100 - inset)
    y0, y1 = (0 if u else inset), (100 if d else 100 - inset)
    rad_ = 14
    # The outline of the cell's solid part: exposed corners rounded.
    def corner(cx, cy, exposed_a, exposed_b, dx, dy):
        return exposed_a and exposed_b

    p = []
    tl, tr, br, bl = (not u and not l), (not u and not r), (not d and not r), (not d and not l)
    p.append(f"M{x0 + (rad_ if tl else 0)},{y0}")
    p.append(f"L{x1 - (rad_ if tr else 0)},{y0}")
    if tr:
        p.append(f"Q{x1},{y0} {x1},{y0 + rad_}")
    p.append(f"L{x1},{y1 - (rad_ if br else 0)}")
    if br:
        p.append(f"Q{x1},{y1} {x1 - rad_},{y1}")
    p.append(f"L{x0 + (rad_ if bl else 0)},{y1}")
    if bl:
        p.append(f"Q{x0},{y1} {x0},{y1 - rad_}")
    p.append(f"L{x0},{y0 + (rad_ if tl else 0)}")
    if tl:
        p.append(f"Q{x0},{y0} {x0 + rad_},{y0}")
    shape = " ".join(p) + " Z"
    parts = [f'<path d="{shape}" fill="{body}"/>']
    parts.append(tile_detail(kind, body, dark, top, light, u))
    if not d:  # a darker underside
        parts.append(f'<rect x="{x0}" y="{y1 - 14}" width="{x1 - x0}" height="14" fill="{dark}" opacity="0.7"/>')
    if not u:  # the lit standing surface
        lip = 24
        if kind == "roots":
            drips = "".join(f" Q{x + 6},{y0 + lip + 12} {x + 12},{y0 + lip}" for x in range(x0, x1 - 11, 12))
            parts.append(f'<path d="M{x0},{y0 + rad_ * 0} L{x1},{y0} L{x1},{y0 + lip}{""} L{x0},{y0 + lip} Z" '
                         f'fill="{top}"/>')
            parts.append(f'<path d="M{x0},{y0 + lip}{drips} L{x0},{y0 + lip} Z" fill="{top}"/>')
        else:
            parts.append(f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{lip}" fill="{top}"/>')
        parts.append(f'<rect x="{x0 + 2}" y="{y0 + 2}" width="{x1 - x0 - 4}" height="6" rx="3" fill="{light}"/>')
    # Only the exposed edges are outlined, so neighbours join without a seam.
    edges = []
    if not u:
        edges.append(f"M{x0 + (rad_ if tl else 0)},{y0} L{x1 - (rad_ if tr else 0)},{y0}")
    if not r:
        edges.append(f"M{x1},{y0 + (rad_ if tr else 0)} L{x1},{y1 - (rad_ if br else 0)}")
    if not d:
        edges.append(f"M{x0 + (rad_ if bl else 0)},{y1} L{x1 - (rad_ if br else 0)},{y1}")
    if not l:
        edges.append(f"M{x0},{y0 + (rad_ if tl else 0)} L{x0},{y1 - (rad_ if bl else 0)}")
    if tl:
        edges.append(f"M{x0},{y0 + rad_} Q{x0},{y0} {x0 + rad_},{y0}")
    if tr:
        edges.append(f"M{x1 - rad_},{y0} Q{x1},{y0} {x1},{y0 + rad_}")
    if br:
        edges.append(f"M{x1},{y1 - rad_} Q{x1},{y1} {x1 - rad_},{y1}")
    if bl:
        edges.append(f"M{x0 + rad_},{y1} Q{x0},{y1} {x0},{y1 - rad_}")
    if edges:
        parts.append(f'<path d="{" ".join(edges)}" fill="none" stroke="{outline}" stroke-width="6" '
                     f'stroke-linecap="round"/>')
    return "".join(parts)


def inner_corner_svg(name, corner):
    top, light, body, dark, kind, outline = WORLDS[name]
    # A notch of surface where two filled sides meet round an empty diagonal.
    x = 100 if corner[1] == "r" else 0
    y = 0 if corner[0] == "u" else 100
    sx = -1 if x == 100 else 1
    sy = 1 if y == 0 else -1
    colour = top if corner[0] == "u" else dark
    return (f'<path d="M{x},{y} L{x + sx * 16},{y} Q{x + sx * 4},{y + sy * 4} {x},{y + sy * 16} Z" fill="{colour}"/>'
            f'<path d="M{x + sx * 16},{y} Q{x + sx * 4},{y + sy * 4} {x},{y + sy * 16}" fill="none" '
            f'stroke="{outline}" stroke-width="5" stroke-linecap="round"/>')


def draw_tiles():
    for name in WORLDS:
        for mask in range(16):
            u, r, d, l = mask & 8, mask & 4, mask & 2, mask & 1
            svg(f"{name}_{int(bool(u))}{int(bool(r))}{int(bool(d))}{int(bool(l))}", 100, 100, tile_svg(name, mask))
        for corner in ("ur", "ul", "dr", "dl"):
            svg(f"{name}_inner_{corner}", 100, 100, inner_corner_svg(name, corner))
        svg(name, 100, 100, tile_svg(name, 0))
        entry(name, autotile=True, ownColour=True)


# ---- lava and hazards ----------------------------------------------------------------------

def wave(y, amp, phase, w=100, step=10):
    p = [f"M0,{y + amp * math.sin(phase):.1f}"]
    for x in range(step, w + step, step):
        p.append(f"L{x},{y + amp * math.sin(phase + x / w * math.pi * 4):.1f}")
    return " ".join(p)


def lava_body(name, w, h, frames, surface_band):
    """A lava pool: a moving bright surface on top of a glowing body."""
    names = []
    for f in range(frames):
        ph = f / frames * math.pi * 2
        top = surface_band
        body = (f'<path d="{wave(top, top * 0.35, ph, w, max(2, w // 20))} L{w},{h} L0,{h} Z" fill="url(#lv)"/>'
                f'<path d="{wave(top, top * 0.35, ph, w, max(2, w // 20))}" fill="none" stroke="#fff2a0" '
                f'stroke-width="{top * 0.35:.1f}" stroke-linecap="round"/>')
        rnd = random.Random(name)
        for i in range(6):
            bx = rnd.uniform(0.05, 0.95) * w
            by = top * 2 + ((rnd.uniform(0, 1) + f / frames) % 1) * (h * 0.25)
            body += (f'<circle cx="{bx:.1f}" cy="{by:.1f}" r="{top * rnd.uniform(0.25, 0.5):.1f}" fill="#ffd35a" '
                     f'opacity="0.85"/>')
        for i in range(5):
            cx, cy = rnd.uniform(0.05, 0.95) * w, rnd.uniform(0.35, 0.95) * h
            body += (f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{w * 0.06:.1f}" ry="{h * 0.02:.1f}" fill="#8a1808" '
                     f'opacity="0.5"/>')
        n = f"{name}_{f}"
        svg(n, w, h, body, lin("lv", [(0, "#ffb020"), (0.06, "#ff7a12"), (0.4, "#e0400c"), (1, "#7a1206")]))
        names.append(n)
    svg(name, w, h, open(os.path.join(ART, names[0] + ".svg")).read().split(">", 1)[1].rsplit("</svg>", 1)[0]
        .split("</defs>", 1)[-1], lin("lv", [(0, "#ffb020"), (0.06, "#ff7a12"), (0.4, "#e0400c"), (1, "#7a1206")]))
    entry(name, ownColour=True, frames=names, fps=6)


def draw_lava():
    lava_body("lavaLayer", 240, 300, 4, 6)
    lava_body("lavaRising", 200, 200, 4, 6)
    # A falling stream of lava from a spout.
    names = []
    for f in range(3):
        off = f * 33
        body = ('<rect x="18" y="0" width="64" height="100" rx="20" fill="url(#fl)"/>'
                + "".join(f'<ellipse cx="{40 + 14 * ((i + f) % 2)}" cy="{(i * 33 + off) % 100}" rx="8" ry="12" '
                          f'fill="#ffe07a" opacity="0.8"/>' for i in range(3)))
        svg(f"lavaFlow_{f}", 100, 100, body, lin("fl", [(0, "#ff5a10"), (0.5, "#ffb030"), (1, "#ff5a10")], 0, 0, 1, 0))
        names.append(f"lavaFlow_{f}")
    svg("lavaFlow", 100, 100, '<rect x="18" y="0" width="64" height="100" rx="20" fill="url(#fl)"/>',
        lin("fl", [(0, "#ff5a10"), (0.5, "#ffb030"), (1, "#ff5a10")], 0, 0, 1, 0))
    entry("lavaFlow", ownColour=True, frames=names, fps=10)
    # Embers rising in a bonus room: sparks on a clear sheet.
    rnd = random.Random(7)
    sparks = "".join(f'<circle cx="{rnd.uniform(0, 180):.0f}" cy="{rnd.uniform(0, 280):.0f}" '
                     f'r="{rnd.uniform(0.6, 1.6):.1f}" fill="#ffb040" opacity="{rnd.uniform(0.4, 0.9):.2f}"/>'
                     for _ in range(70))
    svg("embers", 180, 280, sparks)
    entry("embers", ownColour=True)
    # Electricity: a beam of jagged cyan-white bolts, two frames flickering.
    names = []
    for f in range(3):
        rnd = random.Random(f + 3)
        bolts = ""
        for k, (w_, c, o) in enumerate(((14, "#3ad8ff", 0.35), (6, "#9af4ff", 0.9), (2.5, "#ffffff", 1))):
            rnd = random.Random(f * 11 + (k > 0))
            ptsl = [(0, 30)] + [(x, 30 + rnd.uniform(-18, 18)) for x in range(20, 1230, 20)] + [(1230, 30)]
            bolts += (f'<polyline points="{pts(ptsl)}" fill="none" stroke="{c}" stroke-width="{w_}" '
                      f'stroke-opacity="{o}" stroke-linejoin="round"/>')
        svg(f"electricity_{f}", 1230, 60, bolts)
        names.append(f"electricity_{f}")
    svg("electricity", 1230, 60, open(os.path.join(ART, "electricity_0.svg")).read().split(">", 1)[1]
        .rsplit("</svg>", 1)[0])
    entry("electricity", ownColour=True, frames=names, fps=15)
    svg("electricityEmitter", 60, 80,
        f'<rect x="6" y="6" width="48" height="68" rx="8" fill="#59636e" stroke="{OUTLINE}" stroke-width="5"/>'
        f'<rect x="14" y="16" width="32" height="10" rx="3" fill="#ffd030" stroke="{OUTLINE}" stroke-width="3"/>'
        f'<path d="M14,21 L22,16 M26,26 L36,16 M40,26 L46,21" stroke="#1a1a1a" stroke-width="3"/>'
        f'<circle cx="30" cy="50" r="11" fill="#bff4ff" stroke="#3ad8ff" stroke-width="4"/>')
    # Sonic attack: expanding rings; a wall hit: a burst.
    svg("sonicAttack", 100, 100, "".join(
        f'<path d="M{30 + i * 16},{18 + i * 4} Q{52 + i * 20},50 {30 + i * 16},{82 - i * 4}" fill="none" '
        f'stroke="#bfe9ff" stroke-width="{8 - i * 2}" stroke-opacity="{0.95 - i * 0.25:.2f}" stroke-linecap="round"/>'
        for i in range(3)))
    svg("sonicWallHit", 100, 100, "".join(
        f'<path d="M50,50 L{50 + 44 * math.cos(a):.0f},{50 + 44 * math.sin(a):.0f}" stroke="#e8f8ff" '
        f'stroke-width="6" stroke-linecap="round"/>' for a in [i * math.pi / 4 for i in range(8)])
        + '<circle cx="50" cy="50" r="16" fill="#ffffff" opacity="0.8"/>')


# ---- pickups -------------------------------------------------------------------------------

GEMS = {  # colour, light, dark, shape: four hues and four outlines
    "gemBlue": ("#2f7cf6", "#9cd0ff", "#1a3c9a", "diamond"),
    "gemGreen": ("#2fc95a", "#a8f5b8", "#136a2a", "round"),
    "gemRed": ("#e8303a", "#ffb0b0", "#8a1018", "heart"),
    "gemYellow": ("#ffd21f", "#fff4a8", "#b08a00", "star"),
}


def gem_shape(kind, sx):
    c = 50

    def X(x):
        return c + (x - c) * sx
    if kind == "diamond":
        return f"M{X(50)},6 L{X(90)},40 L{X(50)},94 L{X(10)},40 Z", f"M{X(10)},40 L{X(90)},40 M{X(50)},6 L{X(36)},40 L{X(50)},94"
    if kind == "round":
        p = [(X(50 + 42 * math.cos(a)), 50 + 42 * math.sin(a)) for a in [i * math.pi / 4 + math.pi / 8 for i in range(8)]]
        return "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in p) + " Z", f"M{X(30)},30 L{X(70)},30 L{X(70)},70 L{X(30)},70 Z"
    if kind == "heart":
        return (f"M{X(50)},92 L{X(10)},44 Q{X(6)},14 {X(30)},12 Q{X(44)},12 {X(50)},28 Q{X(56)},12 {X(70)},12 "
                f"Q{X(94)},14 {X(90)},44 Z", f"M{X(26)},30 Q{X(30)},22 {X(38)},24")
    p = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = 46 if i % 2 == 0 else 20
        p.append((X(50 + rr * math.cos(a)), 52 + rr * math.sin(a)))
    return "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in p) + " Z", f"M{X(50)},8 L{X(50)},52"


def draw_gems():
    for name, (col, light, dark, kind) in GEMS.items():
        frames = []
        for f, sx in enumerate((1.0, 0.75, 0.5, 0.75)):
            shape, facet = gem_shape(kind, sx)
            body = (f'<circle cx="50" cy="50" r="48" fill="url(#glow)"/>'
                    f'<path d="{shape}" fill="url(#gm)" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
                    f'<path d="{facet}" fill="none" stroke="{light}" stroke-width="3" stroke-opacity="0.8"/>')
            if f == 0:
                body += '<path d="M76,14 L80,24 L90,28 L80,32 L76,42 L72,32 L62,28 L72,24 Z" fill="#ffffff"/>'
            defs = (lin("gm", [(0, light), (0.45, col), (1, dark)], 0, 0, 1, 1)
                    + rad("glow", [(0, col, 0.45), (1, col, 0)]))
            n = f"{name}_{f}"
            svg(n, 100, 100, body, defs)
            frames.append(n)
            if f == 0:
                svg(name, 100, 100, body, defs)
        # Drawn a little larger than the pickup's collider: the glow takes the margin.
        entry(name, ownColour=True, frames=frames, fps=8, size=[0.95, 0.95])
    shape, facet = gem_shape("diamond", 1)
    svg("demoGem", 100, 100, f'<path d="{shape}" fill="#a050f0" stroke="{OUTLINE}" stroke-width="5"/>')
    # The food can, hanging from a string, bobbing.
    frames = []
    for f in range(4):
        dy = 4 * math.sin(f / 4 * math.pi * 2)
        body = (f'<ellipse cx="50" cy="{60 + dy:.1f}" rx="44" ry="40" fill="url(#glow)"/>'
                f'<path d="M50,0 L50,{30 + dy:.1f}" stroke="#d8d0b0" stroke-width="3"/>'
                f'<rect x="18" y="{34 + dy:.1f}" width="64" height="58" rx="8" fill="#d8dde4" stroke="{OUTLINE}" '
                f'stroke-width="5"/>'
                f'<rect x="18" y="{46 + dy:.1f}" width="64" height="32" fill="#e83a3a"/>'
                f'<path d="M18,{46 + dy:.1f} L82,{46 + dy:.1f} M18,{78 + dy:.1f} L82,{78 + dy:.1f}" stroke="{OUTLINE}" '
                f'stroke-width="3"/>'
                f'<circle cx="50" cy="{62 + dy:.1f}" r="9" fill="#ffd21f" stroke="{OUTLINE}" stroke-width="3"/>'
                f'<ellipse cx="50" cy="{35 + dy:.1f}" rx="30" ry="5" fill="#f4f6f8" stroke="{OUTLINE}" '
                f'stroke-width="3"/>'
                f'<rect x="24" y="{50 + dy:.1f}" width="6" height="24" rx="3" fill="#ffffff" opacity="0.6"/>')
        n = f"QTC_hanging_{f}"
        svg(n, 100, 100 * 9 / 7, body, rad("glow", [(0, "#fff4b0", 0.6), (1, "#fff4b0", 0)]))
        frames.append(n)
    svg("QTC_hanging", 100, 100 * 9 / 7, open(os.path.join(ART, frames[0] + ".svg")).read().split(">", 1)[1]
        .rsplit("</svg>", 1)[0].split("</defs>", 1)[-1], rad("glow", [(0, "#fff4b0", 0.6), (1, "#fff4b0", 0)]))
    # Drawn larger than its collider so that it reads at a glance; the glow takes the margin.
    entry("QTC_hanging", ownColour=True, frames=frames, fps=5, size=[1.2, 1.55])


# ---- level pieces --------------------------------------------------------------------------

def draw_pieces():
    svg("portal", 100, 100,
        '<circle cx="50" cy="50" r="47" fill="url(#pg)"/>'
        + "".join(f'<path d="M50,50 m{34 * math.cos(a):.0f},{34 * math.sin(a):.0f} a34,34 0 0,1 '
                  f'{34 * (math.cos(a + 1.2) - math.cos(a)):.0f},{34 * (math.sin(a + 1.2) - math.sin(a)):.0f}" '
                  f'fill="none" stroke="#f0c8ff" stroke-width="5" stroke-linecap="round"/>'
                  for a in (0, 2.1, 4.2))
        + f'<circle cx="50" cy="50" r="40" fill="none" stroke="{OUTLINE}" stroke-width="4"/>',
        rad("pg", [(0, "#ffffff"), (0.3, "#d080ff"), (0.8, "#6a20c0"), (1, "#6a20c0", 0)]))
    svg("exitDoor", 300, 300,
        f'<path d="M40,300 L40,90 Q150,10 260,90 L260,300 Z" fill="#5a4a6a" stroke="{OUTLINE}" stroke-width="10"/>'
        f'<path d="M80,300 L80,110 Q150,50 220,110 L220,300 Z" fill="url(#dg)" stroke="{OUTLINE}" stroke-width="8"/>'
        f'<path d="M120,60 L150,30 L180,60 Z" fill="#ffd21f" stroke="{OUTLINE}" stroke-width="6"/>'
        f'<circle cx="198" cy="210" r="10" fill="#ffd21f" stroke="{OUTLINE}" stroke-width="5"/>',
        lin("dg", [(0, "#fff2b0"), (1, "#f0a030")]))
    svg("cage", 160, 180,
        f'<rect x="10" y="20" width="140" height="150" rx="10" fill="#2a2430" fill-opacity="0.3" stroke="{OUTLINE}" '
        f'stroke-width="8"/>'
        + "".join(f'<rect x="{x}" y="20" width="10" height="150" fill="#b8b0a0" stroke="{OUTLINE}" stroke-width="3"/>'
                  for x in (34, 62, 90, 118))
        + f'<rect x="4" y="10" width="152" height="20" rx="6" fill="#8a8070" stroke="{OUTLINE}" stroke-width="5"/>'
          f'<rect x="4" y="160" width="152" height="18" rx="6" fill="#8a8070" stroke="{OUTLINE}" stroke-width="5"/>')
    svg("lampPost", 30, 400,
        f'<rect x="11" y="40" width="8" height="356" fill="#3a3a44" stroke="{OUTLINE}" stroke-width="3"/>'
        f'<circle cx="15" cy="26" r="13" fill="url(#lp)" stroke="{OUTLINE}" stroke-width="3"/>',
        rad("lp", [(0, "#ffffff"), (0.5, "#fff0a0"), (1, "#e0a030")]))
    svg("vines", 100, 60, "".join(
        f'<path d="M{x},0 Q{x + 8},30 {x},60" fill="none" stroke="#3a9a2a" stroke-width="6"/>'
        f'<ellipse cx="{x + 6}" cy="30" rx="7" ry="4" fill="#6ad04a" stroke="#1e4a14" stroke-width="2"/>'
        for x in (15, 45, 75)))
    svg("smoke", 100, 100, "".join(
        f'<circle cx="{x}" cy="{y}" r="{r}" fill="#c8c4c0" opacity="0.55"/>'
        for x, y, r in ((40, 55, 26), (62, 45, 22), (52, 64, 20), (30, 40, 14))))
    entry("smoke", ownColour=True)
    svg("projectile", 100, 100, '<circle cx="50" cy="50" r="40" fill="url(#pj)"/>'
        '<circle cx="50" cy="50" r="18" fill="#ffffff"/>',
        rad("pj", [(0, "#ffffff"), (0.5, "#ff7a30"), (1, "#ff3010", 0)]))
    entry("projectile", ownColour=True)
    svg("bonusRoomBackground", 400, 400,
        '<rect width="400" height="400" fill="url(#bb)"/>'
        + "".join(f'<ellipse cx="{x}" cy="{y}" rx="60" ry="24" fill="#3a1a14" opacity="0.5"/>'
                  for x, y in ((80, 120), (300, 200), (160, 300), (340, 360), (60, 380))),
        lin("bb", [(0, "#2a1420"), (1, "#5a2010")]))
    entry("bonusRoomBackground", ownColour=True)
    svg("bonusRoomShadow", 240, 320, '<rect width="240" height="320" fill="url(#bs)"/>',
        rad("bs", [(0, "#000000", 0), (0.7, "#000000", 0.1), (1, "#000000", 0.6)]))
    entry("bonusRoomShadow", ownColour=True)
    svg("blackCover", 400, 200, '<rect width="400" height="200" fill="#000000"/>')
    svg("levelMarker", 100, 100, f'<circle cx="50" cy="50" r="40" fill="#ffd21f" stroke="{OUTLINE}" '
        f'stroke-width="10"/><circle cx="42" cy="40" r="10" fill="#fff8c0"/>')
    svg("mapLine", 100, 100, '<circle cx="50" cy="50" r="40" fill="#f0e8d0" stroke="#5a4a30" stroke-width="10"/>')
    entry("mapLine", ownColour=True)


# ---- enemies -------------------------------------------------------------------------------

def eyes(x1, x2, y, r=9, look=(2, 0), angry=True):
    s = ""
    for x in (x1, x2):
        s += (f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/>'
              f'<circle cx="{x + look[0]}" cy="{y + look[1]}" r="{r * 0.45:.1f}" fill="#120808"/>')
        if angry:
            d = -1 if x == x1 else 1
            s += (f'<path d="M{x - r * 1.1 * d:.0f},{y - r * 1.3:.0f} L{x + r * 0.9 * d:.0f},{y - r * 0.7:.0f}" '
                  f'stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round"/>')
    return s


def body_of(name):
    """An art file's drawing without its svg element (to reuse it in another file)."""
    return open(os.path.join(ART, name + ".svg")).read().split(">", 1)[1].rsplit("</svg>", 1)[0].split("</defs>", 1)[-1]


def poses(name, w, h, states, draw, defs="", **fields):
    """Draws each state's frames with draw(**pose) and names them in the manifest."""
    table = {}
    for state, frames in states.items():
        table[state] = []
        for i, pose in enumerate(frames):
            n = f"{name}_{state}{i}"
            svg(n, w, h, draw(**pose), defs)
            table[state].append(n)
    first = next(iter(states.values()))[0]
    svg(name, w, h, draw(**first), defs)
    entry(name, states=table, **fields)


GLOMMER_DEFS = rad("gl", [(0, "#c08af0"), (0.6, "#7a3ab0"), (1, "#4a1a70")], 0.4, 0.3, 0.8)


def glommer(sq=1.0, sx=1.0, look=(2, 0), mouth="teeth", eye="open", lean=0):
    """The Glommer: a squat purple blob with teeth, squashed by sq, stretched forward by sx."""
    ry, rx = 40 * sq, 44 / sq * sx
    cy = 96 - ry
    top = cy - ry
    ey = top + ry * 0.55
    body = (f'<ellipse cx="{50 + lean:.0f}" cy="{cy:.0f}" rx="{rx:.0f}" ry="{ry:.0f}" fill="url(#gl)" '
            f'stroke="{OUTLINE}" stroke-width="4"/>')
    if eye == "x":
        for x in (36, 64):
            body += (f'<path d="M{x - 6 + lean},{ey - 6:.0f} l12,12 m0,-12 l-12,12" stroke="{OUTLINE}" stroke-width="4" '
                     f'stroke-linecap="round"/>')
    else:
        body += eyes(36 + lean, 64 + lean, int(ey), 9 if eye == "open" else 11, look)
    my = cy + ry * 0.35
    if mouth == "teeth":
        body += (f'<path d="M{28 + lean},{my:.0f} Q{50 + lean},{my + 14:.0f} {72 + lean},{my:.0f}" fill="#3a0a20" '
                 f'stroke="{OUTLINE}" stroke-width="3"/>'
                 + "".join(f'<polygon points="{x + lean},{my + 1:.0f} {x + 4 + lean},{my + 7:.0f} {x + 8 + lean},'
                           f'{my + 1:.0f}" fill="#ffffff"/>' for x in (34, 46, 58)))
    elif mouth == "open":
        body += (f'<ellipse cx="{50 + lean}" cy="{my:.0f}" rx="20" ry="{12 * sq:.0f}" fill="#3a0a20" stroke="{OUTLINE}" '
                 f'stroke-width="3"/>' + "".join(f'<polygon points="{x + lean},{my - 10 * sq:.0f} {x + 4 + lean},'
                                                  f'{my - 3:.0f} {x + 8 + lean},{my - 10 * sq:.0f}" fill="#ffffff"/>'
                                                  for x in (36, 46, 56)))
    else:
        body += f'<path d="M{32 + lean},{my:.0f} L{68 + lean},{my:.0f}" stroke="{OUTLINE}" stroke-width="4"/>'
    return body


SAND = ("#d8a060", "#e8b070")


def sandworm(phase=0.0, hidden=0.0, head_up=0.0, mouth=False, eye="open", flat=1.0):
    """The sand worm crawling right: four segments in a travelling wave and a head; `hidden` sinks
    it into the sand from the tail, `flat` squashes it."""
    out = ""
    for i in range(4):
        if i < hidden * 5:
            continue
        cy = 78 - 10 * math.sin(i * 0.9 + phase) * flat
        out += (f'<ellipse cx="{14 + i * 19}" cy="{cy + (1 - flat) * 14:.0f}" rx="15" ry="{13 * flat:.0f}" '
                f'fill="{SAND[0]}" stroke="{OUTLINE}" stroke-width="3.5"/>')
    hy = 60 - head_up * 22 + (1 - flat) * 26
    out += (f'<ellipse cx="86" cy="{hy:.0f}" rx="15" ry="{17 * flat:.0f}" fill="{SAND[1]}" stroke="{OUTLINE}" '
            f'stroke-width="4"/>')
    if eye == "x":
        out += f'<path d="M80,{hy - 8:.0f} l8,8 m0,-8 l-8,8" stroke="{OUTLINE}" stroke-width="3.5"/>'
    else:
        out += eyes(82, 93, int(hy - 6), 5)
    if mouth:
        out += f'<ellipse cx="92" cy="{hy + 8:.0f}" rx="7" ry="6" fill="#4a1a10" stroke="{OUTLINE}" stroke-width="2.5"/>'
    else:
        out += f'<path d="M82,{hy + 8:.0f} Q89,{hy + 13:.0f} 97,{hy + 6:.0f}" stroke="{OUTLINE}" stroke-width="3" fill="none"/>'
    return out + '<path d="M0,96 Q50,88 100,96 L100,100 L0,100 Z" fill="#c89050" opacity="0.8"/>'


def shooter(glow=0.0):
    """The shooter's turret; its eye glows brighter before it fires."""
    r = 11 + glow * 4
    return (f'<rect x="16" y="90" width="68" height="46" rx="8" fill="#5a6270" stroke="{OUTLINE}" stroke-width="5"/>'
            f'<circle cx="50" cy="70" r="32" fill="#8a94a4" stroke="{OUTLINE}" stroke-width="5"/>'
            f'<rect x="56" y="60" width="42" height="18" rx="5" fill="#3a404a" stroke="{OUTLINE}" stroke-width="4"/>'
            + (f'<circle cx="44" cy="66" r="{r + 10:.0f}" fill="#ff6a3a" opacity="{0.45 * glow:.2f}"/>' if glow else "")
            + f'<circle cx="44" cy="66" r="{r:.0f}" fill="{"#ff3a2a" if glow < 0.5 else "#ffb04a"}" stroke="{OUTLINE}" '
              f'stroke-width="3"/><circle cx="41" cy="63" r="3" fill="#ffe0d0"/>'
              '<rect x="24" y="100" width="52" height="6" fill="#ffd030"/>')


def plant(jaw=0.0, sway=0.0, bulge=0.0):
    """The plant trap: pink jaws on a stem, opened by `jaw` (0 shut, 1 wide)."""
    top_y, bottom_y = 46 - jaw * 22, 46 + jaw * 18
    cx = 50 + sway * 8
    w = 40 + bulge * 8
    out = (f'<path d="M50,120 Q{44 + sway * 4:.0f},90 {cx:.0f},64" stroke="#2a7a20" stroke-width="8" fill="none"/>'
           f'<ellipse cx="30" cy="104" rx="16" ry="7" fill="#4ab030" stroke="{OUTLINE}" stroke-width="3"/>'
           f'<ellipse cx="70" cy="108" rx="16" ry="7" fill="#4ab030" stroke="{OUTLINE}" stroke-width="3"/>')
    if jaw > 0.1:
        out += f'<ellipse cx="{cx:.0f}" cy="46" rx="{w - 6:.0f}" ry="{(bottom_y - top_y) / 2:.0f}" fill="#5a0a2a"/>'
    out += (f'<path d="M{cx - w:.0f},{top_y:.0f} Q{cx:.0f},{top_y - 50:.0f} {cx + w:.0f},{top_y:.0f} Z" fill="#e8407a" '
            f'stroke="{OUTLINE}" stroke-width="4"/>'
            f'<path d="M{cx - w:.0f},{bottom_y:.0f} Q{cx:.0f},{bottom_y + 44 + bulge * 10:.0f} {cx + w:.0f},{bottom_y:.0f} Z" '
            f'fill="#e8407a" stroke="{OUTLINE}" stroke-width="4"/>'
            + "".join(f'<polygon points="{cx - 28 + k * 16:.0f},{top_y:.0f} {cx - 23 + k * 16:.0f},{top_y + 10:.0f} '
                      f'{cx - 18 + k * 16:.0f},{top_y:.0f}" fill="#ffffff"/>'
                      f'<polygon points="{cx - 28 + k * 16:.0f},{bottom_y:.0f} {cx - 23 + k * 16:.0f},{bottom_y - 10:.0f} '
                      f'{cx - 18 + k * 16:.0f},{bottom_y:.0f}" fill="#ffffff"/>' for k in range(4))
            + f'<circle cx="{cx - 12:.0f}" cy="{top_y - 22:.0f}" r="4" fill="#ffd0e0"/>')
    return out


def spout(glow=0.0, gush=False):
    """A lava spout's mouth: dark at rest, glowing before it gushes."""
    inner = ("#fff0a0", "#ff8a20", "#c02a08") if glow > 0.3 or gush else ("#a04020", "#6a2010", "#3a1008")
    return (f'<path d="M10,80 L22,30 Q60,8 98,30 L110,80 Z" fill="#4a3a34" stroke="{OUTLINE}" stroke-width="5"/>'
            + (f'<ellipse cx="60" cy="30" rx="{40 + glow * 10:.0f}" ry="{16 + glow * 6:.0f}" fill="#ff8a20" '
               f'opacity="{0.35 * glow:.2f}"/>' if glow else "")
            + f'<ellipse cx="60" cy="30" rx="26" ry="9" fill="{inner[1]}" stroke="{OUTLINE}" stroke-width="4"/>'
              f'<ellipse cx="60" cy="29" rx="14" ry="4" fill="{inner[0]}"/>'
              '<path d="M30,60 L46,52 M74,54 L92,62" stroke="#2a201c" stroke-width="4"/>'
            + ('<path d="M46,22 Q60,-6 74,22" fill="#ffb030" stroke="#ff6a10" stroke-width="3"/>' if gush else ""))


def draw_enemies():
    poses("glommer", 100, 100, {
        "idle": [{}, {"sq": 0.96}],
        "lookAround": [{"look": (-3, 0)}, {"look": (0, -2)}, {"look": (3, 0)}],
        "walking": [{"sq": 1.0, "lean": 2}, {"sq": 0.94, "lean": 2}, {"sq": 1.04, "lean": 2}],
        "preCharge": [{"sq": 0.85, "mouth": "closed", "look": (4, 1)}, {"sq": 0.8, "mouth": "closed", "look": (4, 1)}],
        "charging": [{"sx": 1.15, "sq": 0.92, "mouth": "open", "lean": 4}, {"sx": 1.2, "sq": 0.9, "mouth": "open", "lean": 5}],
        "attacking": [{"mouth": "open", "sq": 1.05}, {"mouth": "teeth", "sq": 0.95}],
        "miss": [{"eye": "x", "mouth": "closed", "sq": 0.95}],
        "squishMiddle": [{"sq": 0.45, "eye": "x", "mouth": "closed"}],
        "squishFront": [{"sq": 0.5, "eye": "x", "mouth": "closed", "lean": 4}],
        "squishBack": [{"sq": 0.5, "eye": "x", "mouth": "closed", "lean": -4}],
        "hitBySonicAttack": [{"eye": "x", "mouth": "open", "lean": -3}, {"eye": "x", "mouth": "open", "lean": 3}],
    }, glommer, GLOMMER_DEFS, ownColour=True)
    poses("sandworm", 100, 100, {
        "crawling": [{"phase": k * math.pi / 3} for k in range(6)],
        "turningEnter": [{"head_up": 0.3}], "turningFlip": [{"head_up": 0.5}],
        "tunnelEnter": [{"hidden": 0.3}, {"hidden": 0.6}, {"hidden": 0.9}],
        "tunnelExit": [{"hidden": 0.9}, {"hidden": 0.6}, {"hidden": 0.3}],
        "attacking": [{"head_up": 0.6, "mouth": True}, {"head_up": 1.0, "mouth": True}],
        "squished": [{"flat": 0.45, "eye": "x"}],
        "sonicHit": [{"eye": "x", "head_up": 0.2}, {"eye": "x", "head_up": 0.4}],
    }, sandworm, size=[1.6, 1.6], pivot=[0.5, 0.3], ownColour=True)
    poses("shooter", 100, 140, {"idle": [{}], "tempOgrePreAttack": [{"glow": 0.4}, {"glow": 1.0}]}, shooter,
          ownColour=True)
    poses("plantTrap", 100, 120, {
        "idle": [{"sway": -0.5}, {"sway": 0}, {"sway": 0.5}, {"sway": 0}],
        "attack": [{"jaw": 0.6}, {"jaw": 1.0}, {"jaw": 0.2}],
        "postAttack": [{"jaw": 0.1, "bulge": 0.4}, {"jaw": 0, "bulge": 0.6}],
        "struggle": [{"sway": -1, "bulge": 1}, {"sway": 1, "bulge": 1}],
        "escape": [{"jaw": 0.8}],
        "eatApe": [{"bulge": 1}, {"bulge": 0.7, "sway": 0.5}],
    }, plant, ownColour=True, size=[1.3, 1.56], pivot=[0.5, 0.0])
    poses("lavaSpout", 120, 80, {
        "lavaSpoutGushIdle": [{}],
        "lavaSpoutShake": [{"glow": 0.4}, {"glow": 1.0}],
        "lavaSpoutGushStart": [{"glow": 1.0, "gush": True}],
        "lavaSpoutGushEnd": [{"glow": 0.5}],
    }, spout, ownColour=True)


# ---- HUD and menus -------------------------------------------------------------------------

def draw_hud():
    svg("heart", 100, 100, f'<path d="M50,90 L12,50 Q0,20 26,12 Q42,8 50,26 Q58,8 74,12 Q100,20 88,50 Z" '
        f'fill="#ff4a5a" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>'
        '<path d="M24,28 Q30,20 38,24" stroke="#ffd0d4" stroke-width="6" fill="none" stroke-linecap="round"/>')
    entry("heart", ownColour=True)
    shape, facet = gem_shape("diamond", 1)
    svg("gem", 100, 100, f'<path d="{shape}" fill="url(#g)" stroke="{OUTLINE}" stroke-width="6" '
        f'stroke-linejoin="round"/><path d="{facet}" fill="none" stroke="#d8ecff" stroke-width="3"/>',
        lin("g", [(0, "#9cd0ff"), (0.5, "#2f7cf6"), (1, "#1a3c9a")], 0, 0, 1, 1))
    entry("gem", ownColour=True)
    svg("foodCan", 100, 100, f'<rect x="20" y="14" width="60" height="74" rx="8" fill="#d8dde4" stroke="{OUTLINE}" '
        f'stroke-width="6"/><rect x="20" y="30" width="60" height="40" fill="#e83a3a"/>'
        f'<circle cx="50" cy="50" r="10" fill="#ffd21f" stroke="{OUTLINE}" stroke-width="3"/>')
    entry("foodCan", ownColour=True)
    svg("menuHighlight", 400, 100, '<rect x="3" y="3" width="394" height="94" rx="30" fill="url(#mh)" '
        'stroke="#ffe08a" stroke-width="5"/>', lin("mh", [(0, "#ffb040", 0.55), (1, "#ff7a20", 0.35)]))
    svg("messageBackground", 400, 200, '<rect x="4" y="4" width="392" height="192" rx="24" fill="#1e1a34" '
        'fill-opacity="0.92" stroke="#8a7ad0" stroke-width="6"/>')
    svg("messageLine", 400, 20, '<rect x="0" y="6" width="400" height="8" rx="4" fill="#8a7ad0"/>')
    for n in ("blackScreen", "black"):
        svg(n, 100, 100, '<rect width="100" height="100" fill="#000000"/>')
    svg("loadingBand", 400, 40, '<rect width="400" height="40" rx="20" fill="#2a2450"/>'
        '<rect x="4" y="4" width="392" height="32" rx="16" fill="url(#lb)"/>',
        lin("lb", [(0, "#ff9a30"), (1, "#ffd040")], 0, 0, 1, 0))
    svg("textField", 400, 80, '<rect x="3" y="3" width="394" height="74" rx="12" fill="#f4f0ff" stroke="#6a5ab0" '
        'stroke-width="5"/>')
    svg("lockIcon", 100, 100, f'<path d="M30,46 L30,30 Q30,10 50,10 Q70,10 70,30 L70,46" fill="none" '
        f'stroke="#c0c8d0" stroke-width="10"/><rect x="18" y="44" width="64" height="48" rx="8" fill="#ffd21f" '
        f'stroke="{OUTLINE}" stroke-width="6"/><circle cx="50" cy="66" r="7" fill="{OUTLINE}"/>')
    svg("continueButton", 400, 120, f'<rect x="4" y="4" width="392" height="112" rx="40" fill="url(#cb)" '
        f'stroke="{OUTLINE}" stroke-width="6"/>', lin("cb", [(0, "#ffc040"), (1, "#f07a10")]))
    svg("continueArrow", 100, 100, f'<polygon points="24,14 84,50 24,86" fill="#ffd21f" stroke="{OUTLINE}" '
        f'stroke-width="8" stroke-linejoin="round"/>')
    svg("buttonGlow", 200, 200, '<circle cx="100" cy="100" r="98" fill="url(#bg)"/>',
        rad("bg", [(0, "#fff0a0", 0.8), (1, "#ffb040", 0)]))
    svg("English", 150, 100, '<rect width="150" height="100" fill="#1a3a8a"/>'
        '<path d="M0,0 L150,100 M150,0 L0,100" stroke="#ffffff" stroke-width="16"/>'
        '<path d="M75,0 L75,100 M0,50 L150,50" stroke="#ffffff" stroke-width="26"/>'
        '<path d="M75,0 L75,100 M0,50 L150,50" stroke="#d0202a" stroke-width="14"/>')


# ---- logos, backdrops and story actors -----------------------------------------------------

def backdrop(name, w, h, sky, far, near, extra=""):
    body = f'<rect width="{w}" height="{h}" fill="url(#sky)"/>'
    rnd = random.Random(name)
    for colour, base, amp in ((far, 0.62, 0.16), (near, 0.8, 0.1)):
        ptsl = [(0, h)] + [(x, h * (base - amp * rnd.random())) for x in range(0, w + 1, max(1, w // 12))] + [(w, h)]
        body += f'<polygon points="{pts(ptsl)}" fill="{colour}"/>'
    svg(name, w, h, body + extra, lin("sky", sky))
    entry(name, ownColour=True)


def stars(w, h, n, seed, size=1.2):
    rnd = random.Random(seed)
    return "".join(f'<circle cx="{rnd.uniform(0, w):.0f}" cy="{rnd.uniform(0, h):.0f}" r="{rnd.uniform(0.3, 1) * size:.1f}" '
                   f'fill="#ffffff" opacity="{rnd.uniform(0.4, 1):.2f}"/>' for _ in range(n))


def draw_story():
    # The logo keeps a margin below it for the menu under it.
    svg("titleLogo", 600, 200, '<g transform="translate(60 -10) scale(0.8)">'
        f'<rect x="10" y="20" width="580" height="160" rx="60" fill="#2a1a50" stroke="{OUTLINE}" stroke-width="10"/>'
        + f'<path d="{fur_path(110, 100, 60, 60, 20, 0.12)}" fill="#f27412" stroke="{OUTLINE}" stroke-width="8"/>'
        + '<circle cx="92" cy="90" r="16" fill="#ffffff" stroke="#22130c" stroke-width="5"/>'
          '<circle cx="128" cy="90" r="16" fill="#ffffff" stroke="#22130c" stroke-width="5"/>'
          '<circle cx="95" cy="92" r="7" fill="#120808"/><circle cx="131" cy="92" r="7" fill="#120808"/>'
        + "".join(f'<rect x="{200 + i * 42}" y="{60 + (i % 2) * 10}" width="34" height="{80 - (i % 2) * 10}" rx="10" '
                  f'fill="{c}" stroke="{OUTLINE}" stroke-width="6"/>'
                  for i, c in enumerate(("#ffd21f", "#ff8a20", "#ff4a5a", "#c060f0", "#3a9af6", "#2fc95a",
                                         "#ffd21f", "#ff8a20", "#ff4a5a"))) + "</g>")
    svg("gameLogoSmall", 200, 100, f'<rect x="4" y="4" width="192" height="92" rx="30" fill="#2a1a50" '
        f'stroke="#f27412" stroke-width="6"/><path d="{fur_path(50, 50, 30, 30, 16, 0.12)}" fill="#f27412" '
        f'stroke="{OUTLINE}" stroke-width="5"/>' + "".join(
            f'<rect x="{96 + i * 22}" y="34" width="16" height="32" rx="6" fill="#ffd21f"/>' for i in range(4)))
    svg("makerLogoSmall", 200, 100, '<rect x="4" y="4" width="192" height="92" rx="16" fill="#14304a" '
        'stroke="#4ff0ff" stroke-width="6"/><polygon points="40,74 70,26 100,74" fill="#4ff0ff"/>'
        '<polygon points="90,74 120,26 150,74" fill="#ffd030"/>')
    svg("companyLogo", 600, 300, '<rect x="20" y="20" width="560" height="260" rx="50" fill="#14304a" '
        'stroke="#4ff0ff" stroke-width="12"/><polygon points="120,220 210,80 300,220" fill="#4ff0ff"/>'
        '<polygon points="270,220 360,80 450,220" fill="#ffd030"/><circle cx="480" cy="110" r="30" fill="#ff6a3a"/>')
    space = [(0, "#02030c"), (1, "#0c1030")]
    svg("starsBackground", 300, 160, stars(300, 160, 120, 1, 0.9))
    svg("starsForeground", 300, 160, stars(300, 160, 40, 2, 1.8))
    entry("starsBackground", ownColour=True)
    entry("starsForeground", ownColour=True)
    svg("spaceship", 300, 150, f'<path d="M10,80 Q80,20 220,40 Q290,60 290,80 Q290,100 220,116 Q80,136 10,80 Z" '
        f'fill="#b8c4d4" stroke="{OUTLINE}" stroke-width="8"/>'
        f'<ellipse cx="200" cy="64" rx="34" ry="16" fill="#4ff0ff" stroke="{OUTLINE}" stroke-width="6"/>'
        f'<rect x="40" y="70" width="110" height="14" rx="6" fill="#ffd030"/>'
        f'<polygon points="10,80 -10,60 -10,100" fill="#ff8a20"/>')
    # The boss ship's end: the ship over a planet, and its explosion.
    svg("explodingShip", 300, 150, open(os.path.join(ART, "spaceship.svg")).read().split(">", 1)[1]
        .rsplit("</svg>", 1)[0].replace("#b8c4d4", "#8a96a8").replace("#ffd030", "#ff6a20"))
    svg("explosionPlanet", 100, 100, f'<circle cx="50" cy="50" r="46" fill="url(#pl)" stroke="{OUTLINE}" '
        'stroke-width="2"/><path d="M12,44 Q50,30 88,46 M10,62 Q50,74 90,60" stroke="#6a3a7a" stroke-width="5" '
        'fill="none"/>', rad("pl", [(0, "#c0a0e0"), (0.7, "#6a4a9a"), (1, "#2a1a40")], 0.35, 0.3, 0.8))
    entry("explosionPlanet", ownColour=True)
    svg("shipExplosion", 100, 100, '<circle cx="50" cy="50" r="48" fill="url(#ex)"/>'
        + "".join(f'<path d="M50,50 L{50 + 46 * math.cos(a):.0f},{50 + 46 * math.sin(a):.0f}" stroke="#fff0a0" '
                  f'stroke-width="4" stroke-linecap="round" opacity="0.8"/>' for a in [i * 0.9 for i in range(7)]),
        rad("ex", [(0, "#ffffff"), (0.25, "#fff0a0"), (0.6, "#ff8a20", 0.8), (1, "#ff3010", 0)]))
    entry("shipExplosion", ownColour=True)
    svg("planet", 100, 100, f'<circle cx="50" cy="50" r="46" fill="url(#pl)" stroke="{OUTLINE}" stroke-width="3"/>'
        '<path d="M14,40 Q50,30 86,44 M10,60 Q50,70 90,58" stroke="#2a7a50" stroke-width="6" fill="none"/>',
        rad("pl", [(0, "#8af0c0"), (0.7, "#3aa070"), (1, "#1a4a40")], 0.35, 0.3, 0.8))
    backdrop("menuBackdropSparkles", 180, 100, [(0, "#1a1040"), (1, "#40206a")], "#2a1a50", "#1e1238",
             stars(180, 60, 50, 3, 1.2))
    backdrop("jungleBackdrop", 180, 100, [(0, "#2a5a40"), (1, "#6a9a6a")], "#2a4a2e", "#1e3a22")
    backdrop("demoBackdrop", 180, 100, [(0, "#1a1040"), (1, "#3a2a6a")], "#2a1a50", "#1e1238")
    backdrop("cargoBayBackdrop", 180, 100, [(0, "#2a3040"), (1, "#4a5264")], "#3a4250", "#2a303c",
             "".join(f'<rect x="{x}" y="52" width="26" height="26" fill="#6a5a40" stroke="#2a2418" stroke-width="2"/>'
                     for x in (20, 50, 130)))
    backdrop("bridgeBackdrop", 180, 100, [(0, "#0c1428"), (1, "#2a3650")], "#3a4660", "#2a3448",
             '<rect x="20" y="10" width="140" height="36" rx="6" fill="#02030c" stroke="#8a9ab0" stroke-width="3"/>'
             + stars(140, 30, 30, 4, 0.8).replace('cx="', 'cx="2'))
    for i, (sky, far) in enumerate((("#02030c", "#10183a"), ("#1a0c08", "#5a2a14"), ("#0c1a10", "#2a5a2a"),
                                    ("#0c0c1a", "#3a2a5a")), start=1):
        backdrop(f"cutScene0{i}Backdrop", 200, 120, [(0, sky), (1, far)], "#2a2030", "#141018",
                 stars(200, 60, 40, i, 1) if i in (1, 4) else "")
    svg("bridgeScreen", 300, 200, '<rect x="6" y="6" width="288" height="188" rx="14" fill="#0a2a3a" '
        'stroke="#8a9ab0" stroke-width="10"/><path d="M30,150 L90,90 L140,120 L200,50 L270,80" stroke="#4ff0ff" '
        'stroke-width="6" fill="none"/>')
    svg("bridgeScreenGlow", 340, 240, '<rect width="340" height="240" rx="40" fill="url(#g)"/>',
        rad("g", [(0, "#4ff0ff", 0.35), (1, "#4ff0ff", 0)]))
    entry("bridgeScreenGlow", ownColour=True)
    for n, w, h in (("armrestLeft", 60, 40), ("armrestRight", 60, 40)):
        svg(n, w, h, f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="10" fill="#5a4a6a" stroke="{OUTLINE}" '
            f'stroke-width="4"/>')
    # The captain and Number One: upright creatures in uniform.
    for n, w, h, col in (("captainFigure", 200, 300, "#3a6ad0"), ("numberOneFigure", 160, 260, "#d04a3a")):
        svg(n, w, h,
            f'<rect x="{w * 0.22:.0f}" y="{h * 0.4:.0f}" width="{w * 0.56:.0f}" height="{h * 0.5:.0f}" rx="24" '
            f'fill="{col}" stroke="{OUTLINE}" stroke-width="6"/>'
            f'<circle cx="{w / 2:.0f}" cy="{h * 0.25:.0f}" r="{w * 0.24:.0f}" fill="#9ad06a" stroke="{OUTLINE}" '
            f'stroke-width="6"/>' + eyes(int(w * 0.42), int(w * 0.58), int(h * 0.23), int(w * 0.06), angry=False)
            + f'<rect x="{w * 0.3:.0f}" y="{h * 0.88:.0f}" width="{w * 0.14:.0f}" height="{h * 0.1:.0f}" '
              f'fill="#2a2a30"/><rect x="{w * 0.56:.0f}" y="{h * 0.88:.0f}" width="{w * 0.14:.0f}" '
              f'height="{h * 0.1:.0f}" fill="#2a2a30"/>'
              f'<polygon points="{w * 0.44:.0f},{h * 0.48:.0f} {w * 0.5:.0f},{h * 0.44:.0f} {w * 0.56:.0f},'
              f'{h * 0.48:.0f} {w * 0.5:.0f},{h * 0.54:.0f}" fill="#ffd030"/>')
    svg("captainGun", 100, 60, f'<rect x="4" y="10" width="80" height="24" rx="8" fill="#8a94a4" stroke="{OUTLINE}" '
        f'stroke-width="5"/><rect x="14" y="30" width="20" height="26" rx="5" fill="#5a6270" stroke="{OUTLINE}" '
        f'stroke-width="4"/><circle cx="88" cy="22" r="8" fill="#4ff0ff"/>')
    svg("communicator", 100, 100, f'<rect x="20" y="10" width="60" height="80" rx="12" fill="#c0c8d4" '
        f'stroke="{OUTLINE}" stroke-width="6"/><circle cx="50" cy="36" r="14" fill="#4ff0ff"/>')
    svg("beamOut", 160, 260, '<rect width="160" height="260" rx="60" fill="url(#b)"/>',
        lin("b", [(0, "#ffffff", 0), (0.5, "#bff6ff", 0.7), (1, "#ffffff", 0)], 0, 0, 1, 0))
    entry("beamOut", ownColour=True)
    svg("laserBase", 100, 100, '<rect width="100" height="100" fill="#ff3a2a"/>')
    svg("laserTip", 100, 100, '<circle cx="50" cy="50" r="46" fill="url(#t)"/>',
        rad("t", [(0, "#ffffff"), (0.5, "#ff5a3a"), (1, "#ff3a2a", 0)]))
    svg("laserSpark", 100, 100, "".join(
        f'<path d="M50,50 L{50 + 46 * math.cos(a):.0f},{50 + 46 * math.sin(a):.0f}" stroke="#ffd0a0" '
        f'stroke-width="5" stroke-linecap="round"/>' for a in [i * math.pi / 3 for i in range(6)]))


# ---- world backdrops: a far layer that stays with the camera, a near one that lags -----------

def crystals(rnd, w, h, n, colours):
    out = ""
    for _ in range(n):
        x, y, k = rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(6, 16)
        c = rnd.choice(colours)
        out += (f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{k * 2.2:.0f}" fill="url(#cg)" opacity="0.5"/>'
                f'<polygon points="{x:.0f},{y - k * 1.6:.0f} {x + k * 0.5:.0f},{y:.0f} {x:.0f},{y + k * 0.6:.0f} '
                f'{x - k * 0.5:.0f},{y:.0f}" fill="{c}" opacity="0.45"/>')
    return out


def draw_backdrops():
    W, FAR_H, NEAR_H = 600, 400, 900
    # Underground: a deep blue-black cave, rock columns and glowing crystals.
    rnd = random.Random("underground")
    far = (f'<rect width="{W}" height="{FAR_H}" fill="url(#sky)"/>'
           + "".join(f'<path d="M{x},{FAR_H} Q{x + 20},{FAR_H * 0.4} {x + 40},0 L{x + 90},0 Q{x + 110},{FAR_H * 0.5} '
                     f'{x + 130},{FAR_H} Z" fill="#141a2a"/>' for x in range(-40, W, 170))
           + crystals(rnd, W, FAR_H, 14, ["#3ad0e0", "#8a6af0"]))
    svg("undergroundBackdropFar", W, FAR_H, far,
        lin("sky", [(0, "#0a0e1a"), (1, "#161c30")]) + rad("cg", [(0, "#60e8ff", 0.6), (1, "#60e8ff", 0)]))
    near = "".join(f'<ellipse cx="{rnd.uniform(0, W):.0f}" cy="{y:.0f}" rx="{rnd.uniform(40, 90):.0f}" '
                   f'ry="{rnd.uniform(14, 30):.0f}" fill="#222636" opacity="0.9"/>' for y in range(0, NEAR_H, 45)) \
        + crystals(rnd, W, NEAR_H, 24, ["#3a8a9a", "#7a5ab8"])
    svg("undergroundBackdropNear", W, NEAR_H, near, rad("cg", [(0, "#60e8ff", 0.5), (1, "#60e8ff", 0)]))
    # Canyon: a hot sky over distant mesas; rock shelves drifting past.
    rnd = random.Random("canyon")
    mesas = "".join(f'<path d="M{x},{FAR_H} L{x + 10},{y} L{x + w_},{y} L{x + w_ + 14},{FAR_H} Z" fill="{c}"/>'
                    for x, y, w_, c in ((-20, 230, 160, "#4e3434"), (170, 260, 120, "#443030"),
                                        (330, 210, 190, "#523838"), (500, 250, 140, "#483232")))
    svg("canyonBackdropFar", W, FAR_H, f'<rect width="{W}" height="{FAR_H}" fill="url(#sky)"/>'
        f'<circle cx="470" cy="90" r="26" fill="#e8c890" opacity="0.6"/>' + mesas,
        lin("sky", [(0, "#3a2a3e"), (0.6, "#6a4446"), (1, "#7a5046")]))
    near = "".join(f'<path d="M{x:.0f},{y:.0f} l{rnd.uniform(60, 140):.0f},0 l10,24 l-{rnd.uniform(80, 160):.0f},0 Z" '
                   f'fill="#4a3030" opacity="0.6"/>'
                   for x, y in ((rnd.uniform(-40, W), yy) for yy in range(20, NEAR_H, 70)))
    svg("canyonBackdropNear", W, NEAR_H, near)
    # Jungle: layered foliage in mist.
    rnd = random.Random("jungle")
    layers = ""
    for i, (c, base) in enumerate((("#1e3630", 0.45), ("#182e26", 0.62), ("#12241c", 0.8))):
        blobs = "".join(f'<circle cx="{x}" cy="{FAR_H * base + rnd.uniform(-20, 20):.0f}" r="{rnd.uniform(40, 70):.0f}" '
                        f'fill="{c}"/>' for x in range(0, W + 60, 55))
        layers += blobs + f'<rect x="0" y="{FAR_H * base:.0f}" width="{W}" height="{FAR_H}" fill="{c}"/>'
        layers += f'<rect x="0" y="{FAR_H * base - 30:.0f}" width="{W}" height="40" fill="#a8c8b0" opacity="0.12"/>'
    svg("jungleBackdropFar", W, FAR_H, f'<rect width="{W}" height="{FAR_H}" fill="url(#sky)"/>' + layers,
        lin("sky", [(0, "#20382f"), (1, "#3a5a4a")]))
    near = ""
    for y in range(0, NEAR_H, 60):
        x = rnd.uniform(0, W)
        near += (f'<path d="M{x:.0f},{y} q30,-40 60,0 q-30,20 -60,0 Z" fill="#1e4a2a" opacity="0.8"/>'
                 f'<path d="M{x + 30:.0f},{y - 10} L{x + 30:.0f},{y + 60}" stroke="#2a3a20" stroke-width="4" opacity="0.6"/>')
        if rnd.random() < 0.3:
            near += f'<circle cx="{x + 60:.0f}" cy="{y + 10}" r="6" fill="#e060a0" opacity="0.8"/>'
    svg("jungleBackdropNear", W, NEAR_H, near)
    # Spaceship: a starfield through windows in a dark hull; machinery behind the playfield.
    rnd = random.Random("spaceship")
    windows = "".join(f'<rect x="{x}" y="60" width="120" height="200" rx="30" fill="url(#space)" stroke="#262e3c" '
                      f'stroke-width="10"/>' for x in (40, 240, 440))
    svg("spaceshipBackdropFar", W, FAR_H, f'<rect width="{W}" height="{FAR_H}" fill="#141824"/>' + windows
        + stars(W, 200, 60, 9, 1.4).replace('cy="', 'cy="6').replace("<circle", '<circle opacity="0.9"')
        + "".join(f'<rect x="{x}" y="300" width="60" height="100" fill="#222a3a"/>' for x in range(0, W, 90)),
        lin("space", [(0, "#04060e"), (1, "#101838")]))
    near = ""  # machinery, dim so that nothing behind the playfield reads as a pickup
    for y in range(0, NEAR_H, 80):
        x = rnd.uniform(0, W - 80)
        near += (f'<rect x="{x:.0f}" y="{y}" width="80" height="34" rx="6" fill="#232a38" opacity="0.8"/>'
                 f'<circle cx="{x + 16:.0f}" cy="{y + 17}" r="5" fill="{rnd.choice(["#2a7a88", "#8a7430"])}"/>'
                 f'<path d="M{x + 80:.0f},{y + 17} L{x + 200:.0f},{y + 17}" stroke="#30394a" stroke-width="8" '
                 f'opacity="0.7"/>')
    svg("spaceshipBackdropNear", W, NEAR_H, near)
    for world in ("underground", "canyon", "jungle", "spaceship"):
        entry(f"{world}BackdropFar", ownColour=True)
        entry(f"{world}BackdropNear", ownColour=True)


def draw_editor():
    """The level editor's controls and the objects only it places (drawn light, so the scene's
    colour tints them; the grid and backdrop stay faint behind the level)."""
    svg("editorButton", 200, 80, '<rect x="3" y="3" width="194" height="74" rx="14" fill="#e8ecf4" '
        'stroke="#ffffff" stroke-width="4"/>')
    svg("editorPanel", 400, 300, '<rect x="3" y="3" width="394" height="294" rx="18" fill="#e0e4ee" '
        'stroke="#ffffff" stroke-width="5"/>')
    svg("editorInput", 400, 60, '<rect x="3" y="3" width="394" height="54" rx="10" fill="#ffffff" '
        'stroke="#8a93a8" stroke-width="4"/>')
    svg("slotRow", 600, 42, '<rect x="2" y="2" width="596" height="38" rx="8" fill="#e8ecf4"/>')
    svg("editorGridSquare", 100, 100, '<rect x="2" y="2" width="96" height="96" fill="none" stroke="#ffffff" '
        'stroke-width="4"/>')
    svg("editorBackdrop", 440, 280, '<rect width="440" height="280" fill="#ffffff"/>'
        + "".join(f'<path d="M{x},0 L{x},280" stroke="#c8ccd8" stroke-width="1"/>' for x in range(0, 441, 20))
        + "".join(f'<path d="M0,{y} L440,{y}" stroke="#c8ccd8" stroke-width="1"/>' for y in range(0, 281, 20)))
    svg("rangeMarker", 30, 100, f'<rect x="5" y="2" width="20" height="96" rx="6" fill="#ffffff" stroke="{OUTLINE}" '
        'stroke-width="4"/>')
    for i in range(5):
        svg(f"coverSwatch{i}", 100, 100, f'<rect x="4" y="4" width="92" height="92" rx="10" fill="#ffffff" '
            f'stroke="{OUTLINE}" stroke-width="5"/>' + (f'<path d="M20,80 L80,20" stroke="{OUTLINE}" stroke-width="8"/>'
                                                        if i == 0 else ""))
    svg("ape", 80, 100, f'<ellipse cx="40" cy="58" rx="34" ry="38" fill="#f0e0d0" stroke="{OUTLINE}" '
        f'stroke-width="5"/><circle cx="40" cy="26" r="18" fill="#f0e0d0" stroke="{OUTLINE}" stroke-width="5"/>'
        f'<circle cx="33" cy="24" r="4" fill="{OUTLINE}"/><circle cx="47" cy="24" r="4" fill="{OUTLINE}"/>')
    svg("spaceCat", 60, 100, f'<rect x="8" y="30" width="44" height="64" rx="14" fill="#ffffff" stroke="{OUTLINE}" '
        f'stroke-width="5"/><path d="M12,32 L18,8 L28,28 M48,32 L42,8 L32,28" fill="#ffffff" stroke="{OUTLINE}" '
        f'stroke-width="5"/><circle cx="22" cy="44" r="4" fill="{OUTLINE}"/><circle cx="38" cy="44" r="4" '
        f'fill="{OUTLINE}"/>')
    svg("tunnel", 200, 100, f'<path d="M6,96 L6,50 Q6,6 100,6 Q194,6 194,50 L194,96 Z" fill="#f0e8d8" '
        f'stroke="{OUTLINE}" stroke-width="6"/><path d="M50,96 L50,60 Q50,36 100,36 Q150,36 150,60 L150,96 Z" '
        f'fill="{OUTLINE}"/>')
    svg("switch", 25, 100, f'<rect x="3" y="3" width="19" height="94" rx="6" fill="#ffffff" stroke="{OUTLINE}" '
        'stroke-width="4"/><circle cx="12.5" cy="20" r="6" fill="#d0d0d0"/>')
    svg("computer", 50, 100, f'<rect x="4" y="4" width="42" height="92" rx="6" fill="#ffffff" stroke="{OUTLINE}" '
        f'stroke-width="5"/><rect x="10" y="12" width="30" height="24" fill="#c8d0dc" stroke="{OUTLINE}" '
        'stroke-width="3"/>')
    for name in ("platformEdge", "transporterPad"):
        svg(name, 100, 100, f'<circle cx="50" cy="50" r="40" fill="#ffffff" stroke="{OUTLINE}" stroke-width="8"/>'
            f'<circle cx="50" cy="50" r="14" fill="{OUTLINE}"/>')


def main():
    # Files are overwritten, never removed: art drawn by hand sits beside these.
    os.makedirs(ART, exist_ok=True)
    draw_fuzzlet()
    draw_outfits()
    draw_tiles()
    draw_lava()
    draw_gems()
    draw_pieces()
    draw_enemies()
    draw_hud()
    draw_editor()
    draw_story()
    draw_backdrops()
    # Entries for hand-drawn art that the script does not make are kept.
    path = os.path.join(ART, "art.json")
    if os.path.exists(path):
        text = "\n".join(l for l in open(path, encoding="utf-8") if not l.lstrip().startswith("//"))
        for name, fields in json.loads(text).items():
            manifest.setdefault(name, fields)
    with open(path, "w", encoding="utf-8") as f:
        f.write("// Drawn sizes, pivots, frames and autotile names of the art (see src/platform/render/"
                "art_manifest.h).\n// Written by scripts/make_art.py.\n")
        f.write("{\n" + ",\n".join(f" {json.dumps(k)}: {json.dumps(v)}" for k, v in sorted(manifest.items()))
                + "\n}\n")
    print(f"make_art: {len(written)} drawings, {len(manifest)} manifest entries")


if __name__ == "__main__":
    main()
