// The background layers that follow the camera, and fitting art to the screen's shape.
#include <gtest/gtest.h>

#include <string>

#include "game/world/ScreenFit.h"
#include "runtime/physics/Body.h"
#include "support/GameWorld.h"

using testing_support::GameWorld;

namespace {

// All three layers start at x 7, y 8, away from the camera's 0, 3, so an axis that a layer does
// not follow still reads 7 or 8. The depths 30, 20 and 10 must survive every move.
const char* kLayers = R"({"objects": [
  {"name": "Main Camera", "position": [0, 3, -10]},
  {"name": "View Layer", "position": [7, 8, 30], "components": [{"class": "BackGroundScript"}]},
  {"name": "Sky Layer", "position": [7, 8, 20], "components": [{"class": "SkyBack"}]},
  {"name": "Hills", "position": [7, 8, 10], "components": [{"class": "JebelBack"}]}]})";

// The EXPECT checks let one call report x, y and z together; the object is looked up by name, so
// it has to be active.
void expectAt(GameWorld& w, const char* name, rt::Vec3 at, const std::string& when) {
    rt::Vec3 p = w.named(name).position();
    EXPECT_FLOAT_EQ(p.x, at.x) << name << " " << when;
    EXPECT_FLOAT_EQ(p.y, at.y) << name << " " << when;
    EXPECT_FLOAT_EQ(p.z, at.z) << name << " " << when;
}

TEST(BackgroundLayers, FollowTheCameraEachByItsOwnRule) {
    GameWorld w;
    w.build(kLayers);
    // One camera path, frame by frame; the hills follow only while 0 < y < 10 and keep
    // the height they last took otherwise.
    struct Case {
        rt::Vec2 camera;
        float hillsY;
    };
    // The rows depend on their order, because the hills carry their height from one to the next.
    // Camera y 9.9 puts them at 11.4, and both 10 and 14 leave them there since the range is open
    // at its ends; 5 gives 6.5, which 0 and -2 keep, and 0.01 moves them again, to 1.51.
    const Case path[] = {
        {{2, 3}, 3 + 1.5f},     {{-5, 9.9f}, 9.9f + 1.5f}, {{0, 10}, 9.9f + 1.5f}, {{3, 14}, 9.9f + 1.5f},
        {{3, 5}, 5 + 1.5f},     {{3, 0}, 5 + 1.5f},        {{3, -2}, 5 + 1.5f},    {{3, 0.01f}, 0.01f + 1.5f},
    };
    for (const Case& c : path) {
        // The camera moves before the frame runs, and the layers must have caught up by the end of
        // that same frame.
        w.named("Main Camera").setPosition({c.camera.x, c.camera.y, -10});
        w.frames(1);
        std::string when = "camera at " + std::to_string(c.camera.x) + ", " + std::to_string(c.camera.y);
        expectAt(w, "View Layer", {c.camera.x, c.camera.y, 30}, when);
        expectAt(w, "Sky Layer", {7, c.camera.y + 1.5f, 20}, when);
        expectAt(w, "Hills", {7, c.hillsY, 10}, when);
    }
}

// A camera moved at physics steps is drawn between its last two step positions; the
// layers take that drawn position, so they keep their place on the screen at any frame
// rate instead of running ahead of the view until the frame after each step.
TEST(BackgroundLayers, FollowWhereTheCameraIsDrawn) {
    GameWorld w;
    std::string scene = kLayers;
    // The 24 characters replaced include the brace that closes the camera object, so the new text
    // has to bring its own closing brace.
    scene.replace(scene.find(R"("position": [0, 3, -10]})"), 24,
                  R"("position": [0, 3, -10], "components": [{"class": "Camera"},
                     {"class": "RigidBody", "gravityScale": 0}]})");
    w.build(scene);
    rt::GameObject& camera = w.named("Main Camera");
    // With no gravity the velocity stays at 8, 2. The camera climbs from y 3 by less than 2 units
    // over the 80 frames, so it stays inside the hills' range and they follow in every frame.
    camera.getComponent<rt::RigidBody>()->setVelocity({8, 2});
    rt::Vec2 before = camera.position().xy(), after = before;
    for (double dt : {1.0 / 60, 1.0 / 144}) {
        for (int f = 0; f < 40; ++f) {
            // The step count and position are read before the frame. If the count has changed
            // afterwards, the old position becomes `before` and the new one `after`. This holds
            // for one step a frame, which these frame lengths allow because both are shorter than
            // a 0.02 s step.
            int steps = w.world().stepCount();
            rt::Vec2 at = camera.position().xy();
            w.frames(1, dt);
            if (w.world().stepCount() != steps) {
                before = at;
                after = camera.position().xy();
            }
            // A step moves the camera 8 * 0.02 = 0.16 in x, so a quarter of the way to the next
            // step it is drawn 0.04 past `before`.
            rt::Vec2 drawn = before + (after - before) * w.world().stepFraction();
            std::string when = "dt " + std::to_string(dt) + ", frame " + std::to_string(f);
            ASSERT_NEAR(w.named("View Layer").position().x, drawn.x, 1e-4) << when;
            ASSERT_NEAR(w.named("View Layer").position().y, drawn.y, 1e-4) << when;
            ASSERT_NEAR(w.named("Sky Layer").position().y, drawn.y + 1.5f, 1e-4) << when;
            ASSERT_NEAR(w.named("Hills").position().y, drawn.y + 1.5f, 1e-4) << when;
        }
    }
}

// The layers find the camera by its name, so renaming it leaves them nothing to follow. They must
// keep their authored places and log no error.
TEST(BackgroundLayers, StayPutWithoutACamera) {
    GameWorld w;
    std::string scene = kLayers;
    scene.replace(scene.find("Main Camera"), 11, "Side Camera");
    w.build(scene);
    w.frames(3);
    expectAt(w, "View Layer", {7, 8, 30}, "no camera");
    expectAt(w, "Sky Layer", {7, 8, 20}, "no camera");
    expectAt(w, "Hills", {7, 8, 10}, "no camera");
    EXPECT_FALSE(w.world().log().hasErrors());
}

// The scale is factor times width over height: 0.1 * 2000 / 1000 = 0.2 by default, and 0.5 * 2 = 1
// and 0.25 * 2 = 0.5 with the factors given. The authored scale of 5, 5, 3 is replaced, not
// multiplied, and z becomes 1.
TEST(ScreenFit, ScalesByTheScreensWidthOverHeight) {
    struct Case {
        int width, height;
        const char* factors;  // scaleOnRatio, or the default
        rt::Vec3 scale;
    };
    const Case cases[] = {
        {2000, 1000, nullptr, {0.2f, 0.2f, 1}},
        {1000, 2000, nullptr, {0.05f, 0.05f, 1}},
        {2000, 1000, "[0.5, 0.25]", {1.0f, 0.5f, 1}},
        {1000, 1000, nullptr, {0.1f, 0.1f, 1}},
    };
    for (const Case& c : cases) {
        GameWorld w;
        w.world().setScreen(c.width, c.height);
        // A null `factors` leaves the setting out of the scene altogether, so the component's own
        // default applies.
        std::string settings = c.factors ? std::string(R"(, "scaleOnRatio": )") + c.factors : "";
        w.build(R"({"objects": [{"name": "Fit", "scale": [5, 5, 3], "components": [{"class": "ScreenRatio")" + settings +
                "}]}]}");
        w.frames(1);
        rt::Vec3 s = w.named("Fit").localScale();
        std::string what = std::to_string(c.width) + " x " + std::to_string(c.height);
        EXPECT_FLOAT_EQ(s.x, c.scale.x) << what;
        EXPECT_FLOAT_EQ(s.y, c.scale.y) << what;
        EXPECT_FLOAT_EQ(s.z, 1.0f) << what;
        EXPECT_FLOAT_EQ(w.the<ScreenFit>("Fit").widthHeightRatio, static_cast<float>(c.width) / c.height) << what;
    }
}

TEST(ScreenFit, FollowsAScreenChangeOnTheNextFrameAndKeepsItsScaleWithNoHeight) {
    GameWorld w;
    w.world().setScreen(2000, 1000);
    w.build(R"({"objects": [{"name": "Fit", "components": [{"class": "ScreenRatio"}]}]})");
    w.frames(1);
    w.world().setScreen(1000, 2000);  // the phone turned
    EXPECT_FLOAT_EQ(w.named("Fit").localScale().x, 0.2f) << "not before the next frame";
    w.frames(1);
    EXPECT_FLOAT_EQ(w.named("Fit").localScale().x, 0.05f);
    // With height 0 there is no ratio to work out, so the component holds the last one, 1000 /
    // 2000 = 0.5, and the scale of 0.05 that came from it.
    w.world().setScreen(1000, 0);  // a minimised window
    w.frames(1);
    EXPECT_FLOAT_EQ(w.named("Fit").localScale().x, 0.05f);
    EXPECT_FLOAT_EQ(w.the<ScreenFit>("Fit").widthHeightRatio, 0.5f);
}

TEST(Backdrops, EveryThemesLayersFollowTheCameraAndTheSkyFillsTheScreen) {
    for (const char* theme : {"Desert", "Tomb", "Oasis", "Dusk"}) {
        GameWorld w;
        w.world().setScreen(1600, 900);
        w.build(std::string(R"({"objects": [{"name": "Main Camera", "position": [10, 4, -10]},
          {"prefab": "Backdrop)") + theme + R"(", "position": [25, 0]}]})");
        w.frames(1);
        // The sky takes the camera's x and y, while the other two keep the prefab's x of 25 and
        // stand at 4 + 1.5 = 5.5. Camera y 4 lies inside the range in which the hills follow.
        expectAt(w, "Sky", {10, 4, 30}, theme);
        expectAt(w, "Far", {25, 5.5f, 20}, theme);
        expectAt(w, "Near", {25, 5.5f, 10}, theme);
        // The 16 x 11.25 sky covers a 10-unit-high view of that shape.
        rt::Vec3 s = w.named("Sky").localScale();
        // The view is 10 * 1600 / 900 = 17.78 units wide, so the 16-unit sky needs a scale of at
        // least 1.12 in x, and 10 / 11.25 = 0.89 in y.
        EXPECT_GE(16 * s.x, 10 * 1600.0f / 900) << theme;
        EXPECT_GE(11.25f * s.y, 10) << theme;
    }
}

}  // namespace
