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

import stories  # noqa: E402
import wardrobe  # noqa: E402
from svgkit import write_text  # noqa: E402


def write_json(path, doc):
    write_text(path, json.dumps(doc, ensure_ascii=False, indent=1) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--content", default=os.path.join(here, "..", "..", "content"))
    args = ap.parse_args()
    content = os.path.normpath(args.content)
    wardrobe.generate(content, write_json)
    stories.generate(content, write_json)


if __name__ == "__main__":
    main()
