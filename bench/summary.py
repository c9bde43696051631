#!/usr/bin/env python3
"""Runs every benchmark of a build and ends with one table: each figure beside its goal.

    bench/summary.py BUILD_DIR [--out FILE]

The figures come from the Google Benchmark programs (board logic, also
logging to a file, drawing), the allocation bench (a level in play for 10,000 frames), the web
build's browser test and its first screen on a throttled link (web_first_screen.mjs) and
headless runs of the launcher (start-up, peak memory, the soak: 30 minutes of
autoplay, or a scripted run when the launcher has no --autoplay). The machine
is shared and noisy: timings are medians of several runs.
"""
import json
import os
import random
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_cpu  # noqa: E402  (beside this file)

SOAK_FRAMES = 30 * 60 * 60  # 30 minutes of 60 Hz frames
STARTUP_RUNS = 9


def run(cmd, **kw):
    print("$ " + " ".join(cmd), flush=True)
    return subprocess.run(cmd, check=True, text=True, stdout=subprocess.PIPE, **kw).stdout


def google_benchmark_medians(path, name_filter):
    """The median aggregate of each benchmark (its JSON entry), by name."""
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as out:
        report = out.name
    try:
        subprocess.run([path, "--benchmark_filter=" + name_filter, "--benchmark_repetitions=5",
                        "--benchmark_report_aggregates_only=true", "--benchmark_out_format=json",
                        "--benchmark_out=" + report], check=True)
        with open(report) as f:
            data = json.load(f)
    finally:
        os.unlink(report)
    return {b["run_name"]: b for b in data["benchmarks"] if b.get("aggregate_name") == "median"}


def google_benchmark(path, name_filter):
    """Median real time in µs of each benchmark, by name."""
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
    return {name: b["real_time"] * scale[b["time_unit"]]
            for name, b in google_benchmark_medians(path, name_filter).items()}


def key_values(text):
    values = {}
    for line in text.splitlines():
        parts = line.split()
        if len(parts) == 2:
            values[parts[0]] = float(parts[1])
    return values


def launcher_run(blockrise, args):
    """Wall time in ms and peak RSS in MB of one headless launcher run."""
    start = time.perf_counter()
    child = subprocess.Popen([blockrise, "--headless", "--quiet"] + args, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = (time.perf_counter() - start) * 1000.0
    if status != 0:
        sys.exit(f"summary.py: {blockrise} {' '.join(args)} failed ({status})")
    return elapsed, usage.ru_maxrss / 1024.0


def write(path, text):
    with open(path, "w") as f:
        f.write(text)
    return path


def soak_script(path):
    """Plays level after level by taps: play, touches on the board, replay.

    The board touches keep off the middle column, where the result screen's
    next, replay and menu buttons are, so the run stays on level 1."""
    rng = random.Random(14)
    lines = ["at 130 down 320 376", "at 131 up 320 376"]
    for frame in range(200, SOAK_FRAMES - 10, 9):
        if frame % 900 < 9:  # the result screen's replay, then the ready board's play
            lines += [f"at {frame} down 320 320", f"at {frame + 1} up 320 320",
                      f"at {frame + 4} down 320 376", f"at {frame + 5} up 320 376"]
            continue
        x = rng.choice([rng.randrange(20, 160), rng.randrange(480, 620)])
        y = rng.randrange(60, 640)
        lines += [f"at {frame} down {x} {y}", f"at {frame + 3} up {x} {y}"]
    lines.append(f"at {SOAK_FRAMES} quit")
    return write(path, "\n".join(lines) + "\n")


def screen_changes(blockrise, work, script):
    """The worst engine-thread frame of each screen change of `script`, played in a window
    (GL ES, under Xvfb: Mesa's software GL), as (change, ms, frame); None without xvfb-run."""
    if not shutil.which("xvfb-run"):
        return None
    changes = []
    with open(script) as f:
        for line in f:
            if line.startswith("# change "):
                frame, name = line[len("# change "):].split(" ", 1)
                changes.append((int(frame), name.strip()))
    times = os.path.join(work, "window-frames.txt")
    run(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", blockrise, "--quiet", "--seed", "5", "--renderer", "gles",
         "--data-dir", os.path.join(work, "window-data"), "--script", script, "--frame-times-file", times],
        env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    with open(times) as f:
        frames = [(int(frame), float(ms)) for frame, ms in (line.split() for line in f)]
    worst = []
    for (start, name), (end, _) in zip(changes, changes[1:]):
        ms, frame = max(((ms, frame) for frame, ms in frames if start <= frame < end), default=(0.0, -1))
        worst.append((name, ms, frame))
    return worst


def web_screen_changes(build):
    """The longest task of the game on the page's thread (a frame, or a piece of a picture from the
    worker taken in) after each screen change in the web build's browser test (run now), by change,
    then how many of the pictures it posted the page's worker decoded; None without a web build
    beside `build`."""
    web = build.rstrip("/") + "-web"
    if not os.path.isfile(os.path.join(web, "CTestTestfile.cmake")):
        return None
    run(["ctest", "--test-dir", web, "--output-on-failure"])
    with open(os.path.join(web, "web-test", "figures.json")) as f:
        figures = json.load(f)
    names = {"menuToMap": "menu → map", "mapToReadyBoard": "map → ready board", "readyBoardToPlay": "ready board → level"}
    pictures = figures.get("pictures", {})
    return ([(names.get(key, key), ms) for key, ms in figures["sceneChanges"].items()],
            (pictures.get("fromWorker", 0), pictures.get("posted", 0)))


def web_still_screen(build):
    """Frames drawn and frames that came a second on the pause board, from the browser test's figures."""
    path = os.path.join(build.rstrip("/") + "-web", "web-test", "figures.json")
    if not os.path.isfile(path):
        return None
    with open(path) as f:
        return json.load(f).get("stillScreen")


def web_first_screen(build):
    """Seconds from navigation to the web game's first main-menu frame on a throttled link (1.6 Mbit/s,
    150 ms a request; median of 5 fresh profiles), first visit and second (under the service worker),
    and the bytes of the first visit; None without a web build beside `build`."""
    web = os.path.join(build.rstrip("/") + "-web", "web")
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    if not os.path.isfile(os.path.join(web, "sw.js")) or not chromium:
        return None
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "web_first_screen.mjs")
    out = run(["node", script, "--web", web, "--chromium", chromium, "--runs", "5"])
    figures = json.loads(out.strip().splitlines()[-1])
    return (figures["firstVisit"]["medianMs"] / 1000, figures["secondVisit"]["medianMs"] / 1000,
            figures["firstVisit"]["bytes"])


def asset_bytes(root):
    return sum(os.path.getsize(os.path.join(d, f)) for d, _, files in os.walk(root) for f in files)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    out = sys.argv[sys.argv.index("--out") + 1] if "--out" in sys.argv else None
    bench = os.path.join(build, "bench")
    blockrise = os.path.join(build, "platform", "blockrise")
    work = tempfile.mkdtemp(prefix="blockrise-bench-")
    data = os.path.join(work, "data")

    board = google_benchmark(os.path.join(bench, "board_bench"), "BM_BoardFrame")
    draw = google_benchmark(os.path.join(bench, "render_bench"), ".*/640/960.*")
    allocs = key_values(run([os.path.join(bench, "frame_alloc_bench"), "10000"]))
    web = web_screen_changes(build)
    first_screen = web_first_screen(build)
    window = screen_changes(blockrise, work, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                          "screen_changes.txt"))
    window_cpu_rows = window_cpu.rows(window_cpu.window_figures(build))

    menu_ms = statistics.median(launcher_run(blockrise, ["--frames", "1", "--data-dir", data])[0]
                                for _ in range(STARTUP_RUNS))
    level_ms = statistics.median(launcher_run(blockrise, ["--level", "0", "--frames", "1", "--data-dir", data])[0]
                                 for _ in range(STARTUP_RUNS))
    play = write(os.path.join(work, "play.txt"), "at 130 down 320 376\nat 131 up 320 376\nat 1200 quit\n")
    _, level_rss = launcher_run(blockrise, ["--level", "0", "--script", play, "--data-dir", data])
    shot = write(os.path.join(work, "shot.txt"), "at 130 down 320 376\nat 131 up 320 376\n"
                 f"at 600 shot {os.path.join(work, 'level.png')}\nat 601 quit\n")
    _, drawn_rss = launcher_run(blockrise, ["--level", "0", "--script", shot, "--data-dir", data])

    soak_data = os.path.join(work, "soak-data")
    autoplay = "--autoplay" in run([blockrise, "--help"])
    if autoplay:  # level after level, one move every 500 ms, props used
        soak = run([blockrise, "--headless", "--quiet", "--seed", "14", "--autoplay", "--pace-ms", "500",
                    "--props", "on", "--frames", str(SOAK_FRAMES), "--frame-times", "--data-dir", soak_data])
    else:
        script = soak_script(os.path.join(work, "soak.txt"))
        soak = run([blockrise, "--headless", "--quiet", "--seed", "14", "--level", "0", "--frame-times",
                    "--script", script, "--data-dir", soak_data])
    levels_played = sum(1 for l in soak.splitlines() if l.startswith("level="))
    soak_line = next(l for l in soak.splitlines() if l.startswith("blockrise: frame times:"))
    worst_ms = float(soak_line.split("worst ")[1].split(" ms")[0])

    steady_us = board["BM_BoardFrame"]
    entry_us = board["BM_BoardFrameWithRowEntry"]
    logged_entry_us = board["BM_BoardFrameWithRowEntryLoggedToFile"]
    engine = draw["BM_BoardFrame/640/960"]
    raw_copy = draw["BM_RawSdlBoardFrame/640/960/0"]
    raw_geometry = draw["BM_RawSdlBoardFrame/640/960/1"]
    assets = asset_bytes(os.path.join(build, "assets"))

    rows = [
        ("Game logic, steady frame (director step, null renderer)", f"{allocs['steady_mean_us']:.2f} µs",
         "keep ≈ 1.7 µs"),
        ("Game logic, row-entry frame (director step, null renderer)", f"{allocs['row_entry_mean_us']:.2f} µs",
         "keep ≈ 6.5 µs"),
        ("Board update alone, steady / row entry (Google Benchmark)", f"{steady_us:.2f} / {entry_us:.2f} µs", "—"),
        ("Allocations per steady frame (10,000 frames)",
         f"{allocs['steady_allocations_per_frame']:.3f} (most {allocs['steady_allocations_max']:.0f})", "0"),
        ("Allocations per row-entry frame",
         f"{allocs['row_entry_allocations_per_frame']:.2f} (most {allocs['row_entry_allocations_max']:.0f})", "≤ 10"),
        ("Allocations per one-second tick frame (clouds spawn on some)",
         f"{allocs['tick_allocations_per_frame']:.2f} (most {allocs['tick_allocations_max']:.0f})", "—"),
        ("Allocations over 10,000 frames of a level in play (rows entering, clouds spawning)",
         f"{allocs['level_allocations']:.0f}", "0"),
        ("Allocations over 10,000 frames of the main menu (clouds spawning)", f"{allocs['menu_allocations']:.0f}", "0"),
        (f"Worst frame, 30-minute headless {'autoplay' if autoplay else 'scripted'} soak"
         + (f" ({levels_played} levels)" if autoplay else ""), f"{worst_ms:.3f} ms", "< 2 ms"),
        ("Draw ratio against raw SDL_RenderCopy (640 × 960)", f"{engine / raw_copy:.2f} ×", "keep 1.00 ×"),
        ("Draw ratio against raw SDL_RenderGeometry (640 × 960)", f"{engine / raw_geometry:.2f} ×", "—"),
        ("Start-up to the first main-menu frame (whole process)", f"{menu_ms:.1f} ms", "< 50 ms"),
        ("Start-up to the first frame of --level 0 (whole process)", f"{level_ms:.1f} ms", "< 100 ms"),
        ("Peak RSS, level in play, headless", f"{level_rss:.1f} MB", "≤ 17 MB"),
        ("Peak RSS, level in play, drawn once by the software renderer", f"{drawn_rss:.1f} MB", "—"),
        ("Generated assets", f"{assets / 1e6:.3f} MB ({assets} bytes)", "≤ 1.5 MB"),
        ("Board update of a row-entry frame logging to a file, with the log's flush",
         f"{logged_entry_us:.2f} µs", "< 100 µs"),
    ]
    if window is None:
        rows.append(("Worst frame on a screen change, window (GL ES)", "not measured: no xvfb-run", "≤ 16.7 ms"))
    for name, ms, frame in window or []:
        rows.append((f"Worst frame, {name}, window (GL ES, software GL)", f"{ms:.2f} ms (frame {frame})", "≤ 16.7 ms"))
    if web is None:
        rows.append(("Worst frame on a screen change, web build", "not measured: no build-web", "≤ 16.7 ms"))
    changes, (from_worker, posted) = web or ([], (0, 0))
    for name, ms in changes:
        rows.append((f"Longest frame, {name}, web build (chromium, SwiftShader)", f"{ms:.1f} ms", "≤ 16.7 ms"))
    if web is not None:
        rows.append(("Web pictures decoded by the page's worker, of those posted", f"{from_worker} of {posted}", "all"))
        still = web_still_screen(build)
        if still:
            rows.append(("Web frames drawn a second on a still screen (the pause board), of those that came",
                         f"{still['drawnPerSecond']:.1f} of {still['framesPerSecond']:.1f}", "—"))
    if first_screen is None:
        rows.append(("Main menu drawn, web, 1.6 Mbit/s and 150 ms link", "not measured: no build-web", "≤ 3 s"))
    else:
        first_s, second_s, first_bytes = first_screen
        rows.append(("Main menu drawn after navigation, web first visit, 1.6 Mbit/s and 150 ms link",
                     f"{first_s:.2f} s ({first_bytes / 1000:.0f} kB over the link)", "≤ 3 s"))
        rows.append(("The same, second visit (the service worker's release)", f"{second_s:.2f} s", "—"))
    rows += window_cpu_rows
    width = max(len(r[0]) for r in rows)
    table = [f"| {'Figure'.ljust(width)} | Measured | Goal |", f"|{'-' * (width + 2)}|---|---|"]
    table += [f"| {name.ljust(width)} | {value} | {goal} |" for name, value, goal in rows]
    text = "\n".join(table) + "\n"
    print("\n== Summary (" + soak_line.replace("blockrise: ", "soak ") + ")\n" + text, flush=True)
    if out:
        write(out, text)


if __name__ == "__main__":
    main()
