#!/usr/bin/env python3
"""Writes the seed inputs of every fuzz target into corpus/<target>/ from the bundled content, the
e2e scripts and hand-made edge cases (deep nesting, a huge string, invalid UTF-8, NUL bytes, a
truncated file). Run from anywhere; it rewrites the seed-* files and leaves crash-* inputs alone."""
import pathlib

FUZZ = pathlib.Path(__file__).resolve().parent
ROOT = FUZZ.parent
CONTENT = ROOT / "content"

DEEP_LEVELS = (300, 100000)


def shared_edge_cases():
    """Inputs every JSON-reading target gets, by name."""
    cases = {}
    for levels in DEEP_LEVELS:
        cases[f"deep-array-{levels}"] = b"[" * levels
        cases[f"deep-object-{levels}"] = b"{" * levels
    # Well-formed nesting just past the limit and just within it, closed properly.
    cases["deep-array-closed-300"] = b"[" * 300 + b"]" * 300
    cases["deep-object-closed-300"] = b'{"a":' * 300 + b"1" + b"}" * 300
    cases["deep-array-closed-256"] = b"[" * 256 + b"]" * 256
    # Brackets inside strings and comments do not nest.
    cases["deep-brackets-in-strings"] = b'{"text": "' + b"[{" * 5000 + b'"} // ' + b"[" * 5000 + b"\n"
    cases["huge-string"] = b'{"text": "' + b"x" * 200000 + b'"}'
    cases["invalid-utf8"] = b'{"text": "\xc3\x28 \xed\xa0\x80 \xf8\x88\x80\x80\x80 \xff"}'
    cases["nul-bytes"] = b'{"te\x00xt": "a\x00b"}\x00\x00'
    cases["empty"] = b""
    return cases


def write(target, name, data):
    folder = FUZZ / "corpus" / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / f"seed-{name}").write_bytes(data)


def truncated(data):
    return data[: len(data) * 2 // 3]


def content_seeds():
    # The first byte picks what the rest is: 0 an asset file, 1 the scene file, 2 a template.
    asset = (b'{"type": "FuzzAsset", "flag": true, "text": "Ama", "kind": "Beta", "position": [1, 2, 3],'
             b' "color": "#FF8800CC", "curve": {"keys": [[0, 0], [1, 1, 0, 0]], "preWrap": "Loop"},'
             b' "gradient": {"mode": "Blend", "colorKeys": [["red", 0], ["#00FF00", 1]], "alphaKeys": [[1, 0]]},'
             b' "records": [{"count": 2, "weights": [0.5, 1.5]}], "triple": [1, 2, 3], "next": "base",'
             b' "picture": "art/missing.png"}')
    many = b'{"assets": [{"name": "a", "type": "FuzzAsset", "next": "input/b"}, {"name": "b", "type": "FuzzAsset"}]}'
    scene = (b'{"objects": [{"name": "A", "components": [{"type": "FuzzBehaviour", "speed": 3, "target": "B",'
             b' "peer": "A", "spawn": "thing", "data": "base"}]}, {"name": "B", "children": [{"template": "thing"}]}]}')
    template = b'{"name": "Other", "components": [{"type": "FuzzBehaviour", "target": "."}], "children": [{"template": "thing"}]}'
    valid = {"asset": (0, asset), "asset-list": (0, many), "scene": (1, scene), "template": (2, template),
             "bundled-asset": (0, (CONTENT / "assets/anim/demo/Spin.json").read_bytes()),
             "bundled-scene": (1, (CONTENT / "scenes/Main.json").read_bytes()),
             "bundled-template": (2, (CONTENT / "templates/ui/button.json").read_bytes())}
    for name, (kind, data) in valid.items():
        write("content", name, bytes([kind]) + data)
    write("content", "truncated-scene", bytes([1]) + truncated(scene))
    for name, data in shared_edge_cases().items():
        for kind, what in enumerate(("asset", "scene", "template")):
            # The large cases once, as the scene file; the small ones as every kind.
            if len(data) > 20000 and kind != 1:
                continue
            write("content", f"{name}-{what}", bytes([kind]) + data)


def scene_seeds():
    for scene in sorted((CONTENT / "scenes").glob("*.json")):
        write("scene", f"bundled-{scene.stem}", scene.read_bytes())
    write("scene", "broken-pack", (ROOT / "tests/fixtures/broken_pack/scenes/Main.json").read_bytes())
    write("scene", "truncated", truncated((CONTENT / "scenes/Main.json").read_bytes()))
    for name, data in shared_edge_cases().items():
        write("scene", name, data)


def script_seeds():
    for script in sorted((ROOT / "tests/e2e").glob("*.jsonl")):
        write("script", f"e2e-{script.stem}", script.read_bytes())
    write("script", "misspelt-step", (ROOT / "tests/fixtures/misspelt_step.jsonl").read_bytes())
    every_step = b"\n".join([
        b'{"wait": 1.5}', b'{"click": "Canvas/Map/Market"}',
        b'{"drag": {"from": "Canvas/Card", "to": [900, 300], "seconds": 0.4, "screenshot": "d.png"}}',
        b'{"type": {"into": "Canvas/Name/Input", "text": "Ama", "submit": true}}', b'{"key": "Escape"}',
        b'{"hold": {"on": "Canvas/Card", "seconds": 1}}', b'{"expect": {"active": "Canvas/Map"}, "within": 3}',
        b'{"expect": {"inactive": "Canvas/Map"}}', b'{"expect": {"text": "Canvas/T", "equals": "a"}}',
        b'{"expect": {"text": "Canvas/T", "contains": "b"}}', b'{"screenshot": "map.png"}',
        b"# a comment", b"// another", b"", b'  {"click": [1e30, -1e30]}  '])
    write("script", "every-step", every_step + b"\n")
    write("script", "truncated", truncated(every_step))
    write("script", "crlf", every_step.replace(b"\n", b"\r\n"))
    for name, data in shared_edge_cases().items():
        write("script", name, data)


def key_value_seeds():
    store = b'{\n  "version": 1,\n  "strings": {"name": "Aminata", "k\\u00e9y": "v"},\n  "ints": {"level": 3, "low": -2147483648}\n}\n'
    write("key_value", "valid", store)
    write("key_value", "valid-empty", b'{"version": 1, "strings": {}, "ints": {}}')
    write("key_value", "same-key-both-kinds", b'{"version": 1, "strings": {"a": "x"}, "ints": {"a": 1}}')
    write("key_value", "int-out-of-range", b'{"version": 1, "strings": {}, "ints": {"a": 2147483648}}')
    write("key_value", "version-2", b'{"version": 2, "strings": {}, "ints": {}}')
    write("key_value", "truncated", truncated(store))
    for name, data in shared_edge_cases().items():
        write("key_value", name, data)


def analytics_seeds():
    lines = (b'{"time":"2024-05-01T09:30:00.250Z","name":"start","parameters":{}}\n'
             b'{"time":"2024-05-01T09:31:00.000Z","name":"choice","parameters":{"dilemma":"market_01","score":2}}\n')
    write("analytics", "valid", lines)
    write("analytics", "truncated", truncated(lines))
    write("analytics", "no-final-newline", lines.rstrip(b"\n"))
    for name, data in shared_edge_cases().items():
        write("analytics", name, data)


for make in (content_seeds, scene_seeds, script_seeds, key_value_seeds, analytics_seeds):
    make()
