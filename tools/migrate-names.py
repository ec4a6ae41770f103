#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Brings scene, template, controller, fixture and scenario files up to the engine's current names.

The engine once used borrowed names for some component types, fields and operations. A file written with them
(a scene made elsewhere, an old scenario) fails to load or names a field the driver no longer knows. This tool
rewrites, in place, only what is a name: a component's "type" and its field keys, the "Type.Name" keys of
overrides, the values of "call", "op" and "field" (bindings, get/set/wait_until steps), "@Type" paths and a
controller's "kind". Text shown to the player is never touched, and the rest of each file (layout, numbers,
order) stays byte for byte.

    tools/migrate-names.py [--check] [PATH ...]     (default: assets/ and tests/ of this repository)

Prints what it changes, file by file. Running it again changes nothing. With --check it changes nothing and
exits 1 when any old name is left.
"""
import argparse
import json
import os
import re
import sys

# Component types: old -> new.
TYPES = {
    "RectTransform": "AnchoredRect",
    "TrailRenderer": "Trail",
}
# Fields, by the component type's current name: old -> new.
FIELDS = {
    "AnchoredRect": {"sizeDelta": "size", "anchoredPosition": "offset"},
    "AudioSource": {"playOnAwake": "playOnFirstActivation", "isPlaying": "playing"},
    "Trail": {"time": "lifetime", "minVertexDistance": "pointSpacing"},
    "Image": {"raycastTarget": "catchesPointer"},
    "Text": {"raycastTarget": "catchesPointer"},
    "Canvas": {"sortingOrder": "drawOrder", "worldCamera": "camera"},
}
# Operations bound in scenes or called by scenarios, by the type's current name: old -> new.
OPERATIONS = {
    "AudioSource": {"PlayOneShot": "PlayOnceOver"},
    "Animator": {"SetTrigger": "FireTrigger", "ResetTrigger": "ClearTrigger"},
}
# Keys whose string value is a "Type.Member" name: a binding's "call", a scenario step's "op" and "field".
NAME_KEYS = {"call", "op", "field"}
# The "kind" of a resource file.
KINDS = {"AnimatorController": "AnimationController"}


def current_type(name):
    return TYPES.get(name, name)


def renamed_member(type_name, member):
    """The new name of `member` of the component type `type_name` (old or new spelling), or None."""
    t = current_type(type_name)
    return FIELDS.get(t, {}).get(member) or OPERATIONS.get(t, {}).get(member)


def renamed_string(s):
    """The new spelling of a string that is a name ("Type.Member", "@Type/Child"), or None."""
    m = re.fullmatch(r"([A-Za-z_][A-Za-z0-9_]*)\.([A-Za-z_][A-Za-z0-9_]*)", s)
    if m:
        t, member = m.groups()
        new_member = renamed_member(t, member) or member
        new = current_type(t) + "." + new_member
        return new if new != s else None
    m = re.fullmatch(r"@([A-Za-z_][A-Za-z0-9_]*)(/.*)?", s)
    if m and m.group(1) in TYPES:
        return "@" + TYPES[m.group(1)] + (m.group(2) or "")
    return None


# --- A JSON reader that remembers where each string is, so that edits leave the rest of the file as it was ---


class Str:
    def __init__(self, start, end, value):
        self.start, self.end, self.value = start, end, value


class Reader:
    WS = " \t\r\n"

    def __init__(self, text):
        self.t, self.i = text, 0

    def skip(self):
        while self.i < len(self.t) and self.t[self.i] in self.WS:
            self.i += 1

    def value(self):
        self.skip()
        c = self.t[self.i]
        if c == "{":
            return self.obj()
        if c == "[":
            return self.arr()
        if c == '"':
            return self.string()
        m = re.compile(r"-?\d+(\.\d+)?([eE][-+]?\d+)?|true|false|null").match(self.t, self.i)
        if not m:
            raise ValueError(f"unexpected {c!r} at offset {self.i}")
        self.i = m.end()
        return None

    def string(self):
        m = re.compile(r'"(?:[^"\\]|\\.)*"', re.S).match(self.t, self.i)
        if not m:
            raise ValueError(f"unterminated string at offset {self.i}")
        self.i = m.end()
        return Str(m.start(), m.end(), json.loads(m.group(0)))

    def expect(self, ch):
        self.skip()
        if self.t[self.i] != ch:
            raise ValueError(f"expected {ch!r} at offset {self.i}")
        self.i += 1

    def obj(self):
        self.expect("{")
        pairs = []
        self.skip()
        if self.t[self.i] == "}":
            self.i += 1
            return pairs
        while True:
            self.skip()
            key = self.string()
            self.expect(":")
            pairs.append((key, self.value()))
            self.skip()
            if self.t[self.i] == ",":
                self.i += 1
                continue
            self.expect("}")
            return pairs

    def arr(self):
        self.expect("[")
        items = []
        self.skip()
        if self.t[self.i] == "]":
            self.i += 1
            return items
        while True:
            items.append(self.value())
            self.skip()
            if self.t[self.i] == ",":
                self.i += 1
                continue
            self.expect("]")
            return items


def plan(node, edits):
    """Collects (start, end, old, new) for every name under `node` that has a new spelling."""

    def rename(s, new):
        if new is not None and new != s.value:
            edits.append((s.start, s.end, s.value, new))

    if isinstance(node, Str):
        if node.value.startswith("@"):
            rename(node, renamed_string(node.value))
    elif isinstance(node, list) and (not node or isinstance(node[0], tuple)):  # an object
        pairs = node
        type_name = next((v.value for k, v in pairs if k.value == "type" and isinstance(v, Str)), None)
        for key, value in pairs:
            if key.value == "type" and isinstance(value, Str):
                rename(value, TYPES.get(value.value))
                continue
            if key.value == "kind" and isinstance(value, Str):
                rename(value, KINDS.get(value.value))
                continue
            new_key = renamed_member(type_name, key.value) if type_name else None
            rename(key, new_key or renamed_string(key.value))
            if key.value in NAME_KEYS and isinstance(value, Str):
                rename(value, renamed_string(value.value))
            else:
                plan(value, edits)
    elif isinstance(node, list):
        for item in node:
            plan(item, edits)


def migrate(text):
    """The text with every old name replaced, and the list of (old, new) replaced."""
    tree = Reader(text).value()
    edits = []
    plan(tree, edits)
    out = text
    for start, end, _, new in sorted(edits, reverse=True):
        out = out[:start] + json.dumps(new, ensure_ascii=False) + out[end:]
    return out, [(old, new) for _, _, old, new in sorted(edits)]


def migrate_strings(text):
    """For a file that is not valid JSON (a fixture broken on purpose): only its strings that are names."""
    edits = []
    for m in re.finditer(r'"(?:[^"\\\n]|\\.)*"', text):
        try:
            value = json.loads(m.group(0))
        except ValueError:
            continue
        new = TYPES.get(value) or KINDS.get(value) or renamed_string(value)
        if new and new != value:
            edits.append((m.start(), m.end(), value, new))
    out = text
    for start, end, _, new in reversed(edits):
        out = out[:start] + json.dumps(new, ensure_ascii=False) + out[end:]
    return out, [(old, new) for _, _, old, new in edits]


def json_files(paths):
    for p in paths:
        if os.path.isfile(p):
            yield p
            continue
        for root, dirs, files in os.walk(p):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for f in sorted(files):
                if f.endswith(".json"):
                    yield os.path.join(root, f)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--check", action="store_true", help="change nothing; exit 1 if any old name is left")
    ap.add_argument("paths", nargs="*", help="files or folders (default: assets/ and tests/ of the repository)")
    args = ap.parse_args()
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    paths = args.paths or [os.path.join(repo, "assets"), os.path.join(repo, "tests")]

    changed = 0
    for path in json_files(paths):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        try:
            new_text, renames = migrate(text)
        except (ValueError, IndexError):
            new_text, renames = migrate_strings(text)
            if renames:
                print(f"{path}: not valid JSON: only its strings that are whole names are looked at")
        if not renames:
            continue
        changed += 1
        counts = {}
        for r in renames:
            counts[r] = counts.get(r, 0) + 1
        summary = ", ".join(f"{o} -> {n}" + (f" ({c}x)" if c > 1 else "") for (o, n), c in counts.items())
        print(f"{path}: {'old names' if args.check else 'renamed'}: {summary}")
        if not args.check:
            with open(path, "w", encoding="utf-8") as f:
                f.write(new_text)
    if args.check:
        print(f"{changed} file(s) with old names" if changed else "no old names left")
        return 1 if changed else 0
    print(f"{changed} file(s) changed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
