#!/usr/bin/env python3
"""Checks that every source under src/ includes only its own module and modules of lower layers.

The game's modules stand in layers, each depending only on those below it: the engine layer,
common, progression, play, player, then the level objects, enemies and menus (side by side, none
including another), the editor and the executable. An include that goes up or sideways is
reported with its file and line, and the check fails.

    python3 scripts/check_layers.py [--src DIR]
"""

import argparse
import pathlib
import re
import sys

# Lowest first; modules on one line share a layer and must not include each other.
LAYERS = [
    ["platform"],
    ["common"],
    ["progression"],
    ["play"],
    ["player"],
    ["level_objects", "enemies", "menus"],
    ["editor"],
    ["app"],
]
LAYER_OF = {module: rank for rank, modules in enumerate(LAYERS) for module in modules}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^/"]+)/')


def violations(src: pathlib.Path):
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".hpp", ".cpp", ".cc") or not path.is_file():
            continue
        module = path.relative_to(src).parts[0]
        if module not in LAYER_OF:
            yield f"{path}: module '{module}' has no layer in scripts/check_layers.py"
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if target == module or target not in LAYER_OF:
                continue
            if LAYER_OF[target] >= LAYER_OF[module]:
                yield (f"{path}:{number}: {module} includes {target}/, which is not below it "
                       f"(layers: {' < '.join('/'.join(m) for m in LAYERS)})")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", default=str(pathlib.Path(__file__).resolve().parent.parent / "src"))
    args = parser.parse_args()
    found = list(violations(pathlib.Path(args.src)))
    for v in found:
        print(v, file=sys.stderr)
    if found:
        print(f"{len(found)} include(s) against the layer order", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
