#!/usr/bin/env python3
"""Every Java method the native library looks up by name has a keep rule.

The look-ups are read from the C++ sources: a method name and a JNI
signature given together as literals ("playMusic", "(Ljava/lang/String;Z)Z"),
or a name given to a helper whose body looks it up with a literal signature
(callVoidFloat("setMusicVolume", ...) with "(F)V"). A source's class is the
one string constant named k...Class in it or in its header, or else in a
header it includes from the folders of the sources given. The rules are
the members of the -keep blocks of the rules file.

keep_rules.py RULES SOURCE... [--without METHOD]
--without checks as if METHOD's rule were missing (to see the check fail).
"""
import argparse
import os
import re
import sys

PRIMITIVES = {"Z": "boolean", "B": "byte", "C": "char", "S": "short", "I": "int", "J": "long", "F": "float",
              "D": "double", "V": "void"}
MODIFIERS = {"public", "private", "protected", "static", "final", "synchronized", "native"}


def java_type(signature, i):
    dims = 0
    while signature[i] == "[":
        dims += 1
        i += 1
    if signature[i] == "L":
        end = signature.index(";", i)
        name, i = signature[i + 1:end].replace("/", "."), end + 1
    else:
        name, i = PRIMITIVES[signature[i]], i + 1
    return name + "[]" * dims, i


def member(name, signature):
    """("read", "(Ljava/lang/String;)[B") -> "byte[] read(java.lang.String)"."""
    params, i = [], 1
    while signature[i] != ")":
        param, i = java_type(signature, i)
        params.append(param)
    returned, _ = java_type(signature, i + 1)
    return f"{returned} {name}({', '.join(params)})"


def normalised(rule):
    rule = re.sub(r"\s*([(),])\s*", r"\1", " ".join(rule.split()))
    words = [w for w in rule.replace(",", ", ").split(" ") if w not in MODIFIERS]
    return " ".join(words).replace("( ", "(")


def class_constants(text):
    return set(re.findall(r'\bk\w*Class\s*=\s*"([\w/$]+)"', text))


def class_of(path, text, folders):
    header = os.path.splitext(path)[0] + ".h"
    both = text + (open(header, encoding="utf-8").read() if os.path.exists(header) else "")
    names = class_constants(both)
    if not names:
        for included in re.findall(r'#include "(\w+\.h)"', both):
            for folder in folders:
                candidate = os.path.join(folder, included)
                if os.path.exists(candidate):
                    names |= class_constants(open(candidate, encoding="utf-8").read())
    return names.pop().replace("/", ".") if len(names) == 1 else None


def lookups(path, folders):
    text = open(path, encoding="utf-8").read()
    found = re.findall(r'"(\w+)"\s*,\s*"(\([^"]*\)[^"]*)"', text)
    helpers = re.findall(r'(\w+)\(const char\* method,[^)]*\)\s*\{(.*?)\n\}', text, re.S)
    for helper, body in helpers:
        fixed = re.search(r'\(\s*env\s*,\s*method\s*,\s*"(\([^"]*\)[^"]*)"', body)
        if fixed:
            found += [(name, fixed.group(1)) for name in re.findall(helper + r'\("(\w+)"', text)]
    return class_of(path, text, folders), found


def rules(path, without):
    kept = set()
    text = re.sub(r"#.*", "", open(path, encoding="utf-8").read())
    for cls, body in re.findall(r"-keep\w*(?:,\w+)*\s+class\s+([\w.$]+)\s*\{([^}]*)\}", text):
        for line in body.split(";"):
            if line.strip() and not (without and re.search(r"\b" + re.escape(without) + r"\(", line)):
                kept.add((cls, normalised(line)))
    return kept


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("rules")
    parser.add_argument("sources", nargs="+")
    parser.add_argument("--without")
    args = parser.parse_args()
    kept = rules(args.rules, args.without)
    problems, checked = [], 0
    folders = sorted({os.path.dirname(path) for path in args.sources})
    for path in args.sources:
        cls, found = lookups(path, folders)
        if found and not cls:
            problems.append(f"{path}: looks methods up but names no one k...Class constant")
            continue
        for name, signature in found:
            checked += 1
            wanted = member(name, signature)
            if (cls, wanted) not in kept:
                problems.append(f"{path}: no keep rule for {cls} {{ {wanted}; }}")
    if checked == 0:
        problems.append("no look-ups found in the sources: the check reads nothing")
    for line in problems:
        print(line, file=sys.stderr)
    if not problems:
        print(f"{checked} look-ups, each with its keep rule")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
