#!/usr/bin/env python3
"""Writes the generated content of stories 5 to 10: the wardrobe sets (art and pages), the
stages' art, the story files, their titles and their bubble lines.

    python3 tools/storygen/generate.py [--content content]

The output is checked in; run it again after changing a description here and then run
tools/voices (record-voice --manifest tools/voices/voices.txt) for the voices.
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import wardrobe  # noqa: E402


def write_json(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(doc, ensure_ascii=False, indent=1) + "\n"
    old = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as fh:
            old = fh.read()
    if old != text:
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(text)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--content", default=os.path.join(here, "..", "..", "content"))
    args = ap.parse_args()
    content = os.path.normpath(args.content)
    wardrobe.generate(content, write_json)
    try:
        import stories  # noqa: E402
    except ImportError:
        return
    stories.generate(content, write_json)


if __name__ == "__main__":
    main()
