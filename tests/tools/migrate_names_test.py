#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""tools/migrate-names.py on small files holding the engine's former names: what is a name changes, nothing
else does, a second run changes nothing, and --check tells whether anything old is left."""
import importlib.util
import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(ROOT, "tools", "migrate-names.py")
found = importlib.util.spec_from_file_location("migrate_names", TOOL)
mn = importlib.util.module_from_spec(found)
found.loader.exec_module(mn)

# A scene in the old words, laid out the way our scenes are (one-space indent, numbers spread over lines), with
# player-facing text that merely looks like a name.
SCENE = """{
 "objects": [
  {
   "name": "Panel",
   "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "sizeDelta": [10.50, 2], "anchoredPosition": [0, -440]},
    {"type": "Text", "text": "sizeDelta", "raycastTarget": true},
    {"type": "Canvas", "sortingOrder": 5, "worldCamera": "Cam"},
    {"type": "AudioSource", "playOnAwake": true, "isPlaying": false},
    {"type": "Button", "onPress": [
      {"target": "Panel", "call": "Animator.SetTrigger", "arg": "Animator.SetTrigger"},
      {"target": "Panel", "call": "AudioSource.PlayOneShot", "arg": "sfx"}]}
   ],
   "children": [
    {"template": "Ball", "overrides": {"": {"TrailRenderer.time": 2, "RectTransform.sizeDelta": [1, 1]}}},
    {"name": "Streak", "components": [{"type": "TrailRenderer", "time": 0.5, "minVertexDistance": 0.1}]}
   ]
  }
 ]
}
"""

SCENARIO = """[
  {"get": "@RectTransform/Label", "field": "RectTransform.anchoredPosition"},
  {"call": "Title", "op": "Animator.ResetTrigger", "arg": "Go"},
  {"wait_until": {"get": "Title", "field": "AudioSource.isPlaying"}, "equals": false, "max_seconds": 1},
  {"get": "Title", "field": "Animator.state"}
]
"""


class MigrateNamesTest(unittest.TestCase):
    def test_a_scene_gets_the_new_names_and_keeps_everything_else(self):
        out, renames = mn.migrate(SCENE)
        j = json.loads(out)
        panel = j["objects"][0]
        rect, text, canvas, source, button = panel["components"]
        self.assertEqual(rect, {"type": "AnchoredRect", "anchorMin": [0, 0], "size": [10.5, 2], "offset": [0, -440]})
        self.assertEqual(text, {"type": "Text", "text": "sizeDelta", "catchesPointer": True})
        self.assertEqual(canvas, {"type": "Canvas", "drawOrder": 5, "camera": "Cam"})
        self.assertEqual(source, {"type": "AudioSource", "playOnFirstActivation": True, "playing": False})
        self.assertEqual(button["onPress"][0]["call"], "Animator.FireTrigger")
        self.assertEqual(button["onPress"][0]["arg"], "Animator.SetTrigger", "an argument is not a name")
        self.assertEqual(button["onPress"][1]["call"], "AudioSource.PlayOnceOver")
        inst, streak = panel["children"]
        self.assertEqual(inst["overrides"][""], {"Trail.lifetime": 2, "AnchoredRect.size": [1, 1]})
        self.assertEqual(streak["components"][0], {"type": "Trail", "lifetime": 0.5, "pointSpacing": 0.1})
        # Only the names moved: the same lines, the same numbers as written.
        self.assertEqual(len(out.splitlines()), len(SCENE.splitlines()))
        self.assertIn('"size": [10.50, 2]', out)
        self.assertIn(("sizeDelta", "size"), renames)

    def test_scenario_steps_and_paths(self):
        out, _ = mn.migrate(SCENARIO)
        steps = json.loads(out)
        self.assertEqual(steps[0], {"get": "@AnchoredRect/Label", "field": "AnchoredRect.offset"})
        self.assertEqual(steps[1]["op"], "Animator.ClearTrigger")
        self.assertEqual(steps[2]["wait_until"]["field"], "AudioSource.playing")
        self.assertEqual(steps[3]["field"], "Animator.state")

    def test_a_second_run_changes_nothing(self):
        for text in (SCENE, SCENARIO, '{"kind": "AnimatorController", "states": []}'):
            once, renames = mn.migrate(text)
            self.assertTrue(renames)
            twice, again = mn.migrate(once)
            self.assertEqual(twice, once)
            self.assertEqual(again, [])

    def test_a_file_broken_on_purpose_gets_only_its_whole_names(self):
        out, renames = mn.migrate_strings('{"kind": "AnimatorController", "states": [')
        self.assertEqual(out, '{"kind": "AnimationController", "states": [')
        self.assertEqual(renames, [("AnimatorController", "AnimationController")])

    def test_check_reports_old_names_and_changes_nothing(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "scene.json")
            with open(path, "w") as f:
                f.write(SCENE)
            run = lambda *a: subprocess.run([sys.executable, TOOL, *a, d], capture_output=True, text=True)
            checked = run("--check")
            self.assertEqual(checked.returncode, 1)
            self.assertIn("scene.json", checked.stdout)
            with open(path) as f:
                self.assertEqual(f.read(), SCENE)
            self.assertEqual(run().returncode, 0)
            self.assertEqual(run("--check").returncode, 0)


if __name__ == "__main__":
    unittest.main()
