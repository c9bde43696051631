#!/usr/bin/env python3
"""Unpacks TinyXML's source, as Debian patches it, into DEST (for builds that
compile it themselves: the web game). It is taken from Debian's source package
with apt, through the machine's own Debian sources turned into deb-src ones in
a private apt state under DEST's parent, so the system's apt set-up is left as
it is and every file is checked against the signed archive index.

    tinyxml-source.py DEST      (DEST/tinyxml.h etc. afterwards)
    tinyxml-source.py --release-archive FILE
                                (only the upstream release tarball, before
                                 Debian's patches: what the phone build fetches)
"""
import glob
import os
import re
import shutil
import subprocess
import sys

PACKAGE = "tinyxml"
FILES = ["tinyxml.h", "tinystr.h", "tinyxml.cpp", "tinystr.cpp", "tinyxmlerror.cpp", "tinyxmlparser.cpp"]


def codename():
    with open("/etc/os-release", encoding="utf-8") as f:
        for line in f:
            if line.startswith("VERSION_CODENAME="):
                return line.split("=", 1)[1].strip().strip('"')
    return ""


def source_stanzas(suite):
    """The machine's Debian 'deb' entries for `suite`, as deb-src entries (deb822)."""
    stanzas = []
    for path in glob.glob("/etc/apt/sources.list.d/*.sources"):
        with open(path, encoding="utf-8") as f:
            for block in re.split(r"\n\s*\n", f.read()):
                fields = dict(re.findall(r"^([A-Za-z-]+):\s*(.*)$", block, re.M))
                if "deb" in fields.get("Types", "").split() and suite in fields.get("Suites", ""):
                    stanzas.append(fields)
    for path in ["/etc/apt/sources.list"] + glob.glob("/etc/apt/sources.list.d/*.list"):
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as f:
            for line in f:
                parts = line.split("#", 1)[0].split()
                if len(parts) >= 4 and parts[0] == "deb" and not parts[1].startswith("[") and suite in parts[2]:
                    stanzas.append({"Types": "deb", "URIs": parts[1], "Suites": parts[2],
                                    "Components": " ".join(parts[3:])})
    out = []
    for s in stanzas:
        entry = {"Types": "deb-src", "URIs": s["URIs"], "Suites": s["Suites"], "Components": s["Components"]}
        if "Signed-By" in s:
            entry["Signed-By"] = s["Signed-By"]
        out.append("\n".join(f"{k}: {v}" for k, v in entry.items()))
    return "\n\n".join(out) + "\n"


def apt_source(work, download_only):
    """Runs apt-get source in a private apt state under `work`; answers the unpack folder."""
    suite = codename()
    stanzas = source_stanzas(suite) if suite else ""
    if not stanzas.strip():
        print("tinyxml-source: no Debian sources found in /etc/apt to take TinyXML's source from", file=sys.stderr)
        return None
    shutil.rmtree(work, ignore_errors=True)
    for d in ["lists/partial", "cache/archives/partial", "etc/sources.list.d", "unpack"]:
        os.makedirs(os.path.join(work, d), exist_ok=True)
    with open(os.path.join(work, "etc/sources.list.d/debian-src.sources"), "w", encoding="utf-8") as f:
        f.write(stanzas)
    options = ["-o", f"Dir::Etc::SourceList={work}/etc/none.list",
               "-o", f"Dir::Etc::SourceParts={work}/etc/sources.list.d",
               "-o", f"Dir::State::Lists={work}/lists",
               "-o", f"Dir::Cache={work}/cache",
               "-o", "APT::Sandbox::User=root" if os.getuid() == 0 else "APT::Sandbox::User=" + os.environ.get("USER", ""),
               "-o", "Debug::NoLocking=1", "-qq"]
    unpack = os.path.join(work, "unpack")
    subprocess.run(["apt-get", *options, "update"], check=True)
    subprocess.run(["apt-get", *options, "source", *(["--download-only"] if download_only else []), PACKAGE],
                   check=True, cwd=unpack)
    return unpack


def release_archive(target):
    if os.path.exists(target):
        return 0
    work = os.path.abspath(target) + ".apt"
    unpack = apt_source(work, download_only=True)
    archives = glob.glob(os.path.join(unpack, PACKAGE + "_*.orig.tar.gz")) if unpack else []
    if not archives:
        print("tinyxml-source: apt-get source left no release tarball", file=sys.stderr)
        return 1
    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    shutil.copy(archives[0], target)
    shutil.rmtree(work, ignore_errors=True)
    return 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--release-archive":
        return release_archive(sys.argv[2])
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    dest = os.path.abspath(sys.argv[1])
    if all(os.path.exists(os.path.join(dest, f)) for f in FILES):
        return 0
    work = dest + ".apt"
    unpack = apt_source(work, download_only=False)
    if not unpack:
        return 1
    unpacked = [d for d in glob.glob(os.path.join(unpack, PACKAGE + "-*")) if os.path.isdir(d)]
    if not unpacked:
        print("tinyxml-source: apt-get source left no source folder", file=sys.stderr)
        return 1
    os.makedirs(dest, exist_ok=True)
    for name in FILES:
        shutil.copy(os.path.join(unpacked[0], name), os.path.join(dest, name))
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
