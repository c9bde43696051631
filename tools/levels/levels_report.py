#!/usr/bin/env python3
"""The balance report: plays every level with autoplay at several paces and
with no touch at all, over several seeds, and writes docs/LEVELS.md (a table
and the curve's checks) and docs/levels.png (the chart).

  tools/levels/levels_report.py [--levels 1-100] [--seeds 5] [--jobs 4]
      [--binary build/platform/blockrise] [--md docs/LEVELS.md] [--png docs/levels.png]

Each (pace, block of levels) is one launcher process; at most four run at once.
"""
import argparse
import os
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import autoplay_runs  # noqa: E402
from png_chart import Canvas  # noqa: E402

# Seconds per match. TABLE_PACES are the table's columns; the chart and the
# checks use all of PACES, about 20 % apart, so a step of more than one pace
# between two levels is a jump of more than about 25 %.
PACES = [5.0, 4.0, 3.5, 3.0, 2.5, 2.0, 1.75, 1.5, 1.25, 1.0, 0.8]
TABLE_PACES = [5.0, 3.0, 1.5, 0.8]
LEVELS_PER_PROCESS = 25
MAKE_SEEDS = 15  # what `make levels-report` asks for
MODE_COLOURS = {"survive": (70, 150, 70), "score": (60, 110, 200), "countdown": (230, 140, 40)}


def level_range(text):
    first, _, last = text.partition("-")
    return int(first), int(last or first)


def play_all(binary, assets, levels, seeds, jobs):
    """{(level, pace or None): [runs]} over every pace and no touch."""
    blocks = [(a, min(a + LEVELS_PER_PROCESS - 1, levels[1]))
              for a in range(levels[0], levels[1] + 1, LEVELS_PER_PROCESS)]
    work = [(p, b) for p in [None] + PACES for b in blocks]
    with tempfile.TemporaryDirectory() as data:
        def one(item):
            p, block = item
            directory = os.path.join(data, "%s-%d" % (p, block[0]))
            return p, autoplay_runs.run(binary, assets, directory, block, (1, seeds), p)

        with ThreadPoolExecutor(max_workers=max(1, min(jobs, 4))) as pool:
            results = list(pool.map(one, work))
    runs = {}
    for p, lines in results:
        for r in lines:
            runs.setdefault((r["level"], p), []).append(r)
    return runs


class Level:
    def __init__(self, n, runs, seeds):
        self.n = n
        first = runs[(n, None)][0]
        self.mode, self.goal, self.speed = first["mode"], first["goal"], first["speed"]
        self.wins = {p: sum(r["result"] == "won" for r in runs[(n, p)]) for p in [None] + PACES}
        self.seeds = seeds
        self.runs = runs

    def won(self, p):
        return 2 * self.wins[p] > self.seeds

    def lost(self, p):
        return not self.won(p)

    def slowest(self):
        """The slowest pace won on most seeds, or None."""
        return next((p for p in PACES if self.won(p)), None)

    def median(self, p, key):
        values = sorted(r[key] for r in self.runs[(self.n, p)])
        return values[len(values) // 2]


def checks(levels):
    """(text, passed, the levels that fail) for each point of the curve."""
    out = []
    touchless = [lv.n for lv in levels if lv.wins[None] > 0]
    out.append(("No level is won without touching the board (on any seed)", not touchless, touchless))
    early = [lv.n for lv in levels if lv.n <= 10 and lv.lost(3.0)]
    out.append(("Levels 1-10 are won at 3 s per match", not early, early))
    jumps, seen = [], set()
    for before, lv in zip(levels, levels[1:]):
        new_mode = lv.mode not in seen | {before.mode}
        seen.add(before.mode)
        a, b = before.slowest(), lv.slowest()
        if b is None or (a is not None and PACES.index(b) - PACES.index(a) > 1 and not new_mode):
            jumps.append(lv.n)
    out.append(("No level needs a pace more than one step (about 25 %) faster than the level before", not jumps,
                jumps))
    last = max(lv.n for lv in levels)
    tail = [lv.n for lv in levels if lv.n > last - 25 and lv.won(3.0)]
    out.append(("The last 25 levels are lost at 3 s per match", not tail, tail))
    end = levels[-1]
    out.append(("The last level is lost at 1.5 s and won at 0.8 s per match", end.lost(1.5) and end.won(0.8),
                [] if end.lost(1.5) and end.won(0.8) else [end.n]))
    quarters = []
    for q in range(levels[0].n, last + 1, 25):
        modes = {lv.mode for lv in levels if q <= lv.n < q + 25}
        if len(modes) < 3:
            quarters.append(q)
    out.append(("Every mode appears in every 25 levels", not quarters, quarters))
    return out


def pace_text(p):
    return "-" if p is None else ("%g s" % p)


def write_markdown(path, levels, seeds, command, tips):
    lines = ["# Levels: the measured curve", "",
             "Made by %s: autoplay with props off, seeds 1-%d, at every pace of the chart and with no touch." % (command, seeds),
             "Do not edit by hand: retune `tools/levels/make_levels.py` (`make levels`), then run the report again.",
             "", "![slowest pace per match that still wins, by level](levels.png)", "",
             "## What the numbers mean for a player", "",
             "- **Pace** is the time a player takes per match: to spot a place where the target shape fits, touch "
             "it and lift. 5 s is someone looking for every match; 3 s a beginner who has got the idea; 1.5 s a "
             "practised player; 0.8 s is fast, with no hesitation.",
             "- **Wins** count the seeds (different boards) on which autoplay wins at that pace, out of %d." % seeds,
             "- **Needs** is the slowest pace of the chart (5, 4, 3.5, 3, 2.5, 2, 1.75, 1.5, 1.25, 1 and 0.8 s) "
             "that wins on most seeds: the pace the level asks of you.",
             "- **Survive** levels (a time only) are won by outlasting the clock. The board rises by itself, so "
             "doing nothing loses; every level's time is longer than an untouched board lasts. A row only closes "
             "when all eight of its blocks are gone, and single blocks that no shape can reach stay and rise; "
             "the times therefore stay short (at most two minutes) so such leftovers cannot decide a level.",
             "- **Score** levels (a score only) have no clock: the score must be made before the blocks reach "
             "the top. Each match is 20 points, so 300 points is 15 matches before the board fills.",
             "- **Countdown** levels (a score and a time) ask for the score before the clock runs out: 200 in "
             "40 s is 10 matches in 40 s, one every 4 s. They run a little slower, so the clock is what presses.",
             "- **Speed** is the level's rise: the board climbs 18 x speed units a second (a row is 80 units), "
             "and an untouched board fills after 640 / (18 x speed) s: 71 s at 0.5, 16 s at 2.2.",
             "- Props (off here) help on top: a player who uses them can take a level at a slower pace than the "
             "table says.", "", "## Checks", ""]
    for text, passed, failing in checks(levels):
        mark = "yes" if passed else "NO (levels %s)" % ", ".join(map(str, failing))
        lines.append("- %s: %s" % (text, mark))
    lines += ["", "## Levels", "",
              "| Level | Mode | Goal | Speed | No touch | %s | Needs | Seconds at needed pace | Tip |"
              % " | ".join("%g s" % p for p in TABLE_PACES),
              "|---|---|---|---|---|%s---|---|---|" % ("---|" * len(TABLE_PACES))]
    for lv in levels:
        need = lv.slowest()
        cells = ["%d/%d" % (lv.wins[p], seeds) for p in [None] + TABLE_PACES]
        seconds = "%.0f" % lv.median(need, "seconds") if need else "-"
        lines.append("| %d | %s | %s | %.2f | %s | %s | %s | %s |" % (
            lv.n, lv.mode, lv.goal, lv.speed, " | ".join(cells), pace_text(need), seconds, tips.get(lv.n, "")))
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def write_chart(path, levels):
    width, height = 1100, 560
    left, right, top, bottom = 90, 20, 50, 70
    canvas = Canvas(width, height)
    plot_w, plot_h = width - left - right, height - top - bottom
    top_pace = 5.5

    def y_of(p):
        return top + int(plot_h * (1 - p / top_pace))

    canvas.text(left, 14, "slowest pace per match (s) that wins on most seeds, by level", scale=2)
    for p in [0.8, 1.5, 3.0, 5.0]:
        canvas.rect(left, y_of(p), width - right, y_of(p) + 1, (200, 200, 200))
        label = "%g s" % p
        canvas.text(left - 10 - Canvas.text_width(label), y_of(p) - 7, label)
    canvas.rect(left, top, left + 1, top + plot_h, (0, 0, 0))
    canvas.rect(left, top + plot_h, width - right, top + plot_h + 1, (0, 0, 0))
    bar = plot_w / max(1, len(levels))
    for i, lv in enumerate(levels):
        x0 = left + 2 + int(i * bar)
        x1 = left + int((i + 1) * bar)
        need = lv.slowest()
        if need is None:
            canvas.rect(x0, top + plot_h - 12, x1, top + plot_h, (200, 30, 30))
        else:
            canvas.rect(x0, y_of(need), x1, top + plot_h, MODE_COLOURS.get(lv.mode, (0, 0, 0)))
        if lv.n % 10 == 0 or lv.n == levels[0].n:
            label = str(lv.n)
            canvas.text(int((x0 + x1) / 2 - Canvas.text_width(label) / 2), top + plot_h + 8, label)
    x = left
    for mode, colour in MODE_COLOURS.items():
        canvas.rect(x, height - 28, x + 16, height - 14, colour)
        x = canvas.text(x + 22, height - 28, mode) + 30
    canvas.rect(x, height - 28, x + 16, height - 14, (200, 30, 30))
    canvas.text(x + 22, height - 28, "not won at 0.8 s")
    canvas.text(width - right - Canvas.text_width("level"), height - 28, "level")
    canvas.write_png(path)


def read_tips(path):
    import xml.etree.ElementTree as ET
    root = ET.parse(path).getroot()
    return {i: e.get("tip", "") for i, e in enumerate(root, start=1)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "platform", "blockrise"))
    parser.add_argument("--assets", default="", help="asset folder (default: the launcher's own)")
    parser.add_argument("--levels", type=level_range, default=(1, 100))
    parser.add_argument("--seeds", type=int, default=5)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--md", default=os.path.join(ROOT, "docs", "LEVELS.md"))
    parser.add_argument("--png", default=os.path.join(ROOT, "docs", "levels.png"))
    args = parser.parse_args()

    runs = play_all(args.binary, args.assets, args.levels, args.seeds, args.jobs)
    levels = [Level(n, runs, args.seeds) for n in range(args.levels[0], args.levels[1] + 1)]
    table = os.path.join(args.assets or os.path.join(ROOT, "resources"), "tesk_data.xml")
    command = "`tools/levels/levels_report.py --levels %d-%d --seeds %d`" % (args.levels + (args.seeds,))
    if args.levels == (1, 100) and args.seeds == MAKE_SEEDS:
        command = "`make levels-report` (" + command + ")"
    write_markdown(args.md, levels, args.seeds, command, read_tips(table))
    if args.png:
        write_chart(args.png, levels)
    for text, passed, failing in checks(levels):
        print("%s: %s" % (text, "yes" if passed else "NO %s" % failing))


if __name__ == "__main__":
    main()
