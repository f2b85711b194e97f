#!/usr/bin/python3
"""Makes the spoken lines of every TextWithSpeech asset of a content pack.

usage: tools/make_speech.py [PACK] [--dry-run]      (PACK defaults to the bundled content/)

For every text it writes four variants, in this order: Krio-male, Krio-female, English-male,
English-female (a MaleOnly or FemaleOnly text gets its one sex). Until the player picks a voice
language in the settings, the game picks a clip by the speaker's sex alone, taking the first variant
of that sex, so the Krio voice comes first: the voice-over language starts as Krio. Each variant's clip is made with espeak-ng, a placeholder for a
recorded voice, as a 16 kHz mono Vorbis file at
    audio/speech/<kri|en>/<asset name>_<male|female>.ogg
and each asset's "Localizations" list is rewritten to name them; nothing else in the asset files
changes, comments and layout included. A variant whose Audio names another clip of the pack (a
recording) keeps it; one naming a file that is not there gets a made clip. A sex or language without
a variant of its own is read from the language's first variant.

A rerun is cheap: audio/speech/manifest.json keeps a hash of each made clip's reading and voice, a
clip whose hash is unchanged is kept, and a clip listed there whose text is gone is removed.
Run with Debian's /usr/bin/python3; it needs espeak-ng and sox with Vorbis support.
"""

import argparse
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

# Raise to remake every clip when the way clips are made changes.
MAKER_VERSION = 1
SAMPLE_RATE = 16000
VORBIS_QUALITY = -1  # sox's -C for Vorbis: -1 is the smallest
LANGUAGES = [
    # (Language in the assets, clip folder, espeak-ng voice, words per minute)
    ("Krio", "kri", "en-029", 140),
    ("English", "en", "en", 150),
]
SEXES = [("Male", "male", "m3"), ("Female", "female", "f3")]
MANIFEST = "audio/speech/manifest.json"
CLIP_FOLDER = "audio/speech/"
LINE_WIDTH = 120


class JsonError(Exception):
    pass


class Node:
    """A parsed JSON value with the character span it was read from (end is one past it)."""

    def __init__(self, kind, value, start, end):
        self.kind, self.value, self.start, self.end = kind, value, start, end
        self.members = []  # an object's (key, key start, value node), in file order
        self.close = None  # an object's or list's closing bracket position

    def get(self, key):
        for name, _, node in self.members:
            if name == key:
                return node
        return None

    def plain(self):
        if self.kind == "object":
            return {name: node.plain() for name, _, node in self.members}
        if self.kind == "array":
            return [node.plain() for node in self.value]
        return self.value


class JsoncParser:
    """JSON with // and /* */ comments, as the pack's files are written; keeps each value's span."""

    def __init__(self, text):
        self.text, self.pos = text, 0

    def fail(self, what):
        line = self.text.count("\n", 0, self.pos) + 1
        raise JsonError(f"line {line}: {what}")

    def skip(self):
        text = self.text
        while self.pos < len(text):
            if text[self.pos].isspace():
                self.pos += 1
            elif text.startswith("//", self.pos):
                end = text.find("\n", self.pos)
                self.pos = len(text) if end < 0 else end + 1
            elif text.startswith("/*", self.pos):
                end = text.find("*/", self.pos + 2)
                if end < 0:
                    self.fail("a comment that never ends")
                self.pos = end + 2
            else:
                return

    def document(self):
        node = self.value()
        self.skip()
        if self.pos != len(self.text):
            self.fail("text after the value")
        return node

    def value(self):
        self.skip()
        if self.pos >= len(self.text):
            self.fail("the file ends where a value was expected")
        start, char = self.pos, self.text[self.pos]
        if char == "{":
            return self.object(start)
        if char == "[":
            return self.array(start)
        if char == '"':
            string = self.string()
            return Node("string", string, start, self.pos)
        match = re.compile(r"-?\d+(\.\d+)?([eE][+-]?\d+)?|true|false|null").match(self.text, self.pos)
        if not match:
            self.fail(f"unexpected {char!r}")
        self.pos = match.end()
        return Node("scalar", json.loads(match.group(0)), start, self.pos)

    def string(self):
        decoder = json.JSONDecoder()
        try:
            string, end = decoder.raw_decode(self.text, self.pos)
        except json.JSONDecodeError as error:
            self.fail(f"a bad string ({error.msg})")
        self.pos = end
        return string

    def object(self, start):
        node = Node("object", None, start, None)
        self.pos += 1
        self.skip()
        if self.text.startswith("}", self.pos):
            node.close = self.pos
            self.pos += 1
            node.end = self.pos
            return node
        while True:
            self.skip()
            key_start = self.pos
            if not self.text.startswith('"', self.pos):
                self.fail("expected a quoted key")
            key = self.string()
            self.skip()
            if not self.text.startswith(":", self.pos):
                self.fail(f'expected ":" after "{key}"')
            self.pos += 1
            node.members.append((key, key_start, self.value()))
            self.skip()
            if self.text.startswith(",", self.pos):
                self.pos += 1
            elif self.text.startswith("}", self.pos):
                node.close = self.pos
                self.pos += 1
                node.end = self.pos
                return node
            else:
                self.fail('expected "," or "}"')

    def array(self, start):
        items = []
        node = Node("array", items, start, None)
        self.pos += 1
        self.skip()
        if self.text.startswith("]", self.pos):
            node.close = self.pos
            self.pos += 1
            node.end = self.pos
            return node
        while True:
            items.append(self.value())
            self.skip()
            if self.text.startswith(",", self.pos):
                self.pos += 1
            elif self.text.startswith("]", self.pos):
                node.close = self.pos
                self.pos += 1
                node.end = self.pos
                return node
            else:
                self.fail('expected "," or "]"')


def text_assets(root, node):
    """(asset name, asset node) of each TextWithSpeech in one asset file, as the game names them."""
    if node.kind != "object":
        return []
    listed = node.get("assets")
    if node.get("type") is not None or listed is None:
        kind = node.get("type")
        return [(root, node)] if kind is not None and kind.value == "TextWithSpeech" else []
    found = []
    for entry in listed.value if listed.kind == "array" else []:
        kind, name = entry.get("type"), entry.get("name") if entry.kind == "object" else None
        if entry.kind == "object" and kind is not None and kind.value == "TextWithSpeech" and name is not None:
            found.append((f"{root}/{name.value}", entry))
    return found


def reading(text, language):
    """What the voice reads: the player's name (&ch) and rich-text tags left out, and for Krio its
    open vowels and ŋ spelt so an English voice says them."""
    spoken = re.sub(r"<[^>]*>", "", text).replace("&ch", "")
    spoken = re.sub(r"\s+([,.!?;:])", r"\1", spoken)
    spoken = re.sub(r",([!?.;:])", r"\1", spoken)
    spoken = re.sub(r"^[\s,.;:]+", "", spoken)
    if language == "Krio":
        for letter, spelt in (("ɛ", "e"), ("Ɛ", "E"), ("ɔ", "o"), ("Ɔ", "O"), ("ŋ", "ng"), ("Ŋ", "Ng")):
            spoken = spoken.replace(letter, spelt)
    spoken = re.sub(r"\s+", " ", spoken).strip()
    return spoken[:1].upper() + spoken[1:]


def clip_name(asset, folder, sex_word):
    return f"{CLIP_FOLDER}{folder}/{asset}_{sex_word}.ogg"


def needed_sexes(asset):
    """The voices a text needs: one for a MaleOnly or FemaleOnly text (MaleOnly wins, as in its
    debug form), both otherwise."""
    if asset.get("MaleOnly") is True:
        return [SEXES[0]]
    if asset.get("FemaleOnly") is True:
        return [SEXES[1]]
    return SEXES


def plan_text(asset_name, asset, exists):
    """The text's new variants, each with the clip it names and, for a clip this tool makes, the
    voice and reading that make it; exists(path) says whether the pack holds a file. Returns
    (variants, clips to make, notes)."""
    variants = [v for v in asset.get("Localizations") or [] if isinstance(v, dict)]
    planned, clips, notes = [], [], []
    for language, folder, voice, speed in LANGUAGES:
        own = [v for v in variants if v.get("Language", "English") == language]
        if not own:
            notes.append(f"{asset_name}: no {language} text, so no {language} speech; add a {language} variant")
            continue
        for gender, sex_word, variant_voice in needed_sexes(asset):
            same = next((v for v in own if v.get("Gender", "Male") == gender), None)
            text = (same or own[0]).get("Text", "")
            audio = (same or {}).get("Audio") or None
            made = clip_name(asset_name, folder, sex_word)
            if audio is not None and audio != made and exists(audio):
                planned.append({"Language": language, "Gender": gender, "Text": text, "Audio": audio})
                continue
            spoken = reading(text, language)
            if not spoken:
                notes.append(f"{asset_name}: its {language} {sex_word} text is empty, so it gets no speech")
                planned.append({"Language": language, "Gender": gender, "Text": text})
                continue
            command = ["espeak-ng", "-v", f"{voice}+{variant_voice}", "-s", str(speed)]
            key = hashlib.sha256(json.dumps([MAKER_VERSION, SAMPLE_RATE, VORBIS_QUALITY, command, spoken],
                                            ensure_ascii=False).encode()).hexdigest()[:16]
            clips.append((made, command, spoken, key))
            planned.append({"Language": language, "Gender": gender, "Text": text, "Audio": made})
    return planned, clips, notes


def format_variants(variants, indent):
    """The "Localizations" list as the pack writes it: a variant per line when it fits, else a
    field per line."""
    if not variants:
        return "[]"
    inner = indent + "  "
    lines = []
    for variant in variants:
        fields = [f"{json.dumps(k)}: {json.dumps(v, ensure_ascii=False)}" for k, v in variant.items()]
        one_line = inner + "{" + ", ".join(fields) + "},"
        if len(one_line) <= LINE_WIDTH:
            lines.append(one_line[:-1])
        else:
            lines.append(inner + "{\n" + ",\n".join(inner + "  " + field for field in fields) + "\n" + inner + "}")
    return "[\n" + ",\n".join(lines) + "\n" + indent + "]"


def line_indent(text, pos):
    start = text.rfind("\n", 0, pos) + 1
    return re.match(r"[ \t]*", text[start:]).group(0)


def rewrite(text, edits):
    """Applies (start, end, replacement) edits, which must not overlap."""
    for start, end, replacement in sorted(edits, reverse=True):
        text = text[:start] + replacement + text[end:]
    return text


def localizations_edit(text, asset, variants):
    """The edit that gives one asset node the new variants, or None when they are already there."""
    current = asset.get("Localizations")
    if current is not None:
        if current.plain() == variants:
            return None
        key_start = next(start for name, start, _ in asset.members if name == "Localizations")
        return (current.start, current.end, format_variants(variants, line_indent(text, key_start)))
    if asset.members:
        last = asset.members[-1][2]
        indent = line_indent(text, asset.members[-1][1])
        return (last.end, last.end, ",\n" + indent + '"Localizations": ' + format_variants(variants, indent))
    indent = line_indent(text, asset.start) + "  "
    return (asset.close, asset.close, "\n" + indent + '"Localizations": ' + format_variants(variants, indent) + "\n")


def make_clip(pack, clip, command, spoken, work):
    wav = Path(work) / "speech.wav"
    # "--": a text that starts with "-" is words, not an option.
    subprocess.run(command + ["-w", str(wav), "--", spoken], check=True)
    target = pack / clip
    target.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(["sox", "-R", "-V1", str(wav), "-r", str(SAMPLE_RATE), "-c", "1", "-C", str(VORBIS_QUALITY), str(target),
                    "gain", "-n", "-2"], check=True)
    return target.stat().st_size


def check_tools():
    for tool in ("espeak-ng", "sox"):
        if shutil.which(tool) is None:
            sys.exit(f"make_speech.py: {tool} is needed (apt-get install {tool})")
    formats = subprocess.run(["sox", "-h"], capture_output=True, text=True).stdout
    if not re.search(r"AUDIO FILE FORMATS:.* vorbis", formats):
        sys.exit("make_speech.py: this sox cannot write Vorbis")


def main():
    parser = argparse.ArgumentParser(description="Makes the speech of every TextWithSpeech of a content pack.")
    parser.add_argument("pack", nargs="?", default=str(Path(__file__).resolve().parent.parent / "content"))
    parser.add_argument("--dry-run", action="store_true", help="say what would change and change nothing")
    options = parser.parse_args()
    pack = Path(options.pack).resolve()
    if not (pack / "assets").is_dir():
        sys.exit(f"make_speech.py: {pack} holds no assets/ folder")
    if not options.dry_run:
        check_tools()

    manifest_path = pack / MANIFEST
    manifest = json.loads(manifest_path.read_text()) if manifest_path.exists() else {}
    wanted, notes, edits_by_file, failed = {}, [], {}, False
    for file in sorted((pack / "assets").rglob("*.json")):
        relative = file.relative_to(pack / "assets").with_suffix("").as_posix()
        text = file.read_text(encoding="utf-8")
        try:
            document = JsoncParser(text).document()
        except JsonError as error:
            print(f"make_speech.py: assets/{relative}.json: {error}; its texts are left as they are", file=sys.stderr)
            failed = True
            continue
        edits = []
        for name, asset in text_assets(relative, document):
            variants, clips, text_notes = plan_text(name, asset.plain(), lambda path: (pack / path).is_file())
            notes += text_notes
            for clip, command, spoken, key in clips:
                wanted[clip] = (command, spoken, key)
            edit = localizations_edit(text, asset, variants)
            if edit:
                edits.append(edit)
        if edits:
            edits_by_file[file] = rewrite(text, edits)

    made = kept = 0
    with tempfile.TemporaryDirectory() as work:
        for clip, (command, spoken, key) in sorted(wanted.items()):
            if manifest.get(clip) == key and (pack / clip).is_file():
                kept += 1
                continue
            made += 1
            if options.dry_run:
                print(f"would make {clip}")
                continue
            size = make_clip(pack, clip, command, spoken, work)
            manifest[clip] = key
            print(f"made {clip} ({size} bytes): {spoken}")

    removed = 0
    for clip in sorted(set(manifest) - set(wanted)):
        removed += 1
        if options.dry_run:
            print(f"would remove {clip}")
            continue
        (pack / clip).unlink(missing_ok=True)
        del manifest[clip]
        folder = (pack / clip).parent
        while folder != pack / CLIP_FOLDER and folder.is_dir() and not any(folder.iterdir()):
            folder.rmdir()
            folder = folder.parent
        print(f"removed {clip}")

    for file, text in sorted(edits_by_file.items()):
        shown = file.relative_to(pack).as_posix()
        if options.dry_run:
            print(f"would update {shown}")
            continue
        file.write_text(text, encoding="utf-8")
        print(f"updated {shown}")

    if not options.dry_run:
        manifest_path.parent.mkdir(parents=True, exist_ok=True)
        manifest_path.write_text(json.dumps(dict(sorted(manifest.items())), indent=1) + "\n")
    for note in notes:
        print(f"note: {note}", file=sys.stderr)
    clips = [pack / clip for clip in wanted if (pack / clip).is_file()]
    total = sum(clip.stat().st_size for clip in clips)
    print(f"make_speech.py: {made} clips made, {kept} unchanged, {removed} removed, {len(edits_by_file)} asset files "
          f"updated; the made speech is {len(clips)} clips, {total / 1024:.0f} KB")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
