#!/usr/bin/env python3
"""Puts the page into a built web site and writes its offline service worker.

    python3 web/make-sw.py SITE_DIR

Copies the page's files from this folder (everything but the build helpers: *.py, *.md)
into SITE_DIR, then writes SITE_DIR/sw.js from this folder's sw.js with the list of
every file of the site and a version made from their contents. The files split in two:
those the first menu needs (the worker caches them as it installs) and the content packs
that come later (content/packs.json, scripts/web-packs), which it fetches in the
background once it runs, in the order packs.json gives. Compressed copies (.br, .gz) are
the server's business and stay out. Run it after the game's own files are in SITE_DIR;
running it again on an unchanged site writes the same bytes.
"""
import json
import hashlib
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# Build helpers that stay out of the site.
NOT_PAGE = (".py", ".md")
# A server's compressed copies of the site's files.
COPIES = (".br", ".gz")
# Never cached: the worker itself (the browser checks it for updates on its own).
NOT_CACHED = {"sw.js"}


def page_files():
    for root, dirs, files in os.walk(HERE):
        dirs[:] = sorted(d for d in dirs if not d.startswith((".", "__")))
        for name in sorted(files):
            if name.startswith(".") or name.endswith(NOT_PAGE):
                continue
            yield os.path.relpath(os.path.join(root, name), HERE)


def copy_page(site):
    for rel in page_files():
        dst = os.path.join(site, rel)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copyfile(os.path.join(HERE, rel), dst)


def site_files(site):
    out = []
    for root, dirs, files in os.walk(site):
        dirs[:] = [d for d in dirs if not d.startswith(".")]
        for name in files:
            rel = os.path.relpath(os.path.join(root, name), site).replace(os.sep, "/")
            if name.startswith(".") or name.endswith(NOT_PAGE + COPIES) or rel in NOT_CACHED:
                continue
            out.append(rel)
    return sorted(out)


def version_of(site, files, template):
    h = hashlib.sha256(template.encode())
    for rel in files:
        h.update(rel.encode() + b"\0")
        with open(os.path.join(site, rel), "rb") as f:
            h.update(hashlib.sha256(f.read()).digest())
    return h.hexdigest()[:16]


def later_packs(site):
    """The content packs after the first, in the order they are fetched."""
    try:
        with open(os.path.join(site, "content", "packs.json"), encoding="utf-8") as f:
            manifest = json.load(f)
    except FileNotFoundError:
        return []
    except (OSError, ValueError) as e:
        sys.exit("make-sw.py: %s/content/packs.json: %s" % (site, e))
    return [p["url"] for p in manifest["packs"] if p["name"] != manifest["first"]]


def fill(template, version, urls, later):
    def listing(items):
        return "[\n" + "".join('  "%s",\n' % u for u in items) + "]"
    out, n1 = re.subn(r"^const VERSION = .*$", 'const VERSION = "%s";' % version, template, count=1, flags=re.M)
    out, n2 = re.subn(r"^const FILES = .*$", lambda _: "const FILES = %s;" % listing(urls), out, count=1, flags=re.M)
    out, n3 = re.subn(r"^const LATER = .*$", lambda _: "const LATER = %s;" % listing(later), out, count=1, flags=re.M)
    if n1 != 1 or n2 != 1 or n3 != 1:
        sys.exit("%s: the VERSION, FILES and LATER lines are missing" % os.path.join(HERE, "sw.js"))
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make-sw.py SITE_DIR")
    site = sys.argv[1]
    if not os.path.isfile(os.path.join(site, "mirage.js")):
        sys.exit("make-sw.py: %s has no mirage.js: build the game into it first" % site)
    copy_page(site)
    with open(os.path.join(HERE, "sw.js"), encoding="utf-8") as f:
        template = f.read()
    files = site_files(site)
    later = [u for u in later_packs(site) if u in files]
    # "./" is how a player's browser asks for the page when the address names the folder.
    urls = ["./"] + [f for f in files if f not in later]
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(fill(template, version_of(site, files, template), urls, later))
    print("make-sw.py: %d files cached offline, %d of them in the background" % (len(urls) + len(later), len(later)))


if __name__ == "__main__":
    main()
