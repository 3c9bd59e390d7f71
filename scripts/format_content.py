#!/usr/bin/env python3
"""Keeps the scene and template files (JSON with comments) in one compact layout.

    python3 scripts/format_content.py FILE...             rewrite the files in place
    python3 scripts/format_content.py --check FILE...     list the files that differ; exit 1 if any
    --list LIST   also take the files named by LIST: one glob a line, relative to the repository

The layout: the file's leading // comment lines as they stand, then the data with two spaces of
indent; a value that fits on its line (120 columns) stays on one line; arrays of short values are
packed several to a line; arrays of strings (tile grid rows) take one line each. Comments after
the leading ones are refused, since they could not be kept.
"""
import glob
import json
import os
import sys

WIDTH = 120
INDENT = "  "


def split_comments(text, name):
    lines = text.split("\n")
    head = []
    while lines and lines[0].strip().startswith("//"):
        head.append(lines.pop(0).rstrip())
    body = "\n".join(lines)
    if in_body_comment(body):
        raise ValueError(name + ": a comment inside the data cannot be kept; move it to the leading comment lines")
    return head, body


def in_body_comment(body):
    in_string = False
    escaped = False
    for i, ch in enumerate(body):
        if in_string:
            if escaped:
                escaped = False
            elif ch == "\\":
                escaped = True
            elif ch == '"':
                in_string = False
        elif ch == '"':
            in_string = True
        elif ch == "/" and body[i + 1:i + 2] in ("/", "*"):
            return True
    return False


def inline(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def render(value, indent, prefix_len):
    """The value's text starting at a column where prefix_len characters already stand."""
    flat = inline(value)
    if prefix_len + len(flat) <= WIDTH and "\n" not in flat:
        return flat
    inner = indent + INDENT
    if isinstance(value, dict):
        items = []
        for key, v in value.items():
            k = json.dumps(key, ensure_ascii=False) + ": "
            items.append(inner + k + render(v, inner, len(inner) + len(k) + 1))
        return "{\n" + ",\n".join(items) + "\n" + indent + "}"
    if isinstance(value, list):
        if all(isinstance(v, str) for v in value):
            return "[\n" + ",\n".join(inner + inline(v) for v in value) + "\n" + indent + "]"
        parts = [render(v, inner, len(inner) + 1) for v in value]
        if all("\n" not in p for p in parts):
            # Short values packed to the width.
            lines, line = [], ""
            for p in parts:
                candidate = p if not line else line + ", " + p
                if line and len(inner) + len(candidate) + 1 > WIDTH:
                    lines.append(line)
                    line = p
                else:
                    line = candidate
            lines.append(line)
            return "[\n" + ",\n".join(inner + l for l in lines) + "\n" + indent + "]"
        return "[\n" + ",\n".join(inner + p for p in parts) + "\n" + indent + "]"
    return flat


def format_text(text, name="content"):
    head, body = split_comments(text, name)
    data = json.loads(body)
    out = "\n".join(head)
    if head:
        out += "\n"
    out += render(data, "", 0) + "\n"
    # The layout changes nothing but the layout: the same comments, and data that reads back equal
    # (numbers and key order included).
    out_head, out_body = split_comments(out, name)
    if out_head != head or not same(json.loads(out_body), data):
        raise ValueError(name + ": the formatted text would not read back as the same data")
    return out


def same(a, b):
    """Equal as data, telling 1 from 1.0 and keeping the order of object keys."""
    if type(a) is not type(b):
        return False
    if isinstance(a, dict):
        return list(a) == list(b) and all(same(a[k], b[k]) for k in a)
    if isinstance(a, list):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    return a == b


def expand(list_file):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    files = []
    with open(list_file, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            matches = sorted(glob.glob(os.path.join(root, line), recursive=True))
            if not matches:
                raise ValueError(list_file + ": \"" + line + "\" names no file")
            files.extend(matches)
    return files


def main(argv):
    check = False
    files = []
    args = list(argv)
    while args:
        a = args.pop(0)
        if a == "--check":
            check = True
        elif a == "--list":
            if not args:
                print("format_content: --list needs a file", file=sys.stderr)
                return 2
            files.extend(expand(args.pop(0)))
        else:
            files.append(a)
    differ = []
    for path in files:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        try:
            formatted = format_text(text, path)
        except (ValueError, json.JSONDecodeError) as e:
            print("format_content: " + path + ": " + str(e), file=sys.stderr)
            return 2
        if formatted != text:
            differ.append(path)
            if not check:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(formatted)
    if check and differ:
        for path in differ:
            print("format_content: not in the content layout (run scripts/format_content.py on it): " + path)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
