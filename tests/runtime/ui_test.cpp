// Interface layers through scene data: layout on every screen shape, drawing order and
// looks, pointer routing with several fingers, on-screen controls that hide while the
// player uses keys, and SDL's pointer events.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/input/Input.h"
#include "runtime/render/RecordingPainter.h"
#include "runtime/ui/Layers.h"
#include "runtime/ui/UiSystem.h"
#include "runtime/ui/Widgets.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;

namespace rt {
// Declared in rt, the namespace of RectF, so that argument-dependent lookup finds it from inside
// gtest's templates, which stream rectangles into the failure messages of near() and of the focus
// frame test.
std::ostream& operator<<(std::ostream& os, const RectF& r) {
    return os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}
}  // namespace rt

namespace {

using Device = rt::Input::Device;

// What bound controls called, in order.
std::vector<std::string> calls;

// The target that the tests' bindings name: scene data says "Recorder.Note" on object "rec". What
// is called goes into the file-wide list rather than into the component, so tests can compare it
// without looking the object up, and it outlives the scene.
class Recorder : public rt::Component {
public:
    // The strings are the names scene data uses after the dot in "call". Renaming one here without
    // the JSON in button() and in the tests breaks the binding.
    static void describe(rt::ClassInfo<Recorder>& c) {
        c.method("Note", &Recorder::note);
        c.method("Switch", &Recorder::switched);
        c.method("Level", &Recorder::level);
    }
    void note(const std::string& what) { calls.push_back(what); }
    // Rounded to whole percent, so float noise from slider arithmetic does not reach the compared
    // strings: 0.8 raised by 0.25 and held at 1 reads "level 100%", and 0.7500001 still reads
    // "level 75%".
    void level(float v) { calls.push_back("level " + std::to_string(std::lround(v * 100)) + "%"); }
    void switched(bool on) { calls.push_back(on ? "on" : "off"); }
};

using Call = rt::RecordingPainter::Call;

// One line per call: "image <sprite>", "fill" or "text <text>".
std::vector<std::string> lines(const rt::RecordingPainter& p) {
    // Keeps the painter's order, which is what the order tests compare, and drops rectangles and
    // colours. Tests that care about those read the painter's calls themselves.
    std::vector<std::string> out;
    for (const Call& c : p.calls) {
        if (c.kind == Call::Kind::Image) out.push_back("image " + c.what);
        else if (c.kind == Call::Kind::Fill) out.push_back("fill");
        else out.push_back("text " + c.what);
    }
    return out;
}

testing::AssertionResult near(rt::RectF actual, rt::RectF expected) {
    auto close = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    if (close(actual.x, expected.x) && close(actual.y, expected.y) && close(actual.w, expected.w) &&
        close(actual.h, expected.h))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not " << expected;
}

// A button object under a layer: `rect` holds the UiRect settings.
std::string button(const std::string& id, const std::string& rect, const std::string& extra = "") {
    // Both pieces are pasted into the JSON as they are. `rect` follows a comma, so it must hold at
    // least one setting and no comma at its end; `extra` lands inside the Button component and
    // must start with a comma, as in `, "interactable": false`. With id "jump" a full tap records
    // "jump+", "jump-" and "jump click", and the sprite is "ui/jump".
    return R"({"id": ")" + id + R"(", "components": [{"class": "UiRect", )" + rect +
           R"(}, {"class": "Button", "sprite": "ui/)" + id + R"(",
        "onPress": {"target": "rec", "call": "Recorder.Note", "arg": ")" + id + R"(+"},
        "onRelease": {"target": "rec", "call": "Recorder.Note", "arg": ")" + id + R"(-"},
        "onClick": {"target": "rec", "call": "Recorder.Note", "arg": ")" + id + R"( click"})" + extra + "}]}";
}

// gtest makes a fresh fixture, and so a fresh world, for every test. A test first calls build(),
// then drives the interface system directly with pointers or runs frames, and checks rectangles,
// painter calls or the recorded list.
class Ui : public testing::Test {
protected:
    // Recorder is registered while the world is being made, before a scene can name it. The list
    // is a global that outlasts a fixture, so it is emptied here, or one test would see the calls
    // of the test before.
    Ui() : w([](rt::Registry& r) { r.add<Recorder>("Recorder"); }, "ui") { calls.clear(); }

    // A scene of the recorder and the given layers.
    void build(const std::string& layers) {
        // `layers` comes after a comma inside the objects list, so it must be at least one object;
        // several are given with commas between them. The recorder object gets the id "rec", which
        // the bindings use as their target.
        w.build(R"({"objects": [{"id": "rec", "components": [{"class": "Recorder"}]}, )" + layers + "]}");
    }
    rt::UiSystem& ui() { return w.world().system<rt::UiSystem>(); }
    // By its id in the scene, active or not.
    rt::GameObject& object(const std::string& id) {
        // Walks the world's objects and takes the first match. An unknown id throws, so a misspelt
        // name fails the test with that name in the message instead of returning something
        // unusable. Objects written without an id cannot be reached this way.
        for (rt::GameObject* o : w.world().objects())
            if (o->fileId() == id) return *o;
        throw std::out_of_range("no object " + id);
    }
    // In screen pixels with y counted down from the top, unlike the "position" of a UiRect, where
    // y counts up in reference pixels.
    rt::RectF rect(const std::string& id) { return ui().rectOf(object(id)); }
    // Uses a new painter for every call, so the list holds one drawing of the interface and
    // nothing from earlier ones.
    std::vector<std::string> drawn() {
        rt::RecordingPainter p;
        ui().draw(p);
        return lines(p);
    }
    template <class T>
    T& widget(const std::string& id) {
        // Dereferences the result without a check, so the named object must carry a T.
        return *object(id).getComponent<T>();
    }

    TestWorld w;
};

// --- layout ---

// Made for a 1920 x 1080 reference screen; anchored to edges, so it holds on every shape.
const char* kHud = R"({"id": "hud", "components": [{"class": "Canvas"}], "children": [
  {"id": "pause", "components": [{"class": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
     "position": [-20, -20], "size": [100, 100]}]},
  {"id": "move", "components": [{"class": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
     "position": [40, 40], "size": [160, 160]}]},
  {"id": "panel", "components": [{"class": "UiRect", "size": [600, 400]}]},
  {"id": "bar", "components": [{"class": "UiRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
     "position": [0, -10], "size": [-40, 60]}]}
]})";

// The scale is the screen height over 1080. At 720 x 540 it is 0.5, so "pause", 100 wide and 20 in
// from the top right, becomes 50 wide with its left edge at 720 - 10 - 50 = 660 and its top at 10.
// "bar" is stretched between its anchors, so its size is added to the width between them: 720 - 40
// * 0.5 = 700.
TEST_F(Ui, AnchoredWidgetsKeepTheirPlaceOnEveryScreenShape) {
    build(kHud);
    // The expected rectangles are in screen pixels. In the portrait case the scale is 2, so the
    // 600 wide panel takes 1200 of 1080 pixels and starts at (1080 - 1200) / 2 = -60: widgets are
    // not shrunk to fit the width unless the layer asks for it.
    struct Case {
        const char* screen;
        int width, height;
        rt::RectF pause, move, panel, bar;
    } cases[] = {
        // Half the reference height: everything at half size.
        {"4:3", 720, 540, {660, 10, 50, 50}, {20, 440, 80, 80}, {210, 170, 300, 200}, {10, 5, 700, 30}},
        {"16:9", 1920, 1080, {1800, 20, 100, 100}, {40, 880, 160, 160}, {660, 340, 600, 400}, {20, 10, 1880, 60}},
        {"21:9", 2520, 1080, {2400, 20, 100, 100}, {40, 880, 160, 160}, {960, 340, 600, 400}, {20, 10, 2480, 60}},
        // Twice the reference height, and narrow: the panel overhangs both sides.
        {"portrait", 1080, 2160, {840, 40, 200, 200}, {80, 1760, 320, 320}, {-60, 680, 1200, 800}, {40, 20, 1000, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // No frame is run between changing the screen and asking for rectangles, so this also
        // checks that the layout follows a new size at once.
        w.world().setScreen(c.width, c.height);
        EXPECT_TRUE(near(rect("hud"), {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}));
        EXPECT_TRUE(near(rect("pause"), c.pause));
        EXPECT_TRUE(near(rect("move"), c.move));
        EXPECT_TRUE(near(rect("panel"), c.panel));
        EXPECT_TRUE(near(rect("bar"), c.bar));
    }
}

// A piece made for 16:9 at the top right moves to the top left, under another, where the
// safe area is narrower than its narrowBelow; at the ratio itself and wider it stays.
TEST_F(Ui, ANarrowPlacementHoldsBelowItsScreenRatio) {
    // "counters" has two placements with one size. At 1920 x 1080 it hangs from the top right, so
    // its left edge is 1920 - 20 - 400 = 1500. At 1728 x 1080 the ratio is 1.6, below 1.7, and the
    // narrow anchor, pivot and position apply: left 20, top 100. The size stays 400 x 60 in both.
    build(R"({"id": "hud", "components": [{"class": "Canvas"}], "children": [
      {"id": "counters", "components": [{"class": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
         "position": [-20, -20], "size": [400, 60], "narrowBelow": 1.7, "narrowAnchor": [0, 1], "narrowPivot": [0, 1],
         "narrowPosition": [20, -100]}],
       "children": [{"id": "icon", "components": [{"class": "UiRect", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
         "pivot": [0, 0.5], "size": [60, 60]}]}]},
      {"id": "plain", "components": [{"class": "UiRect", "size": [100, 100]}]}]})");
    // 1836 / 1080 is 1.7 exactly, which pins the comparison as strictly below. `safe` comes last
    // and has a default, so cases without notches can leave it out.
    struct Case {
        const char* screen;
        int width, height;
        rt::RectF counters;
        rt::World::Insets safe = {};
    } cases[] = {
        {"16:9", 1920, 1080, {1500, 20, 400, 60}},
        {"1.7 itself", 1836, 1080, {1416, 20, 400, 60}},
        {"16:10", 1728, 1080, {20, 100, 400, 60}},
        {"4:3 at half size", 720, 540, {10, 50, 200, 30}},
        // 1280 x 720 is 16:9, but notches of 90 pixels at both sides leave 1100 x 720 (1.53).
        {"16:9 with notches at the sides", 1280, 720, {90 + 20 * 720 / 1080.0f, 100 * 720 / 1080.0f, 400 * 720 / 1080.0f,
                                                        60 * 720 / 1080.0f}, {90, 0, 90, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        w.world().setScreen(c.width, c.height);
        // Set for every case, also when it is zero, so no insets carry over from another case.
        w.world().setSafeArea(c.safe);
        EXPECT_TRUE(near(rect("counters"), c.counters));
        // The left edge is what is compared here, as the icon's own y, width and height stand on
        // both sides. Its anchor is the left edge of "counters", so the two must share an x in
        // either placement.
        rt::RectF icon = rect("icon");
        EXPECT_TRUE(near(icon, {c.counters.x, icon.y, icon.w, icon.h})) << "children go with it";
        // Centred and 100 reference pixels square: at 1280 x 720 it is 66.67 pixels wide and
        // starts at 640 - 33.33 = 606.67. The notches of the last case are equal on both sides, so
        // the middle of the safe area is still the middle of the screen.
        EXPECT_TRUE(near(rect("plain"), {c.width / 2.0f - 50 * c.height / 1080.0f, c.height / 2.0f - 50 * c.height / 1080.0f,
                                         100 * c.height / 1080.0f, 100 * c.height / 1080.0f}))
            << "without narrowBelow nothing moves";
    }
}

// The safe area holds what is anchored, while shades stretch over the whole screen and
// pass it on to what lies on them; a card sliding off keeps its label on it. A layer
// that needs 1440 reference pixels across shrinks on an upright screen to keep them.
TEST_F(Ui, AnchoredPiecesKeepInsideTheSafeAreaAndUprightScreensKeepTheWidth) {
    // At 720 x 1560 the height alone would give a scale of 1560 / 1080 = 1.44, leaving about 498
    // reference pixels across. The minimum width of 1440 lowers the scale to 720 / 1440 = 0.5, so
    // the 100 pixel corner piece is drawn 50 wide at 720 - 10 - 50 = 660.
    build(R"({"id": "hud", "components": [{"class": "Canvas", "minReferenceWidth": 1440}], "children": [
      {"id": "corner", "components": [{"class": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
         "position": [-20, -20], "size": [100, 100]}]},
      {"id": "shade", "components": [{"class": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}],
       "children": [{"id": "onShade", "components": [{"class": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0],
         "pivot": [0, 0], "size": [100, 100]}]}]},
      {"id": "card", "position": [-2000, 0], "components": [{"class": "UiRect", "size": [400, 400]}],
       "children": [{"id": "label", "components": [{"class": "UiRect", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
         "pivot": [0, 0.5], "size": [50, 50]}]}]}]})");
    // Of the four insets the second is the top and the fourth the bottom; the first and third are
    // the sides. With {0, 80, 0, 60} the corner piece starts at 80 + 10 = 90 and the piece on the
    // shade ends 60 above the bottom: 1560 - 60 - 50 = 1450.
    struct Case {
        const char* screen;
        int width, height;
        rt::World::Insets insets;
        rt::RectF corner, onShade;
    } cases[] = {
        {"16:9", 1920, 1080, {}, {1800, 20, 100, 100}, {0, 980, 100, 100}},
        {"16:9 with a notch each side and a home bar", 1920, 1080, {80, 0, 80, 40}, {1720, 20, 100, 100},
         {80, 940, 100, 100}},
        {"upright: half size, 1440 across", 720, 1560, {}, {660, 10, 50, 50}, {0, 1510, 50, 50}},
        {"upright with a notch on top", 720, 1560, {0, 80, 0, 60}, {660, 90, 50, 50}, {0, 1450, 50, 50}},
        {"19.5:9 with notches", 1560, 720, {80, 0, 80, 0}, {1400, 13.333f, 66.667f, 66.667f}, {80, 653.333f, 66.667f, 66.667f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        w.world().setScreen(c.width, c.height);
        w.world().setSafeArea(c.insets);
        EXPECT_TRUE(near(rect("corner"), c.corner));
        EXPECT_TRUE(near(rect("shade"), {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}))
            << "a shade covers the notch too";
        // Its parent covers the whole screen, yet it keeps to the safe area: with insets of 80 at
        // the side and 40 below it lies at x 80, y 1080 - 40 - 100 = 940, not at the shade's own
        // corner.
        EXPECT_TRUE(near(rect("onShade"), c.onShade));
        // The card's local position puts it far off to the left: at 1920 x 1080 it starts at 960 -
        // 2000 - 200 = -1240. The label must have that same x. Were it pushed into the safe area
        // like the piece on the shade, it would come loose from its card.
        rt::RectF card = rect("card"), label = rect("label");
        EXPECT_NEAR(label.x, card.x, 0.01f) << "the label stays on the card sliding off";
    }
}

TEST_F(Ui, ChildrenLayOutInTheirParentAndMoveWithItsLocalPosition) {
    // "group" has neither a UiRect nor a size of its own; it is there to show that "footer" below
    // it is still laid out against "panel". Local positions, like sizes, are in reference pixels
    // of the layer.
    build(R"({"id": "menu", "components": [{"class": "Canvas", "referenceHeight": 540}], "children": [
      {"id": "panel", "position": [0, -300], "components": [{"class": "UiRect", "size": [600, 400]}], "children": [
        {"id": "close", "components": [{"class": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1],
           "pivot": [1, 1], "position": [-10, -10], "size": [50, 50]}]},
        {"id": "group", "children": [
          {"id": "footer", "components": [{"class": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 0],
             "pivot": [0.5, 0], "size": [0, 40]}]}]}]}]})");
    w.world().setScreen(1920, 1080);  // two pixels per reference pixel
    // Slid 300 reference pixels down from the centre by its local position.
    EXPECT_TRUE(near(rect("panel"), {360, 740, 1200, 800}));
    // Measured from the panel's top right corner: its right edge is 360 + 1200 = 1560, less 20 and
    // 100 is 1440, and its top is 740 + 20 = 760.
    EXPECT_TRUE(near(rect("close"), {1440, 760, 100, 100}));
    // An object without a UiRect passes its parent's rectangle on.
    EXPECT_TRUE(near(rect("group"), rect("panel")));
    // Stretched over the panel's width and standing on its bottom edge: 740 + 800 - 80 = 1460.
    EXPECT_TRUE(near(rect("footer"), {360, 1460, 1200, 80}));

    // An animation slides the panel up into view; its children follow.
    object("panel").setLocalPosition({0, 0, 0});
    // With no slide left the panel is centred: (1080 - 800) / 2 = 140, which is 600 pixels above
    // where it was.
    EXPECT_TRUE(near(rect("panel"), {360, 140, 1200, 800}));
    EXPECT_TRUE(near(rect("close"), {1440, 160, 100, 100}));
}

// --- hit testing ---

TEST_F(Ui, TouchesHitTheTopmostWidgetInsideItsPadding) {
    // Three layers overlap at the top left: "controls" with the default order, "low" with 5 and
    // "top" with 9. "under" covers 400 x 400 pixels there and hides "beneath", which lies at x
    // 200-400, y 200-400. "later" and "off" share one place, and "off" is the last sibling, so it
    // would win if touches did not pass through it.
    build(R"({"id": "low", "components": [{"class": "Canvas", "order": 5}], "children": [
      )" + button("under", R"("anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "size": [400, 400])") + R"(]},
      {"id": "controls", "components": [{"class": "Canvas", "referenceHeight": 540}], "children": [
      )" + button("beneath", R"("anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
            "position": [100, -100], "size": [100, 100])") + R"(,
      )" + button("jump", R"("anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
            "position": [500, -100], "size": [50, 50], "touchPadding": 10)") + R"(,
      )" + button("earlier", R"("anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
            "position": [800, 0], "size": [100, 100])") + R"(,
      )" + button("later", R"("anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
            "position": [800, 0], "size": [100, 100])") + R"(,
      )" + button("off", R"("anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
            "position": [800, 0], "size": [100, 100])", R"(, "interactable": false)") + R"(]},
      {"id": "top", "components": [{"class": "Canvas", "order": 9}], "children": [
      )" + button("over", R"("anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "size": [100, 100])") + "]}");
    w.world().setScreen(1920, 1080);
    // Two pixels per reference pixel in "controls": jump covers x 1000-1100, y 200-300 on
    // screen, its padding 20 pixels more each way.
    struct Case {
        // A null `hit` means that the interface must leave the touch alone. The points lie one
        // pixel either side of the padded edge: 981 is inside, since 1000 - 20 = 980, and 979 is
        // outside.
        float x, y;
        const char* hit;
    } cases[] = {
        {1050, 250, "jump"},  {981, 250, "jump"},  {1119, 250, "jump"}, {1050, 181, "jump"},
        {1050, 319, "jump"},  {979, 250, nullptr}, {1121, 250, nullptr}, {1050, 321, nullptr},
        // Later siblings lie above earlier ones; a button that cannot be used lets touches through.
        {1650, 50, "later"},
        // Order 9 above order 5 although it was made later, and above the order 0 layer.
        {50, 50, "over"},     {300, 300, "under"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        calls.clear();
        // Down and up at one point make a full tap, so a hit gives all three calls. Lifting also
        // frees finger 1 for the next case.
        bool used = ui().pointerDown(1, c.x, c.y);
        ui().pointerUp(1, c.x, c.y);
        EXPECT_EQ(used, c.hit != nullptr);
        if (c.hit) EXPECT_EQ(calls, (std::vector<std::string>{std::string(c.hit) + "+", std::string(c.hit) + "-",
                                                               std::string(c.hit) + " click"}));
        else EXPECT_TRUE(calls.empty());
    }
}

// --- several fingers ---

const char* kControls = R"({"id": "controls", "components": [{"class": "Canvas"}], "children": [)";
// Settings for a UiRect without braces, to be pasted by button() or a hand-written component. On a
// 1920 x 1080 screen it covers x 0-200, y 880-1080, so the touches at 100, 1000 land in it.
const char* kLeftCorner = R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [200, 200])";
// The mirror image: x 1720-1920, y 880-1080, which is hit at 1800, 1000.
const char* kRightCorner = R"("anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "size": [200, 200])";

// The numbers 7, 3 and 4 are pointer ids and need not be in order or in a row. A press is tied to
// the id that made it, so lifting one finger leaves the button under another alone.
TEST_F(Ui, EachFingerHoldsItsOwnButton) {
    // kControls stops inside its children list, so the "]}" at the end closes the list and the
    // layer.
    build(std::string(kControls) + button("right", kLeftCorner) + "," + button("jump", kRightCorner) + "]}");
    ui().pointerDown(7, 100, 1000);   // holds "move right"
    ui().pointerDown(3, 1800, 1000);  // taps "jump" meanwhile
    ui().pointerUp(3, 1800, 1000);
    EXPECT_TRUE(widget<rt::Button>("right").pressed());
    ui().pointerDown(4, 1800, 1000);  // and again
    ui().pointerUp(7, 100, 1000);     // lets go of "move right" first
    EXPECT_TRUE(widget<rt::Button>("jump").pressed());
    ui().pointerUp(4, 1800, 1000);
    // "jump+" stands before "right-" since finger 4 goes down while 7 is still holding. Both
    // fingers lift over the button they pressed, so both releases bring a click.
    EXPECT_EQ(calls, (std::vector<std::string>{"right+", "jump+", "jump-", "jump click", "jump+", "right-",
                                               "right click", "jump-", "jump click"}));
}

TEST_F(Ui, AFingerThatSlidesOffReleasesWithoutAClick) {
    build(std::string(kControls) + button("right", kLeftCorner) + "," + button("jump", kRightCorner) + "]}");
    ui().pointerDown(1, 100, 1000);
    // A move counts as the interface's as long as that finger holds a widget, wherever it is. The
    // button stays pressed after the finger has left it.
    EXPECT_TRUE(ui().pointerMove(1, 960, 500));  // still its finger
    EXPECT_TRUE(widget<rt::Button>("right").pressed());
    ui().pointerUp(1, 1800, 1000);  // lifted over another button
    // Nothing is recorded for "jump": a finger belongs to the widget it went down on, and lifting
    // it elsewhere neither presses nor releases what lies there.
    EXPECT_EQ(calls, (std::vector<std::string>{"right+", "right-"}));

    // Two fingers on one button: it stays held until the last lets go.
    calls.clear();
    ui().pointerDown(1, 50, 1000);
    ui().pointerDown(2, 150, 1000);
    ui().pointerUp(1, 50, 1000);
    EXPECT_TRUE(widget<rt::Button>("right").pressed());
    ui().pointerUp(2, 150, 1000);
    // The second finger down adds no "right+" and the first one up no "right-". The release and
    // the click come with the last finger, which is still over the button.
    EXPECT_EQ(calls, (std::vector<std::string>{"right+", "right-", "right click"}));

    // Losing focus lets go of everything, without clicks.
    calls.clear();
    ui().pointerDown(1, 50, 1000);
    ui().pointerDown(2, 1800, 1000);
    ui().cancelPointers();
    // Cancelling has dropped the finger, so its later lift is no longer the interface's and cannot
    // release the button twice.
    EXPECT_FALSE(ui().pointerUp(1, 50, 1000));
    // The releases come out with "jump", the later press, first. Neither is followed by a click.
    EXPECT_EQ(calls, (std::vector<std::string>{"right+", "jump+", "jump-", "right-"}));
}

TEST_F(Ui, TouchesBesideTheWidgetsAreNotTheInterfaces) {
    build(std::string(kControls) + button("right", kLeftCorner) + "]}");
    // False tells the caller that the touch hit no widget. The finger is then not taken over, so
    // its move and its lift are refused as well, although both happen over the button.
    EXPECT_FALSE(ui().pointerDown(1, 960, 540));
    EXPECT_FALSE(ui().pointerMove(1, 100, 1000));  // sliding onto a button does not press it
    EXPECT_FALSE(ui().pointerUp(1, 100, 1000));
    EXPECT_TRUE(calls.empty());
}

TEST_F(Ui, AButtonDestroyedWhileHeldIsForgotten) {
    build(std::string(kControls) + button("right", kLeftCorner) + "]}");
    ui().pointerDown(1, 100, 1000);
    // The finger still refers to the button when it goes away, so the lift must not reach the
    // destroyed object.
    w.world().destroy(object("right"));
    // The lift still counts as the interface's, because the finger went down on a widget, but
    // there is nothing left to release: no "right-" and no click follow.
    EXPECT_TRUE(ui().pointerUp(1, 100, 1000));
    EXPECT_EQ(calls, (std::vector<std::string>{"right+"}));
}

// --- toggles and sliders ---

TEST_F(Ui, AToggleFlipsWhenLiftedOverIt) {
    // With "passValue" the new state is handed to Recorder.Switch as its argument, in place of a
    // fixed "arg".
    build(std::string(kControls) + R"({"id": "music", "components": [{"class": "UiRect", )" + kLeftCorner + R"(},
      {"class": "Toggle", "onChanged": {"target": "rec", "call": "Recorder.Switch", "passValue": true}}]}]})");
    ui().pointerDown(1, 100, 1000);
    EXPECT_TRUE(calls.empty()) << "flips on the way up, not down";
    ui().pointerUp(1, 100, 1000);
    ui().pointerDown(1, 100, 1000);
    ui().pointerUp(1, 900, 500);  // slid off: no change
    ui().pointerDown(1, 100, 1000);
    ui().pointerUp(1, 100, 1000);
    // Three presses and two flips. Had the one that slid off counted, the list would be "on",
    // "off", "on".
    EXPECT_EQ(calls, (std::vector<std::string>{"on", "off"}));
}

// The value is minValue plus the share of the width left of the finger, times the range: at x 760
// it is 2 + (760 - 560) / 800 * 8 = 4, at 1160 it is 8. Beyond the ends it is held at 10 and 2.
TEST_F(Ui, ASliderFollowsItsFinger) {
    build(std::string(kControls) + R"({"id": "volume", "components": [{"class": "UiRect", "position": [0, 0],
      "size": [800, 40], "touchPadding": 20}, {"class": "Slider", "minValue": 2, "maxValue": 10, "value": 4}]}]})");
    rt::Slider& s = widget<rt::Slider>("volume");  // x 560 to 1360, y 520 to 560
    // 505 is above the slider's top edge at 520 but within its padding of 20, so the press is
    // taken and sets the value straight away.
    EXPECT_TRUE(ui().pointerDown(1, 760, 505));   // in the padding
    EXPECT_FLOAT_EQ(s.value(), 4);
    ui().pointerMove(1, 1160, 900);  // far below: only x counts
    EXPECT_FLOAT_EQ(s.value(), 8);
    ui().pointerMove(1, 1900, 540);
    EXPECT_FLOAT_EQ(s.value(), 10);
    ui().pointerMove(1, 0, 540);
    EXPECT_FLOAT_EQ(s.value(), 2);
    ui().pointerUp(1, 0, 540);
    ui().pointerMove(1, 1160, 540);  // that finger is gone
    EXPECT_FLOAT_EQ(s.value(), 2);
}

TEST_F(Ui, ASliderCallsOnChangedWithItsValueAndADisplayOneIgnoresFingers) {
    // Without minValue and maxValue the slider runs from 0 to 1, so its value is the share of the
    // width: (760 - 560) / 800 = 0.25. It starts at 1, so the press alone is a change and already
    // makes a call.
    build(std::string(kControls) + R"({"id": "volume", "components": [{"class": "UiRect", "position": [0, 0],
      "size": [800, 40]}, {"class": "Slider", "value": 1,
      "onChanged": {"target": "rec", "call": "Recorder.Level", "passValue": true}}]},
      {"id": "bar", "components": [{"class": "UiRect", "position": [0, -200], "size": [800, 40]},
        {"class": "Slider", "interactable": false, "value": 0.5}]}]})");
    ui().pointerDown(1, 760, 540);  // a quarter along
    ui().pointerMove(1, 760, 600);  // no change: no call
    ui().pointerMove(1, 1160, 540);
    ui().pointerUp(1, 1160, 540);
    EXPECT_EQ(calls, (std::vector<std::string>{"level 25%", "level 75%"}));
    // "bar" lies 200 below the middle, at y 720-760, so this touch is right on it. Not being
    // interactable, it lets the finger through and keeps its value.
    EXPECT_FALSE(ui().pointerDown(2, 760, 740)) << "the display is not the interface's";
    EXPECT_FLOAT_EQ(widget<rt::Slider>("bar").value(), 0.5f);
}

// --- showing and hiding layers ---

TEST_F(Ui, TouchControlsHideWhileThePlayerUsesKeysOrAGamepad) {
    // "menu" is a plain layer, there to show that it stays while the one marked as touch controls
    // comes and goes.
    build(R"({"id": "menu", "components": [{"class": "Canvas"}], "children": [
        {"id": "title", "components": [{"class": "Image", "sprite": "ui/title"}]}]},
      {"id": "controls", "components": [{"class": "Canvas", "touchControls": true}], "children": [)" +
          button("right", kLeftCorner) + "]}");
    using Strings = std::vector<std::string>;
    rt::Input& input = w.world().input();
    EXPECT_EQ(drawn(), (Strings{"image ui/title", "image ui/right"}));
    // Each round hides the controls and brings them back with a touch, so the second device starts
    // from the same state as the first.
    for (Device device : {Device::Keyboard, Device::Gamepad}) {
        input.setLastDevice(device);
        EXPECT_EQ(drawn(), (Strings{"image ui/title"}));
        EXPECT_TRUE(object("controls").activeSelf()) << "the game's own flag stays";
        // The touch that brings them back does not press the hidden button.
        EXPECT_FALSE(ui().pointerDown(1, 100, 1000));
        // pointerDown itself notes the touch as the last device used, even though it hit nothing.
        // That is what shows the layer again.
        EXPECT_EQ(input.lastDevice(), Device::Touch);
        EXPECT_TRUE(calls.empty());
        ui().pointerUp(1, 100, 1000);
        EXPECT_EQ(drawn(), (Strings{"image ui/title", "image ui/right"}));
    }
    // The same touch as inside the loop, but now the controls are visible before it lands, so it
    // presses the button.
    EXPECT_TRUE(ui().pointerDown(1, 100, 1000));
    EXPECT_EQ(calls, (Strings{"right+"}));
}

TEST_F(Ui, InactiveLayersAndObjectsAreNeitherDrawnNorTouchable) {
    // "resume" and "right" fill the same corner, with the pause menu on top by its order of 1.
    // "extras" is a bare parent without a UiRect; switching it off must take along the button and
    // the image below it, which stay active themselves.
    build(R"({"id": "pauseMenu", "active": false, "components": [{"class": "Canvas", "order": 1}], "children": [)" +
          button("resume", kLeftCorner) + R"(]},)" + kControls + button("right", kLeftCorner) +
          R"(, {"id": "extras", "children": [)" + button("jump", kRightCorner) +
          R"(, {"components": [{"class": "Image", "sprite": "ui/glow"}]}]}]})");
    object("extras").setActive(false);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"image ui/right"}));
    ui().pointerDown(1, 100, 1000);  // under the hidden pause menu
    ui().pointerDown(2, 1800, 1000);
    // Nothing for "jump": finger 2 went down where it would be, had its parent been active.
    EXPECT_EQ(calls, (std::vector<std::string>{"right+"}));
    // Both ids are used here, and 1 goes down again below, so whatever is held is let go first.
    ui().cancelPointers();

    calls.clear();
    object("pauseMenu").setActive(true);
    object("extras").setActive(true);
    // The layer of order 0 comes first and in full, children of "extras" included, and the pause
    // menu follows. On the same spot as before the touch now goes to "resume", the one drawn last.
    EXPECT_EQ(drawn(),
              (std::vector<std::string>{"image ui/right", "image ui/jump", "image ui/glow", "image ui/resume"}));
    ui().pointerDown(1, 100, 1000);
    EXPECT_EQ(calls, (std::vector<std::string>{"resume+"}));
}

// --- drawing ---

TEST_F(Ui, LayersDrawByOrderAndThenParentsBeforeChildren) {
    // Makes an object with an image and no id. `children` is a comma-separated list of further
    // such objects and may be empty, so calls can be nested to build a tree.
    auto image = [](const std::string& sprite, const std::string& children = "") {
        return R"({"components": [{"class": "Image", "sprite": ")" + sprite + R"("}], "children": [)" + children +
               "]}";
    };
    // "b" comes first with its order of -1. "a" and "c" tie at 2 and are drawn in scene order.
    // Inside "b" the walk goes depth first: row1 and its icon come before row2, and the whole
    // panel before "low/after".
    build(R"({"id": "a", "components": [{"class": "Canvas", "order": 2}], "children": [)" + image("top/a") + "]}," +
          R"({"id": "b", "components": [{"class": "Canvas", "order": -1}], "children": [)" +
          image("low/panel", image("low/row1", image("low/icon")) + "," + image("low/row2")) + "," +
          image("low/after") + "]}," +
          R"({"id": "c", "components": [{"class": "Canvas", "order": 2}], "children": [)" + image("top/b") + "]}");
    EXPECT_EQ(drawn(), (std::vector<std::string>{"image low/panel", "image low/row1", "image low/icon",
                                                 "image low/row2", "image low/after", "image top/a",
                                                 "image top/b"}));
    // Code may change the order at any time.
    widget<rt::Canvas>("c").order = -5;
    // -5 is now below the -1 of "b". The order field is set directly, with no other call, so
    // drawing has to read it afresh.
    EXPECT_EQ(drawn().front(), "image top/b");
}

TEST_F(Ui, WidgetsDrawTheirLookInTheirRectangle) {
    // The logo keeps its sprite's proportions, so the world needs content to learn the sprite's
    // size from. The file written below is found by the name "ui/wide", its path under "sprites"
    // without the ending.
    w.world().setContent(&w.content());
    // A 60 x 20 PNG header (8-bit RGBA) is all the sprite list reads.
    const unsigned char png[33] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                   0, 0, 0, 60, 0, 0, 0, 20, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    // The length is given because the header contains zero bytes, at which a plain C string would
    // end.
    testing_support::writeFile(w.dir() / "sprites/ui/wide.png", std::string(reinterpret_cast<const char*>(png), 33));
    // One component shared by all six widgets, so they lie exactly on top of one another.
    // Differences in the expected calls therefore come from the widgets' own looks, and the
    // slider, the last sibling, gets the touches.
    const char* box =
        R"({"class": "UiRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "size": [200, 100]})";
    build(std::string(R"({"components": [{"class": "Canvas", "referenceHeight": 540}], "children": [)") +
          R"({"id": "shade", "components": [)" + box + R"(, {"class": "Image", "tint": [0, 0, 0, 0.5]}]},
            {"id": "logo", "components": [)" + box + R"(,
               {"class": "Image", "sprite": "ui/wide", "preserveAspect": true}]},
            {"id": "score", "components": [)" + box + R"(, {"class": "Text", "text": "120", "size": 20,
               "align": 1, "color": [1, 0.8, 0]}]},
            {"id": "fire", "components": [)" + box + R"(, {"class": "Button", "sprite": "ui/fire",
               "pressedSprite": "ui/fire_down", "tint": [1, 1, 1, 0.5]}]},
            {"id": "sound", "components": [)" + box + R"(,
               {"class": "Toggle", "onSprite": "ui/on", "offSprite": "ui/off"}]},
            {"id": "volume", "components": [)" + box + R"(, {"class": "Slider", "value": 0.25,
               "trackSprite": "ui/track", "fillSprite": "ui/fill", "knobSprite": "ui/knob"}]}]})");
    // Two pixels per reference pixel: every box is {0, 0, 400, 200}.
    const rt::Color white{}, halfWhite{1, 1, 1, 0.5f};
    const auto image = Call::Kind::Image;
    // ASSERT_EQ leaves this lambda alone, not the test. It has to come before the loop, which
    // would otherwise read past the end of the painter's calls when there are too few.
    auto expect = [&](std::vector<Call> expected) {
        rt::RecordingPainter p;
        ui().draw(p);
        ASSERT_EQ(p.calls.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].what);
            EXPECT_EQ(p.calls[i].kind, expected[i].kind);
            EXPECT_EQ(p.calls[i].what, expected[i].what);
            EXPECT_TRUE(near(p.calls[i].dst, expected[i].dst));
            EXPECT_EQ(p.calls[i].color, expected[i].color);
            EXPECT_FLOAT_EQ(p.calls[i].pixelHeight, expected[i].pixelHeight);
            EXPECT_FLOAT_EQ(p.calls[i].align, expected[i].align);
        }
    };
    // An image without a sprite is a plain fill in its tint. The 60 x 20 logo fits the width: 400
    // x 133.33, starting (200 - 133.33) / 2 = 33.33 down. Text of size 20 is 40 pixels high at
    // this scale. At 0.25 the slider's fill is 100 wide, and its knob, as wide as it is high, is
    // centred on the fill's end: 100 - 100 = 0.
    expect({{Call::Kind::Fill, "", {0, 0, 400, 200}, {0, 0, 0, 0.5f}},
            {image, "ui/wide", {0, 33.33f, 400, 133.33f}, white},  // 3:1 fitted, centred
            {Call::Kind::Text, "120", {0, 0, 400, 200}, {1, 0.8f, 0, 1}, 40, 1},
            {image, "ui/fire", {0, 0, 400, 200}, halfWhite},
            {image, "ui/off", {0, 0, 400, 200}, white},
            {image, "ui/track", {0, 0, 400, 200}, white},
            {image, "ui/fill", {0, 0, 100, 200}, white},
            {image, "ui/knob", {0, 0, 200, 200}, white}});

    // Held, switched on, slid to the end: the other looks.
    ui().pointerDown(1, 10, 10);  // the slider is topmost
    // The right edge of the box, so the value becomes 1.
    ui().pointerMove(1, 400, 10);
    ui().pointerUp(1, 400, 10);
    // The toggle and the button lie under the slider, where no finger can reach them, so their
    // state is set by code.
    widget<rt::Toggle>("sound").setIsOn(true);
    widget<rt::Button>("fire").press();
    // The shade, logo, score and track are as before. The fill is now the full 400 wide and the
    // knob is centred on its end: 400 - 100 = 300, reaching half its width past the box.
    expect({{Call::Kind::Fill, "", {0, 0, 400, 200}, {0, 0, 0, 0.5f}},
            {image, "ui/wide", {0, 33.33f, 400, 133.33f}, white},
            {Call::Kind::Text, "120", {0, 0, 400, 200}, {1, 0.8f, 0, 1}, 40, 1},
            {image, "ui/fire_down", {0, 0, 400, 200}, halfWhite},
            {image, "ui/on", {0, 0, 400, 200}, white},
            {image, "ui/track", {0, 0, 400, 200}, white},
            {image, "ui/fill", {0, 0, 400, 200}, white},
            {image, "ui/knob", {300, 0, 200, 200}, white}});
}

// --- SDL events ---

SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    // Cleared first, so that fields a test does not set are zero. A `which` of 0 stands for a real
    // mouse here; SDL_TOUCH_MOUSEID marks events that SDL derives from touches. Positions are in
    // pixels.
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    // Unlike the mouse, x and y run from 0 to 1 across the window. The default device 1 passes for
    // a real touch screen; SDL_MOUSE_TOUCHID marks events derived from the mouse.
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST_F(Ui, SdlPointerEventsReachTheWidgetsOnce) {
    build(std::string(kControls) + button("right", kLeftCorner) + "," + button("jump", kRightCorner) + "]}");
    w.world().setScreen(1000, 500);  // the buttons are 92.6 pixels square in the corners

    // 40, 480 is inside "right", which covers y 407.4 to 500. The button goes up again in the
    // middle of the screen, so a release without a click is expected.
    EXPECT_TRUE(ui().handle(mouseButton(SDL_MOUSEBUTTONDOWN, 40, 480)));
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 500;
    move.motion.y = 250;
    EXPECT_TRUE(ui().handle(move));
    EXPECT_TRUE(ui().handle(mouseButton(SDL_MOUSEBUTTONUP, 500, 250)));
    // Other mouse buttons, and the mouse SDL makes up from a touch, are left out.
    EXPECT_FALSE(ui().handle(mouseButton(SDL_MOUSEBUTTONDOWN, 40, 480, 0, SDL_BUTTON_RIGHT)));
    EXPECT_FALSE(ui().handle(mouseButton(SDL_MOUSEBUTTONDOWN, 40, 480, SDL_TOUCH_MOUSEID)));
    EXPECT_EQ(calls, (std::vector<std::string>{"right+", "right-"}));

    // Fingers come in fractions of the screen.
    calls.clear();
    // On this screen 0.04 and 0.96 are the point 40, 480, on "right". Finger 12 lands at 960, 480
    // on "jump", and after its move to 950, 475 it is still on it, so it clicks.
    EXPECT_TRUE(ui().handle(finger(SDL_FINGERDOWN, 11, 0.04f, 0.96f)));
    EXPECT_TRUE(ui().handle(finger(SDL_FINGERDOWN, 12, 0.96f, 0.96f)));
    EXPECT_TRUE(ui().handle(finger(SDL_FINGERMOTION, 12, 0.95f, 0.95f)));
    EXPECT_TRUE(ui().handle(finger(SDL_FINGERUP, 12, 0.95f, 0.95f)));
    // The middle of the screen, where there is no widget.
    EXPECT_FALSE(ui().handle(finger(SDL_FINGERDOWN, 13, 0.5f, 0.5f)));
    // The touch SDL makes up from the mouse is left out.
    EXPECT_FALSE(ui().handle(finger(SDL_FINGERDOWN, 0, 0.96f, 0.96f, SDL_MOUSE_TOUCHID)));
    EXPECT_EQ(calls, (std::vector<std::string>{"right+", "jump+", "jump-", "jump click"}));

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Finger 11 was never lifted and still holds "right". Losing the focus lets go of it, though
    // the event itself is reported as not used by the interface.
    EXPECT_FALSE(ui().handle(focus));
    EXPECT_FALSE(widget<rt::Button>("right").pressed());
}

// --- keys and gamepads ---

// A widget `id` of a navigable layer, at `x`, `y` from the middle of the screen
// (reference pixels, up positive), 300 x 100.
std::string at(const std::string& id, int x, int y, const std::string& extra = "") {
    // No anchor or pivot is given, so a UiRect counts its position from the middle of its parent
    // to its own middle.
    return button(id, R"("position": [)" + std::to_string(x) + ", " + std::to_string(y) + R"(], "size": [300, 100])",
                  extra);
}

//               locked  play
//        left           mid      right (30 up)         offscreen
//                       gone (switched off)
//                       low
std::string menuLayer(const std::string& canvas = R"("navigable": true, "firstFocus": "mid")") {
    // "locked" comes first among the children but cannot be used, which makes "play" the first
    // usable one. "offscreen" starts at 960 + 1500 - 150 = 2310 on a 1920 wide screen. "gone" is
    // active itself and switched off through its parent.
    return R"({"id": "menu", "components": [{"class": "Canvas", )" + canvas + R"(}], "children": [)" +
           at("locked", -400, 200, R"(, "interactable": false)") + "," + at("play", 0, 200) + "," +
           at("left", -400, 0) + "," + at("mid", 0, 0) + "," + at("right", 420, 30) + "," + at("offscreen", 1500, 0) +
           R"(, {"id": "goneGroup", "active": false, "children": [)" + at("gone", 0, -200) + "]}," + at("low", 0, -400) +
           "]}";
}

// Keys go into the world's input and take effect when a frame runs, unlike the pointer calls of
// the other tests. So every step here ends with a frame, and so does every change of a layer
// before the focus is read.
class Keys : public Ui {
protected:
    // The key goes down and up within one frame.
    void tap(const char* key) {
        // By the time the frame runs the key is already up again, so a test using this also checks
        // that such a short press is not lost.
        w.world().input().keyDown(key);
        w.world().input().keyUp(key);
        w.frames(1);
    }
    // One change per frame, for tests that look at what happens between press and release.
    void hold(const char* key, bool down) {
        if (down) w.world().input().keyDown(key);
        else w.world().input().keyUp(key);
        w.frames(1);
    }
    std::string focused() {
        // There may be no focused widget, as when no navigable layer is shown; that reads as
        // "none".
        rt::Component* c = ui().focused();
        return c ? c->object().fileId() : "none";
    }
};

TEST_F(Keys, TheFocusMovesToTheNearestUsableWidgetThatWay) {
    build(menuLayer());
    // The focus is chosen during a frame, so one has to run before the first key.
    w.frames(1);
    EXPECT_EQ(focused(), "mid") << "the layer's firstFocus";
    struct Step {
        const char* key;
        const char* focus;
    };
    // Every step starts from where the one before ended, so they cannot be reordered. The arrows,
    // the letters and the pad's directions are mixed to show that they do the same.
    const Step steps[] = {
        {"Right", "right"},     // a little out of line is still that way
        {"Right", "right"},     // nothing further on the screen
        {"Left", "mid"},
        {"Down", "low"},        // past the switched-off one
        {"W", "mid"},
        {"A", "left"},
        {"Up", "play"},         // not the one above, which cannot be used
        {"Pad Down", "mid"},
        {"Pad Right", "right"},
        {"Down", "low"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        tap(s.key);
        EXPECT_EQ(focused(), s.focus);
    }
}

TEST_F(Keys, TheFocusStartsOnTheFirstWidgetAndLeavesOneThatIsSwitchedOff) {
    build(menuLayer(R"("navigable": true)"));
    w.frames(1);
    EXPECT_EQ(focused(), "play") << "the first usable widget";
    // "play" to "mid" to "low": the middle column from top to bottom, with "gone" left out.
    tap("Down");
    tap("Down");
    EXPECT_EQ(focused(), "low");
    object("low").setActive(false);
    w.frames(1);
    // "mid" is 400 away from "low", and "play" 600.
    EXPECT_EQ(focused(), "mid") << "the nearest one takes over";
    object("goneGroup").setActive(true);
    w.frames(1);
    // "gone" has become usable, but a new widget does not pull the focus away; the next Down
    // reaches it.
    EXPECT_EQ(focused(), "mid");
    tap("Down");
    EXPECT_EQ(focused(), "gone");
    object("menu").setActive(false);
    w.frames(1);
    EXPECT_EQ(focused(), "none");
}

TEST_F(Keys, PressKeysPressOnTheWayDownAndClickOnTheWayUp) {
    using Strings = std::vector<std::string>;
    build(menuLayer());
    w.frames(1);
    hold("Return", true);
    EXPECT_EQ(calls, (Strings{"mid+"}));
    hold("Space", true);
    hold("Return", false);
    // Some frames without a change, to show that a held key neither repeats the press nor lets go.
    w.frames(3);
    EXPECT_EQ(calls, (Strings{"mid+"})) << "Space still holds it";
    hold("Space", false);
    EXPECT_EQ(calls, (Strings{"mid+", "mid-", "mid click"}));

    calls.clear();
    tap("Keypad Enter");
    tap("Pad A");
    EXPECT_EQ(calls, (Strings{"mid+", "mid-", "mid click", "mid+", "mid-", "mid click"}));

    // Moving away before letting go lets go without a click, as a finger sliding off.
    calls.clear();
    // The press stays with "mid". When the focus moves on, "mid" is released, and the later key
    // release finds nothing held, so "left" records nothing.
    hold("Return", true);
    tap("Left");
    hold("Return", false);
    EXPECT_EQ(calls, (Strings{"mid+", "mid-"}));
    EXPECT_EQ(focused(), "left");
}

TEST_F(Keys, APressKeyFlipsTheFocusedToggle) {
    // The toggle is the layer's one widget, so it has the focus after the first frame without any
    // key.
    build(R"({"id": "menu", "components": [{"class": "Canvas", "navigable": true}], "children": [
        {"id": "mute", "components": [{"class": "UiRect"},
          {"class": "Toggle", "onChanged": {"target": "rec", "call": "Recorder.Switch", "passValue": true}}]}]})");
    w.frames(1);
    hold("Return", true);
    EXPECT_TRUE(calls.empty()) << "flips on the way up";
    hold("Return", false);
    tap("Space");
    EXPECT_EQ(calls, (std::vector<std::string>{"on", "off"}));
}

// Up and Down reach a slider like any widget; Left and Right then move it a step,
// held at the ends, and the new value goes to onChanged.
TEST_F(Keys, SidewaysKeysMoveAFocusedSliderByItsStep) {
    build(R"({"id": "menu", "components": [{"class": "Canvas", "navigable": true}], "children": [)" + at("top", 0, 200) +
          R"(, {"id": "volume", "components": [{"class": "UiRect", "size": [600, 40]},
          {"class": "Slider", "value": 0.8, "step": 0.25,
           "onChanged": {"target": "rec", "call": "Recorder.Level", "passValue": true}}]},)" +
          at("bottom", 0, -200) + "]}");
    w.frames(1);
    ASSERT_EQ(focused(), "top");
    tap("Down");
    EXPECT_EQ(focused(), "volume");
    // From 0.8 the steps go to 1 (1.05 held at the end), no change, 0.75, 0.5, 0.25, 0, no change,
    // 0.25. Eight keys make six calls, since a key that changes nothing does not call onChanged.
    for (const char* key : {"Right", "Right", "Left", "A", "Pad Left", "Pad Left", "Left", "D"}) tap(key);
    EXPECT_EQ(focused(), "volume") << "sideways keys stay on it";
    EXPECT_EQ(calls, (std::vector<std::string>{"level 100%", "level 75%", "level 50%", "level 25%", "level 0%",
                                               "level 25%"}))
        << "the second Right and the last Left are at an end";
    calls.clear();
    tap("Return");
    EXPECT_TRUE(calls.empty()) << "a press key does nothing to it";
    tap("Down");
    EXPECT_EQ(focused(), "bottom");
}

// A layer shown over another (a settings screen over a menu) gives the focus back where
// the player left it, not to the one below's first widget.
TEST_F(Keys, ALayerOverAnotherGivesTheFocusBackWhereItWas) {
    build(menuLayer() + R"(, {"id": "dialog", "active": false,
        "components": [{"class": "Canvas", "order": 2, "navigable": true}], "children": [)" + at("ok", 0, 0) + "]}");
    w.frames(1);
    tap("Left");
    ASSERT_EQ(focused(), "left");
    // The menu stays active under the dialog, so its place on "left" can be kept while the dialog
    // has the focus.
    object("dialog").setActive(true);
    w.frames(1);
    EXPECT_EQ(focused(), "ok");
    object("dialog").setActive(false);
    w.frames(1);
    EXPECT_EQ(focused(), "left");
    // Hidden and shown again on its own, a layer starts over.
    object("menu").setActive(false);
    // This frame lets the interface see that the layer is gone before it is shown again. After
    // that the focus goes to firstFocus, "mid", instead of back to "left".
    w.frames(1);
    object("menu").setActive(true);
    w.frames(1);
    EXPECT_EQ(focused(), "mid");
}

TEST_F(Keys, TheTopmostNavigableLayerTakesTheKeys) {
    // The layer with the highest order, "hud", is not navigable. It must be passed over, so the
    // keys go to "dialog" below it.
    build(menuLayer() + R"(, {"id": "dialog", "components": [{"class": "Canvas", "order": 2, "navigable": true}],
        "children": [)" + at("yes", -200, 0) + "," + at("no", 200, 0) + R"(]},
      {"id": "hud", "components": [{"class": "Canvas", "order": 3}], "children": [)" + at("hudButton", 0, 400) + "]}");
    rt::Input& input = w.world().input();
    w.frames(1);
    EXPECT_TRUE(input.keysToInterface());
    EXPECT_EQ(focused(), "yes");
    // From "yes" at -200 to "no" at 200. "right" of the menu below lies that way too but must not
    // be considered.
    tap("Right");
    tap("Return");
    EXPECT_EQ(calls, (std::vector<std::string>{"no+", "no-", "no click"}));
    object("dialog").setActive(false);
    w.frames(1);
    EXPECT_EQ(focused(), "mid") << "the layer below starts over";
    object("menu").setActive(false);
    w.frames(1);
    EXPECT_FALSE(input.keysToInterface()) << "a layer that is not navigable does not take them";
    EXPECT_EQ(focused(), "none");
    calls.clear();
    tap("Return");
    EXPECT_TRUE(calls.empty());
}

TEST_F(Keys, TheFocusIsFramedOnlyWhileKeysOrAPadAreUsed) {
    using Strings = std::vector<std::string>;
    build(R"({"id": "menu", "components": [{"class": "Canvas", "navigable": true}], "children": [)" +
          at("play", 0, 0) + "," + at("quit", 0, -200) + "]}");
    w.frames(1);
    rt::Input& input = w.world().input();
    const Strings plain{"image ui/play", "image ui/quit"};
    // The four fills are the sides of the frame. They come right after the focused widget's own
    // image and before its next sibling's, so the frame is drawn as part of that widget's turn.
    const Strings framed{"image ui/play", "fill", "fill", "fill", "fill", "image ui/quit"};
    EXPECT_EQ(drawn(), plain) << "nothing used yet";
    for (Device device : {Device::Keyboard, Device::Gamepad}) {
        input.setLastDevice(device);
        EXPECT_EQ(drawn(), framed);
    }
    input.setLastDevice(Device::Touch);
    EXPECT_EQ(drawn(), plain);

    // The frame lies around the widget and does not cover it.
    input.setLastDevice(Device::Keyboard);
    rt::RecordingPainter p;
    ui().draw(p);
    rt::RectF play = rect("play");
    for (const Call& c : p.calls) {
        if (c.kind != Call::Kind::Fill) continue;
        // Two rectangles are apart when one lies wholly left of, right of, above or below the
        // other. Equality counts, so a side may touch the widget's edge.
        bool apart = c.dst.x + c.dst.w <= play.x || c.dst.x >= play.x + play.w || c.dst.y + c.dst.h <= play.y ||
                     c.dst.y >= play.y + play.h;
        EXPECT_TRUE(apart) << c.dst << " covers " << play;
    }
}

}  // namespace

// --- a finger's size ---

// A 96-high button in the middle and a 200-high title along the top, 40 apart on a
// 1080-high screen; on a screen a third of that high the button is 32 pixels tall.
const char* kTouchLayer = R"({"id": "menu", "components": [{"class": "Canvas"}], "children": [
  {"id": "title", "components": [{"class": "UiRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
     "position": [0, -20], "size": [-40, 200]}]},
  {"id": "panel", "components": [{"class": "UiRect", "position": [0, -40], "size": [400, 300]}], "children": [
    {"id": "play", "components": [{"class": "UiRect", "size": [300, 96]}, {"class": "Button"}]}]}
]})";

// At 640 x 360 the scale s is 1/3 and the button is 96 / 3 = 32 high. Zooming raises s, which
// brings the title's bottom at 220s down and the panel's top at 180 - 110s up. They meet at s =
// 180 / 330 = 0.545, where the button is 52.4 high, so a minimum of 60 cannot be reached.
TEST_F(Ui, ALayerIsZoomedUntilItsSmallestControlIsAFingerTallAsFarAsItHolds) {
    build(kTouchLayer);
    w.world().setScreen(640, 360);
    struct Case {
        const char* what;
        float minimum;  // pixels
        float height;   // of the button, pixels
    } cases[] = {
        {"no minimum: as laid out", 0, 32},
        {"met already", 30, 32},
        {"zoomed to it", 40, 40},
        // The panel's top reaches the title's bottom with the button 52.4 pixels tall.
        {"as far as the title and the panel stay apart", 60, 52.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case replaces the minimum of the one before, and the layout follows without a
        // frame.
        ui().setTouchMinimum(c.minimum);
        EXPECT_NEAR(rect("play").h, c.height, 0.5f);
        const rt::RectF title = rect("title"), panel = rect("panel");
        EXPECT_LE(title.y + title.h, panel.y + 1) << "apart, to the pixel";
        const rt::RectF play = rect("play");
        EXPECT_NEAR(play.x + play.w / 2, 320, 0.01f) << "the layer zooms as a whole: still in the middle";
    }
    // Touches follow what is drawn.
    ui().setTouchMinimum(40);
    const rt::RectF play = rect("play");
    // At the minimum of 40 the button is 125 wide and starts at x 257.5, so the touch is at 259.5.
    // Without the zoom it would start at 270, and this touch would miss it.
    EXPECT_TRUE(ui().pointerDown(1, play.x + 2, play.y + 2));
    ui().pointerUp(1, play.x + 2, play.y + 2);
}
