#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# scene-texts.py ASSETS: prints, as a gettext template, the texts the scenes and templates show the player (the
# labels, the typed story lines, the dropdowns' choices and the patterns of labels that name keys) and the achievements' and leaderboards' names. Left out: the development scenes, the testers' debug
# panel, shell commands ("$ ...") and texts without a word in them, which read the same in any language.
import json
import pathlib
import re
import sys

SKIPPED = {"Demo.json", "DemoWidgets.json", "DebugCanvas.json"}
LISTS = {"DialogueScript": ("sentences", "Responses"), "CommandConsole_Anim": ("sentences",), "Dropdown": ("options",)}
# Texts a component composes from a pattern of the scene's (the keys as bound now filling its {}).
PATTERNS = {"BoundKeyText": "pattern"}


def shown(text):
    return isinstance(text, str) and re.search(r"[A-Za-z]{2}", text) and not text.startswith("$ ")


def walk(node, found):
    if isinstance(node, dict):
        kind = node.get("type")
        if kind == "Text" and shown(node.get("text")):
            found.append(node["text"])
        if kind in PATTERNS and shown(node.get(PATTERNS[kind])):
            found.append(node[PATTERNS[kind]])
        for field in LISTS.get(kind, ()):
            found.extend(t for t in node.get(field, []) if shown(t))
        for value in node.values():
            walk(value, found)
    elif isinstance(node, list):
        for value in node:
            walk(value, found)


def quoted(text):
    body = text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
    return '"' + body + '"'


def main():
    root = pathlib.Path(sys.argv[1])
    where = {}
    for path in sorted(root.glob("scenes/*.json")) + sorted(root.glob("templates/*.json")):
        if path.name in SKIPPED:
            continue
        found = []
        walk(json.loads(path.read_text(encoding="utf-8")), found)
        for text in found:
            where.setdefault(text, []).append(str(path.relative_to(root.parent)))
    services = root / "services/game_services.json"
    entries = json.loads(services.read_text(encoding="utf-8"))
    for entry in entries.get("achievements", []) + entries.get("leaderboards", []):
        for field in ("name", "description"):
            if shown(entry.get(field)):
                where.setdefault(entry[field], []).append(str(services.relative_to(root.parent)))
    print('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n')
    for text, files in where.items():
        print("#: " + " ".join(sorted(set(files))))
        if "{" in text:
            print("#, no-c-format")
        print("msgid " + quoted(text) + '\nmsgstr ""\n')


main()
