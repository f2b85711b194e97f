#!/usr/bin/python3
"""Peak memory of crossway-validate and of a headless run on hostile input.

Usage: bad_input_memory.py BUILD_DIR CONTENT_DIR [--limit-mib 300]

Each case is a copy of the bundled pack (or of the game's data folder, or a script) with one hostile
change: deep nesting, a file over the size cap, a picture whose header claims a huge size, a text of
megabytes, links out of the pack, garbage media. Both programs run on it under an address-space cap
of 4 GiB, so a case that would eat the machine fails instead. Prints one line per case and program
with the peak resident memory, and exits 1 when any is over the limit, was killed or timed out.
"""
import os
import shutil
import subprocess
import sys
import tempfile

ADDRESS_CAP = 4 << 30
TIMEOUT_SECONDS = 120
# A headless run draws only the frames a screenshot asks for: each run takes one after a second.
LOOK_SCRIPT = '{"wait": 1}\n{"screenshot": "look.png"}\n'


def deep(levels, opener="[", closer="]"):
    return opener * levels + closer * levels


def nested_object(levels):
    return '{"a":' * levels + "1" + "}" * levels


def first_scene_text_bomb(pack):
    path = os.path.join(pack, "scenes", "Main.json")
    with open(path, encoding="utf-8") as f:
        scene = f.read()
    text = ("A long line of text that goes on and on. " * 45000)[:1_800_000]
    scene = scene.replace('"_text": "<b>Crossway</b>"', '"_text": "' + text + '"', 1)
    with open(path, "w", encoding="utf-8") as f:
        f.write(scene)


def header_bomb_png():
    # A valid signature and IHDR chunk claiming 60000 x 60000 RGBA, then a few bytes of nothing.
    import struct
    import zlib
    ihdr = struct.pack(">IIBBBBB", 60000, 60000, 8, 6, 0, 0, 0)
    chunk = b"IHDR" + ihdr
    data = b"\x89PNG\r\n\x1a\n" + struct.pack(">I", len(ihdr)) + chunk + struct.pack(">I", zlib.crc32(chunk))
    idat = b"IDAT" + zlib.compress(b"\0" * 64)
    data += struct.pack(">I", len(idat) - 4) + idat + struct.pack(">I", zlib.crc32(idat))
    return data


def replace_media(pack, extensions, data):
    for root, _, files in os.walk(pack):
        for name in files:
            if os.path.splitext(name)[1].lower() in extensions:
                with open(os.path.join(root, name), "wb") as f:
                    f.write(data)


def write(pack, relative, data):
    path = os.path.join(pack, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb" if isinstance(data, bytes) else "w") as f:
        f.write(data)


# Each case: (kind, name, change to the pack, change to the data folder, script text or None, scene
# to start in or None for the pack's first).
CASES = [
    ("malformed input", "asset nested 50000 deep", lambda p: write(p, "assets/deep.json", deep(50000)), None, None),
    ("malformed input", "scene nested 100000 deep",
     lambda p: write(p, "scenes/Main.json", '{"objects": ' + deep(100000) + "}"), None, None),
    ("malformed input", "template object nested 100000 deep",
     lambda p: write(p, "templates/deep.json", nested_object(100000)), None, None),
    ("bombs", "asset file of 17 MiB",
     lambda p: write(p, "assets/huge.json", '{"type": "TextAsset", "pad": "' + "x" * (17 << 20) + '"}'), None, None),
    ("bombs", "every PNG claims 60000x60000", lambda p: replace_media(p, {".png"}, header_bomb_png()), None, None),
    ("bombs", "1.8 MB of text in one label", first_scene_text_bomb, None, None, "Main"),
    ("escapes", "scene name leaves the pack",
     lambda p: write(p, "pack.json", '{"name": "x", "version": "1", "firstScene": "Intro", '
                                    '"scenes": ["Intro", "Chapter1", "Main", "Media", "../../../../etc/passwd"]}'),
     None, None),
    ("escapes", "asset folder links out of the pack",
     lambda p: os.symlink("/usr/share", os.path.join(p, "assets", "outside")), None, None),
    ("checker findings", "garbage in every sound, video and font",
     lambda p: replace_media(p, {".ogg", ".wav", ".webm", ".ttf", ".otf"}, os.urandom(4096)), None, None),
    ("data-file damage", "key-value file nested 100000 deep", None,
     lambda d: write(d, "prefs.json", nested_object(100000)), None),
    ("data-file damage", "key-value file of 17 MiB", None,
     lambda d: write(d, "prefs.json", '{"k": "' + "x" * (17 << 20) + '"}'), None),
    ("data-file damage", "analytics file of 17 MiB with a partial last line", None,
     lambda d: write(d, "analytics.jsonl", ('{"event": "x"}\n' * (17 << 16)) + '{"event": "cut'), None),
    ("script misuse", "script line nested 100000 deep", None, None, deep(100000) + "\n"),
]


def run(command, env, report):
    """Returns (peak MiB, exit status or signal text)."""
    # /usr/bin/time measures the program alone: a child forked from this process would count this
    # process's pages, which a peak keeps across exec.
    capped = ["/bin/sh", "-c", f'ulimit -v {ADDRESS_CAP >> 10}; exec /usr/bin/time -o "$0" -f "%M %x" "$@"',
              report, *command]
    child = subprocess.Popen(capped, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    try:
        child.wait(timeout=TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        child.kill()
        child.wait()
        return 0.0, "timed out"
    with open(report) as f:
        lines = f.read().split("\n")
    peak, status = lines[-2].split() if len(lines) >= 2 else ("0", "?")
    signalled = [line for line in lines if line.startswith("Command terminated by signal")]
    outcome = signalled[0].replace("Command terminated by", "killed by") if signalled else "exit " + status
    return int(peak) / 1024, outcome


def main():
    args = sys.argv[1:]
    limit = 300
    if "--limit-mib" in args:
        at = args.index("--limit-mib")
        limit = int(args[at + 1])
        del args[at:at + 2]
    if len(args) != 2:
        sys.exit(__doc__)
    build, content = args
    validate = os.path.join(build, "app", "crossway-validate")
    game = os.path.join(build, "app", "crossway")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    failures = 0
    print(f"{'kind':<18} {'case':<52} {'program':<18} {'peak MiB':>9}  outcome")
    with tempfile.TemporaryDirectory(prefix="crossway-bad-input-") as work:
        for kind, name, change_pack, change_data, script, *scene in CASES:
            pack = os.path.join(work, "pack")
            data = os.path.join(work, "data")
            shutil.rmtree(pack, ignore_errors=True)
            shutil.rmtree(data, ignore_errors=True)
            shutil.copytree(content, pack, symlinks=True)
            os.makedirs(data)
            if change_pack:
                change_pack(pack)
            if change_data:
                change_data(data)
            script_file = os.path.join(work, "script.jsonl")
            with open(script_file, "w") as f:
                f.write(LOOK_SCRIPT if script is None else script)
            headless = [game, "--headless", "--content", pack, "--data-dir", data, "--seed", "1",
                        "--script", script_file, "--screenshots", os.path.join(work, "shots")]
            if scene:
                headless += ["--scene", scene[0]]
            for program, command in (("crossway-validate", [validate, pack]), ("crossway --headless", headless)):
                peak, outcome = run(command, env, os.path.join(work, "time.txt"))
                bad = peak > limit or not outcome.startswith("exit ")
                failures += bad
                print(f"{kind:<18} {name:<52} {program:<18} {peak:9.1f}  {outcome}{'  OVER' if bad else ''}")
    print(f"{failures} case(s) over {limit} MiB, killed or timed out")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
