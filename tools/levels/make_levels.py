#!/usr/bin/env python3
"""Writes resources/tesk_data.xml, the table of the 100 levels.

Run by hand after changing the curve below (`make levels`); the build never
runs it and only the XML it writes ships. It needs the built launcher:
  tools/levels/make_levels.py [--binary build/platform/blockrise] [--output FILE]

The curve is designed as a pace: pace(n) is the time per match level n asks
for, falling evenly from 5 s at level 1 to 1 s at level 100, and each level is
set to the pace of the balance report's grid at or just below it. Each level
gets a mode and a planned speed below; the rest is measured with autoplay at
that pace and slower ones, on tuning seeds that the balance report
(tools/levels/levels_report.py) does not use:
  * score: the score (a multiple of 20) that autoplay reaches before the
    board fills on more than half the seeds at the pace, and on at most
    half one pace slower, with the widest margin;
  * countdown: the same, by the time the clock runs out;
  * survive: the time and the speed (near the planned one) that tell the
    level's pace from one and two paces slower in the same way; the time is
    always a few seconds longer than an untouched board lasts.
So a player keeping to the level's pace wins it; a slower one usually loses.
See docs/level-design.md and the measured result in docs/LEVELS.md.
"""
import argparse
import os
import shutil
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
TUNING_SEEDS = (1001, 24)       # first seed, count: apart from the report's seeds
# A goal's margin (the share of seeds beyond one half, won at the pace and
# lost slower) counts up to this; beyond it the speed nearest the plan wins.
ENOUGH_MARGIN = 0.25
# The paces of the balance report, seconds per match, about 20 % apart.
GRID = [5.0, 4.0, 3.5, 3.0, 2.5, 2.0, 1.75, 1.5, 1.25, 1.0, 0.8]
SLOWER = 1.25
# A survive level lasts nearly as long played slowly as not at all, so its
# time alone cannot set the pace; its speed is also searched, among these
# factors of the planned speed.
SPEED_FACTORS = [0.75, 0.85, 1.0, 1.1, 1.25, 1.4, 1.6]
UNTOUCHED_MARGIN = 4            # seconds a survive level lasts past an untouched board
POINTS_PER_GROUP = 20
RISE_PER_SPEED = 18.0           # units a second at speed 1.0 (0.3 a frame, 60 fps)
BUFFER = 640.0                  # units from the top row after the intro to the limit
LONGEST_SURVIVE = 120           # seconds; longer and the board wears into single blocks
MAX_TIP = 32

# Modes, ten levels a line: T survive a time, S reach a score, C reach a
# score before the countdown ends. Every mode comes back every few levels.
MODES = "".join([
    "SSTSCTSCTC",
    "STCSTCTSCS",
    "CTSSCTCTSC",
    "TSCSTCSTCS",
    "CSTCTSCSTC",
    "STCTSCTSCT",
    "CTSCSTCTSC",
    "TCSTCSTSCT",
    "SCTSCTCSTC",
    "TSCTSCSTCS",
])

# The first minutes are set by hand rather than by the pace: level 1 is a
# score goal, which better play reaches sooner (a survive level takes its
# time whatever the play), won by a newcomer (autoplay at 1.5 s a match) in
# about 30 s; levels 2 and 3 stay short while the player meets the modes.
# Measured with the balance report like every other level.
OPENING = {
    1: dict(time=0, score=260, speed=0.45),
    2: dict(time=0, score=300, speed=0.50),
    3: dict(time=55, score=0, speed=0.70),
}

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


def target_pace(n, mode):
    """The pace of the report's grid that level n is set to need: the
    largest at or below pace(n), so it never falls more than one step. A
    survive level takes the next level's: measured against the report, it
    comes out a little easier than the others, and so it never stands a step
    above a level where the curve steps down."""
    return next(p for p in GRID if p <= pace(n + 1 if mode == "T" else n) + 1e-9)


def slower_pace(p):
    slower = [g for g in GRID if g > p + 1e-9]
    return slower[-1] if slower else p * SLOWER


def paces_to_measure(n, mode):
    """The level's pace and one slower; a survive level, whose result
    depends least on the pace, also two slower."""
    p = target_pace(n, mode)
    paces = [p, slower_pace(p)]
    if mode == "T":
        paces.append(slower_pace(paces[-1]))
    return paces


def best_goal(at_pace, slower, goals):
    """The goal that tells the level's pace from slower ones best: won on
    more than half the tuning seeds at the pace and, if it can be, on at most
    half at each slower pace measured, with the widest margin on both sides.
    `at_pace` is what each seed reached (seconds lasted or score), `slower`
    the same for each slower pace; a goal is won where it is reached.
    Returns (goal, rank) or None when no goal is won on more than half the
    seeds at the pace."""
    best = None
    for goal in goals:
        won = sum(v >= goal for v in at_pace) / len(at_pace)
        if won <= 0.5:
            continue
        won_slower = max(sum(v >= goal for v in values) / len(values) for values in slower)
        rank = (won_slower <= 0.5, round(min(won - 0.5, 0.5 - won_slower, ENOUGH_MARGIN), 2))
        if best is None or rank > best[1]:
            best = (goal, rank)
    return best


def score_goal(at_pace, slower):
    reached = [r["score"] for r in at_pace]
    goals = range(POINTS_PER_GROUP, max(reached) + POINTS_PER_GROUP, POINTS_PER_GROUP)
    found = best_goal(reached, [[r["score"] for r in slower]], goals)
    return found[0] if found else POINTS_PER_GROUP


def survive_candidates(base):
    return [round(base * f, 2) for f in SPEED_FACTORS]


def survive_goal(base, at_pace, slower, slower_still):
    """(speed, time): among the candidate speeds, the one whose best time
    separates the level's pace from one pace slower best (nearest the planned
    speed among equals); every time outlasts an untouched board by a few
    seconds and stays within LONGEST_SURVIVE."""
    best = None
    for s, runs_at, runs_slower, runs_slower_still in zip(survive_candidates(base), at_pace, slower, slower_still):
        lasted = [r["seconds"] - 1 for r in runs_at]
        goals = range(int(untouched_fill(s)) + UNTOUCHED_MARGIN, LONGEST_SURVIVE + 1)
        found = best_goal(lasted, [[r["seconds"] - 1 for r in runs] for runs in (runs_slower, runs_slower_still)],
                          goals)
        if not found:
            continue
        rank = (found[1], -abs(s - base))
        if best is None or rank > best[0]:
            best = (rank, s, found[0])
    if best is None:
        return base, int(untouched_fill(base)) + UNTOUCHED_MARGIN
    return best[1], best[2]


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


def plan():
    """(n, mode, planned speed) per level."""
    return [(n, MODES[n - 1], speed(n, MODES[n - 1])) for n in range(1, LEVELS + 1)]


def probe_table(levels):
    """Rows that cannot be won, so autoplay plays them out: one per score or
    countdown level, then every candidate speed of every survive level.
    Returns the rows and, per level, the (first, last) row numbers to play."""
    rows, ranges = [], {}
    for n, mode, s in levels:
        if mode == "T":
            first = len(rows) + 1
            rows += [dict(time=9999, score=0, speed=c) for c in survive_candidates(s)]
            ranges[n] = (first, len(rows))
        else:
            rows.append(dict(time=countdown_time(n) if mode == "C" else 0, score=99980, speed=s))
            ranges[n] = (len(rows), len(rows))
    return rows, ranges


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "platform", "blockrise"))
    parser.add_argument("--assets", default=os.path.join(ROOT, "build", "assets"))
    parser.add_argument("--output", default=os.path.join(ROOT, "resources", "tesk_data.xml"))
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()

    levels = plan()
    rows, ranges = probe_table(levels)
    work = [(n, p) for n, mode, _ in levels if n not in OPENING for p in paces_to_measure(n, mode)]
    with tempfile.TemporaryDirectory() as scratch:
        assets = os.path.join(scratch, "assets")
        shutil.copytree(args.assets, assets)
        write_table(os.path.join(assets, "tesk_data.xml"), rows)

        def measure(item):
            n, p = item
            runs = autoplay_runs.run(args.binary, assets, os.path.join(scratch, "data-%d-%g" % (n, p)), ranges[n],
                                     TUNING_SEEDS, p)
            by_row = {}
            for r in runs:
                by_row.setdefault(r["level"], []).append(r)
            return [by_row[row] for row in range(ranges[n][0], ranges[n][1] + 1)]

        with ThreadPoolExecutor(max_workers=max(1, min(args.jobs, 4))) as pool:
            measured = dict(zip(work, pool.map(measure, work)))

    table, seen = [], set()
    for n, mode, s in levels:
        if n in OPENING:
            row = dict(OPENING[n])
            row["tip"] = tip(n, mode, row["time"], row["score"], mode not in seen)
            seen.add(mode)
            table.append(row)
            continue
        at_pace = measured[(n, target_pace(n, mode))]
        slower = measured[(n, slower_pace(target_pace(n, mode)))]
        if mode == "T":
            s, t = survive_goal(s, at_pace, slower, measured[(n, paces_to_measure(n, mode)[2])])
            row = dict(time=t, score=0, speed=s)
        else:
            row = dict(time=countdown_time(n) if mode == "C" else 0, score=score_goal(at_pace[0], slower[0]), speed=s)
        row["tip"] = tip(n, mode, row["time"], row["score"], mode not in seen)
        seen.add(mode)
        table.append(row)
    write_table(args.output, table)
    print("wrote %s" % args.output)


if __name__ == "__main__":
    main()
