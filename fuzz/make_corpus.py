#!/usr/bin/env python3
"""Builds the fuzz seed corpora and dictionaries from the project itself.

scene/   every scene and template of content/ (compacted JSON), and each kind of object in them on its
         own as a one-object scene (short inputs run many times faster), for the loader fuzzer
driver/  every driver command line the tests send (one seed per command, and each test file's commands
         in order, in runs of at most MAX_SEQUENCE bytes), for the driver fuzzer
prefs/   the hand-made seeds only
replay/  the hand-made seeds only: recorded games on the test fixtures
Each kind also gets the hand-made seeds of fuzz/corpus/KIND/ (among them the inputs of faults once found)
and the inputs a long run found that reach code the seeds do not (fuzz/corpus/KIND/found/, kept with
libFuzzer's -merge=1), and its dictionary the entries of fuzz/dict/KIND.dict.
scene.dict, driver.dict, prefs.dict, replay.dict   the keys and short texts those seeds use, so mutations speak the format
"""

import argparse
import json
import pathlib
import re
import shutil

MAX_DICT_TEXT = 40
# The lengths scripts/fuzz lets inputs grow to (-max_len); a longer seed would only be cut.
MAX_PIECE = 4096
MAX_SEQUENCE = 2048


def compact(document):
    return json.dumps(document, separators=(",", ":"), ensure_ascii=False)


def dict_entry_bytes(text):
    out = []
    for byte in text.encode("utf-8"):
        char = chr(byte)
        out.append(char if 32 <= byte < 127 and char not in '"\\' else "\\x%02x" % byte)
    return '"%s"' % "".join(out)


def collect_tokens(value, tokens):
    if isinstance(value, dict):
        for key, item in value.items():
            tokens.add('"%s"' % key)
            collect_tokens(item, tokens)
    elif isinstance(value, list):
        for item in value:
            collect_tokens(item, tokens)
    elif isinstance(value, str) and 0 < len(value) <= MAX_DICT_TEXT:
        tokens.add('"%s"' % value)


def write_dict(path, tokens):
    structural = ["{", "}", "[", "]", ":", ",", "null", "true", "false", "-1", "0", "1e308", "-1e308",
                  "4294967296", "18446744073709551615", "9223372036854775807", "0.5", "1e-320", "//", "/*"]
    entries = [dict_entry_bytes(t) for t in structural] + [dict_entry_bytes(t) for t in sorted(tokens)]
    path.write_text("\n".join(entries) + "\n")


# --- the tests' driver commands ------------------------------------------------------------------------

TOKEN = re.compile(r'\s*(?:(R"\((.*?)\)")|("(?:[^"\\]|\\.)*")|([-+]?\d+(?:\.\d*)?(?:[eE][-+]?\d+)?[FfUuLl]*)|'
                   r'(true|false|nullptr)|([{},])|(\S))', re.S)


def unescape_c(literal):
    return bytes(literal[1:-1], "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8", "replace")


def parse_braced(source, start):
    """Parses the brace-initialiser at source[start] ('{') into nested lists; None when it holds anything
    but literals (a variable, a call)."""
    stack = [[]]
    position = start
    while True:
        match = TOKEN.match(source, position)
        if match is None:
            return None, position
        position = match.end()
        raw, raw_text, string, number, word, punct, other = match.groups()
        if other is not None:
            return None, position
        if punct == "{":
            stack.append([])
        elif punct == "}":
            done = stack.pop()
            stack[-1].append(done)
            if len(stack) == 1:
                return stack[0][0], position
        elif punct == ",":
            continue
        elif raw is not None:
            stack[-1].append(raw_text)
        elif string is not None:
            stack[-1].append(unescape_c(string))
        elif number is not None:
            text = number.rstrip("FfUuLl")
            stack[-1].append(float(text) if any(c in text for c in ".eE") else int(text))
        elif word is not None:
            stack[-1].append({"true": True, "false": False, "nullptr": None}[word])


def to_json(value):
    """nlohmann's rule for initialiser lists: a list of [text, value] pairs is an object."""
    if isinstance(value, list):
        if value and all(isinstance(v, list) and len(v) == 2 and isinstance(v[0], str) for v in value):
            return {v[0]: to_json(v[1]) for v in value}
        return [to_json(v) for v in value]
    return value


def commands_of(source):
    lines = []
    for match in re.finditer(r"\bSend\(\s*\{", source):
        parsed, _ = parse_braced(source, match.end() - 1)
        if parsed is not None:
            command = to_json(parsed)
            if isinstance(command, dict) and "cmd" in command:
                lines.append(compact(command))
    # Lines sent as they are (refused input included): raw and ordinary string literals in SendLine
    # calls and in tables of lines.
    for match in re.finditer(r'R"\((.*?)\)"', source, re.S):
        text = match.group(1)
        if '"cmd"' in text and "\n" not in text:
            lines.append(text)
    for match in re.finditer(r'"((?:[^"\\\n]|\\.)*)"', source):
        literal = match.group(0)
        try:
            text = unescape_c(literal)
        except (UnicodeDecodeError, UnicodeEncodeError, ValueError):
            continue
        if text.startswith("{") and '"cmd"' in text:
            lines.append(text)
    return lines


def objects_of(value):
    if isinstance(value, dict):
        yield value
        for child in value.get("children", []) if isinstance(value.get("children"), list) else []:
            yield from objects_of(child)


def pieces_of(document):
    """One-object scenes, the first of each set of component kinds (children left out)."""
    roots = document.get("objects") if isinstance(document.get("objects"), list) else [document]
    seen = set()
    for root in roots:
        for item in objects_of(root):
            kinds = tuple(sorted(c.get("type", "") for c in item.get("components", []) if isinstance(c, dict)))
            key = (kinds, item.get("template"))
            if key in seen or key == ((), None):
                continue
            seen.add(key)
            piece = {name: value for name, value in item.items() if name != "children"}
            text = compact({"objects": [piece]})
            if len(text.encode("utf-8")) <= MAX_PIECE:
                yield text


def runs_of(lines, limit):
    run = []
    size = 0
    for line in lines:
        length = len(line.encode("utf-8")) + 1
        if run and size + length > limit:
            yield run
            run, size = [], 0
        run.append(line)
        size += length
    if run:
        yield run


def add_hand_made(fuzz, out):
    for kind in ("scene", "driver", "prefs", "replay"):
        for path in sorted((fuzz / "corpus" / kind).glob("*.*")):
            shutil.copyfile(path, out / kind / ("hand-%s" % path.name))
        for path in sorted((fuzz / "corpus" / kind / "found").glob("*")):
            shutil.copyfile(path, out / kind / ("found-%s" % path.name))
        extra = fuzz / "dict" / ("%s.dict" % kind)
        if extra.exists():
            with open(out / ("%s.dict" % kind), "a", encoding="utf-8") as dictionary:
                dictionary.write(extra.read_text(encoding="utf-8"))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source", required=True, type=pathlib.Path, help="the project's folder")
    parser.add_argument("--out", required=True, type=pathlib.Path, help="where the seeds go (replaced)")
    arguments = parser.parse_args()
    source = arguments.source
    out = arguments.out
    shutil.rmtree(out, ignore_errors=True)
    (out / "scene").mkdir(parents=True)
    (out / "driver").mkdir(parents=True)
    (out / "prefs").mkdir(parents=True)
    (out / "replay").mkdir(parents=True)

    scene_tokens = set()
    scene_seeds = 0
    for folder in ("scenes", "templates"):
        for path in sorted((source / "content" / folder).glob("*.json")):
            try:
                document = json.loads(path.read_text(encoding="utf-8"))
            except (ValueError, UnicodeDecodeError):
                continue
            collect_tokens(document, scene_tokens)
            (out / "scene" / ("%s-%s.json" % (folder, path.stem))).write_text(compact(document), encoding="utf-8")
            scene_seeds += 1
            for number, piece in enumerate(pieces_of(document)):
                (out / "scene" / ("piece-%s-%s-%03d.json" % (folder, path.stem, number))).write_text(
                    piece, encoding="utf-8")
                scene_seeds += 1
    write_dict(out / "scene.dict", scene_tokens)

    driver_tokens = set()
    all_lines = set()
    for path in sorted((source / "tests").rglob("*.cpp")):
        lines = commands_of(path.read_text(encoding="utf-8", errors="replace"))
        if not lines:
            continue
        for number, run in enumerate(runs_of(lines, MAX_SEQUENCE)):
            (out / "driver" / ("sequence-%s-%02d.txt" % (path.stem, number))).write_text(
                "\n".join(run) + "\n", encoding="utf-8")
        all_lines.update(lines)
    for number, line in enumerate(sorted(all_lines)):
        (out / "driver" / ("line-%03d.txt" % number)).write_text(line + "\n", encoding="utf-8")
        try:
            collect_tokens(json.loads(line), driver_tokens)
        except ValueError:
            pass
    write_dict(out / "driver.dict", driver_tokens)
    write_dict(out / "prefs.dict", set())
    replay_tokens = set()
    for path in sorted((source / "fuzz" / "corpus" / "replay").glob("*.*")):
        for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
            try:
                collect_tokens(json.loads(line), replay_tokens)
            except ValueError:
                pass
    write_dict(out / "replay.dict", replay_tokens)
    add_hand_made(source / "fuzz", out)
    print("fuzz seeds: %d content seeds, %d driver lines" % (scene_seeds, len(all_lines)))


if __name__ == "__main__":
    main()
