#!/usr/bin/python3
"""Plays a script with its screenshot steps taken out (and the screenshots of drags), to show that
saving frames changes nothing a player is offered.
Usage: without_screenshots.py CROSSWAY SCRIPT [crossway options...]"""
import json
import subprocess
import sys
import tempfile


def stripped(lines):
    for line in lines:
        text = line.strip()
        if not text.startswith("{"):
            yield line.rstrip("\n")
            continue
        step = json.loads(text)
        if "screenshot" in step:
            continue
        if isinstance(step.get("drag"), dict):
            step["drag"].pop("screenshot", None)
        yield json.dumps(step)


def main():
    program, script, options = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(script, encoding="utf-8") as source, tempfile.NamedTemporaryFile(
            "w", suffix=".jsonl", encoding="utf-8") as copy:
        copy.write("\n".join(stripped(source)) + "\n")
        copy.flush()
        return subprocess.call([program, "--script", copy.name] + options)


if __name__ == "__main__":
    sys.exit(main())
