#!/usr/bin/env python3
"""Fails when a string of the game's vocabulary is spelt out as a literal in game/.

Every string literal of game/frame/Vocabulary.h is a name of the vocabulary. Any other
source file under game/ that writes one of them as a quoted literal is reported with
its file, line and the constant to use instead. Comments and #include lines are not
code, and two kinds of literal name C++ things rather than game objects and are left
alone: a class registration (`add<Level3>("Level3")`) and a field or method in a class
description (`c.field("move", &Hero::movement, &HeroMovement::move)`).

usage: check_vocabulary.py ROOT [--expect FILE]
  ROOT      the folder that holds game/
  --expect  compare the findings (one "path:line: literal" a line) with FILE instead of
            failing on them; used to test this check on a small tree of its own
"""
import pathlib
import re
import sys

HEADER = pathlib.Path("game/frame/Vocabulary.h")


def literals(text):
    """Yields (offset, end, content) of every string literal outside comments."""
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
        elif c == "'":
            # A character literal; a digit separator (1'000) is one too short to matter.
            j = i + 1
            while j < n and text[j] not in "'\n":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif c == '"' and i > 0 and text[i - 1] == "R" and "(" in text[i:i + 18]:
            # A raw string: R"delim( ... )delim"
            delim = text[i + 1:text.index("(", i)]
            close = text.find(")" + delim + '"', i)
            end = n if close < 0 else close + len(delim) + 2
            yield i, end, text[i + 2 + len(delim):close if close >= 0 else n]
            i = end
        elif c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                if text[j] == "\n":
                    break
                j += 2 if text[j] == "\\" else 1
            yield i, j + 1, text[i + 1:j]
            i = j + 1
        else:
            i += 1


def vocabulary(header_text):
    """Maps each string of the header to the names code may use for it."""
    names = {}
    namespace = None
    helper = {}
    for m in re.finditer(r"namespace\s+(\w+)\s*\{|constexpr\s+std::string_view\s+(\w+)\s*\(", header_text):
        if m.group(1):
            namespace = m.group(1)
        elif namespace:
            helper.setdefault(namespace, m.group(2))
    namespace = None
    marks = [(m.start(), m.group(1)) for m in re.finditer(r"namespace\s+(\w+)\s*\{", header_text)]
    for start, end, value in literals(header_text):
        for pos, ns in marks:
            if pos < start:
                namespace = ns
        before = header_text[max(0, start - 200):start]
        named = re.search(r"(\w+)\s*=\s*$", before)
        name = f"{namespace}::{named.group(1)}" if named else f"{namespace}::{helper.get(namespace, '?')}(...)"
        names.setdefault(value, []).append(name)
    return {value: " or ".join(spellings) for value, spellings in names.items()}


def is_cxx_name(text, start, end, value):
    """A literal that names a class being registered or a member being described."""
    # The member, or the member of a part (`c.field("move", &Hero::movement, &HeroMovement::move)`).
    after = re.match(r"\s*,\s*&\s*\w+::(\w+)(?:\s*,\s*&\s*\w+::(\w+))?", text[end:])
    if after and (after.group(2) or after.group(1)) == value:
        return True
    before = re.search(r"add\s*<\s*(\w+)\s*>\s*\(\s*$", text[max(0, start - 200):start])
    return bool(before and before.group(1) == value)


def findings(root):
    header = root / HEADER
    if not header.is_file():
        sys.exit(f"{header}: the vocabulary header is missing")
    names = vocabulary(header.read_text(encoding="utf-8"))
    if not names:
        sys.exit(f"{header}: no strings found in the vocabulary header")
    found = []
    for path in sorted((root / "game").rglob("*")):
        if path.suffix not in (".h", ".hpp", ".cpp", ".cc") or path == header:
            continue
        text = path.read_text(encoding="utf-8")
        for start, end, value in literals(text):
            if value not in names or is_cxx_name(text, start, end, value):
                continue
            line_start = text.rfind("\n", 0, start) + 1
            if text[line_start:start].lstrip().startswith("#include"):
                continue
            line = text.count("\n", 0, start) + 1
            found.append((path.relative_to(root).as_posix(), line, value, names[value]))
    return found


def main(argv):
    if len(argv) not in (2, 4) or (len(argv) == 4 and argv[2] != "--expect"):
        sys.exit(__doc__)
    root = pathlib.Path(argv[1])
    found = findings(root)
    if len(argv) == 4:
        expected = pathlib.Path(argv[3]).read_text(encoding="utf-8").split("\n")
        got = [f'{p}:{line}: "{v}" -> {name}' for p, line, v, name in found]
        want = [e for e in expected if e.strip()]
        if got != want:
            print("the vocabulary check found:\n  " + "\n  ".join(got))
            print("but should have found:\n  " + "\n  ".join(want))
            return 1
        return 0
    for p, line, value, name in found:
        print(f'{p}:{line}: "{value}" is a name of the game; write {name} from {HEADER.as_posix()}')
    if found:
        print(f"{len(found)} literal(s) of the vocabulary outside {HEADER.as_posix()}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
