// Drawing, cameras, visibility and smooth motion. Pictures are drawn by SDL's software
// renderer into a surface (no window or display needed) and read back pixel by pixel;
// visibility and the sprite catalog run headless, as in the headless runner.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/host/Engine.h"
#include "runtime/physics/Body.h"
#include "runtime/render/Camera.h"
#include "runtime/render/DrawScale.h"
#include "runtime/render/Drawing.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/SdlPainter.h"
#include "runtime/render/SpriteCatalog.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/Visibility.h"
#include "support/TestWorld.h"

namespace {

using testing_support::freshDir;
using testing_support::writeFile;

// Counts the onLeftView calls its object gets; start() registers it by name so that scenes and
// prefabs can hold one.
class LeftViewProbe : public rt::Component {
public:
    void onLeftView() { ++calls; }
    int calls = 0;
};

// Moves its object one unit right at every physics step, as a camera follows the player.
class StepMover : public rt::Component {
public:
    // Runs at the fixed step, not per frame: frames of 0.02 and 0.03 s make one step each and
    // leave 0.01 s, half a step, over.
    void onPhysicsStep() { object().setPosition(object().position() + rt::Vec3{1, 0, 0}); }
};

// Channels are ints so that a failed check prints numbers, not characters. Alpha takes part in the
// comparison and is 255 unless given.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};
// GoogleTest prints the colours of a failed comparison through this.
std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
const Rgba kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0},
    kWhite{255, 255, 255}, kMagenta{255, 0, 255}, kClear{0, 0, 0, 0};

// A PNG of w x h pixels coloured by paint(x, y), y counting down from the top row.
void writePng(const std::filesystem::path& path, int w, int h, const std::function<Rgba(int, int)>& paint) {
    // The sprites' and fonts' folders do not exist in a fresh content folder, so they are made on
    // the way.
    std::filesystem::create_directories(path.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // A failed ASSERT returns from this helper only; the test that called it is marked failed but
    // runs on.
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba c = paint(x, y);
            // Rows are found by the pitch, in bytes, because a surface's rows may be longer than 4
            // * w.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            row[x] = SDL_MapRGBA(s->format, Uint8(c.r), Uint8(c.g), Uint8(c.b), Uint8(c.a));
        }
    ASSERT_EQ(IMG_SavePNG(s, path.string().c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
}

// Gravity off and the game's sorting layers; sprites are 8 pixels to the unit.
const char* kRuntime = R"({"fixedStep": 0.02, "gravity": [0, 0], "maxStepsPerFrame": 5,
  "sortingLayers": ["Sky", "Ground", "Default", "Characters"]})";

// A content folder with small sprites, booted through the Engine as the game is (so
// visibility is the Engine's own), and a 64 x 64 surface on which a camera with
// viewHeight 8 at the origin shows world (x, y) at pixel (32 + 8x, 32 - 8y).
class RenderWorld {
public:
    // Only writes files: the two JSON files and seven small pictures. Nothing is read before
    // start(), so a test can add or replace files between the two.
    RenderWorld() : dir_(freshDir("render")) {
        writeFile(dir_ / "runtime.json", kRuntime);
        writeFile(dir_ / "scenes.json", R"({"scenes": [{"name": "Test", "file": "scenes/Test.json"}]})");
        // The inner function takes the colour by value; a reference to the parameter would dangle
        // once solid has returned.
        auto solid = [](Rgba c) { return [c](int, int) { return c; }; };
        sprite("red", 8, 8, solid(kRed));
        sprite("blue", 8, 8, solid(kBlue));
        sprite("white", 8, 8, solid(kWhite));
        // Left half red, right half green, pivot on the left edge.
        sprite("halves", 8, 8, [](int x, int) { return x < 4 ? kRed : kGreen; },
               R"({"pixelsPerUnit": 8, "pivot": [0, 0.5]})");
        // Top half red, bottom half green.
        sprite("tall", 8, 8, [](int, int y) { return y < 4 ? kRed : kGreen; });
        sprite("tile", 8, 8, [](int x, int) { return x < 4 ? kYellow : kBlue; });
        // Two frames of 8 x 8 side by side, each one unit wide: frame 0 is red, frame 1 green.
        sprite("sheet", 16, 8, [](int x, int) { return x < 8 ? kRed : kGreen; }, R"({"pixelsPerUnit": 8, "frames": 2})");
    }
    // Takes things down in the reverse order of use: Drawing lets go of its pointers first, then
    // the painter goes before the renderer it was built on, that before the SDL renderer, and that
    // before the surface it draws into. The folder goes last, after the engine. The checks allow
    // for a world that was never started or never drew.
    ~RenderWorld() {
        if (engine_) world().system<rt::Drawing>().setTarget(nullptr, nullptr);
        painter_.reset();
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }

    // Files go under sprites/test, so scenes name the picture "test/" and its name. With the
    // default sidecar 8 pixels are one unit; an empty sidecar writes no JSON file at all.
    void sprite(const std::string& name, int w, int h, const std::function<Rgba(int, int)>& paint,
                const std::string& sidecar = R"({"pixelsPerUnit": 8})") {
        writePng(dir_ / "sprites" / "test" / (name + ".png"), w, h, paint);
        if (!sidecar.empty()) writeFile(dir_ / "sprites" / "test" / (name + ".json"), sidecar);
    }
    void file(const std::string& relative, const std::string& text) { writeFile(dir_ / relative, text); }

    // Boots and loads a scene of these objects (a JSON list), after a camera named
    // "Camera" unless `camera` is false.
    void start(const std::string& objects, bool camera = true) {
        std::string cam = R"({"name": "Camera", "position": [0, 0, -10], "components": [
            {"class": "Camera", "viewHeight": 8, "backgroundColor": [0, 0, 0, 1]}]})";
        // The comma is added only when objects follow the camera, so that an empty list is still
        // valid JSON.
        file("scenes/Test.json", "{\"objects\": [" + (camera ? cam + (objects.empty() ? "" : ",") : "") + objects + "]}");
        // The registry is filled before the engine is built on it, so that the class names in the
        // scene are known when it loads.
        rt::registerRuntimeClasses(registry_);
        registry_.add<LeftViewProbe>("LeftViewProbe");
        registry_.add<StepMover>("StepMover");
        rt::EngineOptions eo;
        eo.contentDir = dir_.string();
        eo.echoLog = false;
        engine_ = std::make_unique<rt::Engine>(registry_, eo);
        rt::Problems problems;
        ASSERT_TRUE(engine_->boot(problems));
        // Booting can succeed and still list problems; each of them fails the test here.
        for (const auto& p : problems.list()) ADD_FAILURE() << p.text();
        ASSERT_TRUE(engine_->scenes().loadNow(world(), "Test"));
    }

    // Valid only after start(), which makes the engine.
    rt::World& world() { return engine_->world(); }
    // Replaces the scene, as a level change does.
    bool load(const std::string& scene) { return engine_->scenes().loadNow(world(), scene); }
    // Active or not.
    rt::GameObject& named(const std::string& name) {
        // The first object of that name wins. A missing one throws instead of returning null, so
        // that callers can use the reference unchecked.
        for (rt::GameObject* o : world().objects())
            if (o->name() == name) return *o;
        throw std::runtime_error("no object named " + name);
    }

    // Made on first use and then kept. The value of gather is read once, here, so a test must set
    // it before its first draw.
    void makeRenderer() {
        if (sdl_) return;
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        // SDL's software renderer writes straight into surface_, which is why pixel() can read the
        // picture from there.
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(sdl_, nullptr) << SDL_GetError();
        renderer_ = std::make_unique<rt::Renderer>(sdl_);
        renderer_->setBatching(gather);
    }
    void draw() {
        makeRenderer();
        // The size is set when drawing, not in start(), so the tests that never draw keep the
        // default screen.
        world().setScreen(64, 64);
        renderer_->drawWorld(world());
        if (gather) renderer_->show(false);  // sends what was gathered
        // SDL queues its drawing; without the flush the surface could still hold the picture from
        // before.
        SDL_RenderFlush(sdl_);
    }
    // Copies from one texture in a row reach SDL as one call, as on a GPU renderer.
    bool gather = false;
    void flush() { SDL_RenderFlush(sdl_); }
    // The first call draws a frame if none was drawn yet, so the renderer's counters need not
    // start at zero.
    rt::Renderer& renderer() {
        if (!renderer_) draw();
        return *renderer_;
    }
    // Decodes one more picture ahead of its use (rt::Renderer::loadAhead).
    bool loadAhead() {
        // Makes the renderer without drawing, so that pictures can be decoded before the first
        // frame uses them.
        makeRenderer();
        return renderer_->loadAhead(world());
    }
    // Needs a renderer: draw first.
    long drawCalls() const { return renderer_->drawCalls(); }
    const std::filesystem::path& dir() const { return dir_; }
    // The first call draws the world. A test that counts draw calls must get the painter before it
    // notes the count.
    rt::SdlPainter& painter() {
        if (!painter_) {
            draw();
            painter_ = std::make_unique<rt::SdlPainter>(*renderer_, world());
        }
        return *painter_;
    }
    // Reads the surface as it is now; draw() or flush() must have run since the last drawing. The
    // pitch is in bytes, so a quarter of it is the row's length in pixels. The coordinates are not
    // checked.
    Rgba pixel(int x, int y) const {
        Uint32 v = static_cast<const Uint32*>(surface_->pixels)[y * surface_->pitch / 4 + x];
        Uint8 r, g, b, a;
        SDL_GetRGBA(v, surface_->format, &r, &g, &b, &a);
        return {r, g, b, a};
    }
    // World y points up and pixel rows count down, hence the minus. World (1, 1) is pixel (40,
    // 24). Rounding is by floor, so a point belongs to the pixel it lies in also left of the
    // surface, where a cast would pull it to 0.
    Rgba at(float x, float y) const {
        return pixel(static_cast<int>(std::floor(32 + 8 * x)), static_cast<int>(std::floor(32 - 8 * y)));
    }
    // Log lines (warnings and errors) that mention `text`.
    int logLinesAbout(const std::string& text) {
        // Counts lines, not mentions: a line that holds the text twice adds one.
        int n = 0;
        for (const auto& line : world().log().lines()) n += line.text.find(text) != std::string::npos;
        return n;
    }

private:
    // Declared before the engine, the folder's path and the registry also outlive it if the
    // members are destroyed in the usual reverse order. The two raw SDL pointers are owned here
    // and freed in the destructor.
    std::filesystem::path dir_;
    rt::Registry registry_;
    std::unique_ptr<rt::Engine> engine_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<rt::Renderer> renderer_;
    std::unique_ptr<rt::SdlPainter> painter_;
};

// Both place and renderer are bare JSON members, without braces. Neither may be empty, because the
// commas around them are fixed.
std::string spriteObject(const std::string& name, const std::string& place, const std::string& renderer) {
    return "{\"name\": \"" + name + "\", " + place + ", \"components\": [{\"class\": \"SpriteRenderer\", " + renderer +
           "}]}";
}

// Parameterised cases are named, and printed, by their `name`.
struct {
    // GoogleTest calls this for the suffix of each test's name. It accepts letters, digits and
    // underscores there and wants the names unique, so the cases are written without blanks.
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& c) const { return c.param.name; }
} caseName;
// Limited to types with a name, so that other parameter types keep GoogleTest's own printing.
template <class Case>
    requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// A point in world units of a camera at the origin, and the colour its pixel must have.
struct Probe {
    float x, y;
    Rgba expected;
};

// --- pixels ---

struct PlacementCase {
    // The objects are JSON for start(), which puts the usual camera in front of them.
    const char* name;
    std::string objects;
    std::vector<Probe> probes;
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

// The probes sit close to both sides of an edge. A unit sprite at (1, 1) covers pixel columns 36
// to 43: x 0.6 falls in column 36 and is red, x 0.4 in column 35 and is background.
TEST_P(Placement, SpriteLandsWhereItsTransformPivotAndFlipsPutIt) {
    RenderWorld w;
    w.start(GetParam().objects);
    w.draw();
    for (const Probe& p : GetParam().probes)
        EXPECT_EQ(w.at(p.x, p.y), p.expected) << "at world (" << p.x << ", " << p.y << ")";
}

// The sprite "halves" has its pivot on the left edge, so a mirror swings it to the other side of
// its object instead of turning it in place: red moves from 0.25 to -0.25, green from 0.75 to
// -0.75. Under the mirrored parent the child at 1 stands at world -1 and extends left, so red is
// at -1.25 and green at -1.75. Turned by 90 degrees, the sprite that pointed right points up.
INSTANTIATE_TEST_SUITE_P(
    Render, Placement,
    ::testing::Values(
        PlacementCase{"CentredOnItsObject", spriteObject("s", "\"position\": [1, 1]", "\"sprite\": \"test/red\""),
                      {{1, 1, kRed}, {0.6f, 1, kRed}, {0.4f, 1, kBlack}, {1.6f, 1, kBlack}, {1, 1.6f, kBlack}, {1, 0.4f, kBlack}}},
        PlacementCase{"PivotOnTheLeftEdge", spriteObject("s", "\"position\": [0, 0]", "\"sprite\": \"test/halves\""),
                      {{0.25f, 0, kRed}, {0.75f, 0, kGreen}, {-0.25f, 0, kBlack}}},
        PlacementCase{"NegativeScaleMirrorsAboutThePivot",
                      spriteObject("s", "\"scale\": [-1, 1]", "\"sprite\": \"test/halves\""),
                      {{-0.25f, 0, kRed}, {-0.75f, 0, kGreen}, {0.25f, 0, kBlack}}},
        PlacementCase{"FlipXMirrorsLikeANegativeScale",
                      spriteObject("s", "\"position\": [0, 0]", "\"sprite\": \"test/halves\", \"flipX\": true"),
                      {{-0.25f, 0, kRed}, {-0.75f, 0, kGreen}, {0.25f, 0, kBlack}}},
        PlacementCase{"FlipXOnAMirroredObjectFacesRightAgain",
                      spriteObject("s", "\"scale\": [-1, 1]", "\"sprite\": \"test/halves\", \"flipX\": true"),
                      {{0.25f, 0, kRed}, {0.75f, 0, kGreen}, {-0.25f, 0, kBlack}}},
        PlacementCase{"AMirroredParentMirrorsItsChild",
                      R"({"name": "p", "scale": [-1, 1], "children": [)" +
                          spriteObject("s", "\"position\": [1, 0]", "\"sprite\": \"test/halves\"") + "]}",
                      {{-1.25f, 0, kRed}, {-1.75f, 0, kGreen}, {-0.75f, 0, kBlack}}},
        PlacementCase{"FlipYMirrorsUpsideDown",
                      spriteObject("s", "\"position\": [0, 0]", "\"sprite\": \"test/tall\", \"flipY\": true"),
                      {{0, 0.25f, kGreen}, {0, -0.25f, kRed}}},
        PlacementCase{"RotationTurnsAnticlockwise",
                      spriteObject("s", "\"rotation\": 90", "\"sprite\": \"test/halves\""),
                      {{0, 0.25f, kRed}, {0, 0.75f, kGreen}, {0.25f, -0.25f, kBlack}}},
        PlacementCase{"ScaleStretches", spriteObject("s", "\"scale\": [2, 1]", "\"sprite\": \"test/halves\""),
                      {{0.75f, 0, kRed}, {1.25f, 0, kGreen}, {2.1f, 0, kBlack}}},
        PlacementCase{"SheetFramesByNumber",
                      spriteObject("a", "\"position\": [-2, 0]", "\"sprite\": \"test/sheet\"") + "," +
                          spriteObject("b", "\"position\": [0, 0]", "\"sprite\": \"test/sheet#1\"") + "," +
                          spriteObject("c", "\"position\": [2, 0]", "\"sprite\": \"test/sheet#7\""),  // no such frame: 0
                      {{-2, 0, kRed}, {0, 0, kGreen}, {2, 0, kRed}}},
        PlacementCase{"InactiveAndHiddenAreNotDrawn",
                      R"({"name": "off", "active": false, "components": [{"class": "SpriteRenderer", "sprite": "test/red"}]},)" +
                          spriteObject("hid", "\"position\": [2, 0]", "\"sprite\": \"test/red\", \"visible\": false"),
                      {{0, 0, kBlack}, {2, 0, kBlack}}}),
    caseName);

// The settings are appended after the sprite's name in the JSON, so one that is not empty must
// begin with a comma.
struct SortCase {
    const char* name;
    std::string red, blue;  // SpriteRenderer settings of two overlapping sprites; red is made first
    float redZ, blueZ;
    Rgba onTop;
};

class Sorting : public ::testing::TestWithParam<SortCase> {};

// Red covers x from -0.5 to 0.5 and blue from 0 to 1. The probe at 0.25 lies where both are, so it
// shows which was drawn last.
TEST_P(Sorting, LayerThenOrderThenDepthThenCreation) {
    const SortCase& c = GetParam();
    auto place = [](float x, float z) { return "\"position\": [" + std::to_string(x) + ", 0, " + std::to_string(z) + "]"; };
    RenderWorld w;
    w.start(spriteObject("red", place(0, c.redZ), "\"sprite\": \"test/red\"" + c.red) + "," +
            spriteObject("blue", place(0.5f, c.blueZ), "\"sprite\": \"test/blue\"" + c.blue));
    w.draw();
    EXPECT_EQ(w.at(0.25f, 0), c.onTop);
}

// The same cases through gathered copies: mirrored, turned, scaled and cut sources must come out
// as they do when each copy is its own call. The flag is set before the first draw, when it is
// read.
TEST_P(Placement, TheSameWhenCopiesAreGatheredIntoOneCall) {
    RenderWorld w;
    w.gather = true;
    w.start(GetParam().objects);
    w.draw();
    for (const Probe& p : GetParam().probes)
        EXPECT_EQ(w.at(p.x, p.y), p.expected) << "at world (" << p.x << ", " << p.y << ")";
}

// Layers rank by their place in kRuntime's list. In LayerBeatsOrder red has order 9 but lies on
// Ground, which comes before Default, so blue covers it. In LargerZIsFurtherBack blue is made
// later and would win, but its z of 1 puts it behind. In OrderBeatsZ red lies further back and
// still wins by its order.
INSTANTIATE_TEST_SUITE_P(
    Render, Sorting,
    ::testing::Values(
        SortCase{"LaterMadeOnTop", "", "", 0, 0, kBlue},
        SortCase{"HigherLayerCovers", ", \"sortingLayer\": \"Characters\"", ", \"sortingLayer\": \"Ground\"", 0, 0, kRed},
        SortCase{"LayerBeatsOrder", ", \"sortingLayer\": \"Ground\", \"order\": 9", "", 0, 0, kBlue},
        SortCase{"HigherOrderCovers", ", \"order\": 1", "", 0, 0, kRed},
        SortCase{"LargerZIsFurtherBack", "", "", 0, 1, kRed},
        SortCase{"OrderBeatsZ", ", \"order\": 1", "", 1, 0, kRed}),
    caseName);

// The ground spans x from -1.25 to 1.25, so its tiles start at -1.25, -0.25 and 0.75; the third
// has room for its yellow half only. The post spans y from -1.25 down to -2.75: a whole tile to
// -2.25, red then green, and below it half a tile, which is red.
TEST(Render, TiledRepeatsWholeTilesFromTheTopLeftAndCutsTheLast) {
    RenderWorld w;
    // 2.5 x 1 units of the yellow|blue tile; then 1 x 1.5 units of the red-over-green one.
    w.start(spriteObject("ground", "\"position\": [0, 2]", R"("sprite": "test/tile", "drawMode": "tiled", "size": [2.5, 1])") +
            "," +
            spriteObject("post", "\"position\": [0, -2]", R"("sprite": "test/tall", "drawMode": "tiled", "size": [1, 1.5])"));
    w.draw();
    std::vector<Probe> probes = {
        {-1.1f, 2, kYellow}, {-0.5f, 2, kBlue}, {-0.1f, 2, kYellow}, {0.5f, 2, kBlue},
        {0.9f, 2, kYellow}, {1.15f, 2, kYellow},  // the cut tile keeps its left part
        {1.35f, 2, kBlack},
        {0, -1.5f, kRed}, {0, -2, kGreen},  // the whole tile on top
        {0, -2.5f, kRed},                   // the cut row below shows the tile's top
        {0, -2.85f, kBlack}};
    for (const Probe& p : probes) EXPECT_EQ(w.at(p.x, p.y), p.expected) << "at world (" << p.x << ", " << p.y << ")";
}

TEST(Render, ATiledSpriteFarLargerThanTheViewDrawsOnlyWhatTheViewShows) {
    // Near a million units each way: drawn tile by tile, the frame would never end. The tiles
    // still lie where they would: whole ones from the top-left corner (boundaries at
    // x = -0.25 and 0.75 here), mirrored with the sprite.
    struct Case {
        // A further setting of the sprite, with its leading comma, or nothing.
        const char* name;
        const char* extra;
        float yellowX, blueX;
    };
    // Half of 999998.5 is 499999.25, so the left edge and with it each tile boundary lies a
    // quarter below a whole number. Yellow runs from -0.25 to 0.25 and blue on to 0.75; flipped,
    // the same holds for -x.
    for (const Case& c : {Case{"plain", "", -0.1f, 0.5f}, Case{"mirrored", ", \"flipX\": true", 0.1f, -0.5f}}) {
        RenderWorld w;
        w.start(spriteObject("huge", "\"position\": [0, 0]",
                             std::string(R"("sprite": "test/tile", "drawMode": "tiled", "size": [999998.5, 999998])") +
                                 c.extra));
        w.draw();
        EXPECT_EQ(w.at(c.yellowX, 0), kYellow) << c.name;
        EXPECT_EQ(w.at(c.blueX, 0), kBlue) << c.name;
        // One tile further right, and below two further left, the colours must repeat: the tiles
        // fill the view and not just its middle.
        EXPECT_EQ(w.at(c.yellowX + 1, 1.5f), kYellow) << c.name;
        EXPECT_EQ(w.at(c.blueX - 2, -2), kBlue) << c.name;
    }
}

TEST(Render, TintMultipliesAndItsAlphaBlendsOverWhatIsBelow) {
    RenderWorld w;
    // This test brings its own camera with a blue background, to have a colour for the tint to
    // blend with.
    w.start(R"({"name": "Camera", "components": [{"class": "Camera", "viewHeight": 8, "backgroundColor": [0, 0, 1, 1]}]},)" +
                spriteObject("s", "\"position\": [0, 0]", R"("sprite": "test/white", "tint": [1, 0, 0, 0.5])"),
            false);
    w.draw();
    Rgba c = w.at(0, 0);
    // White times the tint is pure red, and at alpha 0.5 it leaves half of the blue: 127.5 each.
    // The tolerance of 2 allows for rounding in the blend, while green has no share in either
    // colour and must be 0.
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_EQ(c.g, 0);
    EXPECT_NEAR(c.b, 127, 2);
}

// The window's rule for how finely to draw (rt::drawDivisor), with the game's 320 lines
// of art: never finer than a point, never more than 1080 lines, never an art pixel
// below one drawn pixel.
TEST(Render, TheDrawDivisorKeepsWhatTheArtNeeds) {
    const rt::DrawScale art{.artLines = 320};
    // Some rows traced: at 2.75 pixels per point the divisor is rounded down to 2. The 8K monitor
    // has one pixel per point, but 4320 lines need a divisor of 4 to come down to 1080. The short
    // screen would allow 4 by its density, yet 500 lines hold 320 lines of art only once, so it
    // stays at 1. A height of 0 gives divisor 1 and draws 0 lines.
    struct Case {
        const char* what;
        int width, height;
        float pixelsPerPoint;
        int divisor, drawnWidth, drawnHeight;
    } cases[] = {
        {"a 1080p monitor", 1920, 1080, 1, 1, 1920, 1080},
        {"a phone held sideways at three pixels per point", 2532, 1170, 3, 3, 844, 390},
        {"the phone upright", 1170, 2532, 3, 3, 390, 844},
        {"a phone at 2.75 pixels per point", 2400, 1080, 2.75f, 2, 1200, 540},
        {"a tiny window", 320, 180, 1, 1, 320, 180},
        {"a 4K monitor", 3840, 2160, 1, 2, 1920, 1080},
        {"a 4K monitor at two pixels per point", 3840, 2160, 2, 2, 1920, 1080},
        {"an 8K monitor", 7680, 4320, 1, 4, 1920, 1080},
        {"a dense but short screen: art pixels stay whole", 1920, 500, 4, 1, 1920, 500},
        {"an odd size rounds up", 2533, 1171, 3, 3, 845, 391},
        {"a minimised window", 1000, 0, 1, 1, 1000, 0},
    };
    for (const Case& c : cases) {
        const int d = rt::drawDivisor(c.width, c.height, c.pixelsPerPoint, art);
        EXPECT_EQ(d, c.divisor) << c.what;
        // The drawn size rounds up so that the last partial pixel is covered: 2533 / 3 is 844.3
        // and gives 845.
        EXPECT_EQ(rt::drawnPixels(c.width, d), c.drawnWidth) << c.what;
        EXPECT_EQ(rt::drawnPixels(c.height, d), c.drawnHeight) << c.what;
    }
}

// Drawn at a half or a quarter of the screen's pixels into the renderer's own buffer,
// the picture is scaled up by whole pixels: where the art's edges fall on whole drawn
// pixels it is the full picture, pixel for pixel, with the software renderer's own
// stretched copies and with gathered copies alike; a repeated frame is not drawn again.
TEST(Render, ADivisorDrawsFewerPixelsAndScalesThePictureUp) {
    for (bool gather : {false, true}) {
        RenderWorld w;
        w.gather = gather;
        // Edges on multiples of four screen pixels (eight to a unit).
        w.start(spriteObject("ground", "\"position\": [0, -3]", R"("sprite": "test/tile", "drawMode": "tiled", "size": [10, 1])") +
                "," + spriteObject("red", "\"position\": [0, 0]", "\"sprite\": \"test/red\"") + "," +
                spriteObject("blue", "\"position\": [0.5, 0.5]", "\"sprite\": \"test/blue\""));
        std::vector<Rgba> full;
        rt::Renderer& r = w.renderer();
        // Held back, drawWorld only collects the frame and show() decides whether it is drawn.
        // That is what lets a repeated frame be left out.
        r.setHeldBack(true);
        // One whole frame; the result tells whether show() drew it.
        auto frame = [&] {
            r.drawWorld(w.world());
            const bool drawn = r.show(false);
            w.flush();
            return drawn;
        };
        // Drawn at divisor 1, this is the picture the coarser ones are compared with.
        frame();
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) full.push_back(w.pixel(x, y));
        for (int divisor : {2, 4}) {
            // Nothing in the scene changes here, so the new divisor alone must make the next frame
            // count as different.
            r.setDivisor(divisor);
            EXPECT_TRUE(frame()) << "a new scale draws";
            EXPECT_EQ(r.drawnWidth(), 64 / divisor);
            EXPECT_EQ(r.drawnHeight(), 64 / divisor);
            EXPECT_EQ(r.screenWidth(), 64) << "the screen stays the world's";
            // At divisor 4 one drawn pixel covers 4 x 4 screen pixels. The sprites' edges and the
            // tiles' colour changes fall on such steps, as with red from 28 to 36, so no pixel may
            // differ.
            int differing = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) differing += !(w.pixel(x, y) == full[static_cast<size_t>(y * 64 + x)]);
            EXPECT_EQ(differing, 0) << "divisor " << divisor << (gather ? ", gathered" : "");
            EXPECT_FALSE(frame()) << "the same picture again is not drawn";
        }
        r.setDivisor(1);
        // Back at full size, the next frame must be drawn again, into 64 pixels instead of 16.
        EXPECT_TRUE(frame());
        EXPECT_EQ(r.drawnWidth(), 64);
    }
}

TEST(Render, GatheredCopiesOfOneTextureAreOneCallAndKeepTheirOrderAcrossTextures) {
    RenderWorld software;
    software.start("");
    EXPECT_FALSE(software.renderer().batching()) << "the software renderer draws copy by copy";

    RenderWorld w;
    // Must come before the first draw, as the renderer is told of it when it is made.
    w.gather = true;
    // Ten tiles of one sheet, then red, blue and red again overlapping: blue over the
    // first red, the second red over blue.
    w.start(spriteObject("ground", "\"position\": [0, -3]", R"("sprite": "test/tile", "drawMode": "tiled", "size": [10, 1])") +
            "," + spriteObject("red", "\"position\": [0, 0]", "\"sprite\": \"test/red\"") + "," +
            spriteObject("blue", "\"position\": [0.5, 0]", "\"sprite\": \"test/blue\"") + "," +
            spriteObject("red2", "\"position\": [1, 0]", "\"sprite\": \"test/red\""));
    w.draw();
    EXPECT_EQ(w.drawCalls(), 1 + 1 + 3) << "the background, the ground's tiles in one call, then one per texture change";
    // Red covers -0.5 to 0.5, blue 0 to 1 and the second red 0.5 to 1.5. If the two reds were
    // gathered into one call across the blue, one of these three probes would show the wrong
    // colour.
    EXPECT_EQ(w.at(0.25f, 0), kBlue);
    EXPECT_EQ(w.at(0.75f, 0), kRed);
    EXPECT_EQ(w.at(-0.25f, 0), kRed);
    // The ground runs from -5 to 5, so its tiles start at whole numbers: x = -3.75 is a quarter
    // into the tile at -4.
    for (float x : {-3.75f, 3.25f}) {
        EXPECT_EQ(w.at(x, -3), kYellow) << "a tile's left half at " << x;
        EXPECT_EQ(w.at(x + 0.5f, -3), kBlue) << "a tile's right half at " << x + 0.5f;
    }

    // A fill between two copies of one texture ends the run: it is drawn between them.
    rt::Renderer& r = w.renderer();
    // Noted after the world was drawn, so that only the three calls below are counted.
    long before = r.drawCalls();
    SDL_Texture* red = r.texture(w.world(), *w.world().system<rt::SpriteCatalog>().frame("test/red").sheet);
    r.copy(red, {0, 0, 8, 8}, {0, 0, 8, 8}, {255, 255, 255, 255});
    // Without a rectangle the fill covers the whole output, including the place of the first copy.
    r.fill(nullptr, {0, 255, 0, 255});
    r.copy(red, {0, 0, 8, 8}, {8, 0, 8, 8}, {255, 255, 255, 255});
    // Sends the run still being gathered, here the second copy; without it that copy would not
    // reach SDL.
    r.show(false);
    w.flush();
    // Copy, fill, copy: the two copies share a texture but must not be merged, or the fill would
    // lie over both or under both.
    EXPECT_EQ(r.drawCalls() - before, 3);
    EXPECT_EQ(w.pixel(4, 4), kGreen) << "the fill covers the copy before it";
    EXPECT_EQ(w.pixel(12, 4), kRed) << "and not the one after it";
}

// The software renderer draws a stretched copy from a copy of its source stretched once
// (rt::Renderer::copyStretched): pixel for pixel what SDL draws for the same call, inside
// the output and past its edges, tinted or not, and kept only while frames draw it.
TEST(Render, StretchedCopiesOnTheSoftwareRendererDrawWhatSdlDraws) {
    // Two equal outputs: one is drawn through rt::Renderer, the other by plain SDL calls, and the
    // test compares them.
    auto surface = [] { return SDL_CreateRGBSurfaceWithFormat(0, 48, 40, 32, SDL_PIXELFORMAT_ARGB8888); };
    SDL_Surface* ours = surface();
    SDL_Surface* sdls = surface();
    SDL_Renderer* oursSdl = SDL_CreateSoftwareRenderer(ours);
    SDL_Renderer* plain = SDL_CreateSoftwareRenderer(sdls);
    ASSERT_TRUE(oursSdl && plain) << SDL_GetError();
    // A 5 x 3 picture of distinct colours, its middle column see-through, the last two opaque.
    SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            static_cast<Uint32*>(art->pixels)[y * art->pitch / 4 + x] =
                x == 2 ? 0 : SDL_MapRGBA(art->format, 40 * x, 80 * y, 200, 255);
    // Textures belong to the SDL renderer that made them, so each side needs its own. Blending is
    // switched on for both, or the see-through column would be copied as it is.
    auto texture = [&](SDL_Renderer* r) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, art);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    };
    SDL_Texture* oursArt = texture(oursSdl);
    SDL_Texture* plainArt = texture(plain);
    {
        // In a block of its own so that it is gone before the SDL renderer it draws with is
        // destroyed below.
        rt::Renderer renderer(oursSdl);
        struct Case {
            const char* what;
            SDL_Rect src;
            SDL_FRect dst;
            SDL_Color tint;
        } cases[] = {
            {"inside", {0, 0, 5, 3}, {3.5f, 2.25f, 17.0f, 9.0f}, {255, 255, 255, 255}},
            {"past the left and top edges", {0, 0, 5, 3}, {-7.0f, -4.5f, 30.0f, 21.0f}, {255, 255, 255, 255}},
            {"past the right and bottom edges, a part of the picture", {1, 1, 4, 2}, {30.0f, 28.0f, 29.0f, 19.0f},
             {255, 255, 255, 255}},
            {"tinted and half transparent", {0, 0, 5, 3}, {-3.0f, 10.0f, 52.0f, 12.0f}, {255, 128, 0, 128}},
            {"an opaque part, copied", {3, 0, 2, 3}, {-1.5f, 4.0f, 13.0f, 10.0f}, {200, 255, 100, 255}},
            {"an opaque part drawn see-through", {3, 0, 2, 3}, {-1.5f, 4.0f, 13.0f, 10.0f}, {255, 255, 255, 90}},
            {"larger than the output", {0, 0, 5, 3}, {-10.6f, -3.2f, 71.0f, 50.0f}, {255, 255, 255, 255}},
            {"larger, moved within what is kept of it", {0, 0, 5, 3}, {-10.6f, -3.2f, 71.0f, 50.0f}, {255, 255, 255, 255}},
            {"larger, moved to show more of it", {0, 0, 5, 3}, {-2.0f, -9.0f, 71.0f, 50.0f}, {255, 255, 255, 255}},
            {"off the output", {0, 0, 5, 3}, {50.0f, 0.0f, 10.0f, 6.0f}, {255, 255, 255, 255}},
        };
        // Twice each: a stretched copy is made from the second frame that draws it.
        for (const Case& c : cases)
            for (int frame = 0; frame < 2; ++frame) {
                // Both outputs start each frame from the same colour, which also shows through the
                // transparent column.
                for (SDL_Renderer* r : {oursSdl, plain}) {
                    SDL_SetRenderDrawColor(r, 10, 20, 30, 255);
                    SDL_RenderClear(r);
                }
                renderer.copy(oursArt, c.src, c.dst, c.tint);
                // The same tint in SDL's own terms: red, green and blue multiply the colour, and
                // alpha multiplies the opacity.
                SDL_SetTextureColorMod(plainArt, c.tint.r, c.tint.g, c.tint.b);
                SDL_SetTextureAlphaMod(plainArt, c.tint.a);
                SDL_RenderCopyF(plain, plainArt, &c.src, &c.dst);
                renderer.show(false);
                SDL_RenderFlush(oursSdl);
                SDL_RenderFlush(plain);
                // Compares the raw pixel values of the whole 48 x 40 output, alpha included.
                int differing = 0;
                for (int y = 0; y < ours->h; ++y)
                    for (int x = 0; x < ours->w; ++x)
                        differing += static_cast<Uint32*>(ours->pixels)[y * ours->pitch / 4 + x] !=
                                     static_cast<Uint32*>(sdls->pixels)[y * sdls->pitch / 4 + x];
                EXPECT_EQ(differing, 0) << c.what << ", frame " << frame;
                // Each case that touches the output keeps one stretch in both of its frames, and
                // the one of the case before is gone if it no longer fits. The case at x = 50 lies
                // right of the 48-pixel output and keeps none.
                EXPECT_EQ(renderer.keptStretches(), c.dst.x < 48 ? 1u : 0u) << c.what << ": the one drawn";
            }
        // A second show() without a copy since the last stands for a frame that drew nothing
        // stretched.
        renderer.show(false);
        EXPECT_EQ(renderer.keptStretches(), 0u) << "a frame that drew none keeps none";
    }
    SDL_FreeSurface(art);
    SDL_DestroyRenderer(oursSdl);
    SDL_DestroyRenderer(plain);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(sdls);
}

TEST(Render, HeldBackStretchedCopiesAreKeptForTheFramesThatDrawThem) {
    RenderWorld w;
    w.start(spriteObject("s", "\"position\": [0, 0], \"scale\": [2, 2]", "\"sprite\": \"test/red\""));
    // Getting the renderer draws a first frame at once; holding back starts with the next one.
    rt::Renderer& r = w.renderer();
    r.setHeldBack(true);
    rt::GameObject& s = w.named("s");
    // The steps build on each other, so their order matters: each starts from the scale the last
    // one left. The picture is 8 pixels wide and one unit is 8 pixels on screen, so at scale 1 it
    // is copied as it is.
    struct Step {
        const char* what;
        std::function<void()> change;
        size_t kept;
    } steps[] = {
        {"twice its size", [] {}, 1},
        {"three times: the copy of twice is dropped", [&] { s.setLocalScale({3, 3, 1}); }, 1},
        {"its own size: nothing to stretch", [&] { s.setLocalScale({1, 1, 1}); }, 0},
        {"twice again", [&] { s.setLocalScale({2, 2, 1}); }, 1},
        {"hidden", [&] { s.setActive(false); }, 0},
    };
    for (const Step& step : steps) {
        step.change();
        // While held back, draw() only collects; the copies are made and the unused ones dropped
        // when show() runs.
        w.draw();
        r.show(false);
        w.flush();
        EXPECT_EQ(r.keptStretches(), step.kept) << step.what;
    }
}

TEST(Render, HeldBackAFrameIsDrawnWhenItDiffersFromTheLastOneDrawn) {
    RenderWorld w;
    w.start(spriteObject("s", "\"position\": [0, 0]", "\"sprite\": \"test/red\""));
    rt::Renderer& r = w.renderer();
    // Without holding back the picture has already been drawn, so show() has nothing to compare
    // and reports true.
    EXPECT_TRUE(r.show(false)) << "drawing at once: every frame is worth showing";
    r.setHeldBack(true);
    rt::GameObject& s = w.named("s");
    auto frame = [&] {
        w.draw();
        bool drew = r.show(false);
        w.flush();
        return drew;
    };
    s.setPosition({2, 0, 0});
    long calls = r.drawCalls();
    // Collects the sprite's new place without touching the surface. The two checks after it read
    // the old picture and the old count.
    w.draw();
    EXPECT_EQ(w.at(2, 0), kBlack) << "held back, nothing is drawn before show()";
    EXPECT_EQ(r.drawCalls(), calls) << "held back, nothing is counted before show()";
    EXPECT_TRUE(r.show(false));
    EXPECT_EQ(r.drawCalls() - calls, 2) << "shown: the background and the sprite reach SDL";
    w.flush();
    EXPECT_EQ(w.at(2, 0), kRed);
    EXPECT_EQ(w.at(0, 0), kBlack);

    // Each step is compared with the last frame that was drawn, so the order matters. "Tinted
    // only" leaves the sprite's place as it is: the colour must be part of the comparison too.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool drawn;
    } steps[] = {
        {"the same picture", [] {}, false},
        {"the same again", [] {}, false},
        {"moved", [&] { s.setPosition({0, 0, 0}); }, true},
        {"still", [] {}, false},
        {"tinted only", [&] { s.getComponent<rt::SpriteRenderer>()->color = {1, 1, 1, 0.5f}; }, true},
        {"hidden", [&] { s.setActive(false); }, true},
        {"hidden still", [] {}, false},
    };
    for (const Step& step : steps) {
        step.change();
        long before = r.drawCalls();
        EXPECT_EQ(frame(), step.drawn) << step.what;
        // The count must move exactly when show() says it drew; a skipped frame leaves it as it
        // was.
        EXPECT_EQ(r.drawCalls() != before, step.drawn) << step.what << ": only calls that reach SDL count";
    }
    EXPECT_EQ(w.at(0, 0), kBlack);
    // The picture is unchanged since the last step, so only the forced show() makes it count as
    // drawn.
    w.draw();
    EXPECT_TRUE(r.show(true)) << "forced: the window was exposed";
}

TEST(Render, CamerasDrawInDepthOrderOverEachOther) {
    RenderWorld w;
    // The deeper camera looks elsewhere with a clear background, so both views show.
    w.start(R"({"name": "Far", "components": [{"class": "Camera", "viewHeight": 8, "depth": 0, "backgroundColor": [0, 0, 0, 1]}]},
               {"name": "Near", "position": [10, 0], "components": [{"class": "Camera", "viewHeight": 8, "depth": 1, "backgroundColor": [0, 0, 0, 0]}]},)" +
                spriteObject("a", "\"position\": [-2, 0]", "\"sprite\": \"test/red\"") + "," +
                spriteObject("b", "\"position\": [12, 0]", "\"sprite\": \"test/blue\""),
            false);
    // Both cameras draw to the whole surface. Near stands at x 10, so its blue sprite at world 12
    // appears where a camera at the origin shows x 2. Its background has alpha 0 and leaves Far's
    // red sprite visible.
    w.draw();
    EXPECT_EQ(w.at(-2, 0), kRed);
    EXPECT_EQ(w.at(2, 0), kBlue);
}

// 74 bytes whose header says 20000 x 20000 pixels: a decoder would take 1.6 GB for it.
std::string lyingPng() {
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    // The 29 bytes are the signature and the header as far as its last field; 0x4e20 is 20000,
    // once for the width and once for the height. 45 filler bytes make up the 74.
    return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0", 29) +
           std::string(45, 'x');
}

// The make function runs before start(), so that the broken files are in place when the engine
// boots.
struct BrokenCase {
    const char* name;
    std::function<void(RenderWorld&)> make;
    std::string file;          // the file the warning must name
    float halfWidth, halfHeight;  // the checkerboard's expected size, from the centre
};

class BrokenPicture : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenPicture, DrawsACheckerboardOfTheExpectedSizeAndWarnsOnce) {
    RenderWorld w;
    GetParam().make(w);
    // The background is blue because the checkerboard has black squares: on the usual black one
    // its edge could not be told.
    w.start(R"({"name": "Camera", "components": [{"class": "Camera", "viewHeight": 8, "backgroundColor": [0, 0, 1, 1]}]},)" +
                spriteObject("s", "\"position\": [0, 0]", "\"sprite\": \"test/gone\""),
            false);
    // Drawn twice so that a warning repeated per frame would show up in the count.
    w.draw();
    w.draw();
    EXPECT_EQ(w.logLinesAbout(GetParam().file), 1);
    int magenta = 0, black = 0;
    // A step of 0.125 is one pixel, and the start 0.05 inside the edge keeps clear of rounding on
    // it. For a half width of 0.5 that gives 8 samples, one in each pixel column.
    for (float x = -GetParam().halfWidth + 0.05f; x < GetParam().halfWidth; x += 0.125f)
        for (float y = -GetParam().halfHeight + 0.05f; y < GetParam().halfHeight; y += 0.125f) {
            Rgba c = w.at(x, y);
            magenta += c == kMagenta;
            black += c == kBlack;
            EXPECT_TRUE(c == kMagenta || c == kBlack) << "at world (" << x << ", " << y << "): " << c;
        }
    // Both colours must turn up several times, so a square of one plain colour does not pass for a
    // checkerboard.
    EXPECT_GT(magenta, 4);
    EXPECT_GT(black, 4);
    EXPECT_EQ(w.at(GetParam().halfWidth + 0.1f, 0), kBlue);  // the background: no bigger
    EXPECT_EQ(w.at(0, GetParam().halfHeight + 0.1f), kBlue);
}

INSTANTIATE_TEST_SUITE_P(
    Render, BrokenPicture,
    ::testing::Values(
        // No PNG and no sidecar: one unit square.
        BrokenCase{"MissingFile", [](RenderWorld&) {}, "sprites/test/gone.png", 0.5f, 0.5f},
        // A PNG whose header reads but whose pixels do not: the header's 16 x 8 at 8 per unit.
        BrokenCase{"CorruptPixels",
                   [](RenderWorld& w) {
                       // 29 bytes of signature and header and the 7 of "garbage" make 36. The
                       // header says 16 x 8, which at 8 pixels per unit is 2 x 1 units, half of
                       // which the case expects on each side.
                       std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x08\x08\x06\0\0\0garbage", 36);
                       w.file("sprites/test/gone.png", png);
                       w.file("sprites/test/gone.json", R"({"pixelsPerUnit": 8})");
                   },
                   "sprites/test/gone.png", 1.0f, 0.5f},
        // 74 bytes whose header says 20000 x 20000: refused before decoding, so one unit
        // square instead of a run to gigabytes.
        BrokenCase{"LyingSize",
                   [](RenderWorld& w) {
                       // The sidecar is fine and says 8 pixels per unit, but the refused header's
                       // 20000 pixels must not size the checkerboard: it falls back to one unit.
                       w.file("sprites/test/gone.png", lyingPng());
                       w.file("sprites/test/gone.json", R"({"pixelsPerUnit": 8})");
                   },
                   "sprites/test/gone.png", 0.5f, 0.5f}),
    caseName);

TEST(Render, PicturesDecodedAheadDrawTheSameAndAreNotDecodedTwice) {
    // The fixture's seven pictures and one that does not decode.
    std::string corrupt("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x08\x08\x06\0\0\0garbage", 36);
    struct Case {
        const char* name;
        bool drawFirst;
        // All eight pictures when nothing was drawn before. A first draw has used red, halves and
        // the broken one, which leaves five.
        int steps;  // calls of loadAhead that found a picture to decode
    };
    for (const Case c : {Case{"ahead of every draw", false, 8}, Case{"after a first draw", true, 5}}) {
        SCOPED_TRACE(c.name);
        RenderWorld w;
        w.file("sprites/test/gone.png", corrupt);
        w.start(spriteObject("a", "\"position\": [-2, 0]", "\"sprite\": \"test/red\"") + "," +
                spriteObject("b", "\"position\": [2, 0]", "\"sprite\": \"test/halves\"") + "," +
                spriteObject("c", "\"position\": [0, -2]", "\"sprite\": \"test/gone\""));
        // Uses three pictures in the ordinary way, the broken one included, before any is asked
        // for ahead.
        if (c.drawFirst) w.draw();
        // The loop ends when no picture is left to decode; the limit of 100 ends it if one were
        // offered again and again.
        int steps = 0;
        while (w.loadAhead() && steps < 100) ++steps;
        EXPECT_EQ(steps, c.steps) << "one picture per call, none drawn already";
        EXPECT_FALSE(w.loadAhead());
        w.draw();
        EXPECT_EQ(w.at(-2, 0), kRed);
        // This sprite has its pivot on the left edge at x 2, so red runs to 2.5 and green on to 3.
        EXPECT_EQ(w.at(2.25f, 0), kRed);
        EXPECT_EQ(w.at(2.75f, 0), kGreen);
        EXPECT_EQ(w.logLinesAbout("sprites/test/gone.png"), 1) << "a picture that cannot be read is reported once";
    }
}

TEST(Render, APictureThatLiesAboutItsSizeIsNeverDecodedAndTheSceneDrawsOn) {
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "decoded ahead" : "loaded on use");
        RenderWorld w;
        w.file("sprites/test/liar.png", lyingPng());
        w.start(spriteObject("a", "\"position\": [-2, 0]", "\"sprite\": \"test/red\"") + "," +
                spriteObject("b", "\"position\": [2, 0]", "\"sprite\": \"test/liar\""));
        // Decodes ahead until nothing is left, so that the refusal happens here and not while
        // drawing.
        if (ahead)
            while (w.loadAhead()) {
            }
        // Several frames use the picture, yet the refusal may be logged once only.
        for (int frame = 0; frame < 3; ++frame) w.draw();
        EXPECT_EQ(w.at(-2, 0), kRed);
        // Either colour will do, since the test does not fix which square lies at the centre.
        const Rgba board = w.at(2, 0);
        EXPECT_TRUE(board == kMagenta || board == kBlack) << board;
        ASSERT_EQ(w.logLinesAbout("sprites/test/liar.png"), 1);
        // 20000 x 20000 is 400 million pixels, far over the limit that the message names.
        EXPECT_EQ(w.logLinesAbout("20000 x 20000 pixels is more than the 16777216"), 1);
    }
}

TEST(Render, ASceneChangeReleasesThePicturesTheNewSceneDoesNotName) {
    struct Case {
        const char* name;
        bool ahead;   // pictures decoded ahead are all kept
        // Of red, blue, white and tall, red is not in the next scene and goes, which leaves three;
        // with pictures decoded ahead red stays as well.
        size_t kept;  // textures after the change
    };
    for (const Case c : {Case{"loaded on use", false, 3}, Case{"decoded ahead", true, 4}}) {
        SCOPED_TRACE(c.name);
        RenderWorld w;
        // Replaces the fixture's scene list with one of two scenes. This has to happen before
        // start(), which boots from it.
        w.file("scenes.json", R"({"scenes": [{"name": "Test", "file": "scenes/Test.json"},
                                             {"name": "Next", "file": "scenes/Next.json"}]})");
        // Blue stays in view; white is in the next scene but not active there.
        w.file("scenes/Next.json", R"({"objects": [
            {"name": "Camera", "position": [0, 0, -10], "components": [
                {"class": "Camera", "viewHeight": 8, "backgroundColor": [0, 0, 0, 1]}]},
            {"name": "b", "position": [2, 0], "components": [{"class": "SpriteRenderer", "sprite": "test/blue"}]},
            {"name": "w", "active": false, "components": [{"class": "SpriteRenderer", "sprite": "test/white"}]}]})");
        // Red is drawn twice its size: a stretched copy on the software renderer.
        w.start(R"({"name": "r", "position": [-2, 0], "scale": [2, 2], "components": [
                      {"class": "SpriteRenderer", "sprite": "test/red"}]},)" +
                spriteObject("b", "\"position\": [2, 0]", "\"sprite\": \"test/blue\"") + "," +
                spriteObject("w", "\"position\": [0, 2]", "\"sprite\": \"test/white\""));
        if (c.ahead)
            while (w.loadAhead()) {
            }
        // Draws the first scene, so that the pictures it shows are loaded and red's stretched copy
        // exists.
        w.draw();
        // Told of scene changes as the window's renderer is.
        w.world().system<rt::Drawing>().setTarget(&w.renderer(), &w.painter());
        rt::SpriteCatalog& catalog = w.world().system<rt::SpriteCatalog>();
        // The two pointers are kept to compare after the change: the same pointer means that the
        // texture was not made anew.
        SDL_Texture* blue = w.renderer().texture(w.world(), *catalog.frame("test/blue").sheet);
        SDL_Texture* white = w.renderer().texture(w.world(), *catalog.frame("test/white").sheet);
        w.painter().image("test/tall", {0, 0, 8, 8}, {1, 1, 1, 1});  // the interface's, kept
        // Red, blue and white from the scene and tall from the painter. The number is the same
        // with pictures decoded ahead, so those that nothing has used do not count.
        ASSERT_EQ(w.renderer().keptTextures(), 4u);
        ASSERT_EQ(w.renderer().keptStretches(), 1u);

        ASSERT_TRUE(w.load("Next"));
        w.draw();
        EXPECT_EQ(w.renderer().keptTextures(), c.kept);
        // The fixture's draw() does not call show() here, so no frame's end drops the copy; it
        // goes only if its picture is released.
        EXPECT_EQ(w.renderer().keptStretches(), c.ahead ? 1u : 0u) << "the red copy goes with its picture";
        EXPECT_EQ(w.at(2, 0), kBlue);
        EXPECT_EQ(w.at(-2, 0), kBlack);
        EXPECT_EQ(w.renderer().texture(w.world(), *catalog.frame("test/blue").sheet), blue) << "not decoded again";
        // White is inactive in the new scene, but being named there is enough to keep it.
        EXPECT_EQ(w.renderer().texture(w.world(), *catalog.frame("test/white").sheet), white);

        // Back in the first scene, red is loaded again and drawn as before.
        ASSERT_TRUE(w.load("Test"));
        w.draw();
        EXPECT_EQ(w.at(-2, 0), kRed);
        // At twice its size red covers x from -3 to -1 and y from -1 to 1, so this point near the
        // corner is red only if it is stretched again.
        EXPECT_EQ(w.at(-2.9f, 0.9f), kRed) << "twice its size";
        EXPECT_EQ(w.at(2, 0), kBlue);
        EXPECT_EQ(w.renderer().keptTextures(), 4u);
    }
}

// "Clouds" is not among kRuntime's layers. The sprite must still be drawn, and the second draw
// must not log the name again.
TEST(Render, UnknownSortingLayerIsNamedOnceAndDrawnInDefault) {
    RenderWorld w;
    w.start(spriteObject("s", "\"position\": [0, 0]", R"("sprite": "test/red", "sortingLayer": "Clouds")"));
    w.draw();
    w.draw();
    EXPECT_EQ(w.at(0, 0), kRed);
    EXPECT_EQ(w.logLinesAbout("'Clouds'"), 1);
}

// --- the painter ---

TEST(Painter, NineSliceKeepsCornersAndStretchesEdgesAndMiddle) {
    RenderWorld w;
    // 6 x 6: 2-pixel red corners, green edges and a blue middle.
    w.sprite("panel", 6, 6, [](int x, int y) {
        // Two bands of 2 pixels in each direction: where both meet is a corner, where one runs
        // alone an edge, and the rest is the middle.
        bool edgeX = x < 2 || x >= 4, edgeY = y < 2 || y >= 4;
        return edgeX && edgeY ? kRed : edgeX || edgeY ? kGreen : kBlue;
    }, R"({"border": [2, 2, 2, 2]})");
    // No camera at all: the painter draws on the cleared black screen.
    w.start("", false);
    w.draw();
    // The rectangle covers columns 8 to 47 and rows 8 to 27. So (10, 10) is the first pixel of the
    // middle, (45, 25) its last, and column 48 and row 28 lie just outside.
    w.painter().image("test/panel", {8, 8, 40, 20});
    w.flush();
    // On a 64-pixel screen a border pixel is one screen pixel: corners 2 x 2.
    std::vector<std::tuple<int, int, Rgba>> probes = {
        {9, 9, kRed}, {46, 9, kRed}, {9, 26, kRed}, {46, 26, kRed},
        {11, 9, kGreen}, {28, 9, kGreen}, {9, 11, kGreen}, {46, 18, kGreen}, {28, 26, kGreen},
        {10, 10, kBlue}, {28, 18, kBlue}, {45, 25, kBlue},
        {7, 9, kBlack}, {48, 18, kBlack}, {28, 28, kBlack}};
    for (auto [x, y, c] : probes) EXPECT_EQ(w.pixel(x, y), c) << "at pixel (" << x << ", " << y << ")";
}

// Rectangles with fractional edges, as layouts at 720p make them: the slices still cover
// the rounded rectangle exactly, with no seam between two of them and nothing outside.
TEST(Painter, NineSlicesOfFractionalRectanglesLeaveNoSeams) {
    RenderWorld w;
    w.sprite("panel", 6, 6, [](int x, int y) {
        bool edgeX = x < 2 || x >= 4, edgeY = y < 2 || y >= 4;
        return edgeX && edgeY ? kRed : edgeX || edgeY ? kGreen : kBlue;
    }, R"({"border": [2, 2, 2, 2]})");
    w.start("", false);
    // The third rectangle is 3.5 pixels tall, less than its two 2-pixel corners need, so the
    // slices have to shrink and must still leave no gap.
    const rt::RectF rects[] = {{8.5f, 8.5f, 40.7f, 20.7f}, {3.6f, 30.3f, 51.8f, 11.9f}, {20.4f, 2.7f, 3.3f, 3.5f}};
    for (rt::RectF r : rects) {
        SCOPED_TRACE(::testing::Message() << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}");
        // Drawing the world again clears the rectangle of the round before.
        w.draw();
        w.painter().image("test/panel", r);
        w.flush();
        // Each edge is rounded by itself, not the size: from 8.5 to 49.2 gives 9 to 49, a width of
        // 40, though 40.7 alone would round to 41.
        int x0 = static_cast<int>(std::lround(r.x)), x1 = static_cast<int>(std::lround(r.x + r.w));
        int y0 = static_cast<int>(std::lround(r.y)), y1 = static_cast<int>(std::lround(r.y + r.h));
        int wrong = 0;
        // Goes one pixel beyond each side, to catch ink outside; x1 and y1 are already the first
        // column and row past the rectangle.
        for (int y = y0 - 1; y <= y1; ++y)
            for (int x = x0 - 1; x <= x1; ++x) {
                bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
                bool inked = !(w.pixel(x, y) == kBlack);
                // Lists the first five wrong pixels and counts the rest, to keep a failure
                // readable.
                if (inside != inked && ++wrong <= 5) ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(Painter, SliceEdgesAreWholePixelsAndCornersKeepTheirSize) {
    // Left, right, top and bottom, all different so that a swapped pair shows up.
    const int border[4] = {3, 2, 1, 4};
    struct Case {
        rt::RectF dst;
        float scale;
    };
    const Case cases[] = {
        {{8.5f, 8.5f, 40.7f, 20.7f}, 2},     // room for the corners
        {{0.33f, 100.67f, 101.45f, 33.3f}, 3},
        {{10.4f, 10.6f, 7.3f, 2.9f}, 2},     // too small: the corners shrink
        {{5.5f, 5.5f, 0.4f, 0.4f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "{" << c.dst.x << ", " << c.dst.y << ", " << c.dst.w << ", " << c.dst.h
                                          << "} at " << c.scale);
        // The source is 10 x 8 pixels and starts at x 12 of its sheet. Its vertical cuts are at
        // 12, 12 + 3 and 22 - 2 and end at 22; its horizontal ones at 0, 1 and 8 - 4 and end at 8.
        rt::SliceGrid g = rt::sliceGrid(12, 10, 8, border, c.scale, c.dst);
        EXPECT_EQ((std::vector<int>(g.srcX, g.srcX + 4)), (std::vector<int>{12, 15, 20, 22}));
        EXPECT_EQ((std::vector<int>(g.srcY, g.srcY + 4)), (std::vector<int>{0, 1, 4, 8}));
        struct Axis {
            const float* edges;
            float start, length;
            int first, last;
        };
        // Both directions obey the same rules, each with its own pair of borders.
        for (Axis a : {Axis{g.dstX, c.dst.x, c.dst.w, border[0], border[1]},
                       Axis{g.dstY, c.dst.y, c.dst.h, border[2], border[3]}}) {
            for (int i = 0; i < 4; ++i) EXPECT_EQ(a.edges[i], std::round(a.edges[i])) << "edge " << i;
            // Edges may coincide, as they must in a rectangle of less than a pixel, but never
            // cross: a slice would have a negative size.
            for (int i = 0; i < 3; ++i) EXPECT_LE(a.edges[i], a.edges[i + 1]) << "edge " << i;
            EXPECT_EQ(a.edges[0], std::round(a.start));
            EXPECT_EQ(a.edges[3], std::round(a.start + a.length));
            // Corners keep their scaled size only where both fit. At scale 2 the first rectangle
            // needs 2 * (3 + 2) = 10 pixels across and has 40.7; the third has 7.3, so its corner
            // widths are not checked.
            if (a.length >= static_cast<float>(a.first + a.last) * c.scale) {
                EXPECT_EQ(a.edges[1] - a.edges[0], static_cast<float>(a.first) * c.scale);
                EXPECT_EQ(a.edges[3] - a.edges[2], static_cast<float>(a.last) * c.scale);
            }
        }
    }
}

// A 4 x 6 cell font in which only '#' has ink (its whole cell), each character 5 wide.
void writeFont(RenderWorld& w) {
    // The font starts at character 32 and '#' is 35, so it is the fourth cell of the first row:
    // columns 12 to 15. The picture is 16 cells of 4 pixels wide and 6 rows of 6 high, enough for
    // the 95 characters.
    writePng(w.dir() / "fonts" / "pixel.png", 64, 36, [](int x, int y) { return x >= 12 && x < 16 && y < 6 ? kWhite : kClear; });
    std::string advances;
    // One advance for each of the 95 characters from 32 to 126. At 5 it is a pixel more than the
    // cell, so there is a gap between two glyphs.
    for (int i = 0; i < 95; ++i) advances += (i ? ", " : "") + std::string("5");
    w.file("fonts/pixel.json",
           R"({"cellWidth": 4, "cellHeight": 6, "columns": 16, "firstChar": 32, "baseline": 5, "advances": [)" + advances + "]}");
}

TEST(Painter, TextScalesByWholeMultiplesAndAligns) {
    RenderWorld w;
    writeFont(w);
    w.start("", false);
    rt::SdlPainter& p = w.painter();
    // 13 pixels asked: the nearest whole multiple of the 6-pixel cell is 12.
    EXPECT_EQ(p.measureText("##", 13), (rt::Vec2{20, 12}));
    // Two lines of 12 pixels each; the width is that of the longer line, 2 glyphs * 5 * 2 = 20.
    EXPECT_EQ(p.measureText("#\n##", 12), (rt::Vec2{20, 24}));
    w.draw();
    // The block is centred in the height of its rectangle: (64 - 12) / 2 = 26. On the right,
    // below, the advance of 10 ends at the edge of 64, so the ink of 8 stops at 62.
    p.text("##", {0, 0, 64, 64}, 13, 0, {1, 1, 0, 1});  // left: glyphs at x 0-8 and 10-18, y 26-38
    p.text("#", {0, 0, 64, 20}, 12, 1, {0, 0, 1, 1});   // right: x 54-62, y 4-16
    w.flush();
    std::vector<std::tuple<int, int, Rgba>> probes = {
        {1, 27, kYellow}, {7, 37, kYellow}, {9, 32, kBlack}, {14, 32, kYellow}, {19, 32, kBlack}, {4, 25, kBlack},
        {4, 38, kBlack}, {55, 5, kBlue}, {61, 15, kBlue}, {53, 10, kBlack}, {63, 10, kBlack}};
    for (auto [x, y, c] : probes) EXPECT_EQ(w.pixel(x, y), c) << "at pixel (" << x << ", " << y << ")";
}

TEST(Painter, AMissingOrLyingFontIsNamedOnceAndDrawsBoxes) {
    for (const bool lying : {false, true}) {
        SCOPED_TRACE(lying ? "a font picture that lies about its size" : "no font");
        RenderWorld w;
        if (lying) {
            // Writes a good font first and then replaces its picture only, so that the description
            // still reads and the picture alone is at fault.
            writeFont(w);
            w.file("fonts/pixel.png", lyingPng());
        }
        w.start("", false);
        w.draw();
        w.painter().text("AB", {0, 0, 64, 64}, 20, 0.5f, {0, 1, 0, 1});
        // A second text with the same font: the warning must not come again.
        w.painter().text("C", {0, 0, 64, 64}, 20, 0.5f, {0, 1, 0, 1});
        w.flush();
        EXPECT_EQ(w.logLinesAbout("fonts/pixel"), 1);
        // Together with the check above this means that one line names both the font and the
        // reason.
        EXPECT_EQ(w.logLinesAbout("20000 x 20000 pixels is more than"), lying ? 1 : 0);
        int green = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) green += w.pixel(x, y) == kGreen;
        // The text is still visible as boxes in its own colour; how many pixels they fill is left
        // open.
        EXPECT_GT(green, 20);
    }
}

// The window's frame log reports this count per frame: every SDL call that draws counts
// once, whoever makes it, and culled sprites count nothing. The test camera's background
// is opaque, so it covers the screen and the clear under it is not made.
TEST(Render, DrawCallsCountEveryClearFillAndCopy) {
    struct Case {
        const char* name;
        // Objects for the scene, or a paint function for the interface. With paint only the
        // painter's own calls are counted, and without it those of the whole frame.
        std::string objects;
        std::function<void(rt::SdlPainter&)> paint;
        long calls;
        bool testCamera = true;
    };
    // The tiled sprite of 2.5 units takes three copies, the cut one included. In the interface
    // case the blank in "A B" draws nothing, so the text costs two calls. The sprite at x 100 is
    // out of view and adds none.
    const std::vector<Case> cases = {
        {"an opaque background alone", "", nullptr, 1},
        {"a see-through background over the clear",
         R"({"name": "Glass", "components": [{"class": "Camera", "viewHeight": 8, "backgroundColor": [0, 0, 0, 0.5]}]})",
         nullptr, 2, false},
        {"two sprites in view, one out of it",
         spriteObject("a", "\"position\": [0, 0]", R"("sprite": "test/red")") + "," +
             spriteObject("b", "\"position\": [1, 1]", R"("sprite": "test/blue")") + "," +
             spriteObject("far", "\"position\": [100, 0]", R"("sprite": "test/red")"),
         nullptr, 1 + 2},
        {"a tiled sprite, one call a tile",
         spriteObject("ground", "\"position\": [0, 0]", R"("sprite": "test/tile", "drawMode": "tiled", "size": [2.5, 1])"),
         nullptr, 1 + 3},
        {"interface: a fill, an image and two glyphs", "",
         [](rt::SdlPainter& p) {
             p.fill({0, 0, 10, 10}, {1, 0, 0, 1});
             p.image("test/red", {0, 0, 8, 8});
             p.text("A B", {0, 0, 64, 64}, 10, 0, {0, 1, 0, 1});
         },
         1 + 1 + 2},
    };
    for (const Case& c : cases) {
        RenderWorld w;
        w.start(c.objects, c.testCamera);
        if (c.paint) {
            rt::SdlPainter& painter = w.painter();  // draws the world once first
            long before = w.drawCalls();
            c.paint(painter);
            EXPECT_EQ(w.drawCalls() - before, c.calls) << c.name;
        } else {
            w.draw();
            EXPECT_EQ(w.drawCalls(), c.calls) << c.name;
        }
    }
}

// --- cameras ---

struct AspectCase {
    int width, height;
    float viewWidth;
};

TEST(Camera, ViewIsViewHeightTallAndAsWideAsTheScreenAspect) {
    RenderWorld w;
    // No viewHeight is given, so the view has the default height of 10 units and only its width
    // follows the screen.
    w.start(R"({"name": "Cam", "position": [3, 2], "components": [{"class": "Camera"}]})", false);
    const rt::Camera& cam = *w.named("Cam").getComponent<rt::Camera>();
    // The width is the height times the aspect: 10 * 800 / 600 is 40 / 3, and upright 10 * 1080 /
    // 1920 is 5.625.
    for (AspectCase c : {AspectCase{800, 600, 40.0f / 3}, AspectCase{1920, 1080, 160.0f / 9},
                         AspectCase{2560, 1080, 640.0f / 27}, AspectCase{1080, 1920, 5.625f}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        rt::WorldRect v = cam.view(c.width, c.height);
        EXPECT_NEAR(v.max.x - v.min.x, c.viewWidth, 1e-4);
        EXPECT_NEAR(v.max.y - v.min.y, 10, 1e-5);  // the default
        // The view stays centred on the camera's object at (3, 2) at each of these aspects.
        EXPECT_NEAR((v.min.x + v.max.x) / 2, 3, 1e-5);
        EXPECT_NEAR((v.min.y + v.max.y) / 2, 2, 1e-5);
    }
}

// --- visibility (headless: no renderer anywhere) ---

// Cameras A at x 0 and B at x 30 show 16/9 x 10 units on the default 1920 x 1080
// screen, x from -8.9 to 8.9 and from 21.1 to 38.9.
struct Step {
    float x;
    bool a = true, b = false;  // which cameras are active
};
// The first step's x is also where the object stands when the scene loads.
struct LeftViewCase {
    const char* name;
    std::vector<Step> steps;
    int calls;
};

class LeftView : public ::testing::TestWithParam<LeftViewCase> {};

TEST_P(LeftView, ComesOncePerLeavingOfEveryView) {
    RenderWorld w;
    w.start(R"({"name": "A", "components": [{"class": "Camera"}]},
               {"name": "B", "position": [30, 0], "active": false, "components": [{"class": "Camera"}]},
               {"name": "Shot", "position": [)" + std::to_string(GetParam().steps[0].x) + R"(, 0], "components": [
                 {"class": "SpriteRenderer", "sprite": "test/red"}, {"class": "LeftViewProbe"}]})",
            false);
    rt::GameObject& shot = w.named("Shot");
    // Place and cameras are set before the frame runs, so each frame judges the step as a whole.
    for (const Step& s : GetParam().steps) {
        shot.setPosition({s.x, 0, 0});
        w.named("A").setActive(s.a);
        w.named("B").setActive(s.b);
        w.world().frame(1.0 / 60);
    }
    EXPECT_EQ(shot.getComponent<LeftViewProbe>()->calls, GetParam().calls);
}

// At x 15 the object is between the two views, right of 8.9 and left of 21.1, so going there from
// B leaves both: one call. In BackInAndOutAgain the second frame at 20 adds nothing, because the
// object was already out; only the next way in and out counts again. With no active camera there
// is no view to leave.
INSTANTIATE_TEST_SUITE_P(
    Visibility, LeftView,
    ::testing::Values(
        LeftViewCase{"FlyingOutOfView", {{0}, {5}, {9.3f}, {12}, {20}, {40}}, 1},
        LeftViewCase{"StillOverlappingTheEdge", {{0}, {9.3f}}, 0},  // the 1-unit sprite still reaches x 8.9
        LeftViewCase{"SpawnedOutsideAndNeverIn", {{20}, {40}, {-20}}, 0},
        LeftViewCase{"BackInAndOutAgain", {{0}, {20}, {20}, {0}, {-20}}, 2},
        LeftViewCase{"HandedFromOneCameraToTheOther", {{0, true, true}, {30, true, true}, {15, true, true}}, 1},
        LeftViewCase{"SeenByEitherCamera", {{0, true, true}, {30, true, true}}, 0},
        LeftViewCase{"AFrameWithNoCameraChangesNothing", {{0}, {0, false}, {0}}, 0},
        LeftViewCase{"TheOnlyCameraGoingAwayIsNotLeaving", {{0}, {20, false}, {20, false}}, 0}),
    caseName);

TEST(Visibility, ANewObjectInAFreedSlotStartsUnseen) {
    RenderWorld w;
    w.file("prefabs/Shot.json", R"({"name": "Shot", "components": [
        {"class": "SpriteRenderer", "sprite": "test/red"}, {"class": "LeftViewProbe"}]})");
    w.start(R"({"name": "A", "components": [{"class": "Camera"}]})", false);
    // Both objects come from this prefab, so they differ only in where they are spawned.
    rt::Prefab shot{w.world().content().prefab("Shot")};
    rt::ObjectRef first = w.world().spawn(shot, {0, 0, 0}, {});
    w.world().frame(1.0 / 60);  // seen
    w.world().destroy(*first);
    w.world().frame(1.0 / 60);
    // At x 50 it is far outside the view of A. If the slot still remembered that its former object
    // was seen, this one would be told that it left.
    rt::ObjectRef second = w.world().spawn(shot, {50, 0, 0}, {});
    ASSERT_EQ(second.index(), first.index()) << "the test needs the slot to be reused";
    w.world().frame(1.0 / 60);
    w.world().frame(1.0 / 60);
    EXPECT_EQ(second->getComponent<LeftViewProbe>()->calls, 0);
}

struct BoundsCase {
    const char* name;
    std::string object;  // named "O"
    rt::WorldRect bounds;
};

class Bounds : public ::testing::TestWithParam<BoundsCase> {};

// The bounds come from the sprites of the object and its active children; without sprites from the
// colliders, and without either from a unit square round the object.
TEST_P(Bounds, SpritesThenCollidersThenAUnitSquare) {
    RenderWorld w;
    w.start(GetParam().object, false);
    rt::WorldRect b = w.world().system<rt::Visibility>().bounds(w.named("O"));
    EXPECT_NEAR(b.min.x, GetParam().bounds.min.x, 1e-5);
    EXPECT_NEAR(b.min.y, GetParam().bounds.min.y, 1e-5);
    EXPECT_NEAR(b.max.x, GetParam().bounds.max.x, 1e-5);
    EXPECT_NEAR(b.max.y, GetParam().bounds.max.y, 1e-5);
}

// In CollidersWithoutSprites the box is centred at (2, 1) and spans x 1 to 3 and y -1 to 3; the
// circle at (1, -2) reaches from 0.5 and down to -2.5. The two together give the bounds. In
// TiledSizeAndScale a size of 3 at scale 2 is 6 units wide, so 3 to each side.
INSTANTIATE_TEST_SUITE_P(
    Visibility, Bounds,
    ::testing::Values(
        BoundsCase{"OwnSpriteAndChildSprite",
                   R"({"name": "O", "position": [10, 0], "components": [{"class": "SpriteRenderer", "sprite": "test/red"}],
                       "children": [{"name": "c", "position": [0, 2], "components": [{"class": "SpriteRenderer", "sprite": "test/sheet"}]}]})",
                   {{9.5f, -0.5f}, {10.5f, 2.5f}}},
        BoundsCase{"HiddenSpritesCountInactiveChildrenDoNot",
                   R"({"name": "O", "components": [{"class": "SpriteRenderer", "sprite": "test/red", "visible": false}],
                       "children": [{"name": "c", "active": false, "position": [5, 0], "components": [{"class": "SpriteRenderer", "sprite": "test/red"}]}]})",
                   {{-0.5f, -0.5f}, {0.5f, 0.5f}}},
        BoundsCase{"TiledSizeAndScale",
                   R"({"name": "O", "scale": [2, 1], "components": [{"class": "SpriteRenderer", "sprite": "test/tile", "drawMode": "tiled", "size": [3, 1]}]})",
                   {{-3, -0.5f}, {3, 0.5f}}},
        BoundsCase{"CollidersWithoutSprites",
                   R"({"name": "O", "position": [1, 1], "components": [{"class": "BoxCollider", "size": [2, 4], "offset": [1, 0]}],
                       "children": [{"name": "c", "position": [0, -3], "components": [{"class": "CircleCollider", "radius": 0.5}]}]})",
                   {{0.5f, -2.5f}, {3, 3}}},
        BoundsCase{"NothingToDraw", R"({"name": "O", "position": [4, 5]})", {{3.5f, 4.5f}, {4.5f, 5.5f}}}),
    caseName);

// Bounds are asked every frame; a sprite changed by code or written as a setting counts
// from the next question on.
TEST(Visibility, BoundsFollowTheSpriteAsItChanges) {
    RenderWorld w;
    w.start(R"({"name": "O", "components": [{"class": "SpriteRenderer", "sprite": "test/red"}]})", false);
    rt::Visibility& visibility = w.world().system<rt::Visibility>();
    rt::SpriteRenderer& sr = *w.named("O").getComponent<rt::SpriteRenderer>();
    // Asks anew at each call, so that an answer remembered inside would be caught.
    auto left = [&] { return visibility.bounds(w.named("O")).min.x; };
    EXPECT_NEAR(left(), -0.5f, 1e-5);
    sr.setSprite("test/halves");  // pivot on its left edge
    EXPECT_NEAR(left(), 0, 1e-5);
    // Written to the field itself, past setSprite(): the bounds must notice the new name without
    // being told.
    sr.sprite_ = "test/red";
    EXPECT_NEAR(left(), -0.5f, 1e-5);
}

// --- smooth motion ---

TEST(Interpolation, DrawnBetweenTheLastTwoPhysicsPosesByTheStepFraction) {
    RenderWorld w;
    w.start(R"({"name": "Body", "components": [{"class": "RigidBody", "gravityScale": 0}],
                "children": [{"name": "Gun", "position": [0, 1]}]})",
            false);
    rt::GameObject& body = w.named("Body");
    // With a velocity of 3 a step of 0.02 s moves the body by 0.06.
    body.getComponent<rt::RigidBody>()->setVelocity({3, 0});
    // 0.02 s steps seen at 60, 90 and 120 frames a second.
    float before = body.position().x, after = before;
    for (double dt : {1.0 / 60, 1.0 / 90, 1.0 / 120}) {
        for (int f = 0; f < 30; ++f) {
            int steps = w.world().stepCount();
            float x = body.position().x;
            w.world().frame(dt);
            // These frames are shorter than a step, so one frame makes one step at most, and the
            // position read before the frame is the pose one step back. At 60 frames a second the
            // second frame makes the first step and leaves two thirds of one over: drawn at 0.04
            // between 0 and 0.06.
            if (w.world().stepCount() != steps) {
                before = x;
                after = body.position().x;
            }
            float fraction = w.world().stepFraction();
            float expected = before + (after - before) * fraction;
            ASSERT_NEAR(rt::drawnMatrix(body, fraction).tx, expected, 1e-4) << "dt " << dt << ", frame " << f;
            // The gun has no body of its own. It must move with its parent's drawn pose, not its
            // stepped one, or it would slide against the parent.
            rt::Affine2 gun = rt::drawnMatrix(w.named("Gun"), fraction);
            ASSERT_NEAR(gun.tx, expected, 1e-4);
            ASSERT_NEAR(gun.ty, 1, 1e-4);
        }
    }
}

TEST(Interpolation, CodeThatMovesABodyMakesAJump) {
    RenderWorld w;
    w.start(R"({"name": "Body", "components": [{"class": "RigidBody", "gravityScale": 0}]})", false);
    rt::GameObject& body = w.named("Body");
    body.getComponent<rt::RigidBody>()->setVelocity({3, 0});
    // One step and half a step over, so the drawn pose lies between two places when the code moves
    // the body.
    w.world().frame(0.03);
    body.setPosition({40, 2, 0});
    // A blend of the old place and 40 would be drawn near 20; code that sets a position must show
    // there at once.
    EXPECT_NEAR(rt::drawnMatrix(body, w.world().stepFraction()).tx, 40, 1e-5);
    EXPECT_NEAR(rt::drawnMatrix(body, w.world().stepFraction()).ty, 2, 1e-5);
}

TEST(Interpolation, ACameraMovedAtPhysicsStepsIsDrawnBetweenThem) {
    RenderWorld w;
    w.start(R"({"name": "Cam", "components": [{"class": "Camera", "viewHeight": 8, "backgroundColor": [0, 0, 0, 1]},
                                           {"class": "StepMover"}]},)" +
                spriteObject("a", "\"position\": [0, 0]", "\"sprite\": \"test/red\"") + "," +
                spriteObject("b", "\"position\": [10, 0]", "\"sprite\": \"test/blue\""),
            false);
    w.world().frame(0.02);  // one step: the camera is at 1
    // Drawn here so that the camera's place at 1 is the last one seen; after a frame unseen,
    // drawing would start from where the camera is.
    w.draw();
    w.world().frame(0.03);  // one step to 2, and half way to the next
    w.draw();
    // Drawn from 1.5 the red sprite covers pixels 16 to 23; from 2 it would cover 12 to 19.
    EXPECT_EQ(w.pixel(21, 32), kRed);
    EXPECT_EQ(w.pixel(14, 32), kBlack);
    // Moved between steps, by code: drawn where it is.
    w.named("Cam").setPosition({10, 0, 0});
    w.draw();
    // With the camera at 10 the blue sprite is centred and covers pixels 28 to 35, so column 27 is
    // background. A camera still gliding there would show it elsewhere.
    EXPECT_EQ(w.pixel(32, 32), kBlue);
    EXPECT_EQ(w.pixel(27, 32), kBlack);
}

// What the layers that follow the view read: between the last two step positions, and
// after a frame nobody looked, where the camera is, not between where it was seen last.
TEST(Interpolation, ACamerasDrawnCentreStartsAgainAfterAFrameUnseen) {
    RenderWorld w;
    w.start(R"({"name": "Cam", "components": [{"class": "Camera"}, {"class": "StepMover"}]})", false);
    rt::Camera& camera = *w.named("Cam").getComponent<rt::Camera>();
    w.world().frame(0.02);  // at 1
    EXPECT_NEAR(camera.drawnCentre().x, 1, 1e-4);
    w.world().frame(0.03);  // at 2, half way on
    EXPECT_NEAR(camera.drawnCentre().x, 1.5, 1e-4);
    EXPECT_NEAR(camera.drawnCentre().x, 1.5, 1e-4) << "asking twice in a frame changes nothing";
    // Nobody asks for the centre in this frame, so the place at 3 goes unseen and cannot serve as
    // the start of the next blend.
    w.world().frame(0.02);  // at 3, not looked at
    w.world().frame(0.02);  // at 4, half way on
    // Not 3.5, although half a step is over: the blend starts again from the present place.
    EXPECT_NEAR(camera.drawnCentre().x, 4, 1e-4);
    // The last frame was looked at, so 4 is known again and the centre lies between 4 and 5.
    w.world().frame(0.02);  // at 5, half way on
    EXPECT_NEAR(camera.drawnCentre().x, 4.5, 1e-4);
}

// --- the catalogue (headless) ---

struct CatalogCase {
    const char* name;
    std::function<void(RenderWorld&)> make;  // writes sprites/test/x.*
    rt::Vec2 frameSize;
    rt::Vec2 pivot;
    const char* warningNames;  // the file a warning must name, or null
};

class Catalog : public ::testing::TestWithParam<CatalogCase> {};

TEST_P(Catalog, SizesFromThePngHeaderAndTheSidecar) {
    RenderWorld w;
    GetParam().make(w);
    w.start("", false);
    rt::SpriteCatalog& catalog = w.world().system<rt::SpriteCatalog>();
    // The frame comes from the files alone; no renderer is made in this test.
    rt::SpriteFrame f = catalog.frame("test/x");
    catalog.frame("test/x");  // reported once, not per use
    // Holds for the missing and the broken picture too: the catalogue hands out a frame of a
    // fallback size.
    ASSERT_TRUE(f);
    EXPECT_EQ(f.sheet->frameSize(), GetParam().frameSize);
    EXPECT_EQ(f.sheet->pivot, GetParam().pivot);
    // A case that names no file expects an empty log, so any warning at all fails it.
    if (GetParam().warningNames) EXPECT_EQ(w.logLinesAbout(GetParam().warningNames), 1);
    else EXPECT_TRUE(w.world().log().lines().empty()) << w.world().log().lines().front().text;
}

// The values are captured by copy, because the returned function runs later, inside the test.
auto sheetFile = [](int width, int height, std::string sidecar) {
    return [=](RenderWorld& w) { w.sprite("x", width, height, [](int, int) { return kRed; }, sidecar); };
};

// A 96 x 32 sheet of 3 frames has frames of 32 x 32, at 16 pixels per unit 2 x 2 units. Without a
// sidecar 64 x 16 at 32 per unit is 2 x 0.5. In BadSidecarValueKeepsTheRest the 0 frames are
// refused and count as one, but the 16 per unit stays: 64 x 32 becomes 4 x 2.
INSTANTIATE_TEST_SUITE_P(
    Render, Catalog,
    ::testing::Values(
        CatalogCase{"SheetWithSidecar", sheetFile(96, 32, R"({"frames": 3, "pixelsPerUnit": 16, "pivot": [0.5, 0]})"), {2, 2}, {0.5f, 0}, nullptr},
        CatalogCase{"NoSidecarIs32PerUnit", sheetFile(64, 16, ""), {2, 0.5f}, {0.5f, 0.5f}, nullptr},
        CatalogCase{"BrokenSidecar", sheetFile(32, 32, R"({"frames": )"), {1, 1}, {0.5f, 0.5f}, "sprites/test/x.json"},
        CatalogCase{"BadSidecarValueKeepsTheRest", sheetFile(64, 32, R"({"frames": 0, "pixelsPerUnit": 16})"), {4, 2}, {0.5f, 0.5f},
                    "sprites/test/x.json"},
        CatalogCase{"NotAPng", [](RenderWorld& w) { w.file("sprites/test/x.png", "hello"); }, {1, 1}, {0.5f, 0.5f},
                    "sprites/test/x.png"},
        CatalogCase{"NoPngAtAll", [](RenderWorld&) {}, {1, 1}, {0.5f, 0.5f}, "sprites/test/x.png"}),
    caseName);

}  // namespace
