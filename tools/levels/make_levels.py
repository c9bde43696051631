#!/usr/bin/env python3
"""Writes resources/tesk_data.xml, the table of the 100 levels.

Run by hand after changing the curve below (`make levels`); the build never
runs it and only the XML it writes ships. It needs the built launcher:
  tools/levels/make_levels.py [--binary build/platform/blockrise] [--output FILE]

The curve is designed as a pace: PACE(n) is the time per match a player needs
on level n, falling evenly from 5 s at level 1 to 1 s at level 100. Each level
gets a mode and a speed from the plan below; its goal is then measured with
autoplay at exactly that pace, on tuning seeds that the balance report
(tools/levels/levels_report.py) does not use:
  * survive: the time that autoplay outlasts on 4 of the 5 tuning seeds,
    never less than a few seconds past the moment an untouched board fills;
  * score: the score autoplay reaches before the board fills on 4 of 5 seeds;
  * countdown: the score autoplay has when the clock runs out on 4 of 5 seeds.
So a player keeping to the level's pace wins it; a slower one usually loses.
See docs/level-design.md and the measured result in docs/LEVELS.md.
"""
import argparse
import math
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import autoplay_runs  # noqa: E402

LEVELS = 100
FIRST_PACE = 5.0
LAST_PACE = 1.0
TUNING_SEEDS = (1001, 5)        # first seed, count: apart from the report's seeds
# Of the 5 tuning seeds, how many a goal is measured to be won on. Survive
# levels depend least on the pace (an untouched board lasts nearly as long as
# a slowly played one), so their time is set harder; score goals keep one
# match in hand.
WINS_NEEDED = {"T": 2, "S": 4, "C": 4}
SPARE_GROUPS = 1
POINTS_PER_GROUP = 20
RISE_PER_SPEED = 18.0           # units a second at speed 1.0 (0.3 a frame, 60 fps)
BUFFER = 640.0                  # units from the top row after the intro to the limit
LONGEST_SURVIVE = 120           # seconds; longer and the board wears into single blocks
MAX_TIP = 32

# Modes, ten levels a line: T survive a time, S reach a score, C reach a
# score before the countdown ends. Every mode comes back every few levels.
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

# What to do, by mode: the first words of every tip. {new} is "New! " on the
# level where the mode first appears.
GOALS = {
    "T": ["{new}Survive {t} s! Keep off the top.", "{new}Survive {t} s!"],
    "S": ["{new}Score {s} before the top fills!", "{new}Score {s} points!"],
    "C": ["{new}Score {s} before {t} s run out!", "{new}{s} points in {t} s!"],
}
# Early levels teach a little more when it fits.
TEACHING = {1: "Touch a shape.", 2: "Lift to clear.", 3: "Shapes turn!", 4: "Slide to re-aim.",
            6: "Colour never counts.", 7: "Empty rows close."}


def pace(n):
    """Seconds per match level n asks for."""
    return FIRST_PACE * (LAST_PACE / FIRST_PACE) ** ((n - 1) / (LEVELS - 1))


def speed(n, mode):
    """Rises from 0.5 to 2.2; countdown levels run a little slower, so the
    clock rather than the board is what presses."""
    base = 0.5 + 1.7 * (n - 1) / (LEVELS - 1)
    return round(base * (0.85 if mode == "C" else 1.0), 2)


def countdown_time(n):
    return int(round(40 + 0.2 * (n - 1)))


def untouched_fill(s):
    """Seconds until an untouched board reaches the limit."""
    return BUFFER / (RISE_PER_SPEED * s)


def nth_best(values, n):
    return sorted(values, reverse=True)[n - 1]


def probe_row(n, mode, s):
    """A level that measures: it cannot be won, so autoplay plays it out."""
    if mode == "T":
        return dict(time=9999, score=0, speed=s)
    if mode == "S":
        return dict(time=0, score=99980, speed=s)
    return dict(time=countdown_time(n), score=99980, speed=s)


def goal_from(n, mode, s, runs):
    if mode == "T":
        lasted = nth_best([int(r["seconds"]) - 1 for r in runs], WINS_NEEDED[mode])
        floor = math.ceil(untouched_fill(s)) + 4
        return dict(time=max(floor, min(LONGEST_SURVIVE, lasted)), score=0)
    reached = nth_best([r["score"] for r in runs], WINS_NEEDED[mode])
    score = max(POINTS_PER_GROUP, (reached // POINTS_PER_GROUP - SPARE_GROUPS) * POINTS_PER_GROUP)
    return dict(time=countdown_time(n) if mode == "C" else 0, score=score)


def tip(n, mode, t, s, first):
    new = "New! " if first and n > 1 else ""
    phrases = [g.format(new=new, t=t, s=s) for g in GOALS[mode]]
    if n in TEACHING:
        for phrase in phrases:
            if len(phrase) + 1 + len(TEACHING[n]) <= MAX_TIP:
                return phrase + " " + TEACHING[n]
    return next(p for p in phrases if len(p) <= MAX_TIP)


def write_table(path, rows):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<levels>"]
    for n, row in enumerate(rows, start=1):
        text = row.get("tip", "probe")
        assert len(text) <= MAX_TIP, text
        lines.append('    <level id="%d" start="0" time="%d" score="%d" speed="%.2f" tip="%s"/>'
                     % (n, row["time"], row["score"], row["speed"], autoplay_runs.xml_attr(text)))
    lines.append("</levels>")
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "platform", "blockrise"))
    parser.add_argument("--assets", default=os.path.join(ROOT, "build", "assets"))
    parser.add_argument("--output", default=os.path.join(ROOT, "resources", "tesk_data.xml"))
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()

    plan = [(n, MODES[n - 1], speed(n, MODES[n - 1])) for n in range(1, LEVELS + 1)]
    with tempfile.TemporaryDirectory() as work:
        assets = os.path.join(work, "assets")
        shutil.copytree(args.assets, assets)
        write_table(os.path.join(assets, "tesk_data.xml"), [probe_row(n, m, s) for n, m, s in plan])

        def measure(level):
            n = level[0]
            return autoplay_runs.run(args.binary, assets, os.path.join(work, "data%d" % n), (n, n),
                                     TUNING_SEEDS, pace(n))

        with ThreadPoolExecutor(max_workers=max(1, min(args.jobs, 4))) as pool:
            measured = list(pool.map(measure, plan))

    rows, seen = [], set()
    for (n, mode, s), runs in zip(plan, measured):
        row = goal_from(n, mode, s, runs)
        row["speed"] = s
        row["tip"] = tip(n, mode, row["time"], row["score"], mode not in seen)
        seen.add(mode)
        rows.append(row)
    write_table(args.output, rows)
    print("wrote %s" % args.output)


if __name__ == "__main__":
    main()
