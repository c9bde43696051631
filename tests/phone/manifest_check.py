#!/usr/bin/env python3
"""The app's manifest as a store release needs it, checked without the SDK.

manifest_check.py MANIFEST RES_DIR GENERATED_RES_DIR

- the application is a game (android:appCategory), with a launcher icon;
- every @xml/ and @mipmap/ resource the manifest names exists, in the app's
  res/ or in the folder the asset generator draws the icon into;
- the backup rules (both kinds) carry the settings file and nothing else.
"""
import glob
import os
import sys
import xml.etree.ElementTree as ET

ANDROID = "{http://schemas.android.com/apk/res/android}"
SETTINGS = "settings.txt"


def resource_files(ref, res_dirs):
    kind, name = ref[1:].split("/", 1)
    found = []
    for res in res_dirs:
        found += glob.glob(os.path.join(res, kind, name + ".*"))
        found += glob.glob(os.path.join(res, kind + "-*", name + ".*"))
    return found


def main():
    manifest, res_dir, generated = sys.argv[1:4]
    app = ET.parse(manifest).getroot().find("application")
    problems = []
    if app.get(ANDROID + "appCategory") != "game":
        problems.append('the application is not android:appCategory="game"')
    if not app.get(ANDROID + "icon"):
        problems.append("the application has no android:icon")
    for element in app.iter():
        for attribute, value in element.attrib.items():
            if value.startswith(("@xml/", "@mipmap/")) and not resource_files(value, [res_dir, generated]):
                problems.append(f"{attribute.replace(ANDROID, 'android:')}={value} names no file")
    for attribute in ("fullBackupContent", "dataExtractionRules"):
        value = app.get(ANDROID + attribute)
        files = resource_files(value, [res_dir]) if value else []
        if not files:
            problems.append(f"no android:{attribute}")
            continue
        rules = ET.parse(files[0]).getroot()
        sections = list(rules) if rules.tag == "data-extraction-rules" else [rules]
        for section in sections:
            kept = sorted((e.get("domain"), e.get("path")) for e in section if e.tag == "include")
            if kept != [("file", SETTINGS)] or any(e.tag == "exclude" for e in section):
                problems.append(f"{files[0]} <{section.tag}> keeps {kept}, not only the settings file")
    for p in problems:
        print(p)
    if not problems:
        print("manifest: a game with its icon, every resource found, the backup keeps the settings only")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
