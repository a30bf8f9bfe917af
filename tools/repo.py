"""What every content generator shares: where the repository and its content/ folder are,
the one way a JSON file is written, and the check that a run reproduces content/.

A generator in tools/<group>/ finds this module with

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    import repo

Generators read what they build on from the repository's content/ and write into the
folder given by --out (content/ by default), so a run into a temporary folder can be
compared with what is committed.
"""
import argparse
import filecmp
import io
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")

# JSON layouts. INDENTED suits files people read and diff (scenes, templates, maps);
# ONE_LINE suits the small sidecars beside images; ROWS keeps a list-heavy file readable
# and short: top-level keys one per line, each entry of a list on a line of its own.
INDENTED, ONE_LINE, ROWS = "indented", "one line", "rows"


def _rows(data):
    lines = []
    for k, v in data.items():
        if isinstance(v, list):
            body = ",\n".join("  " + json.dumps(e) for e in v)
            lines.append(" %s: [\n%s\n ]" % (json.dumps(k), body))
        else:
            lines.append(" %s: %s" % (json.dumps(k), json.dumps(v)))
    return "{\n" + ",\n".join(lines) + "\n}"


def write_json(path, data, layout=INDENTED):
    """Writes `data` to `path` with a final newline, making folders as needed; the same
    data always gives the same bytes. Returns `path`."""
    if layout == INDENTED:
        text = json.dumps(data, indent=1)
    elif layout == ONE_LINE:
        text = json.dumps(data)
    elif layout == ROWS:
        text = _rows(data)
    else:
        raise ValueError("unknown JSON layout %r" % (layout,))
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write(text + "\n")
    return path


def shown(path):
    """A path as a person wants to read it: relative to the repository when inside it."""
    rel = os.path.relpath(os.path.abspath(path), ROOT)
    return path if rel.startswith("..") else rel


def parser(doc, out_help="content folder to write into (default: the repository's content/)"):
    """A command line with --out, described by the first line of the generator's doc."""
    p = argparse.ArgumentParser(description=doc.strip().splitlines()[0])
    p.add_argument("--out", default=CONTENT, help=out_help)
    return p


def content_writer(doc, argv=None):
    """Parses --out and returns write(rel, data): the JSON file <out>/<rel>, returning the
    path it wrote for printing."""
    out = parser(doc).parse_args(argv).out

    def write(rel, data):
        return shown(write_json(os.path.join(out, rel), data))
    return write


def differences(made, kept=CONTENT):
    """Every file under `made` that is missing from `kept` or differs from it byte for
    byte, as sorted paths relative to `made`."""
    wrong = []
    for folder, _, files in os.walk(made):
        for name in files:
            rel = os.path.relpath(os.path.join(folder, name), made)
            there = os.path.join(kept, rel)
            if not os.path.isfile(there) or not filecmp.cmp(os.path.join(made, rel), there, shallow=False):
                wrong.append(rel)
    return sorted(wrong)


def read_png(source):
    """(width, height, rows of (r, g, b, a)) of an 8-bit RGBA PNG, given as a path or as
    bytes. Anything else, or a file whose chunks fail their checksums, raises ValueError."""
    from PIL import Image  # only the checks read images, so only they need Pillow
    if isinstance(source, bytes):
        data, name = source, "PNG data"
    else:
        with open(source, "rb") as f:
            data, name = f.read(), source
    # IHDR: bit depth 8, colour type 6 (RGBA), standard compression and filters, no interlace
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[24:29] != b"\x08\x06\x00\x00\x00":
        raise ValueError("%s: not an 8-bit RGBA PNG" % name)
    try:
        with Image.open(io.BytesIO(data)) as im:
            im.verify()
        with Image.open(io.BytesIO(data)) as im:
            w, h = im.size
            pixels = list(im.getdata())
    except (OSError, SyntaxError) as e:
        raise ValueError("%s: %s" % (name, e)) from None
    return w, h, [pixels[y * w:(y + 1) * w] for y in range(h)]
