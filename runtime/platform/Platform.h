// The one place that knows whether the game runs in a desktop window or in a browser.
//
// CMake compiles exactly one implementation: DesktopPlatform.cpp, or WebPlatform.cpp in
// the WebAssembly build. Game code never asks which one it got; the window, the engine
// and the scene manager ask these functions instead of testing for a platform.
//
//                      desktop                        browser
//   scene loads        a worker thread                a step per frame on the main thread
//   save folder        the XDG data folder            an IndexedDB-backed folder
//   after a save       nothing more                   copied to IndexedDB
//   frames             a loop until the game stops    one per animation frame
//   paced by           the window, to the display     the browser
//   screen pixels      the window's output            the canvas's CSS size x devicePixelRatio
//   a smaller picture  a texture, copied up           a smaller canvas the page scales up
//   pictures           decoded when first drawn       also ahead, one per frame
//   after a scene      freed memory given back        kept (a page's memory only grows)
//   a finger's control 7 mm at the display's DPI      44 CSS pixels
//   content            all here at the start          the menus' first, a scene's when asked
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/content/SceneManager.h"

struct SDL_Window;
struct SDL_Renderer;

namespace rt {

class ContentArrival;
class FileOps;

namespace platform {

// How the window's scene loads run: a browser page has no threads to give.
SceneManager::LoadMode windowLoadMode();

// The name of the progress file in the save folder.
inline constexpr std::string_view kProgressFileName = "progress.save";

// The file the player's progress lives in, in the save folder; empty when there is no
// folder (progress then stays in memory).
std::string progressFile();

// The file operations of the progress store. A browser's save folder only outlives
// the page once it is copied to IndexedDB, so there the store's last step of every
// write-out (making the folder durable) starts that copy.
FileOps& saveFileOps();

// Copies the save folder to lasting storage now (a page being hidden or closed); the
// store's own write-out does the rest. Nothing to do on a desktop.
void keepProgress();

// Whether the window decodes the game's pictures ahead of their first use, one per
// frame: in a browser a level's first frame would otherwise decode all of its own.
bool loadsPicturesAhead();

// After a scene change has freed the last scene and the new one's load: gives the
// memory the allocator keeps free back to the system. The C library keeps what a load
// freed between what stays, and level after level a window's memory would creep up.
void returnFreedMemory();

// Whether the platform paces the frames itself (a browser's animation frames); where it
// does not, the window sleeps to the display's refresh.
bool pacesFrames();

// The screen's size in pixels, which the world sees whatever the picture is drawn in: on
// a desktop the window's output; in a browser the canvas's CSS size times the device's
// pixels per CSS pixel, as SDL sizes the canvas when every pixel is drawn.
struct ScreenPixels {
    int width = 0, height = 0;
};
ScreenPixels screenPixels(SDL_Renderer* renderer);

// Draws the picture at 1/divisor of the screen's pixels from the next frames on. A
// browser makes its canvas that much smaller and lets the page scale it up (then the
// renderer's output is smaller than the screen); a desktop's window keeps its pixels and
// the renderer scales its own buffer up. A frame that would draw just what the last
// one drew is never drawn again, on either: a shown picture (a WebGL canvas left alone
// included) stays on the screen until the next.
void setDrawDivisor(int divisor);

// Where the window's content comes after start-up (runtime/content/ContentArrival.h):
// a browser page downloads a scene's files when the scene is first asked for. Null
// where all of content/ is there from the start.
ContentArrival* contentArrival();

// The height in the window's pixels of a control a finger can press, about 7 mm: 44 CSS
// pixels in a browser (at its device pixel ratio), from the display's density on a
// desktop; 0 where the system does not know it (then layers are drawn as laid out).
float touchTargetPixels(SDL_Window* window);

// Runs frame() until it returns false, then finish(); returns finish()'s status. A
// browser cannot loop: there frame() runs once per animation frame after this returns,
// so everything frame() and finish() use must outlive the caller.
int runFrames(std::function<bool()> frame, std::function<int()> finish);

}  // namespace platform
}  // namespace rt
