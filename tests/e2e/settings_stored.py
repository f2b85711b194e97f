#!/usr/bin/python3
"""Checks, after the settings play, that what the player set is in the game's key-value store.

usage: settings_stored.py DATA_DIR

The play lowers the master volume once, mutes nothing, and picks English for the words and the
voices; the store (DATA_DIR/prefs.json) must hold exactly that, so the next start shows the same.
"""
import json
import sys
from pathlib import Path

EXPECTED = {
    "ints": {"settings.masterVolume": 90},
    "strings": {"settings.textLanguage": "English", "settings.voiceLanguage": "English"},
}


def main():
    prefs = Path(sys.argv[1]) / "prefs.json"
    try:
        store = json.loads(prefs.read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        print(f"settings_stored: cannot read {prefs}: {error}")
        return 1
    wrong = []
    for kind, keys in EXPECTED.items():
        for key, value in keys.items():
            held = store.get(kind, {}).get(key)
            if held != value:
                wrong.append(f"{key} is {held!r}, expected {value!r}")
    if store.get("ints", {}).get("settings.mute", 0) != 0:
        wrong.append("settings.mute is set, but the play never muted")
    if wrong:
        print("settings_stored: " + "; ".join(wrong))
        return 1
    print("settings_stored: the store holds the volume and both languages the play set")
    return 0


if __name__ == "__main__":
    sys.exit(main())
