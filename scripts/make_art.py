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
                body=FUZZ_BODY, tilt=0.0, arms=None, extra=""):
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
        elif eyes == "squeeze":  # > < screwed shut
            d = side * -1
            g.append(f'<path d="M{x - 7 * d:.1f},{ey - 6:.1f} L{x + 5 * d:.1f},{ey:.1f} L{x - 7 * d:.1f},{ey + 6:.1f}" '
                     f'fill="none" stroke="{OUTLINE}" stroke-width="3.5" stroke-linecap="round" '
                     f'stroke-linejoin="round"/>')
        elif eyes == "fierce":  # open, under a frowning brow
            g.append(f'<ellipse cx="{x:.1f}" cy="{ey + 1:.1f}" rx="{10 * min(sx, 1.1):.1f}" ry="{9 * sy:.1f}" '
                     f'fill="#ffffff" stroke="{OUTLINE}" stroke-width="3"/>')
            g.append(f'<circle cx="{x + look[0]:.1f}" cy="{ey + 2 + look[1]:.1f}" r="5" fill="#1a0f0a"/>')
            g.append(f'<path d="M{x - 11 * side:.1f},{ey - 12:.1f} L{x + 9 * side:.1f},{ey - 6:.1f}" '
                     f'stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round"/>')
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
    elif mouth == "shout":
        g.append(f'<ellipse cx="{cx + 2:.1f}" cy="{my + 2:.1f}" rx="8" ry="8" fill="#6a1a10" stroke="{OUTLINE}" '
                 f'stroke-width="2.5"/><ellipse cx="{cx + 2:.1f}" cy="{my + 6:.1f}" rx="4" ry="2.5" fill="#e0604a"/>')
    elif mouth == "ouch":
        g.append(f'<path d="M{cx - 8:.1f},{my + 3:.1f} L{cx - 4:.1f},{my - 1:.1f} L{cx:.1f},{my + 3:.1f} '
                 f'L{cx + 4:.1f},{my - 1:.1f} L{cx + 8:.1f},{my + 3:.1f}" fill="none" stroke="{OUTLINE}" '
                 f'stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>')
    elif mouth == "flat":
        g.append(f'<path d="M{cx - 6:.1f},{my + 1:.1f} L{cx + 6:.1f},{my + 1:.1f}" stroke="{OUTLINE}" '
                 f'stroke-width="3" stroke-linecap="round"/>')
    body_group = "".join(g)
    if tilt:
        body_group = f'<g transform="rotate({tilt:.1f} {cx} {cy:.1f})">{body_group}</g>'
    defs = rad("fur", [(0, light), (0.55, main), (1, shade)], cx=0.38, cy=0.32, r=0.75)
    return "".join(parts) + body_group + extra, defs


def stars_burst(cx, cy, n, colour, turn=0):
    """Little stars spinning round a hit head."""
    out = []
    for i in range(n):
        a = math.radians(turn + 360 * i / n)
        x, y = cx + math.cos(a) * 30, cy + math.sin(a) * 9
        out.append(f'<polygon points="{pts([(x + math.cos(math.radians(k * 72 - 90)) * (5 if k % 1 == 0 else 2), y + math.sin(math.radians(k * 72 - 90)) * 5) for k in range(5)])}" '
                   f'fill="{colour}" stroke="{OUTLINE}" stroke-width="1.5"/>')
    return "".join(out)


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
    # The short poses of the pose layer, drawn over whatever the movement shows.
    hurt_tint = ("#ffd0b0", "#f05a30", "#b0300c")  # the hit flushes the fur red-hot
    fuzzlet_pose("fuzzlet_hurt0", sx=1.12, sy=0.9, eyes="squeeze", mouth="ouch", tilt=-10, body=hurt_tint,
                 feet=((-6, 3), (6, 0)), arms=((-36, -14), (36, -18)),
                 extra=stars_burst(50, 22, 5, "#fff27a"))
    fuzzlet_pose("fuzzlet_hurt1", sx=1.05, sy=0.96, eyes="squeeze", mouth="ouch", tilt=-5,
                 feet=((-3, 1), (3, 0)), extra=stars_burst(50, 18, 4, "#fff27a", turn=20))
    fuzzlet_pose("fuzzlet_death0", sx=0.9, sy=1.1, eyes="wide", look=(0, -3), mouth="open", lift=4,
                 arms=((-38, -20), (38, -20)))
    fuzzlet_pose("fuzzlet_death1", sx=1.0, sy=1.0, eyes="x", mouth="open", lift=6, tilt=20,
                 arms=((-36, -26), (36, -22)), feet=((-4, 6), (4, 9)))
    fuzzlet_pose("fuzzlet_death2", sx=1.04, sy=0.96, eyes="x", mouth="flat", lift=6, tilt=35,
                 arms=((-34, -28), (36, -26)), feet=((-4, 9), (4, 12)))
    fuzzlet_pose("fuzzlet_shield0", sx=1.08, sy=0.94, eyes="closed", mouth="flat", arms=((-30, -36), (30, -36)),
                 feet=((-5, 0), (5, 0)))
    fuzzlet_pose("fuzzlet_shield1", sx=0.98, sy=1.04, eyes="fierce", mouth="smile", arms=((-32, -40), (32, -40)),
                 extra='<circle cx="50" cy="56" r="44" fill="none" stroke="#bff6ff" stroke-width="3" '
                       'stroke-opacity="0.8"/>')
    fuzzlet_pose("fuzzlet_squish0", sx=1.25, sy=0.74, eyes="closed", mouth="flat", feet=((-8, 0), (8, 0)))
    fuzzlet_pose("fuzzlet_squish1", sx=0.92, sy=1.1, eyes="happy", mouth="open", lift=5, feet=((3, 6), (-3, 6)))
    rings = "".join(f'<path d="M{78 + 6 * i},{54 - 8 - 5 * i} Q{86 + 6 * i},{54} {78 + 6 * i},{54 + 8 + 5 * i}" '
                    f'fill="none" stroke="#bff6ff" stroke-width="{4 - i}" stroke-linecap="round" '
                    f'stroke-opacity="{0.95 - 0.2 * i:.2f}"/>' for i in range(3))
    fuzzlet_pose("fuzzlet_sonic0", sx=0.94, sy=1.06, eyes="closed", mouth="shout", look=(3, 0), tilt=6,
                 arms=((-34, 4), (34, 2)), extra=rings)
    fuzzlet_pose("fuzzlet_sonic1", sx=1.06, sy=0.96, eyes="fierce", mouth="shout", look=(4, 0), tilt=4,
                 arms=((-34, 6), (36, 0)), extra=rings.replace("M78", "M76"))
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
                  "purr": ["fuzzlet_purr0", "fuzzlet_purr1", "fuzzlet_purr0", "fuzzlet_purr1"],
                  "hurt": ["fuzzlet_hurt0", "fuzzlet_hurt1", "fuzzlet_hurt0", "fuzzlet_hurt1"],
                  "death": ["fuzzlet_death0", "fuzzlet_death1", "fuzzlet_death2"],
                  "shield": ["fuzzlet_shield0", "fuzzlet_shield1"],
                  "squish": ["fuzzlet_squish0", "fuzzlet_squish1"],
                  "sonicAttack": ["fuzzlet_sonic0", "fuzzlet_sonic1", "fuzzlet_sonic1"]})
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

def draw_outfits():
    # The catalogue's pieces as worn: drawn on the Fuzzlet's own 100x100 canvas (head centre about
    # (50, 59), head top 26, eyes at y 54, mouth 69, feet 95), so a piece laid over the creature at
    # the creature's size sits in place, in play and on the outfit screens alike. The colourable
    # pieces (catalogue colour keys) are drawn white and grey so that the stored colour tints them.
    o = OUTLINE
    w = f'stroke="{o}" stroke-width="3.5" stroke-linejoin="round"'
    tops = [
        # 0 baseball cap (colourable)
        f'<path d="M27,36 Q30,12 52,11 Q74,12 75,36 Z" fill="#f4f4f4" {w}/>'
        f'<path d="M68,33 L96,38 Q90,44 70,41 Z" fill="#dcdcdc" {w}/><circle cx="52" cy="11" r="3" fill="#dcdcdc" {w}/>',
        # 1 hair bow (colourable)
        f'<polygon points="50,18 26,6 24,32" fill="#f6f6f6" {w}/><polygon points="50,18 74,6 76,32" fill="#f6f6f6" {w}/>'
        f'<circle cx="50" cy="18" r="7" fill="#dedede" {w}/>',
        # 2 centurion helmet with a red crest
        f'<path d="M24,34 Q26,8 50,7 Q74,8 76,34 L68,36 Q50,30 32,36 Z" fill="#e3b341" {w}/>'
        f'<path d="M28,6 Q50,-6 72,6 L66,14 Q50,6 34,14 Z" fill="#d03a2a" {w}/>'
        f'<rect x="30" y="28" width="40" height="5" fill="#b8862a"/>',
        # 3 general's peaked cap
        f'<path d="M24,30 Q22,10 50,8 Q78,10 76,30 Z" fill="#4a6a3a" {w}/>'
        f'<path d="M26,30 L74,30 L80,37 L20,37 Z" fill="#2a2a22" {w}/><circle cx="50" cy="20" r="5" fill="#f2c640" {w}/>',
        # 4 cat ears
        f'<polygon points="22,34 28,4 46,26" fill="#8a8a9a" {w}/><polygon points="78,34 72,4 54,26" fill="#8a8a9a" {w}/>'
        f'<polygon points="28,28 30,12 40,25" fill="#f4a0b8"/><polygon points="72,28 70,12 60,25" fill="#f4a0b8"/>',
        # 5 antlers
        f'<path d="M36,26 L30,10 L22,6 M30,10 L34,2 M30,14 L18,14" fill="none" stroke="#7a4a22" stroke-width="6" '
        f'stroke-linecap="round"/><path d="M64,26 L70,10 L78,6 M70,10 L66,2 M70,14 L82,14" fill="none" '
        f'stroke="#7a4a22" stroke-width="6" stroke-linecap="round"/>',
        # 6 santa hat
        f'<path d="M26,30 Q34,6 56,4 Q76,4 88,22 L80,26 Q70,16 62,18 Q72,26 74,30 Z" fill="#d8282a" {w}/>'
        f'<rect x="22" y="26" width="56" height="10" rx="5" fill="#f8f8f8" {w}/><circle cx="86" cy="26" r="6" fill="#f8f8f8" {w}/>',
        # 7 panda ears
        f'<circle cx="26" cy="24" r="11" fill="#202020" {w}/><circle cx="74" cy="24" r="11" fill="#202020" {w}/>',
        # 8 punk hair (colourable)
        f'<polygon points="30,34 34,8 42,26 50,0 58,26 66,8 70,34" fill="#f2f2f2" {w}/>',
        # 9 pig ears
        f'<path d="M24,32 Q16,8 36,14 Q40,24 34,32 Z" fill="#f4a0b0" {w}/><path d="M76,32 Q84,8 64,14 Q60,24 66,32 Z" '
        f'fill="#f4a0b0" {w}/>',
        # 10 cowboy hat (colourable)
        f'<ellipse cx="50" cy="30" rx="44" ry="8" fill="#ececec" {w}/>'
        f'<path d="M30,30 L34,6 Q50,0 66,6 L70,30 Z" fill="#f6f6f6" {w}/><rect x="32" y="22" width="36" height="6" fill="#cfcfcf"/>',
        # 11 tennis headband (colourable)
        f'<rect x="18" y="30" width="64" height="12" rx="5" fill="#f8f8f8" {w}/>'
        f'<path d="M80,34 L94,26 M80,38 L94,44" stroke="{o}" stroke-width="4" stroke-linecap="round"/>',
        # 12 dog ears, floppy
        f'<path d="M28,24 Q10,26 12,54 Q20,60 28,48 Q30,36 34,28 Z" fill="#8a5a30" {w}/>'
        f'<path d="M72,24 Q90,26 88,54 Q80,60 72,48 Q70,36 66,28 Z" fill="#8a5a30" {w}/>',
        # 13 wizard hat, its tip flopped over (colourable)
        f'<path d="M24,32 L44,6 Q58,-4 76,6 L66,12 L76,32 Z" fill="#f4f4f4" {w}/>'
        f'<ellipse cx="50" cy="32" rx="36" ry="6" fill="#e8e8e8" {w}/><circle cx="76" cy="8" r="4" fill="#ffffff" {w}/>',
        # 14 queen's crown
        f'<polygon points="30,30 28,8 39,20 50,4 61,20 72,8 70,30" fill="#f2c640" {w}/>'
        f'<circle cx="50" cy="22" r="4" fill="#d02a4a"/><circle cx="38" cy="25" r="3" fill="#2a6ad0"/>'
        f'<circle cx="62" cy="25" r="3" fill="#2a6ad0"/>',
        # 15 viking helmet
        f'<path d="M26,34 Q26,8 50,8 Q74,8 74,34 Z" fill="#9aa4b0" {w}/>'
        f'<path d="M28,24 Q12,20 10,4 Q22,12 30,16 Z" fill="#f0e6c8" {w}/><path d="M72,24 Q88,20 90,4 Q78,12 70,16 Z" '
        f'fill="#f0e6c8" {w}/><rect x="46" y="8" width="8" height="26" fill="#7a848e"/>',
        # 16 pirate hat with a skull
        f'<path d="M16,32 Q20,8 50,8 Q80,8 84,32 Q50,20 16,32 Z" fill="#1e1e24" {w}/>'
        f'<circle cx="50" cy="20" r="5" fill="#f4f4f4"/><path d="M44,26 L56,30 M56,26 L44,30" stroke="#f4f4f4" stroke-width="2"/>',
        # 17 scientist: wild white hair and goggles
        f'<path d="M20,36 Q12,18 28,16 Q30,4 44,10 Q52,0 60,10 Q74,4 74,16 Q90,18 80,36 Z" fill="#f0f0f0" {w}/>'
        f'<rect x="30" y="28" width="40" height="8" rx="3" fill="#5a4a3a"/><circle cx="40" cy="32" r="6" fill="#9ad8f0" {w}/>'
        f'<circle cx="60" cy="32" r="6" fill="#9ad8f0" {w}/>',
        # 18 clown wig
        "".join(f'<circle cx="{x}" cy="{y}" r="10" fill="{c}" {w}/>' for x, y, c in
                ((22, 36, "#e83a3a"), (30, 20, "#3a7ae8"), (50, 14, "#3ac060"), (70, 20, "#e8c03a"), (78, 36, "#b04ae8"))),
        # 19 explorer's pith helmet
        f'<ellipse cx="50" cy="32" rx="38" ry="7" fill="#c8b078" {w}/>'
        f'<path d="M28,32 Q28,6 50,6 Q72,6 72,32 Z" fill="#dcc48a" {w}/><rect x="28" y="24" width="44" height="5" fill="#8a6a3a"/>',
    ]
    middles = [
        # 0 cat: pink nose and whiskers
        f'<path d="M46,62 L54,62 L50,66 Z" fill="#f4a0b8" {w}/>'
        f'<path d="M40,66 L20,62 M40,69 L20,71 M60,66 L80,62 M60,69 L80,71" stroke="{o}" stroke-width="2.5" '
        f'stroke-linecap="round"/>',
        # 1 panda: dark patches round the eyes
        f'<ellipse cx="37" cy="55" rx="16" ry="18" fill="none" stroke="#202020" stroke-width="4" opacity="0.9"/>'
        f'<ellipse cx="63" cy="55" rx="16" ry="18" fill="none" stroke="#202020" stroke-width="4" opacity="0.9"/>',
        # 2 punk: a ring through the lip
        f'<circle cx="56" cy="74" r="4" fill="none" stroke="#d8dce4" stroke-width="2.5"/>'
        f'<circle cx="44" cy="48" r="2" fill="#d8dce4"/>',
        # 3 pig snout
        f'<ellipse cx="50" cy="66" rx="11" ry="8" fill="#f4a0b0" {w}/>'
        f'<ellipse cx="46" cy="66" rx="2.5" ry="3.5" fill="#8a3a4a"/><ellipse cx="54" cy="66" rx="2.5" ry="3.5" fill="#8a3a4a"/>',
        # 4 dog: black nose and a tongue
        f'<ellipse cx="50" cy="63" rx="7" ry="5" fill="#1e1e1e" {w}/>'
        f'<path d="M46,72 Q46,84 52,84 Q57,84 56,72 Z" fill="#f07080" {w}/>',
        # 5 queen: rosy cheeks and a beauty spot
        f'<ellipse cx="30" cy="66" rx="6" ry="4" fill="#f07090" opacity="0.7"/>'
        f'<ellipse cx="70" cy="66" rx="6" ry="4" fill="#f07090" opacity="0.7"/><circle cx="62" cy="72" r="1.8" fill="{o}"/>',
        # 6 pirate eye patch
        f'<path d="M22,40 L78,46" stroke="#1e1e1e" stroke-width="3"/>'
        f'<ellipse cx="63" cy="54" rx="12" ry="13" fill="#1e1e1e" {w}/>',
        # 7 clown: red nose and blush
        f'<circle cx="50" cy="64" r="7" fill="#e82a2a" {w}/><circle cx="48" cy="62" r="2" fill="#ffb0a0"/>'
        f'<circle cx="28" cy="68" r="5" fill="#f07090" opacity="0.7"/><circle cx="72" cy="68" r="5" fill="#f07090" opacity="0.7"/>',
    ]
    bottoms = [
        # 0 general: medals on the chest
        "".join(f'<path d="M{x - 3},76 L{x},84 L{x + 3},76" fill="{c}" {w}/><circle cx="{x}" cy="86" r="4" '
                f'fill="#f2c640" {w}/>' for x, c in ((40, "#d03a2a"), (50, "#2a6ad0"), (60, "#3ac060"))),
        # 1 tennis: a racket in hand
        f'<ellipse cx="88" cy="56" rx="9" ry="12" fill="#f0f0e0" fill-opacity="0.35" stroke="#e84a2a" stroke-width="4"/>'
        f'<path d="M84,67 L78,82" stroke="#7a4a22" stroke-width="5" stroke-linecap="round"/>'
        f'<path d="M82,50 L94,50 M81,56 L95,56 M82,62 L94,62" stroke="#c0c0b0" stroke-width="1.2"/>',
        # 2 wizard: a wand with a star
        f'<path d="M82,84 L92,56" stroke="#5a3a1a" stroke-width="4" stroke-linecap="round"/>'
        f'<polygon points="{pts([(92 + math.cos(math.radians(k * 36 - 90)) * (8 if k % 2 == 0 else 3.5), 52 + math.sin(math.radians(k * 36 - 90)) * (8 if k % 2 == 0 else 3.5)) for k in range(10)])}" '
        f'fill="#fff27a" {w}/>',
        # 3 pirate: a sash with a buckle
        f'<path d="M22,72 Q50,84 78,72 L78,80 Q50,92 22,80 Z" fill="#c02a2a" {w}/>'
        f'<rect x="44" y="78" width="12" height="9" rx="2" fill="#f2c640" {w}/>',
        # 4 scientist: a bubbling flask
        f'<path d="M84,58 L84,66 L76,82 Q76,88 82,88 L94,88 Q100,88 98,82 L90,66 L90,58 Z" fill="#7af07a" '
        f'fill-opacity="0.85" {w}/><circle cx="86" cy="50" r="3" fill="#bfffbf"/><circle cx="90" cy="42" r="2" fill="#bfffbf"/>',
        # 5 explorer: binoculars on a strap
        f'<path d="M32,44 Q50,70 68,44" fill="none" stroke="#5a3a1a" stroke-width="3"/>'
        f'<rect x="38" y="72" width="10" height="14" rx="3" fill="#3a3a3a" {w}/>'
        f'<rect x="52" y="72" width="10" height="14" rx="3" fill="#3a3a3a" {w}/><rect x="46" y="76" width="8" height="5" fill="#3a3a3a"/>',
    ]
    for i, art in enumerate(tops):
        svg(f"outfit_top{i:02d}", 100, 100, art)
    for i, art in enumerate(middles):
        svg(f"outfit_mid{i:02d}", 100, 100, art)
    for i, art in enumerate(bottoms):
        svg(f"outfit_bottom{i:02d}", 100, 100, art)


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


# The level editor's palettes: each entry of a world's platform palette is one neighbour case of
# that world's ground (mask "urdl" of the filled neighbours, and the inner corners whose diagonal
# is empty), as the editor's auto-tiling tables choose them; entries 9 to 12 are the diagonal
# corners, 18 the breakable marker. Entries the tables never choose show the full block.
EDITOR_PIECES = {
    0: ("0110", ()), 1: ("0111", ()), 2: ("0011", ()), 3: ("1110", ()), 4: ("1111", ()), 5: ("1011", ()),
    6: ("1100", ()), 7: ("1101", ()), 8: ("1001", ()),
    13: ("1111", ("dr",)), 14: ("1111", ("dl",)), 15: ("1111", ("ur",)), 16: ("1111", ("ul",)),
    17: ("1111", ("ul", "ur", "dl", "dr")),
    19: ("0100", ()), 20: ("0101", ()), 21: ("1010", ()), 22: ("0001", ()), 23: ("0010", ()), 24: ("1000", ()),
    25: ("0110", ("dr",)), 26: ("0011", ("dl",)), 27: ("1100", ("ur",)), 28: ("1001", ("ul",)),
    29: ("0111", ("dl", "dr")), 30: ("1101", ("ul", "ur")), 31: ("1011", ("ul", "dl")), 32: ("1110", ("ur", "dr")),
    33: ("1111", ("ul", "ur", "dl")), 34: ("1111", ("ul", "ur", "dr")), 35: ("1111", ("ul", "dl", "dr")),
    36: ("1111", ("ur", "dl", "dr")), 37: ("1111", ("ul", "dr")), 38: ("1111", ("ur", "dl")),
    42: ("1111", ("ul", "ur")), 43: ("1111", ("dl", "dr")), 44: ("1111", ("ur", "dr")), 45: ("1111", ("ul", "dl")),
    46: ("1110", ("ur",)), 47: ("1011", ("ul",)), 48: ("1110", ("dr",)), 49: ("1011", ("dl",)),
    50: ("1101", ("ur",)), 51: ("1101", ("ul",)), 52: ("0111", ("dr",)), 53: ("0111", ("dl",)),
    54: ("0000", ()), 55: ("1111", ()),
}
# Diagonal corners: the solid half of the cell, and its lit slope.
EDITOR_DIAGONALS = {9: ("0,100 100,0 100,100", "0,100 100,0"), 10: ("0,0 100,100 0,100", "0,0 100,100"),
                    11: ("0,0 100,0 100,100", "0,0 100,100"), 12: ("0,0 100,0 0,100", "0,100 100,0")}
EDITOR_WORLDS = {"underground": ("rockUnderground", 25), "canyon": ("rockCanyon", 56), "jungle": ("mossJungle", 56),
                 "spaceship": ("hullSpaceship", 56)}


def draw_editor_palettes():
    for world, (ground, count) in EDITOR_WORLDS.items():
        top, light = WORLDS[ground][0], WORLDS[ground][1]
        for i in range(count):
            name = f"{world}Tile{i:02d}"
            if i == 18:
                art = body_of("breakableBlock")
            elif i in EDITOR_DIAGONALS:
                half, slope = EDITOR_DIAGONALS[i]
                # (no clip paths: SDL_image's SVG reader ignores them)
                body, dark = WORLDS[ground][2], WORLDS[ground][3]
                art = (f'<polygon points="{half}" fill="{body}"/>'
                       f'<polygon points="{half}" fill="none" stroke="{dark}" stroke-width="6" opacity="0.6"/>'
                       f'<polyline points="{slope}" fill="none" stroke="{top}" stroke-width="12"/>'
                       f'<polyline points="{slope}" fill="none" stroke="{light}" stroke-width="4"/>')
            else:
                mask, inners = EDITOR_PIECES.get(i, ("1111", ()))
                art = body_of(f"{ground}_{mask}") + "".join(body_of(f"{ground}_inner_{c}") for c in inners)
            svg(name, 100, 100, art)
            entry(name, ownColour=True)
    # Ground lava of the editor (Underground and Canyon): molten cells that read the same at any
    # rotation the auto-tiling gives them, each entry with its own bubbles.
    for world in ("underground", "canyon"):
        for i in range(37):
            rnd = random.Random(f"{world}Lava{i}")
            bubbles = "".join(f'<circle cx="{rnd.uniform(15, 85):.0f}" cy="{rnd.uniform(15, 85):.0f}" '
                              f'r="{rnd.uniform(4, 9):.0f}" fill="#ffd060" opacity="0.8"/>' for _ in range(3))
            name = f"{world}Lava{i:02d}"
            svg(name, 100, 100, '<rect width="100" height="100" fill="url(#lv)"/>' + bubbles
                + '<path d="M0,50 Q25,40 50,50 T100,50" fill="none" stroke="#ffe08a" stroke-width="4" opacity="0.6"/>',
                rad("lv", [(0, "#ffb030"), (0.6, "#ff6a10"), (1, "#c8300a")]))
            entry(name, ownColour=True)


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


def cross(x, y, r, width):
    """An X for a knocked-out eye."""
    return (f'<path d="M{x - r:.1f},{y - r:.1f} l{2 * r:g},{2 * r:g} m0,{-2 * r:g} l{-2 * r:g},{2 * r:g}" '
            f'stroke="{OUTLINE}" stroke-width="{width}" stroke-linecap="round"/>')


APE_DEFS = rad("apefur", [(0, "#a8703e"), (0.6, "#74441f"), (1, "#4a2810")], 0.4, 0.3, 0.8)


def ape(crouch=0.0, arms="down", step=0.0, legs="stand", eye="angry", mouth="closed", look=(2, 0), tilt=0.0,
        lift=0.0, stars=False, sit=False):
    """The Ape, facing right on an 80x100 canvas: a broad brown body on short legs, long arms, a
    pale face; `crouch` squats it, `arms` and `legs` pick the limbs' pose, `step` swings them."""
    o = OUTLINE
    w = f'stroke="{o}" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"'
    ground = 98 - lift
    hip = ground - (12 if not sit else 4) + crouch * 4
    top = 20 + crouch * 12 + (14 if sit else 0)
    cx = 38
    parts = []
    # legs
    if legs == "tuck":
        for dx in (-12, 10):
            parts.append(f'<ellipse cx="{cx + dx}" cy="{hip - 2:.0f}" rx="10" ry="8" fill="#5a3218" {w}/>')
    elif sit:
        parts.append(f'<ellipse cx="{cx + 14}" cy="{ground - 5:.0f}" rx="16" ry="6" fill="#5a3218" {w}/>')
    else:
        for i, dx in enumerate((-12, 10)):
            swing = math.sin(step * 2 * math.pi + i * math.pi) * 7
            parts.append(f'<path d="M{cx + dx},{hip - 6:.0f} L{cx + dx + swing:.0f},{ground - 3:.0f}" stroke="{o}" '
                         f'stroke-width="13" stroke-linecap="round"/><path d="M{cx + dx},{hip - 6:.0f} '
                         f'L{cx + dx + swing:.0f},{ground - 3:.0f}" stroke="#5a3218" stroke-width="6" '
                         f'stroke-linecap="round"/>')
            parts.append(f'<ellipse cx="{cx + dx + swing + 3:.0f}" cy="{ground - 3:.0f}" rx="8" ry="4" '
                         f'fill="#3a2010" {w}/>')
    # far arm behind the body
    shoulder = (cx - 14, top + 22)
    near_shoulder = (cx + 14, top + 22)
    hands = {"down": ((-22, 44), (26, 44)), "up": ((-20, -26), (22, -28)), "chest": ((4, 26), (10, 24)),
             "forward": ((18, 14), (34, 10)), "smash": ((8, -30), (30, -24)), "flail": ((-28, -14), (30, -20)),
             "wide": ((-30, 16), (34, 14))}[arms]
    swing = math.sin(step * 2 * math.pi) * 6 if arms == "down" else 0
    for (sx, sy), (hx, hy), shade in ((shoulder, hands[0], "#5a3218"), (near_shoulder, hands[1], None)):
        if shade is None:
            continue
        ex, ey = cx + hx - swing, top + hy + 22
        parts.append(f'<path d="M{sx},{sy:.0f} L{ex:.0f},{ey:.0f}" stroke="{o}" stroke-width="15" stroke-linecap="round"/>'
                     f'<path d="M{sx},{sy:.0f} L{ex:.0f},{ey:.0f}" stroke="{shade}" stroke-width="8" stroke-linecap="round"/>'
                     f'<circle cx="{ex:.0f}" cy="{ey:.0f}" r="7" fill="{shade}" {w}/>')
    body = []
    body.append(f'<path d="M{cx - 26},{hip:.0f} Q{cx - 32},{top + 10:.0f} {cx - 8},{top:.0f} Q{cx + 24},{top - 4:.0f} '
                f'{cx + 28},{top + 22:.0f} Q{cx + 30},{hip:.0f} {cx + 22},{hip:.0f} Z" fill="url(#apefur)" {w}/>')
    body.append(f'<ellipse cx="{cx + 6}" cy="{(top + hip) / 2 + 8:.0f}" rx="14" ry="{(hip - top) * 0.28:.0f}" '
                f'fill="#d8b088" opacity="0.9"/>')
    # head: a pale face with a heavy brow
    hx, hy = cx + 10, top + 4
    body.append(f'<circle cx="{hx}" cy="{hy:.0f}" r="17" fill="url(#apefur)" {w}/>')
    body.append(f'<ellipse cx="{hx + 5}" cy="{hy + 4:.0f}" rx="12" ry="11" fill="#e0c098" {w}/>')
    ey = hy - 1
    for x in (hx + 1, hx + 11):
        if eye == "x":
            body.append(cross(x, ey, 4, 3))
        elif eye == "closed":
            body.append(f'<path d="M{x - 4},{ey:.0f} Q{x},{ey + 3:.0f} {x + 4},{ey:.0f}" stroke="{o}" stroke-width="3" fill="none"/>')
        else:
            body.append(f'<circle cx="{x}" cy="{ey:.0f}" r="4.5" fill="#ffffff" stroke="{o}" stroke-width="2"/>'
                        f'<circle cx="{x + look[0] * 0.8:.1f}" cy="{ey + look[1] * 0.8:.1f}" r="2.2" fill="#120808"/>')
    if eye == "angry":
        body.append(f'<path d="M{hx - 5},{ey - 8:.0f} L{hx + 6},{ey - 4:.0f} L{hx + 17},{ey - 8:.0f}" stroke="{o}" '
                    f'stroke-width="4" fill="none" stroke-linecap="round"/>')
    my = hy + 10
    if mouth == "roar":
        body.append(f'<ellipse cx="{hx + 7}" cy="{my:.0f}" rx="6" ry="5" fill="#5a0a10" stroke="{o}" stroke-width="2"/>'
                    f'<path d="M{hx + 3},{my - 4:.0f} l2,3 l2,-3 m2,0 l2,3 l2,-3" fill="#ffffff"/>')
    elif mouth == "grin":
        body.append(f'<path d="M{hx + 1},{my - 1:.0f} Q{hx + 7},{my + 5:.0f} {hx + 14},{my - 2:.0f}" stroke="{o}" '
                    f'stroke-width="3" fill="#ffffff"/>')
    else:
        body.append(f'<path d="M{hx + 2},{my:.0f} L{hx + 12},{my - 1:.0f}" stroke="{o}" stroke-width="3"/>')
    # near arm over the body
    (hx1, hy1) = hands[1]
    ex, ey2 = cx + hx1 + swing, top + hy1 + 22
    body.append(f'<path d="M{near_shoulder[0]},{near_shoulder[1]:.0f} L{ex:.0f},{ey2:.0f}" stroke="{o}" '
                f'stroke-width="16" stroke-linecap="round"/><path d="M{near_shoulder[0]},{near_shoulder[1]:.0f} '
                f'L{ex:.0f},{ey2:.0f}" stroke="#8a5430" stroke-width="9" stroke-linecap="round"/>'
                f'<circle cx="{ex:.0f}" cy="{ey2:.0f}" r="8" fill="#6a3e22" {w}/>')
    group = "".join(body)
    if tilt:
        group = f'<g transform="rotate({tilt:.0f} {cx} {hip:.0f})">{group}</g>'
    extra = stars_burst(hx, top - 12, 4, "#fff27a") if stars else ""
    return "".join(parts) + group + extra


def spacecat(step=0.0, arm="down", eye="open", look=(2, 0), glow=0.0, zap=False, lean=0.0, crouch=0.0):
    """The SpaceCat, facing right on a 60x100 canvas: a cat in a pale space suit and a bubble
    helmet, with a tail and a ray gun. Drawn light so that its renderer's tint colours it."""
    o = OUTLINE
    w = f'stroke="{o}" stroke-width="3.5" stroke-linejoin="round" stroke-linecap="round"'
    ground = 98
    top = 34 + crouch * 8
    parts = []
    parts.append(f'<path d="M14,{top + 44:.0f} Q0,{top + 30:.0f} 6,{top + 10:.0f}" fill="none" stroke="{o}" '
                 f'stroke-width="9" stroke-linecap="round"/><path d="M14,{top + 44:.0f} Q0,{top + 30:.0f} 6,{top + 10:.0f}" '
                 f'fill="none" stroke="#e8e0f0" stroke-width="4" stroke-linecap="round"/>')
    for i, dx in enumerate((22, 36)):
        sw = math.sin(step * 2 * math.pi + i * math.pi) * 6
        parts.append(f'<path d="M{dx},{top + 46:.0f} L{dx + sw:.0f},{ground - 4}" stroke="{o}" stroke-width="11" '
                     f'stroke-linecap="round"/><path d="M{dx},{top + 46:.0f} L{dx + sw:.0f},{ground - 4}" '
                     f'stroke="#f4f4fa" stroke-width="5" stroke-linecap="round"/>'
                     f'<ellipse cx="{dx + sw + 2:.0f}" cy="{ground - 3}" rx="7" ry="3.5" fill="#5a6a8a" {w}/>')
    g = []
    g.append(f'<rect x="14" y="{top + 8:.0f}" width="32" height="{42 - crouch * 6:.0f}" rx="12" fill="#f4f4fa" {w}/>')
    g.append(f'<rect x="22" y="{top + 20:.0f}" width="16" height="10" rx="3" fill="#4ad0f0" {w}/>'
             f'<circle cx="26" cy="{top + 25:.0f}" r="2" fill="#ffe040"/><circle cx="33" cy="{top + 25:.0f}" r="2" fill="#ff5a4a"/>')
    hx, hy = 32 + lean, top - 4
    # the cat's head inside the helmet
    g.append(f'<polygon points="{hx - 13},{hy - 4} {hx - 10},{hy - 20} {hx - 2},{hy - 10}" fill="#ffc890" {w}/>'
             f'<polygon points="{hx + 13},{hy - 4} {hx + 10},{hy - 20} {hx + 2},{hy - 10}" fill="#ffc890" {w}/>')
    g.append(f'<ellipse cx="{hx}" cy="{hy:.0f}" rx="15" ry="13" fill="#ffc890" {w}/>')
    ey = hy - 2
    for x in (hx - 5, hx + 7):
        if eye == "x":
            g.append(cross(x, ey, 3.5, 2.5))
        else:
            g.append(f'<ellipse cx="{x}" cy="{ey:.0f}" rx="4" ry="5" fill="#b8f060" stroke="{o}" stroke-width="2"/>'
                     f'<ellipse cx="{x + look[0] * 0.6:.1f}" cy="{ey + look[1] * 0.6:.1f}" rx="1.4" ry="3.5" fill="#120808"/>')
    if eye == "angry":
        g.append(f'<path d="M{hx - 10},{ey - 7:.0f} L{hx - 1},{ey - 4:.0f} M{hx + 12},{ey - 7:.0f} L{hx + 3},{ey - 4:.0f}" '
                 f'stroke="{o}" stroke-width="3" stroke-linecap="round"/>')
    g.append(f'<path d="M{hx},{hy + 5:.0f} l-2,-2 h4 Z" fill="#f07090"/>'
             f'<path d="M{hx - 16},{hy + 3:.0f} l8,0 M{hx + 8},{hy + 3:.0f} l8,0" stroke="{o}" stroke-width="1.5"/>')
    g.append(f'<circle cx="{hx}" cy="{hy - 2:.0f}" r="22" fill="#bfefff" fill-opacity="0.22" stroke="#dff8ff" '
             f'stroke-width="2.5"/><path d="M{hx - 14},{hy - 12:.0f} Q{hx - 8},{hy - 20:.0f} {hx + 2},{hy - 21:.0f}" '
             f'stroke="#ffffff" stroke-width="3" fill="none" stroke-linecap="round"/>')
    # the near arm: by the side, holding the gun out, low for a shot, or a paw out to a switch
    sh = (30, top + 16)
    hand = {"down": (36, top + 40), "gun": (52, top + 22), "low": (52, top + 34), "paw": (54, top + 14),
            "swipe": (54, top + 4), "up": (44, top - 6)}[arm]
    g.append(f'<path d="M{sh[0]},{sh[1]:.0f} L{hand[0]},{hand[1]:.0f}" stroke="{o}" stroke-width="10" stroke-linecap="round"/>'
             f'<path d="M{sh[0]},{sh[1]:.0f} L{hand[0]},{hand[1]:.0f}" stroke="#f4f4fa" stroke-width="4.5" stroke-linecap="round"/>')
    if arm in ("gun", "low"):
        g.append(f'<rect x="{hand[0] - 4}" y="{hand[1] - 5:.0f}" width="12" height="7" rx="2" fill="#6a7a9a" {w}/>'
                 f'<circle cx="{hand[0] + 9}" cy="{hand[1] - 1.5:.0f}" r="2.5" fill="#ff4a6a"/>')
    g.append(f'<circle cx="{hand[0]}" cy="{hand[1]:.0f}" r="4.5" fill="#ffc890" {w}/>')
    out = "".join(parts) + "".join(g)
    if zap:
        out += ('<path d="M6,30 L16,40 L10,46 L22,58 M54,28 L44,42 L52,46 L40,60" fill="none" stroke="#7ff8ff" '
                'stroke-width="3" stroke-linejoin="round"/>')
    if glow:
        out = (f'<ellipse cx="30" cy="60" rx="{26 + glow * 6:.0f}" ry="{44 + glow * 6:.0f}" fill="#7ff0ff" '
               f'opacity="{0.35 * glow:.2f}"/>' + f'<g opacity="{1 - 0.6 * glow:.2f}">{out}</g>')
    return out


def draw_apes():
    run = [{"step": k / 6, "crouch": 0.2, "arms": "down"} for k in range(6)]
    poses("ape", 80, 100, {
        "resting": [{"sit": True, "eye": "closed", "arms": "chest"}],
        "restingGetUp": [{"sit": True, "eye": "open", "arms": "chest"}, {"crouch": 0.6, "eye": "angry"},
                         {"crouch": 0.2, "eye": "angry", "mouth": "roar"}],
        "restingSitDown": [{"crouch": 0.6, "eye": "open"}, {"sit": True, "eye": "closed", "arms": "chest"}],
        "running": run,
        "tiptoe": [{"step": k / 4, "crouch": 0.35, "arms": "wide", "eye": "open", "look": (2, -1)} for k in range(4)],
        "jumpUp": [{"crouch": 0.7, "arms": "down"}, {"legs": "tuck", "arms": "up", "lift": 6}],
        "jumpUpEndArc": [{"legs": "tuck", "arms": "forward", "lift": 6}],
        "jumpUpDownArc": [{"legs": "tuck", "arms": "wide", "lift": 4, "look": (2, 3)}],
        "jumpDownStart": [{"crouch": 0.5, "arms": "wide", "look": (2, 3)}, {"legs": "tuck", "arms": "up", "lift": 4}],
        "jumpDownEnd": [{"crouch": 0.8, "arms": "down"}, {"crouch": 0.3, "arms": "down"}],
        "surfDown": [{"crouch": 0.6, "arms": "wide", "tilt": 12, "mouth": "grin"}],
        "walkAcross": [{"step": k / 4, "arms": "down", "eye": "open"} for k in range(4)],
        "jumpAcrossEnd": [{"crouch": 0.7, "arms": "wide"}, {"crouch": 0.2}],
        "lookForward": [{"eye": "open", "look": (3, 0)}],
        "lookBeatChest": [{"arms": "chest", "mouth": "roar"}, {"arms": "wide", "mouth": "roar"},
                          {"arms": "chest", "mouth": "roar"}, {"arms": "wide", "mouth": "closed"}],
        "lookDown": [{"eye": "open", "look": (1, 3), "tilt": 6}],
        "lookUp": [{"eye": "open", "look": (1, -3), "tilt": -6}],
        "attack": [{"arms": "smash", "mouth": "roar"}, {"arms": "forward", "mouth": "roar", "crouch": 0.4}],
        "hitBySonicAttack": [{"eye": "x", "arms": "flail", "tilt": -10, "stars": True},
                             {"eye": "x", "arms": "wide", "tilt": -4, "stars": True}],
        "chomped": [{"eye": "closed", "arms": "flail", "mouth": "roar"}, {"eye": "x", "arms": "up", "mouth": "roar"}],
        "escape": [{"arms": "up", "legs": "tuck", "lift": 6, "mouth": "grin"}, {"crouch": 0.3, "mouth": "grin"}],
        "eaten": [{"eye": "x", "arms": "up", "crouch": 0.6}],
    }, ape, APE_DEFS, ownColour=True)
    walk = [{"step": k / 6} for k in range(6)]
    poses("spaceCat", 60, 100, {
        "idle": [{}, {"look": (2, 1)}],
        "walkingSlower": walk[::2],
        "walking": walk,
        "transport": [{"glow": 0.4}, {"glow": 0.8}, {"glow": 1.0}],
        "lookDown": [{"look": (1, 3), "lean": 2}],
        "lookUp": [{"look": (1, -3), "lean": -1}],
        "lookForward": [{"look": (3, 0)}],
        "attacking": [{"arm": "swipe", "eye": "angry"}, {"arm": "paw", "eye": "angry", "lean": 3}],
        "shootingLow": [{"arm": "low", "eye": "angry", "crouch": 0.4}, {"arm": "gun", "eye": "angry"}],
        "hitSwitch": [{"arm": "paw", "look": (3, -1)}, {"arm": "down"}],
        "zapped": [{"eye": "x", "zap": True, "arm": "up"}, {"eye": "x", "arm": "down"}],
        "hitBySonicAttack": [{"eye": "x", "lean": -3, "arm": "up"}, {"eye": "x", "lean": 2}],
    }, spacecat)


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
    # The counters of the sonic attacks and shields, the score and the clock: solid shapes with the
    # outline, so that they read at 40 pixels over any backdrop.
    svg("sonicIcon", 100, 100, f'<circle cx="50" cy="50" r="46" fill="#1c3a66" stroke="{OUTLINE}" stroke-width="6"/>'
        + "".join(f'<path d="M{26 + i * 15},{24 + i * 3} Q{46 + i * 19},50 {26 + i * 15},{76 - i * 3}" fill="none" '
                  f'stroke="#7fd8ff" stroke-width="{10 - i * 2}" stroke-linecap="round"/>' for i in range(3)))
    entry("sonicIcon", ownColour=True)
    svg("shieldIcon", 100, 100, f'<circle cx="50" cy="50" r="44" fill="url(#sh)" stroke="{OUTLINE}" stroke-width="6"/>'
        '<path d="M26,38 Q36,20 56,16" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>',
        rad("sh", [(0, "#bff8ff"), (0.7, "#48c8f0"), (1, "#1e7ab8")], 0.4, 0.35, 0.7))
    entry("shieldIcon", ownColour=True)
    star = pts([(50 + r * math.sin(i * math.pi / 5), 54 - r * math.cos(i * math.pi / 5))
                for i, r in enumerate([44, 19] * 5)])
    svg("scoreIcon", 100, 100, f'<polygon points="{star}" fill="#ffd21f" stroke="{OUTLINE}" stroke-width="6" '
        'stroke-linejoin="round"/><path d="M38,40 L46,30" stroke="#fff4a8" stroke-width="5" stroke-linecap="round"/>')
    entry("scoreIcon", ownColour=True)
    svg("clockIcon", 100, 100, f'<circle cx="50" cy="52" r="42" fill="#f4f0ff" stroke="{OUTLINE}" stroke-width="7"/>'
        + "".join(f'<path d="M{50 + 32 * math.sin(a):.1f},{52 - 32 * math.cos(a):.1f} L{50 + 38 * math.sin(a):.1f},'
                  f'{52 - 38 * math.cos(a):.1f}" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round"/>'
                  for a in [i * math.pi / 2 for i in range(4)])
        + f'<path d="M50,52 L50,26 M50,52 L68,60" stroke="{OUTLINE}" stroke-width="7" stroke-linecap="round"/>'
        '<circle cx="50" cy="52" r="5" fill="#e8303a"/>')
    entry("clockIcon", ownColour=True)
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
             # The window onto space, with a planet going by, and the bridge's console along the floor.
             '<rect x="20" y="10" width="140" height="36" rx="6" fill="#02030c" stroke="#8a9ab0" stroke-width="3"/>'
             + '<g transform="translate(24 12)">' + stars(132, 32, 40, 4, 0.8) + '</g>'
             + '<circle cx="128" cy="34" r="9" fill="#3aa070" stroke="#1a4a40" stroke-width="1.5"/>'
               '<path d="M120,31 Q128,28 136,32" stroke="#8af0c0" stroke-width="1.5" fill="none"/>'
             + '<rect x="0" y="84" width="180" height="16" fill="#1e2638"/>'
               '<rect x="6" y="80" width="168" height="8" rx="3" fill="#5c687c" stroke="#10141c" stroke-width="1"/>'
             + "".join(f'<rect x="{x}" y="82" width="6" height="3" rx="1" fill="{c}"/>'
                       for x, c in ((14, "#4ff0ff"), (30, "#ffd030"), (46, "#ff5a3a"), (120, "#4ff0ff"),
                                    (136, "#2fc95a"), (152, "#ffd030"))))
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


def draw_progress_map():
    """The progress map's board: a band for each world behind its row of four level markers, the
    Underground at the bottom and the Spaceship at the top (50 units a map unit, 10.6 x 8.4)."""
    w, h, band = 530, 420, 100
    rnd = random.Random("progressMap")
    worlds = [  # top to bottom: the band's two colours and what is drawn in it
        ("#0a0c20", "#1c2040", "".join(
            f'<circle cx="{rnd.uniform(20, 510):.0f}" cy="{rnd.uniform(16, 104):.0f}" r="{rnd.uniform(1, 2.6):.1f}" '
            'fill="#e8f0ff" opacity="0.8"/>' for _ in range(40))
            + f'<rect x="330" y="70" width="170" height="26" rx="10" fill="#5c687c" stroke="{OUTLINE}" stroke-width="3"/>'
              '<circle cx="370" cy="83" r="6" fill="#4ff0ff"/><circle cx="410" cy="83" r="6" fill="#4ff0ff"/>'),
        ("#1e4a22", "#2e6a2e", "".join(
            f'<ellipse cx="{x}" cy="{rnd.uniform(96, 116):.0f}" rx="{rnd.uniform(26, 36):.0f}" ry="{rnd.uniform(14, 24):.0f}" '
            f'fill="#3c8a34" opacity="0.8"/>' for x in range(50, 490, 44))
            + "".join(f'<path d="M{x},110 Q{x + 6},150 {x - 4},200" stroke="#6a4a2a" stroke-width="5" fill="none"/>'
                      for x in (70, 250, 460))),
        ("#7a3a1c", "#b8643a", "".join(
            f'<path d="M14,{y} Q140,{y - 6} 265,{y} T516,{y}" stroke="#e0a050" stroke-width="4" fill="none" opacity="0.6"/>'
            for y in (232, 254, 276, 298))
            + '<polygon points="30,310 80,240 130,310" fill="#8e4628"/><polygon points="400,310 460,230 520,310" fill="#8e4628"/>'),
        ("#1c1612", "#382e27", "".join(
            f'<circle cx="{rnd.uniform(20, 510):.0f}" cy="{rnd.uniform(320, 408):.0f}" r="{rnd.uniform(5, 11):.0f}" '
            'fill="#54483f" opacity="0.9"/>' for _ in range(18))
            + "".join(f'<polygon points="{x},404 {x + 7},376 {x + 14},404" fill="#6ad0e0" opacity="0.7"/>'
                      for x in (60, 190, 300, 470))),
    ]
    defs, body = "", ""
    for i, (top, bottom, detail) in enumerate(worlds):
        defs += lin(f"b{i}", [(0, top), (1, bottom)])
        body += f'<rect x="10" y="{10 + i * band}" width="{w - 20}" height="{band}" fill="url(#b{i})"/>' + detail
    # A frame over the bands' edges (no clip paths: SDL_image's SVG reader ignores them).
    body += (f'<rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="6" fill="none" stroke="#8a7ad0" '
             'stroke-width="8"/>')
    svg("progressMap", w, h, body, defs)
    entry("progressMap", ownColour=True)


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


# ---- lava decorations of the Underground -------------------------------------------------------

# The painted rock of the Underground segments, one tile per piece, numbered as the editor's
# Underground palette numbers its pieces ("undergroundTiles_<n>"): the highlight generator gives
# each piece its own highlight by that number. Pieces 9 to 12 (slopes) and 18 (the breakable
# marker) are not painted in segments.
UNDERGROUND_PIECES = [n for n in sorted(EDITOR_PIECES) if n < 25]
# Edges that the lava light catches: the standing surface brightest, the sides fainter, never
# an underside (so the pieces that face only down, 7 and 24, have none).
HIGHLIGHT_TOP, HIGHLIGHT_SIDE = 0.95, 0.55


def highlight_svg(mask, inners):
    u, r, d, l = (c == "1" for c in mask)
    glow = "#ffa030"
    parts = []
    if not u:  # under the top outline: a band of warm light fading down the face
        parts.append('<rect x="0" y="4" width="100" height="30" fill="url(#hl)"/>')
        parts.append(f'<rect x="{0 if l else 6}" y="6" width="{100 - (0 if l else 6) - (0 if r else 6)}" height="5" '
                     f'rx="2" fill="#ffe0a0" opacity="{HIGHLIGHT_TOP}"/>')
    for side, x in ((l, 4), (r, 88)):
        if not side:
            parts.append(f'<rect x="{x}" y="{0 if u else 10}" width="8" height="{100 if u else 90}" fill="{glow}" '
                         f'opacity="{HIGHLIGHT_SIDE}"/>')
    for c in inners:
        if c[0] == "u":  # the lit notch of an inner corner on the standing side
            x = 0 if c[1] == "l" else 84
            parts.append(f'<rect x="{x}" y="4" width="16" height="8" fill="{glow}" opacity="{HIGHLIGHT_TOP}"/>')
    return "".join(parts)


def seamless_blobs(rnd, n, w, y0, y1, r0, r1, colour, opacity):
    """Blobs drawn again one width to the left and right, so the picture tiles across."""
    out = ""
    for _ in range(n):
        x, y, r = rnd.uniform(0, w), rnd.uniform(y0, y1), rnd.uniform(r0, r1)
        for dx in (-w, 0, w):
            out += (f'<ellipse cx="{x + dx:.1f}" cy="{y:.1f}" rx="{r:.1f}" ry="{r * 0.6:.1f}" fill="{colour}" '
                    f'opacity="{opacity}"/>')
    return out


def surface_wave(y, amp, w=100, waves=2):
    """A wavy lava surface whose period divides the width, so that it tiles across."""
    p = [f"M0,{y:.1f}"]
    for x in range(5, w + 5, 5):
        p.append(f"L{x},{y + amp * math.sin(x / w * math.pi * 2 * waves):.1f}")
    return " ".join(p)


def draw_lava_decor():
    for n in UNDERGROUND_PIECES:
        mask, inners = EDITOR_PIECES[n]
        art = body_of(f"rockUnderground_{mask}") + "".join(body_of(f"rockUnderground_inner_{c}") for c in inners)
        svg(f"undergroundTiles_{n}", 100, 100, art)
        entry(f"undergroundTiles_{n}", ownColour=True)
        if n not in (7, 24):
            svg(f"undergroundHighlight_{n}", 100, 100, highlight_svg(mask, inners),
                lin("hl", [(0, "#ffb040", HIGHLIGHT_TOP), (0.4, "#ff8a20", 0.6), (1, "#ff7010", 0)]))
    # Lava as it is painted in a segment's rock (a pool's surface and its body), and the drifting
    # lava that the lava tile generator lays over it: both tile across, so the drift of the
    # texture shows as a slow current.
    body_grad = lin("lv", [(0, "#ff9a20"), (0.5, "#f05a10"), (1, "#c8300a")])
    for name, seed in (("poolLava_0", 1), ("lavaTileSurface", 2)):
        rnd = random.Random(name)
        svg(name, 100, 100,
            f'<path d="{surface_wave(26, 4)} L100,100 L0,100 Z" fill="url(#lv)"/>'
            + seamless_blobs(rnd, 4, 100, 45, 90, 6, 12, "#ffd060", 0.7)
            + f'<path d="{surface_wave(26, 4)}" fill="none" stroke="#fff0a0" stroke-width="6"/>', body_grad)
    for name in ("poolLava_1", "lavaTileBody"):
        rnd = random.Random(name)
        svg(name, 100, 100, '<rect width="100" height="100" fill="url(#lv)"/>'
            + seamless_blobs(rnd, 5, 100, 10, 90, 6, 14, "#ffd060", 0.6)
            + seamless_blobs(rnd, 3, 100, 20, 80, 8, 14, "#8a1808", 0.45), body_grad)
    entry("poolLava_0", ownColour=True)
    entry("poolLava_1", ownColour=True)
    # A lava fall: a strip whose pattern repeats every quarter of its height (2 units of the
    # 8 its template draws it at), so that its scroll wraps without a jump.
    period = 100
    blobs = "".join(f'<ellipse cx="{20 + 10 * ((k % 3) - 1)}" cy="{k * 25 + 12 + p * period}" rx="6" ry="14" '
                    f'fill="#ffe07a" opacity="0.75"/>' for p in range(4) for k in range(4))
    streaks = "".join(f'<path d="M{x},{p * period} Q{x + 4},{p * period + 50} {x},{p * period + period}" fill="none" '
                      f'stroke="#ffb040" stroke-width="3" opacity="0.8"/>' for p in range(4) for x in (10, 30))
    svg("lavaFall", 40, 4 * period, f'<rect x="4" y="0" width="32" height="{4 * period}" fill="url(#lf)"/>'
        + streaks + blobs, lin("lf", [(0, "#d8400c"), (0.5, "#ffa028"), (1, "#d8400c")], 0, 0, 1, 0))
    entry("lavaFall", ownColour=True, pivot=[0.5, 0.75])
    # A bubble on a lava surface: idle it shows nothing; each pop grows a dome and bursts it,
    # ending on the empty frame, where a state that does not loop holds.
    svg("lavaBubble_none", 100, 100, "")
    states = {"bubbleIdle": ["lavaBubble_none"]}
    for k, scale in ((1, 0.7), (2, 1.0), (3, 0.85)):
        frames = []
        for f, (grow, burst) in enumerate(((0.35, False), (0.7, False), (1.0, False), (1.0, True))):
            r = 30 * scale * grow
            if burst:
                art = "".join(f'<circle cx="{50 + 34 * scale * math.cos(a):.1f}" cy="{80 - 30 * scale * abs(math.sin(a)):.1f}" '
                              f'r="{5 * scale:.1f}" fill="#ffd060"/>' for a in (0.3, 1.0, 1.6, 2.2, 2.8))
            else:
                art = (f'<path d="M{50 - r:.1f},86 A{r:.1f},{r * 0.9:.1f} 0 0 1 {50 + r:.1f},86 Z" fill="#ff8a20" '
                       f'stroke="#ffd060" stroke-width="4"/>'
                       f'<ellipse cx="{50 - r * 0.35:.1f}" cy="{86 - r * 0.55:.1f}" rx="{r * 0.2:.1f}" '
                       f'ry="{r * 0.12:.1f}" fill="#fff4c0"/>')
            svg(f"lavaBubble_{k}_{f}", 100, 100, art)
            frames.append(f"lavaBubble_{k}_{f}")
        states[f"bubble{k}"] = frames + ["lavaBubble_none"]
    svg("lavaBubble", 100, 100, body_of("lavaBubble_2_2"))
    entry("lavaBubble", ownColour=True, states=states)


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
    svg("tunnel", 200, 100, f'<path d="M6,96 L6,50 Q6,6 100,6 Q194,6 194,50 L194,96 Z" fill="#f0e8d8" '
        f'stroke="{OUTLINE}" stroke-width="6"/><path d="M50,96 L50,60 Q50,36 100,36 Q150,36 150,60 L150,96 Z" '
        f'fill="{OUTLINE}"/>')
    # Drawn light: the scenes tint a switch and a computer by kind.
    svg("switch", 25, 100, f'<rect x="3" y="3" width="19" height="94" rx="6" fill="#ffffff" stroke="{OUTLINE}" '
        f'stroke-width="4"/><rect x="8" y="30" width="9" height="44" rx="4" fill="#b8bcc4" stroke="{OUTLINE}" '
        f'stroke-width="2.5"/><circle cx="12.5" cy="40" r="6" fill="#f0f0f0" stroke="{OUTLINE}" stroke-width="2.5"/>'
        '<circle cx="12.5" cy="14" r="4" fill="#d0d0d0"/><rect x="6" y="84" width="13" height="6" fill="#c8c8c8"/>')
    svg("computer", 50, 100, f'<rect x="4" y="4" width="42" height="92" rx="6" fill="#ffffff" stroke="{OUTLINE}" '
        f'stroke-width="5"/><rect x="10" y="12" width="30" height="24" rx="2" fill="#2a3444" stroke="{OUTLINE}" '
        'stroke-width="3"/><path d="M13,20 h12 M13,25 h18 M13,30 h8" stroke="#4ff0ff" stroke-width="2"/>'
        + "".join(f'<rect x="{x}" y="{y}" width="7" height="5" rx="1" fill="#c8ccd4" stroke="{OUTLINE}" stroke-width="1.5"/>'
                  for x in (11, 21, 31) for y in (44, 53))
        + f'<rect x="12" y="68" width="26" height="18" rx="3" fill="#b8bcc4" stroke="{OUTLINE}" stroke-width="2.5"/>')
    draw_objects()
    draw_editor_palettes()
    for name in ("platformEdge", "transporterPad"):
        svg(name, 100, 100, f'<circle cx="50" cy="50" r="40" fill="#ffffff" stroke="{OUTLINE}" stroke-width="8"/>'
            f'<circle cx="50" cy="50" r="14" fill="{OUTLINE}"/>')


def draw_objects():
    """Level objects that the segments and the editor place: each drawn at its collider's
    proportions, what hurts in the hot family."""
    o = OUTLINE
    # A space door slides sideways: steel with warning stripes and a status strip.
    stripes = "".join(f'<polygon points="8,{y} 92,{y - 40} 92,{y - 24} 8,{y + 16}" fill="#ffd21f"/>'
                      for y in (60, 140, 220, 276))
    svg("spaceDoor", 100, 300,
        f'<rect x="4" y="4" width="92" height="292" rx="8" fill="#6a7486" stroke="{o}" stroke-width="6"/>'
        f'<rect x="8" y="8" width="84" height="284" fill="#2a2a30"/>{stripes}'
        f'<rect x="4" y="4" width="92" height="292" rx="8" fill="none" stroke="{o}" stroke-width="6"/>'
        f'<rect x="20" y="100" width="60" height="100" rx="6" fill="#8a94a4" stroke="{o}" stroke-width="4"/>'
        f'<rect x="44" y="110" width="12" height="80" rx="4" fill="#4ff0ff" stroke="{o}" stroke-width="3"/>')
    entry("spaceDoor", ownColour=True)
    # A block that drops: cracked stone with a warning band of hot orange at its base.
    svg("fallingBlock", 100, 100,
        f'<rect x="4" y="4" width="92" height="92" rx="10" fill="#7c6a5a" stroke="{o}" stroke-width="6"/>'
        f'<rect x="4" y="4" width="92" height="18" rx="8" fill="#a89480"/>'
        f'<path d="M30,22 L40,48 L30,70 M40,48 L64,56 L72,82" fill="none" stroke="{o}" stroke-width="4" '
        f'stroke-linejoin="round"/><rect x="10" y="80" width="80" height="10" rx="4" fill="#ff7a20"/>')
    entry("fallingBlock", ownColour=True)
    # A lava drip: a hot glowing drop.
    svg("lavaDrip", 60, 100,
        '<ellipse cx="30" cy="66" rx="26" ry="30" fill="url(#dg)" opacity="0.5"/>'
        f'<path d="M30,6 Q52,52 50,70 Q48,92 30,92 Q12,92 10,70 Q8,52 30,6 Z" fill="url(#dd)" stroke="#8a1a04" '
        'stroke-width="4"/><ellipse cx="22" cy="64" rx="5" ry="9" fill="#fff4a0" opacity="0.9"/>',
        rad("dg", [(0, "#ffb030"), (1, "#ff5010", 0)]) + lin("dd", [(0, "#ffe070"), (0.5, "#ff8a20"), (1, "#e03a08")]))
    entry("lavaDrip", ownColour=True)
    # A spike trap: dark steel teeth whose tips glow hot.
    svg("spikeTrap", 100, 50,
        f'<rect x="2" y="36" width="96" height="12" rx="4" fill="#4a4a56" stroke="{o}" stroke-width="4"/>'
        + "".join(f'<polygon points="{x},38 {x + 8},6 {x + 16},38" fill="#8a8c96" stroke="{o}" stroke-width="3" '
                  f'stroke-linejoin="round"/><polygon points="{x + 5},16 {x + 8},6 {x + 11},16" fill="#ff5a2a"/>'
                  for x in (4, 22, 42, 60, 78)))
    entry("spikeTrap", ownColour=True)
    # A moving platform: thinner than ground, a lit top, rails and a hub that shows it travels.
    svg("movingPlatform", 300, 60,
        f'<rect x="4" y="10" width="292" height="38" rx="14" fill="#5a6472" stroke="{o}" stroke-width="6"/>'
        f'<rect x="10" y="12" width="280" height="10" rx="5" fill="#d8e4f0"/>'
        + "".join(f'<circle cx="{x}" cy="34" r="8" fill="#ffd21f" stroke="{o}" stroke-width="3"/>'
                  f'<path d="M{x - 5},34 h10 M{x},29 v10" stroke="{o}" stroke-width="2"/>' for x in (40, 150, 260))
        + '<path d="M70,34 h50 M180,34 h50" stroke="#2a3040" stroke-width="4" stroke-dasharray="8 6"/>')
    entry("movingPlatform", ownColour=True)
    # An info sign: a post with a round "i" board.
    svg("infoSign", 100, 140,
        f'<rect x="44" y="70" width="12" height="66" rx="3" fill="#8a5a30" stroke="{o}" stroke-width="4"/>'
        f'<circle cx="50" cy="48" r="42" fill="#3a7ae8" stroke="{o}" stroke-width="6"/>'
        f'<circle cx="50" cy="48" r="34" fill="none" stroke="#bfe0ff" stroke-width="3"/>'
        f'<circle cx="50" cy="28" r="6" fill="#ffffff"/><rect x="44" y="40" width="12" height="30" rx="4" fill="#ffffff"/>')
    entry("infoSign", ownColour=True, pivot=[0.5, 0.0])
    # The segments' info sign in two pieces: the board on its post (drawn about the board's middle,
    # the post reaching down to the ledge) and the "i" that glows while the Fuzzlet reads it (white,
    # so its renderer's colour and fade act on it).
    svg("signBoard", 110, 210,
        f'<rect x="48" y="120" width="14" height="88" rx="3" fill="#8a5a30" stroke="{o}" stroke-width="4"/>'
        f'<rect x="5" y="65" width="100" height="80" rx="10" fill="#c89a5a" stroke="{o}" stroke-width="6"/>'
        '<path d="M12,90 H98 M12,118 H98" stroke="#a8783c" stroke-width="3"/>'
        + "".join(f'<circle cx="{x}" cy="{y}" r="3.5" fill="#5a3a1c"/>' for x in (16, 94) for y in (76, 134)))
    entry("signBoard", ownColour=True)
    svg("signIcon", 100, 100, f'<circle cx="50" cy="50" r="44" fill="#ffffff" fill-opacity="0.35" stroke="#ffffff" '
        'stroke-width="8"/><circle cx="50" cy="28" r="8" fill="#ffffff"/>'
        '<rect x="42" y="42" width="16" height="38" rx="5" fill="#ffffff"/>')
    # Falling lava: a hot blob with a bright heart, released when its rock plug goes.
    svg("lavaBlob", 100, 100, '<circle cx="50" cy="52" r="48" fill="url(#bg)" opacity="0.55"/>'
        f'<path d="M50,10 Q78,14 86,44 Q94,78 66,90 Q50,96 34,90 Q6,78 14,44 Q22,14 50,10 Z" fill="url(#bb)" '
        'stroke="#8a1a04" stroke-width="5"/><ellipse cx="38" cy="38" rx="10" ry="14" fill="#fff4a0" opacity="0.85"/>'
        '<circle cx="64" cy="66" r="6" fill="#ffd060"/>',
        rad("bg", [(0, "#ffb030"), (1, "#ff5010", 0)]) + rad("bb", [(0, "#ffe070"), (0.55, "#ff8a20"), (1, "#d83008")],
                                                              0.4, 0.35, 0.7))
    entry("lavaBlob", ownColour=True)
    # A breakable block: a crate with cracks and metal corners.
    svg("breakableBlock", 100, 100,
        f'<rect x="4" y="4" width="92" height="92" rx="8" fill="#b07a40" stroke="{o}" stroke-width="6"/>'
        f'<rect x="14" y="14" width="72" height="72" fill="none" stroke="#7a4a20" stroke-width="5"/>'
        f'<path d="M14,14 L86,86 M86,14 L14,86" stroke="#7a4a20" stroke-width="6"/>'
        f'<path d="M58,14 L50,36 L62,48" fill="none" stroke="{o}" stroke-width="3"/>'
        + "".join(f'<rect x="{x}" y="{y}" width="14" height="14" rx="3" fill="#c0c4cc" stroke="{o}" stroke-width="3"/>'
                  for x in (4, 82) for y in (4, 82)))
    entry("breakableBlock", ownColour=True)
    # The SpaceCat's laser shot and a beam: hot red-white.
    svg("laserBeam", 200, 24,
        '<rect x="0" y="2" width="200" height="20" rx="10" fill="#ff3a2a" opacity="0.45"/>'
        '<rect x="4" y="7" width="192" height="10" rx="5" fill="#ff6a4a"/><rect x="8" y="10" width="184" height="4" '
        'rx="2" fill="#fff0e0"/>')
    entry("laserBeam", ownColour=True)
    # A soft glow and a light, both white so that their renderers' tints colour them.
    svg("glow", 100, 100, '<circle cx="50" cy="50" r="48" fill="url(#gw)"/>',
        rad("gw", [(0, "#ffffff", 0.9), (0.5, "#ffffff", 0.35), (1, "#ffffff", 0)]))
    svg("computerLight", 40, 40, f'<circle cx="20" cy="20" r="15" fill="#ffffff" stroke="{o}" stroke-width="4"/>'
        '<circle cx="15" cy="15" r="4" fill="#ffffff" opacity="0.9"/>')
    # A transporter: a floor pad with a beam ring (the SpaceCat's teleport).
    svg("transporter", 120, 60,
        f'<ellipse cx="60" cy="40" rx="56" ry="16" fill="#5a6472" stroke="{o}" stroke-width="5"/>'
        f'<ellipse cx="60" cy="36" rx="40" ry="10" fill="#4ff0ff" stroke="{o}" stroke-width="3"/>'
        '<ellipse cx="60" cy="34" rx="24" ry="5" fill="#dffcff"/>')
    entry("transporter", ownColour=True)


# ---- burst effects and ambient props ----------------------------------------------------------

def cloud(cx, cy, r, fill, shade, seed, outline=True):
    """A round puff of smoke: five overlapping balls, a shade below and a light rim."""
    rnd = random.Random(seed)
    balls = [(cx + r * 0.55 * math.cos(a), cy + r * 0.45 * math.sin(a), r * rnd.uniform(0.5, 0.62))
             for a in [i * math.pi * 2 / 5 + rnd.uniform(-0.3, 0.3) for i in range(5)]]
    balls.append((cx, cy, r * 0.62))
    line = (f'<g stroke="{OUTLINE}" stroke-width="{r * 0.12:.1f}" stroke-opacity="0.6">'
            + "".join(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{b:.1f}"/>' for x, y, b in balls) + "</g>") if outline else ""
    return (line + "".join(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{b:.1f}" fill="{shade}"/>' for x, y, b in balls)
            + "".join(f'<circle cx="{x - b * 0.12:.1f}" cy="{y - b * 0.14:.1f}" r="{b * 0.86:.1f}" fill="{fill}"/>'
                      for x, y, b in balls))


def gear_path(cx, cy, r_out, r_in, teeth):
    p = []
    for i in range(teeth * 4):
        a = math.pi * 2 * i / (teeth * 4)
        r = r_out if i % 4 in (1, 2) else r_in
        p.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in p) + " Z"


def draw_props():
    # The death puff: a pale cloud that swells and turns, four small ones that fly off, and a
    # shockwave ring whose frames thin out as it grows.
    svg("deathPuff", 100, 100, cloud(50, 50, 40, "#f4f0ec", "#b8b0aa", 3))
    entry("deathPuff", ownColour=True)
    svg("deathPuffSmall", 100, 100, cloud(50, 50, 36, "#ece8e4", "#a8a09a", 8))
    entry("deathPuffSmall", ownColour=True)
    ring = []
    for i, (width, alpha) in enumerate(((12, 0.9), (9, 0.7), (6, 0.45), (3, 0.2))):
        n = f"deathRing_burst{i}"
        svg(n, 100, 100, f'<circle cx="50" cy="50" r="{44 - width / 2:.1f}" fill="none" stroke="#ffffff" '
            f'stroke-width="{width}" stroke-opacity="{alpha}"/>'
            f'<circle cx="50" cy="50" r="{40 - width:.1f}" fill="none" stroke="#e8e0ff" stroke-width="2" '
            f'stroke-opacity="{alpha * 0.6:.2f}"/>')
        ring.append(n)
    svg("deathRing", 100, 100, body_of(ring[0]))
    entry("deathRing", ownColour=True, states={"burst": ring})
    # The dust of a landing: two low puffs that roll out from the feet and thin away.
    dust = []
    for i, (spread, size, alpha) in enumerate(((8, 0.7, 0.85), (18, 0.9, 0.7), (28, 1.0, 0.45), (36, 1.05, 0.2))):
        n = f"landingDust_puff{i}"
        body = "".join(f'<g opacity="{alpha}">{cloud(50 + side * spread, 30 - size * 4, 13 * size, "#ddd4c6", "#a89c8c", 20 + i + side, False)}</g>'
                       for side in (-1, 1))
        svg(n, 100, 40, body)
        dust.append(n)
    svg("landingDust", 100, 40, body_of(dust[0]))
    entry("landingDust", ownColour=True, size=[1.8, 0.72], pivot=[0.5, 0.0], states={"puff": dust})

    # Canyon: the cogs of an old mine winch, in the dusty rust of the rock behind; the small cog has
    # half the teeth, drawn at half the size, so the two mesh.
    for name, teeth in (("propGear", 12), ("propGearSmall", 6)):
        svg(name, 100, 100, f'<path d="{gear_path(50, 50, 47, 38, teeth)}" fill="#8a5a3a" stroke="{OUTLINE}" '
            'stroke-width="3"/><circle cx="50" cy="50" r="27" fill="#6e4630" stroke="#4a2e1e" stroke-width="3"/>'
            + "".join(f'<circle cx="{50 + 17 * math.cos(a):.1f}" cy="{50 + 17 * math.sin(a):.1f}" r="6" fill="#3a2418"/>'
                      for a in [i * math.pi * 2 / (teeth // 2) for i in range(teeth // 2)])
            + f'<circle cx="50" cy="50" r="7" fill="#c09a6a" stroke="{OUTLINE}" stroke-width="2"/>')
        entry(name, ownColour=True)
    # Jungle: a water wheel of planks turned by a stream.
    svg("propWaterwheel", 100, 100, f'<circle cx="50" cy="50" r="40" fill="none" stroke="#5a4028" stroke-width="6"/>'
        + "".join(f'<path d="M50,50 L{50 + 44 * math.cos(a):.1f},{50 + 44 * math.sin(a):.1f}" stroke="#4a3420" '
                  f'stroke-width="4"/><rect x="-7" y="-4" width="14" height="8" rx="1" fill="#6a8a4a" stroke="{OUTLINE}" '
                  f'stroke-width="1.5" transform="translate({50 + 44 * math.cos(a):.1f} {50 + 44 * math.sin(a):.1f}) '
                  f'rotate({math.degrees(a) + 90:.0f})"/>' for a in [i * math.pi / 4 for i in range(8)])
        + f'<circle cx="50" cy="50" r="9" fill="#7a5a38" stroke="{OUTLINE}" stroke-width="2"/>')
    entry("propWaterwheel", ownColour=True)
    # Spaceship: a vent fan behind its grille, and a porthole onto space.
    svg("propFan", 100, 100, "".join(
        f'<path d="M50,50 Q{50 + 30 * math.cos(a - 0.5):.1f},{50 + 30 * math.sin(a - 0.5):.1f} '
        f'{50 + 42 * math.cos(a):.1f},{50 + 42 * math.sin(a):.1f} Q{50 + 26 * math.cos(a + 0.4):.1f},'
        f'{50 + 26 * math.sin(a + 0.4):.1f} 50,50 Z" fill="#6a7688" stroke="{OUTLINE}" stroke-width="2"/>'
        for a in [i * math.pi * 2 / 5 for i in range(5)])
        + f'<circle cx="50" cy="50" r="9" fill="#9aa6b8" stroke="{OUTLINE}" stroke-width="2"/>')
    entry("propFan", ownColour=True)
    svg("propFanHousing", 100, 100, '<circle cx="50" cy="50" r="47" fill="#1a1e28" stroke="#4a5262" stroke-width="5"/>'
        + "".join(f'<path d="M{x},8 L{x},92" stroke="#4a5262" stroke-width="1.5" opacity="0.7"/>' for x in range(20, 90, 12))
        + "".join(f'<circle cx="{50 + 47 * math.cos(a):.1f}" cy="{50 + 47 * math.sin(a):.1f}" r="2.5" fill="#8a96a8"/>'
                  for a in [i * math.pi / 4 for i in range(8)]))
    entry("propFanHousing", ownColour=True)
    svg("propPorthole", 100, 100, '<circle cx="50" cy="50" r="42" fill="#02030c"/>'
        + stars(100, 100, 24, 5, 1.4)
        + '<circle cx="50" cy="50" r="44" fill="none" stroke="#5a6476" stroke-width="9"/>'
          f'<circle cx="50" cy="50" r="48.5" fill="none" stroke="{OUTLINE}" stroke-width="2"/>'
        + "".join(f'<circle cx="{50 + 44 * math.cos(a):.1f}" cy="{50 + 44 * math.sin(a):.1f}" r="2" fill="#aab4c4"/>'
                  for a in [i * math.pi / 6 for i in range(12)]))
    entry("propPorthole", ownColour=True)
    svg("propPortholeGlass", 100, 100, '<path d="M24,34 Q34,20 50,16" stroke="#ffffff" stroke-width="4" '
        'stroke-linecap="round" fill="none" opacity="0.35"/>')
    entry("propPortholeGlass", ownColour=True)

    # Story: a freighter that drifts through the intro's stars, and the satellite by the winner's planet.
    svg("propFreighter", 300, 120,
        f'<rect x="30" y="40" width="200" height="50" rx="8" fill="#7a6a5a" stroke="{OUTLINE}" stroke-width="4"/>'
        + "".join(f'<rect x="{x}" y="28" width="34" height="26" fill="{c}" stroke="{OUTLINE}" stroke-width="3"/>'
                  for x, c in ((50, "#a07a4a"), (90, "#6a8a9a"), (130, "#a07a4a"), (170, "#8a5a4a")))
        + f'<path d="M230,40 L275,55 L275,75 L230,90 Z" fill="#9a8a78" stroke="{OUTLINE}" stroke-width="4"/>'
          f'<rect x="250" y="58" width="16" height="10" rx="3" fill="#ffd86a"/>'
          f'<path d="M30,50 L10,45 L10,85 L30,80 Z" fill="#5a4e44" stroke="{OUTLINE}" stroke-width="3"/>'
          '<ellipse cx="6" cy="65" rx="6" ry="10" fill="#7ad0ff" opacity="0.8"/>')
    entry("propFreighter", ownColour=True)
    svg("propSatellite", 200, 100,
        "".join(f'<rect x="{x}" y="30" width="60" height="40" fill="#2a4a8a" stroke="{OUTLINE}" stroke-width="3"/>'
                + "".join(f'<path d="M{x + k},30 L{x + k},70" stroke="#6a8ad0" stroke-width="1.5"/>' for k in (15, 30, 45))
                for x in (8, 132))
        + '<path d="M68,50 L80,50 M120,50 L132,50" stroke="#8a96a8" stroke-width="4"/>'
          f'<rect x="80" y="30" width="40" height="40" rx="6" fill="#c8ccd4" stroke="{OUTLINE}" stroke-width="3"/>'
          f'<path d="M100,30 L100,12" stroke="{OUTLINE}" stroke-width="3"/><circle cx="100" cy="10" r="5" fill="#ff5a4a"/>')
    entry("propSatellite", ownColour=True)

    # The bonus room's cards: "jump" (the jump key under a hopping arrow), then "climb to the portal".
    card = (f'<rect x="4" y="4" width="152" height="92" rx="14" fill="#1a1428" fill-opacity="0.82" '
            f'stroke="#f0e6c8" stroke-width="4"/>')
    svg("cardJump", 160, 100, card
        + f'<rect x="40" y="58" width="80" height="26" rx="8" fill="#f0e6c8" stroke="{OUTLINE}" stroke-width="3"/>'
          '<rect x="48" y="62" width="64" height="8" rx="4" fill="#ffffff" opacity="0.7"/>'
          '<path d="M80,50 L80,20 M68,32 L80,18 L92,32" stroke="#ffd86a" stroke-width="7" stroke-linecap="round" '
          'stroke-linejoin="round" fill="none"/>')
    entry("cardJump", ownColour=True)
    svg("cardClimb", 160, 100, card
        + '<ellipse cx="80" cy="28" rx="18" ry="14" fill="none" stroke="#c070ff" stroke-width="6"/>'
          '<ellipse cx="80" cy="28" rx="8" ry="6" fill="#e0b0ff" opacity="0.8"/>'
          '<path d="M80,88 L80,50 M64,64 L80,48 L96,64" stroke="#ffd86a" stroke-width="7" stroke-linecap="round" '
          'stroke-linejoin="round" fill="none"/>')
    entry("cardClimb", ownColour=True)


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
    draw_apes()
    draw_hud()
    draw_editor()
    draw_lava_decor()
    draw_story()
    draw_progress_map()
    draw_backdrops()
    draw_props()
    # Entries for hand-drawn art that the script does not make are kept.
    path = os.path.join(ART, "art.json")
    if os.path.exists(path):
        text = "\n".join(l for l in open(path, encoding="utf-8") if not l.lstrip().startswith("//"))
        for name, fields in json.loads(text).items():
            drawn = any(os.path.exists(os.path.join(ART, name + ext)) for ext in (".svg", ".png"))
            if drawn or any(k in fields for k in ("frames", "states", "autotile")):
                manifest.setdefault(name, fields)
    with open(path, "w", encoding="utf-8") as f:
        f.write("// Drawn sizes, pivots, frames and autotile names of the art (see src/platform/render/"
                "art_manifest.h).\n// Written by scripts/make_art.py.\n")
        f.write("{\n" + ",\n".join(f" {json.dumps(k)}: {json.dumps(v)}" for k, v in sorted(manifest.items()))
                + "\n}\n")
    print(f"make_art: {len(written)} drawings, {len(manifest)} manifest entries")


if __name__ == "__main__":
    main()
