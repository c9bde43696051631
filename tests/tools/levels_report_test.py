#!/usr/bin/env python3
"""The balance report on a table of two levels: its table rows, its checks and
its chart. Usage: levels_report_test.py BINARY ASSET_DIR TOOLS_DIR"""
import os
import subprocess
import sys
import tempfile
import unittest

BINARY, ASSETS, TOOLS = sys.argv[1:4]

LEVELS = """<levels>
  <level id="1" start="0" time="0" score="100" speed="0.5" tip="Score 100!"/>
  <level id="2" start="0" time="80" score="0" speed="0.5" tip="Survive 80 s!"/>
</levels>
"""


class TwoLevelReport(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        assets = os.path.join(cls.work.name, "assets")
        os.makedirs(assets)
        for name in os.listdir(ASSETS):
            if name != "tesk_data.xml":
                os.symlink(os.path.join(ASSETS, name), os.path.join(assets, name))
        with open(os.path.join(assets, "tesk_data.xml"), "w") as out:
            out.write(LEVELS)
        cls.md = os.path.join(cls.work.name, "LEVELS.md")
        cls.png = os.path.join(cls.work.name, "levels.png")
        cls.out = subprocess.run(
            [sys.executable, os.path.join(TOOLS, "levels_report.py"), "--binary", BINARY, "--assets", assets,
             "--levels", "1-2", "--seeds", "2", "--md", cls.md, "--png", cls.png],
            check=True, capture_output=True, text=True).stdout
        with open(cls.md) as f:
            cls.text = f.read()

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def row(self, level):
        rows = [line for line in self.text.splitlines() if line.startswith("| %d |" % level)]
        self.assertEqual(len(rows), 1, self.text)
        return [cell.strip() for cell in rows[0].strip("|").split("|")]

    def test_the_easy_score_level_is_won_at_every_pace_and_never_untouched(self):
        level, mode, goal, speed, untouched, *paces, needs, _seconds, tip = self.row(1)
        self.assertEqual((level, mode, goal, speed, untouched), ("1", "score", "100", "0.50", "0/2"))
        self.assertEqual(paces, ["2/2"] * 4)
        self.assertEqual(needs, "5 s")
        self.assertEqual(tip, "Score 100!")

    def test_the_survive_level_is_lost_untouched_and_won_quickly(self):
        level, mode, goal, _speed, untouched, *paces, needs, _seconds, _tip = self.row(2)
        self.assertEqual((level, mode, goal, untouched), ("2", "survive", "80s", "0/2"))
        self.assertEqual(paces[-1], "2/2", "0.8 s a match outlasts 80 s")
        self.assertNotEqual(needs, "-")

    def test_the_checks_are_written_and_printed(self):
        self.assertIn("- No level is won without touching the board (on any seed): yes", self.text)
        self.assertIn("Levels 1-10 are won at 3 s per match", self.out)
        self.assertIn("tools/levels/levels_report.py --levels 1-2 --seeds 2", self.text)

    def test_the_chart_is_a_png(self):
        with open(self.png, "rb") as f:
            head = f.read(24)
        self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual(int.from_bytes(head[16:20], "big"), 1100)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
