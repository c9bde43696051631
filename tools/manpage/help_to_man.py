#!/usr/bin/python3
"""Writes the launcher's manual page from its own --help text.

    help_to_man.py BLOCKRISE VERSION OUT

Runs `BLOCKRISE --help` and turns it into a section 6 page, gzipped as
Debian installs manual pages (OUT ends in .6.gz), with no date or name in
the gzip header so that the same text gives the same bytes. The help's
first paragraph is the description; each "Title:" line starts a part of the
options; a line of two spaces, an option and its words is one option, and
deeper lines go on with its words (or, deeper, are an option of the one above).
"""
import gzip
import re
import subprocess
import sys

OPTION = re.compile(r"^  (\s*)(-\S+(?: [^ ]+)*?)(?:  +(.*))?$")


def roff(text):
    """Escapes text for roff: backslashes, minus signs, and a leading dot or quote."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    if text[:1] in (".", "'"):
        text = "\\&" + text
    return text


def parse(help_text):
    """The description's lines and the parts: (title, [(option, words)])."""
    paragraphs = help_text.rstrip("\n").split("\n\n")
    description = paragraphs[0].split("\n")
    parts = []
    for paragraph in paragraphs[1:]:
        lines = paragraph.split("\n")
        title = ""
        if not lines[0].startswith(" "):
            title = lines.pop(0).rstrip(":")
        options = []
        for line in lines:
            match = OPTION.match(line)
            if match:
                options.append([match.group(2), match.group(3) or "", bool(match.group(1))])
            elif options:
                options[-1][1] = (options[-1][1] + " " + line.strip()).strip()
            else:
                sys.exit("help_to_man.py: cannot read the help line: " + line)
        parts.append((title, options))
    return description, parts


def page(version, description, parts):
    out = [
        '.TH BLOCKRISE 6 "" "blockrise %s" "Games"' % version,
        ".SH NAME",
        "blockrise \\- a portrait block puzzle",
        ".SH SYNOPSIS",
        ".B blockrise",
        ".RI [ options ]",
        ".SH DESCRIPTION",
    ]
    out += [roff(line) for line in description]
    out.append(".SH OPTIONS")
    for title, options in parts:
        if title:
            out.append(".SS " + roff(title))
        nested = False
        for option, words, deeper in options:
            if deeper != nested:
                out.append(".RS" if deeper else ".RE")
                nested = deeper
            out += [".TP", ".B " + roff(option), roff(words)]
        if nested:
            out.append(".RE")
    out += [
        ".SH FILES",
        ".TP",
        ".I $XDG_DATA_HOME/blockrise/settings.txt",
        "saved progress and props (" + roff("~/.local/share/blockrise/settings.txt") + " when XDG_DATA_HOME is unset)",
    ]
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    binary, version, out = sys.argv[1:]
    help_text = subprocess.run([binary, "--help"], check=True, capture_output=True, text=True).stdout
    description, parts = parse(help_text)
    with open(out, "wb") as f:
        with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=f, mtime=0) as z:
            z.write(page(version, description, parts).encode("utf-8"))


if __name__ == "__main__":
    main()
