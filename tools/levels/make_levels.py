#!/usr/bin/env python3
"""Writes resources/tesk_data.xml, the table of the 100 levels.

Run by hand after changing the curve below; the build never runs it and
only the XML it writes ships. Usage: tools/levels/make_levels.py [OUTPUT]
(the default OUTPUT is resources/tesk_data.xml next to this tool).

How the goals are tuned (see docs/levels.md):
  * The board rises 18 x speed units a second; a full row is 80 units and
    8 blocks. After the intro the top row has 640 units before the limit.
  * A matched group destroys 4 blocks, so it is worth 40 units of rise once
    its row closes; only about EFFICIENCY of that is real (row 0 never
    breaks, a row closes only when all 8 cells are empty).
  * A reference player makes ref_groups_per_s() groups a second, from one
    every 3 s at level 1 to one every 1.5 s at level 100. survival() is how
    long that player lasts without props; goals stay below it.
"""
import math
import os
import sys

LEVELS = 100
RISE_PER_SPEED = 18.0       # units a second at speed 1.0 (0.3 a frame, 60 fps)
BUFFER = 640.0              # units from the top row's start to the limit
UNITS_PER_GROUP = 40.0      # 4 of a row's 8 blocks, a row being 80 units
EFFICIENCY = 0.75
POINTS_PER_GROUP = 20

# Position in each run of ten levels: speed offset and goal factor. The 5th
# and 9th are breathers, the 10th is the hardest of its run.
SPEED_OFFSET = [-0.05, -0.02, 0.00, 0.03, -0.10, 0.01, 0.04, 0.06, -0.08, 0.10]
GOAL_FACTOR = [0.95, 1.00, 1.00, 1.05, 0.80, 1.00, 1.05, 1.10, 0.85, 1.15]

# Modes, ten levels a line: T survive a time, S reach a score, C reach a
# score before the countdown ends.
MODES = "".join([
    "TSTSCTSCTC",
    "STCSTCTSCS",
    "CTSTCSCTSC",
    "TSCSTCSTCS",
    "CSTCTSCSTC",
    "STCTSCTSCT",
    "CTSCSTCTSC",
    "TCSTCSTSCT",
    "SCTSCTCSTC",
    "TSCTSCSTCS",
])

# Goal phrases rotate every three levels; the short ones make room for a
# hint.
TIME_GOALS = ["Survive {t} seconds!", "Stay alive for {t} seconds.", "Hold out for {t} seconds!",
              "Last {t} seconds!"]
SCORE_GOALS = ["Reach {s} points.", "Score {s} points!", "Get {s} points to win.", "Collect {s} points!"]
COUNTDOWN_GOALS = ["Score {s} in {t} seconds!", "{s} points in {t} seconds!", "Reach {s} in {t} s!",
                   "Get {s} points in {t} s."]
SHORT_GOALS = {"T": ["Survive {t} s!"], "S": ["{s} points!", "{s} pts!"], "C": ["{s} points in {t} s!"]}

# Hints follow the goal on odd levels when the tip stays short; the first
# levels teach, later ones rotate. Tuples: (text, modes it suits).
TEACHING = {1: "Match the shape!", 2: "Lift to clear.", 3: "Shapes can turn!", 4: "Slide to re-aim.",
            6: "Any colour works!", 7: "Clear whole rows!", 11: "Lightning clears rows!"}
HINTS = [("Lightning clears rows!", "TSC"), ("Bombs blast a 3x3!", "TSC"), ("Hourglass: +10 s!", "T"),
         ("Board move fills gaps!", "TSC"), ("Mind the top row!", "TSC"), ("Be quick!", "C"),
         ("Items give props!", "TSC"), ("Empty rows close up.", "TSC"), ("Plan ahead!", "TSC"),
         ("Clear whole rows!", "TSC"), ("Shapes can turn!", "TSC"), ("Slide to re-aim.", "TSC")]
# 32 characters stay within about 404 px at size 24 even in a wide sans
# font, inside the 408 px ready board.
MAX_TIP = 32


def speed(n):
    base = 0.55 + 1.85 * (n - 1) / (LEVELS - 1)
    return round(base + SPEED_OFFSET[(n - 1) % 10], 2)


def ref_groups_per_s(n):
    return 1.0 / 3.0 + (1.0 / 3.0) * (n - 1) / (LEVELS - 1)


def survival(s, g):
    net = RISE_PER_SPEED * s - UNITS_PER_GROUP * EFFICIENCY * g
    return math.inf if net <= 0 else BUFFER / net


def floor_to(value, step):
    return int(value // step) * step


def time_goal(n, s):
    limit = 0.85 * survival(s, ref_groups_per_s(n))
    t = GOAL_FACTOR[(n - 1) % 10] * min(30 + 0.5 * (n - 1), limit)
    return max(20, int(round(t / 5.0)) * 5)


def score_goal(n, s):
    g = ref_groups_per_s(n)
    reachable = 0.8 * POINTS_PER_GROUP * g * survival(s, g)
    goal = GOAL_FACTOR[(n - 1) % 10] * min(100 + 5 * (n - 1), reachable)
    return max(60, floor_to(goal, POINTS_PER_GROUP))


def countdown_goal(n, s):
    """(time, score): score/20 groups at 2 s each fit with shrinking slack."""
    t = max(20, floor_to(min(40 + 0.3 * (n - 1), 0.85 * survival(s, ref_groups_per_s(n))), 5))
    slack = 1.6 - 0.5 * (n - 1) / (LEVELS - 1)
    score = floor_to(10.0 * t * GOAL_FACTOR[(n - 1) % 10] / slack, POINTS_PER_GROUP)
    return t, min(score, floor_to(10.0 * t / 1.05, POINTS_PER_GROUP))


def tip(n, mode, t, s, hint_turn):
    """The goal, followed on odd levels by the first hint from the rotation
    at hint_turn that suits the mode and keeps the tip short."""
    goals = {"T": TIME_GOALS, "S": SCORE_GOALS, "C": COUNTDOWN_GOALS}[mode]
    goal = goals[(n - 1) // 3 % len(goals)].format(t=t, s=s)
    phrases = [goal] + [short.format(t=t, s=s) for short in SHORT_GOALS[mode]]
    if n in TEACHING:
        hints = [TEACHING[n]]
    elif n % 2:
        turned = HINTS[hint_turn % len(HINTS):] + HINTS[:hint_turn % len(HINTS)]
        hints = [text for text, modes in turned if mode in modes]
    else:
        hints = []
    for hint in hints:
        for phrase in phrases:
            if len(phrase) + 1 + len(hint) <= MAX_TIP:
                return phrase + " " + hint
    return goal


def levels():
    rows = []
    hint_turn = 0
    for n in range(1, LEVELS + 1):
        mode = MODES[n - 1]
        s = speed(n)
        t, score = 0, 0
        if mode == "T":
            t = time_goal(n, s)
        elif mode == "S":
            score = score_goal(n, s)
        else:
            t, score = countdown_goal(n, s)
        text = tip(n, mode, t, score, hint_turn)
        if n % 2 and n not in TEACHING:
            hint_turn += 1
        rows.append((n, t, score, s, text))
    return rows


def xml_attr(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace('"', "&quot;")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "..", "resources", "tesk_data.xml")
    path = sys.argv[1] if len(sys.argv) > 1 else default
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<levels>"]
    for n, t, score, s, text in levels():
        assert len(text) <= MAX_TIP, text
        lines.append('    <level id="%d" start="0" time="%d" score="%d" speed="%.2f" tip="%s"/>'
                     % (n, t, score, s, xml_attr(text)))
    lines.append("</levels>")
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
