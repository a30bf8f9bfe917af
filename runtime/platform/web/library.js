// SDL sizes the canvas at emscripten_get_device_pixel_ratio() pixels per CSS pixel (and
// reports a display's DPI by it, which the game never asks). When the game draws at a whole fraction of the
// device's pixels (rt::platform::setDrawDivisor sets Module.mirageDrawDivisor), SDL gets
// the canvas's ratio instead, so the canvas, SDL's idea of it and the renderer's viewport
// all agree on the smaller size; the page's stylesheet stretches the canvas over the
// viewport, nearest-neighbour. The game reads the device's own ratio itself.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return ratio / (Module.mirageDrawDivisor || 1);
  },
});
