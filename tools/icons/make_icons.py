#!/usr/bin/env python3
"""Makes the home-screen icons of the web app from the game's own sprites: the hero
standing on desert ground under the menu's sky.

    python3 tools/icons/make_icons.py [OUT_DIR]     (default: web/icons)

Each icon is first composed at a small "art" size in the sprites' own pixels and then
enlarged nearest-neighbour, so it keeps the game's pixel look. The maskable icon leaves
the hero inside the middle 80 % circle that launchers keep whatever shape they cut.
Same input, same bytes: nothing here is random.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tools", "art"))

from raster import Canvas, load_png, save_png  # noqa: E402

SPRITES = os.path.join(REPO, "content", "sprites")


def sprite(name):
    return load_png(os.path.join(SPRITES, name + ".png"))


def cover(src, w, h):
    """`src` stretched nearest-neighbour to exactly w x h."""
    out = Canvas(w, h)
    for y in range(h):
        sy = y * src.h // h
        for x in range(w):
            out.p[y * w + x] = src.p[sy * src.w + x * src.w // w]
    return out


def tile_row(canvas, tile, y, rows=1):
    for r in range(rows):
        for x in range(0, canvas.w, tile.w):
            canvas.blit(tile, x, y + r * tile.h)


def compose(art):
    """The scene at `art` x `art` sprite pixels; the ground is a quarter of the height."""
    c = Canvas(art, art)
    ground_y = art - art // 4
    c.blit(cover(sprite("theme_desert/bg_sky"), art, ground_y), 0, 0)
    far = sprite("theme_desert/bg_far")
    far_h = far.h * art // far.w
    c.blit(cover(far, art, far_h), 0, ground_y - far_h)
    tile_row(c, sprite("theme_desert/ground_top"), ground_y)
    hero = sprite("hero/preview")
    # The sprite's pivot is at its feet; a couple of pixels sink into the sand's top edge.
    c.blit(hero, (art - hero.w) // 2, ground_y - hero.h + 2)
    return c


def enlarge(art_canvas, size):
    return cover(art_canvas, size, size)


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "web", "icons")
    # 96 art pixels: the hero (64 high) fills two thirds of an ordinary icon.
    plain = compose(96)
    # 128 art pixels: the hero's diagonal (about 76) sits well inside the 102-pixel
    # circle a maskable icon promises to show.
    maskable = compose(128)
    save_png(os.path.join(out_dir, "icon-192.png"), enlarge(plain, 192))
    save_png(os.path.join(out_dir, "icon-512.png"), enlarge(plain, 512))
    save_png(os.path.join(out_dir, "icon-maskable-512.png"), enlarge(maskable, 512))


if __name__ == "__main__":
    main()
