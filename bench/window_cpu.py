#!/usr/bin/env python3
"""The game's window against the least a window can do, in one X server (Xvfb, Mesa's software GL).

    bench/window_cpu.py BUILD_DIR

Each run opens a 540 × 810 window with OpenGL ES: the game on the main menu,
on the pause board and in play, and bench/MinimalLoop.cpp, which clears and
presents the same window 60 times a second. For each: the share of one core
its process used (every thread, from /proc/PID/task/*/schedstat) over a stretch
once the screen is up, and for the menu and the minimal loop the time from exec
to the first frame shown (each prints the steady clock, CLOCK_MONOTONIC, at its
first present); the game also says how many frames it showed over its run. Rounds
alternate the programs; the figures are medians.
"""
import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

WINDOW = "540x810"
ROUNDS = 3
# The game's scripts count steps, 60 a second.
TAP_PLAY = "at 130 down 320 376\nat 131 up 320 376\n"
SCREENS = {
    # name: (extra arguments, script, seconds before measuring, seconds measured)
    "menu": ([], "at 480 quit\n", 3.0, 4.0),
    "pause": (["--level", "0"], TAP_PLAY + "at 200 key back\nat 720 quit\n", 5.0, 4.0),
    "play": (["--level", "0"], TAP_PLAY + "at 720 quit\n", 4.0, 4.0),
}
MINIMAL = (3.0, 4.0)


def start_x_server():
    """An Xvfb of our own and its display name; None without Xvfb."""
    if not shutil.which("Xvfb"):
        return None, None
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        server.kill()
        return None, None
    return server, ":" + number


def cpu_seconds(pid):
    total = 0
    for stat in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(stat) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that just ended
    return total / 1e9


def measure(cmd, env, settle, span):
    """(share of a core over `span` seconds after `settle`, ms from exec to the first frame shown)."""
    started = time.monotonic()
    child = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    time.sleep(settle)
    cpu_before, wall_before = cpu_seconds(child.pid), time.monotonic()
    time.sleep(span)
    cpu_after, wall_after = cpu_seconds(child.pid), time.monotonic()
    try:
        out, _ = child.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        child.kill()
        out, _ = child.communicate()
    shown = None
    shown_a_second = None
    for line in out.splitlines():
        if "first frame shown at" in line:
            shown = float(line.split("first frame shown at ")[1].split()[0])
        if " frames shown in " in line:  # the game: "N frames shown in M steps", 60 steps a second
            frames, steps = line.split(": ")[1].split(" frames shown in ")
            shown_a_second = int(frames) * 60.0 / max(1, int(steps.split()[0]))
    first_ms = (shown - started) * 1000.0 if shown is not None else None
    return (cpu_after - cpu_before) / (wall_after - wall_before), first_ms, shown_a_second


def window_figures(build):
    """{name: (median share of a core, median ms to the first frame or None, frames shown a second or None)} for the
    minimal loop and each screen; None without Xvfb or the minimal loop."""
    blockrise = os.path.join(build, "platform", "blockrise")
    minimal = os.path.join(build, "bench", "minimal_loop")
    if not os.path.exists(minimal):
        return None
    server, display = start_x_server()
    if server is None:
        return None
    work = tempfile.mkdtemp(prefix="blockrise-window-cpu-")
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    samples = {name: [] for name in ["minimal", *SCREENS]}
    try:
        for round_ in range(ROUNDS):
            settle, span = MINIMAL
            samples["minimal"].append(measure([minimal, "--window", WINDOW, "--seconds", str(settle + span + 1)],
                                              env, settle, span))
            for name, (args, script, settle, span) in SCREENS.items():
                path = os.path.join(work, name + ".txt")
                with open(path, "w") as f:
                    f.write(script)
                data = os.path.join(work, f"data-{name}-{round_}")
                cmd = [blockrise, "--window", WINDOW, "--renderer", "gles", "--quiet", "--seed", "5",
                       "--frame-times", "--data-dir", data, "--script", path] + args
                samples[name].append(measure(cmd, env, settle, span))
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)
    figures = {}
    for name, runs in samples.items():
        firsts = [ms for _, ms, _ in runs if ms is not None]
        shown = [rate for _, _, rate in runs if rate is not None]
        figures[name] = (statistics.median(share for share, _, _ in runs), statistics.median(firsts) if firsts else None,
                         statistics.median(shown) if shown else None)
    return figures


def rows(figures):
    """Rows for the summary's table: (figure, measured, goal)."""
    if figures is None:
        return [("CPU share of the window against a minimal loop", "not measured: no Xvfb", "—")]
    base, base_first, _ = figures["minimal"]
    out = [("CPU share of a minimal window loop (clear and present 60 times a second, 540 × 810, Xvfb, Mesa)",
            f"{base * 100:.1f} % of a core", "—")]
    goals = {"pause": 0.3, "menu": 1.5, "play": 2.0}
    names = {"pause": "the pause board", "menu": "the main menu", "play": "a level in play"}
    for name in ["pause", "menu", "play"]:
        share, _, shown = figures[name]
        seen = f", {shown:.0f} frames shown a second over the run" if shown is not None else ""
        out.append((f"CPU share of the window, {names[name]}, against the minimal loop",
                    f"{share * 100:.1f} % ({share / base:.2f} ×{seen})", f"≤ {goals[name]} ×"))
    menu_first = figures["menu"][1]
    if menu_first is not None and base_first is not None:
        out.append(("Exec to the first frame shown, window on the main menu, against the minimal loop",
                    f"{menu_first:.0f} ms against {base_first:.0f} ms ({menu_first / base_first:.2f} ×)", "≤ 2 ×"))
    return out


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    for name, value, goal in rows(window_figures(sys.argv[1])):
        print(f"| {name} | {value} | {goal} |")


if __name__ == "__main__":
    main()
