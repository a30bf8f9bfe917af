// How finely the game draws: the screen's size stays the world's (layouts, cameras and
// the simulation read it), while the picture may be drawn into a buffer a whole number
// of times smaller and scaled up by whole pixels, nearest-neighbour, to fill the screen.
//
// Pixel art drawn at a fixed reference scale needs no more pixels than it has: filling
// the rest costs a software-drawing device (or a phone's GPU) most of its frame. The
// divisor draws
//   - no finer than one pixel per point (a CSS pixel, a window coordinate): finer than
//     that the eye cannot tell art pixels of three device pixels from four,
//   - and no more than `maxLines` lines, the most the art gains anything from,
// as long as every art pixel stays at least one drawn pixel (the screen's height holds
// `artLines` of them); 1 where the screen has no pixels to spare.
#pragma once

namespace rt {

struct DrawScale {
    int artLines = 0;     // art pixels from the top of the screen to the bottom
    int maxLines = 1080;  // the most lines worth drawing, whatever the density
};

// Screen pixels per drawn pixel, on each axis, for a screen of width x height pixels
// with `pixelsPerPoint` of them to a point.
int drawDivisor(int width, int height, float pixelsPerPoint, const DrawScale& scale);

// The buffer's size along an axis of `pixels` screen pixels: whole drawn pixels covering it.
inline int drawnPixels(int pixels, int divisor) { return divisor > 1 ? (pixels + divisor - 1) / divisor : pixels; }

}  // namespace rt
