"""Runs the launcher's autoplay and reads back its lines, one per level played."""
import os
import subprocess


def xml_attr(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace('"', "&quot;")


def parse_line(line):
    """"level=12 seed=1 mode=survive ... stuck=0" as a dict, numbers as numbers."""
    fields = dict(part.split("=", 1) for part in line.split())
    for key in ("level", "seed", "score", "matches", "stuck"):
        fields[key] = int(fields[key])
    fields["seconds"] = float(fields["seconds"])
    fields["speed"] = float(fields["speed"])
    return fields


def run(binary, assets, data_dir, levels, seeds, pace_s, props=False):
    """Plays levels (first, last) with seeds (first, count) at pace_s seconds
    per match (None: no touch) and returns the runs in order."""
    os.makedirs(data_dir, exist_ok=True)
    pace = "off" if pace_s is None else str(int(round(pace_s * 1000)))
    command = [binary, "--headless", "--quiet", "--autoplay", "--levels", "%d-%d" % levels,
               "--seed", str(seeds[0]), "--seeds", str(seeds[1]), "--pace-ms", pace,
               "--props", "on" if props else "off", "--data-dir", data_dir]
    if assets:
        command += ["--assets", assets]
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return [parse_line(line) for line in out.splitlines() if line.startswith("level=")]
