#!/usr/bin/env python3
"""Writes the generated content of stories 5 to 10: the wardrobe sets (art and pages), the
stages' art, the story files, their titles and their bubble lines.

    python3 tools/storygen/generate.py [--content content] [--check]

The output is checked in; run it again after changing a description here and then run
tools/voices (record-voice --manifest tools/voices/voices.txt) for the voices. With --check it
writes nothing and exits 1 when a generated file is not what it would write.
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import stories  # noqa: E402
import wardrobe  # noqa: E402
import svgkit  # noqa: E402
from svgkit import write_text  # noqa: E402


def write_json(path, doc):
    write_text(path, json.dumps(doc, ensure_ascii=False, indent=1) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--content", default=os.path.join(here, "..", "..", "content"))
    ap.add_argument("--check", action="store_true", help="write nothing; exit 1 if a file is out of date")
    args = ap.parse_args()
    content = os.path.normpath(args.content)
    svgkit.checking = args.check
    wardrobe.generate(content, write_json)
    stories.generate(content, write_json)
    # Files left in the generator's own folders that it no longer makes.
    stale = []
    for folder in wardrobe.folders(content) + stories.folders(content):
        if os.path.isdir(folder):
            for f in sorted(os.listdir(folder)):
                path = os.path.normpath(os.path.join(folder, f))
                if path not in svgkit.written:
                    stale.append(path)
    if args.check:
        for path in svgkit.outdated:
            print("out of date: " + os.path.relpath(path, content))
        for path in stale:
            print("no longer generated: " + os.path.relpath(path, content))
        return 1 if svgkit.outdated or stale else 0
    for path in stale:
        os.remove(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
