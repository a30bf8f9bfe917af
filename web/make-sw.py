#!/usr/bin/env python3
"""Puts the page into a built web site and writes its offline service worker.

    python3 web/make-sw.py SITE_DIR

Copies the page's files from this folder (everything but the build helpers: *.py, *.md)
into SITE_DIR, then writes SITE_DIR/sw.js from this folder's sw.js with the list of
every file of the site and a version made from their contents. Run it after the game's
own files are in SITE_DIR; running it again on an unchanged site writes the same bytes.
"""
import hashlib
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# Build helpers that stay out of the site.
NOT_PAGE = (".py", ".md")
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
            if name.startswith(".") or name.endswith(NOT_PAGE) or rel in NOT_CACHED:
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


def fill(template, version, urls):
    listing = "[\n" + "".join('  "%s",\n' % u for u in urls) + "]"
    out, n1 = re.subn(r"^const VERSION = .*$", 'const VERSION = "%s";' % version, template, count=1, flags=re.M)
    out, n2 = re.subn(r"^const FILES = .*$", lambda _: "const FILES = %s;" % listing, out, count=1, flags=re.M)
    if n1 != 1 or n2 != 1:
        sys.exit("%s: the VERSION and FILES lines are missing" % os.path.join(HERE, "sw.js"))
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
    # "./" is how a player's browser asks for the page when the address names the folder.
    urls = ["./"] + files
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(fill(template, version_of(site, files, template), urls))
    print("make-sw.py: %d files cached offline" % len(urls))


if __name__ == "__main__":
    main()
