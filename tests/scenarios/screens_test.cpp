// What the menus show, read from what the interface paints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <utility>
#include <vector>
#include <string>

#include "game/GameClasses.h"
#include "game/levels/LevelClock.h"
#include "game/pause/PauseScreen.h"
#include "runtime/RuntimeClasses.h"
#include "runtime/anim/Animator.h"
#include "runtime/host/Headless.h"
#include "runtime/input/Input.h"
#include "runtime/render/RecordingPainter.h"
#include "runtime/ui/UiSystem.h"
#include "scenarios/Play.h"

using testing_support::Play;
using testing_support::field;
using Call = rt::RecordingPainter::Call;

namespace {

rt::RecordingPainter paint(Play& play) {
    rt::RecordingPainter p(play.world().screen().width, play.world().screen().height);
    play.world().system<rt::UiSystem>().draw(p);
    return p;
}

bool inside(rt::RectF inner, rt::RectF outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// The sprites painted inside an object's rectangle.
std::vector<std::string> spritesIn(Play& play, const char* object) {
    rt::RectF r = play.world().system<rt::UiSystem>().rectOf(*play.named(object));
    std::vector<std::string> out;
    for (const Call& c : paint(play).calls)
        if (c.kind == Call::Kind::Image && inside(c.dst, r)) out.push_back(c.what);
    return out;
}

bool has(const std::vector<std::string>& v, const char* s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// The menu's sound button shows the setting: a new game starts muted.
TEST(Screens, TheSoundButtonShowsTheSoundSetting) {
    Play play;
    play.start("Menu");
    play.frames(2);
    EXPECT_TRUE(has(spritesIn(play, "Sound"), "ui/icon_sound_off")) << "a fresh store is muted";
    EXPECT_FALSE(has(spritesIn(play, "Sound"), "ui/icon_sound_on"));
    play.store().setFloat("Mute", 1);
    play.frames(1);
    EXPECT_TRUE(has(spritesIn(play, "Sound"), "ui/icon_sound_on"));
    play.store().setFloat("Mute", 0);
    play.frames(1);
    EXPECT_TRUE(has(spritesIn(play, "Sound"), "ui/icon_sound_off"));
}

// Gliding cards pass over the level select's arrows, never under them.
TEST(Screens, TheLevelSelectArrowsLieUnderTheSlidingCards) {
    Play play;
    play.start("LevelSelect");
    play.frames(2);
    play.click("Next Level");  // the strip slides on to level 2, both arrows shown
    for (int f = 0; f < 20; ++f) {
        SCOPED_TRACE(f);
        const auto calls = paint(play).calls;
        auto first = [&](const char* sprite) {
            return std::find_if(calls.begin(), calls.end(), [&](const Call& c) { return c.what == sprite; }) -
                   calls.begin();
        };
        const long cards = first("ui/level_button");
        ASSERT_LT(cards, static_cast<long>(calls.size()));
        ASSERT_LT(first("ui/btn_right"), cards);
        if (f > 5) {
            ASSERT_LT(first("ui/btn_left"), cards);
        }
        play.frames(1);
    }
}

// Contrast between two colours as the web's accessibility guidelines count it.
double contrast(rt::Color a, rt::Color b) {
    auto channel = [](float c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    auto luminance = [&](rt::Color c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); };
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The credits' subtitle stands over the sky's white clouds: it reads against white.
TEST(Screens, TheCreditsSubtitleReadsOnAWhiteCloud) {
    Play play;
    play.start("Credit_Scene");
    play.frames(2);
    const auto calls = paint(play).calls;
    auto it = std::find_if(calls.begin(), calls.end(), [](const Call& c) { return c.what == "You crossed every dune."; });
    ASSERT_NE(it, calls.end());
    EXPECT_GE(contrast(it->color, rt::Color{1, 1, 1, 1}), 4.5);
}

}  // namespace

namespace {

// The fire button shows the weapon in hand, greyed while there is nothing to fire.
TEST(Screens, TheFireButtonShowsTheWeaponInHand) {
    Play play;
    play.start("Game1");
    play.frames(2);
    Hero& hero = *play.hero();
    struct Case {
        const char* what;
        int layer;  // held weapon layer, 0 for none
        int rockets;
        const char* sprite;
        bool greyed;
    };
    const Case cases[] = {
        {"no gun yet", 0, 0, "pickups/pickup_pistol", true},
        {"pistol", 1, 0, "pickups/pickup_pistol", false},
        {"rifle", 2, 0, "pickups/pickup_rifle", false},
        {"launcher", 3, 4, "pickups/pickup_launcher", false},
        {"empty launcher", 3, 0, "pickups/pickup_launcher", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int l = 1; l <= 3; ++l) hero.animator->setLayerWeight(l, l == c.layer ? 1.0f : 0.0f);
        hero.weapons.rpgNumber = c.rockets;
        play.frames(1);
        rt::RectF button = play.world().system<rt::UiSystem>().rectOf(*play.named("Attack Button"));
        const auto calls = paint(play).calls;
        auto icon = std::find_if(calls.begin(), calls.end(), [&](const Call& call) {
            return call.kind == Call::Kind::Image && call.what.starts_with("pickups/") && inside(call.dst, button);
        });
        ASSERT_NE(icon, calls.end());
        EXPECT_EQ(icon->what, c.sprite);
        EXPECT_EQ(icon->color.r < 0.5f, c.greyed);
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                                [](const Call& call) { return call.what.starts_with("ui/btn_attack"); }),
                  0)
            << "no sword";
    }
}

// The input script example of the runner's page, as written there, played on level 1:
// every line reads, and its jump control lifts the hero off the ground.
TEST(RunnerPage, TheExampleScriptJumpsInALevel) {
    std::ifstream page(std::string(MIRAGE_TEST_CONTENT_DIR) + "/../docs/headless-runner.md");
    ASSERT_TRUE(page) << "docs/headless-runner.md";
    std::string text, line, example;
    bool inExample = false, found = false;
    while (std::getline(page, line)) {
        if (!found && line == "## Input scripts") found = true;
        else if (found && line == "```") {
            if (inExample) break;
            inExample = true;
        } else if (inExample) {
            example += line + "\n";
        }
    }
    ASSERT_FALSE(example.empty());
    rt::InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse(example, "docs/headless-runner.md", error)) << error;

    Play play;
    play.start("Game1");
    float ground = 0, top = -1e9f;
    for (int f = 0; f < 80; ++f) {
        script.apply(play.world(), f, play.keys());
        play.frames(1);
        float y = play.named("PlayerObject")->position().y;
        if (f == 40) ground = y;
        if (f > 40) top = std::max(top, y);
    }
    EXPECT_GT(top - ground, 1.0f) << "the jump control lifted the hero between frames 41 and 80";
}

}  // namespace

namespace {

struct Shape {
    int width = 0, height = 0;
    rt::World::Insets notch = {};  // the safe area's insets
};

// The screen shapes players have: landscape from 4:3 to 21:9 at 640 x 360 to 3840 x 2160,
// upright phones from 720 x 1560 down to 360 x 640, and phones with a notch.
const Shape kShapes[] = {
    {1024, 768}, {2048, 1536}, {1280, 800}, {1920, 1200}, {1280, 720}, {1560, 720}, {1680, 720}, {640, 360},
    {2560, 1080}, {3840, 2160}, {720, 1560}, {390, 844}, {360, 640},
    {1560, 720, {80, 0, 80, 0}}, {844, 390, {47, 0, 47, 21}}, {720, 1560, {0, 80, 0, 60}},
};

// A scene run headless on a screen: each interface element's rectangle by its name (the
// first of a name), the active ones and all of them.
struct Laid {
    std::map<std::string, rt::RectF> active, all;
    rt::RectF safe;
};

Laid layOut(const char* scene, const Shape& shape, int frames) {
    rt::Registry registry;
    rt::registerRuntimeClasses(registry);
    registerGameClasses(registry);
    rt::HeadlessOptions o;
    o.contentDir = MIRAGE_TEST_CONTENT_DIR;
    o.scene = scene;
    o.frames = frames;
    o.screenWidth = shape.width;
    o.screenHeight = shape.height;
    o.safeArea = shape.notch;
    o.echoLog = false;
    rt::HeadlessResult r = rt::runHeadless(registry, o);
    EXPECT_EQ(r.exitCode, 0) << r.error;
    Laid laid;
    for (const auto& object : r.dump["objects"])
        if (object.contains("screenRect")) {
            const auto& v = object["screenRect"];
            rt::RectF rect{v[0], v[1], v[2], v[3]};
            laid.all.emplace(object["name"], rect);
            if (object["activeInHierarchy"]) laid.active.emplace(object["name"], rect);
        }
    const rt::World::Insets& n = shape.notch;
    laid.safe = {n.left, n.top, shape.width - n.left - n.right, shape.height - n.top - n.bottom};
    return laid;
}

std::string shapeName(const Shape& s) {
    std::string name = std::to_string(s.width) + " x " + std::to_string(s.height);
    if (s.notch.left + s.notch.top + s.notch.right + s.notch.bottom > 0)
        name += " with insets " + std::to_string(int(s.notch.left)) + "," + std::to_string(int(s.notch.top)) + "," +
                std::to_string(int(s.notch.right)) + "," + std::to_string(int(s.notch.bottom));
    return name;
}

bool apart(rt::RectF a, rt::RectF b) {
    return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
}

// The level's HUD and touch controls on every shape, read from the headless dump's
// screen rectangles: every piece inside the safe area, the clock and the counters on
// their plates, and no two pieces over each other; the pause and death panels and
// their buttons whole inside it too.
TEST(HudLayout, NoTwoPiecesOverlapOnAnyScreenShape) {
    // Each piece with what lies on it.
    const std::vector<std::pair<std::string, std::vector<std::string>>> pieces = {
        {"Clock Plate", {"Clock"}}, {"Counters Plate", {"Coin Display", "Diamond Display"}},
        {"Health Frame", {}},       {"Pause Button", {}},
        {"Left Button", {}},        {"Right Button", {}},
        {"Attack Button", {}},      {"Jump Button", {}},
    };
    const char* panels[] = {"Paused Panel",  "Resume Button",   "Restart Level Button", "Pause Menu Button",
                            "You Fell Panel", "Continue Button", "Restart Button",       "Menu Button"};
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shapeName(shape));
        Laid laid = layOut("Game1", shape, 3);
        auto& rects = laid.active;
        for (const auto& [name, onIt] : pieces) {
            ASSERT_TRUE(rects.count(name)) << name;
            EXPECT_TRUE(inside(rects[name], laid.safe)) << name << " is cut off or under the notch";
            for (const std::string& part : onIt) {
                ASSERT_TRUE(rects.count(part)) << part;
                EXPECT_TRUE(inside(rects[part], rects[name])) << part << " is off " << name;
            }
        }
        for (size_t i = 0; i < pieces.size(); ++i)
            for (size_t j = i + 1; j < pieces.size(); ++j)
                EXPECT_TRUE(apart(rects[pieces[i].first], rects[pieces[j].first]))
                    << pieces[i].first << " overlaps " << pieces[j].first;
        // Hidden until the player pauses or falls, laid out all the same.
        for (const char* name : panels) {
            ASSERT_TRUE(laid.all.count(name)) << name;
            EXPECT_TRUE(inside(laid.all[name], laid.safe)) << name << " is cut off";
        }
    }
}

// Every menu's buttons lie whole in the safe area on every shape, and none is over
// another.
TEST(HudLayout, EveryMenuButtonIsOnTheScreen) {
    struct Menu {
        const char* scene;
        int frames;  // until everything has slid in
        std::vector<std::string> buttons;
    };
    const Menu menus[] = {
        {"Menu", 30, {"Play", "Levels", "Sound", "Quit"}},
        {"LevelSelect", 30, {"Back", "Next Level", "Level 1", "Level 1 Open"}},
        {"GameWin", 600, {"Replay", "Menu", "Next"}},
        {"Credit_Scene", 30, {"Menu", "Credits Panel"}},
    };
    for (const Menu& menu : menus)
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(std::string(menu.scene) + " at " + shapeName(shape));
            Laid laid = layOut(menu.scene, shape, menu.frames);
            for (size_t i = 0; i < menu.buttons.size(); ++i) {
                const std::string& name = menu.buttons[i];
                ASSERT_TRUE(laid.active.count(name)) << name;
                EXPECT_TRUE(inside(laid.active[name], laid.safe)) << name << " is cut off";
                for (size_t j = i + 1; j < menu.buttons.size(); ++j)
                    EXPECT_TRUE(apart(laid.active[name], laid.active[menu.buttons[j]]))
                        << name << " overlaps " << menu.buttons[j];
            }
        }
}


// Upright on a touch screen the level waits behind the hint over its pause screen;
// turned back, the hint goes and the pause screen stays for the player. Keys upright and
// touch sideways play on.
TEST(TurnPhoneHint, PausesAnUprightTouchScreenOnly) {
    struct Case {
        const char* what;
        int width, height;
        bool touch, hint;
    };
    const Case cases[] = {
        {"upright, touched", 720, 1560, true, true},
        {"upright, keys", 720, 1560, false, false},
        {"sideways, touched", 1560, 720, true, false},
        {"square, touched", 800, 800, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play play;
        play.world().setScreen(c.width, c.height);
        play.start("Game1");
        play.frames(5);
        rt::UiSystem& ui = play.world().system<rt::UiSystem>();
        if (c.touch) {
            // A tap on the sky, away from every control.
            ui.pointerDown(1, c.width / 2.0f, c.height * 0.4f);
            ui.pointerUp(1, c.width / 2.0f, c.height * 0.4f);
        } else {
            play.world().input().setLastDevice(rt::Input::Device::Keyboard);
        }
        play.frames(3);
        bool paused = play.named("Paused Screen") && play.world().timeScale() == 0;
        EXPECT_EQ(play.named("Turn Phone Screen") != nullptr, c.hint);
        EXPECT_EQ(paused, c.hint);
        if (!c.hint) continue;
        play.click("Resume Button");  // a tap through the hint would land on the shade
        play.frames(2);
        EXPECT_EQ(play.world().timeScale(), 0) << "the level waits while the phone is upright";
        play.world().setScreen(c.height, c.width);
        play.frames(2);
        EXPECT_FALSE(play.named("Turn Phone Screen")) << "turned back, the hint goes";
        EXPECT_TRUE(play.named("Paused Screen")) << "and the player resumes";
        play.click("Resume Button");
        EXPECT_EQ(play.world().timeScale(), 1);
    }
}

// Past the time limit the clock drains the hero's health every frame it runs. The pause
// and death screens hide the HUD that holds the clock, so a paused or dead hero loses
// nothing meanwhile, although the drain itself counts frames and not game time.
TEST(LevelClock, DrainsWhilePlayingAndNotBehindThePauseOrDeathScreen) {
    Play play;
    play.start("Game1");
    play.frames(2);
    rt::GameObject* clock = play.named("Clock");
    ASSERT_TRUE(clock);
    rt::Component& levelClock = *clock->getComponent<LevelClock>();
    field<float>(levelClock, "min1") = field<float>(levelClock, "maxmin");
    Hero& hero = *play.hero();
    const float start = hero.health.points;
    play.frames(4);
    EXPECT_EQ(hero.health.points, start - 2.0f) << "half a health a frame past the limit";

    rt::GameObject* controller = play.named("GameControllerScript");
    ASSERT_TRUE(controller);
    PauseScreen& pause = *controller->getComponent<PauseScreen>();
    play.world().guarded(pause, [&] { pause.Pause(); });
    play.frames(1);
    const float paused = hero.health.points;
    play.frames(30);
    EXPECT_EQ(hero.health.points, paused) << "nothing drains behind the pause screen";
    play.world().guarded(pause, [&] { pause.unpause(); });
    play.frames(4);
    EXPECT_LT(hero.health.points, paused) << "the drain goes on after the pause";

    hero.health.points = 0.25f;
    for (int i = 0; i < 200 && !play.named("Continue Button"); ++i) play.frames(1);
    ASSERT_TRUE(play.named("Continue Button")) << "the drain killed him and the death screen shows";
    const float dead = hero.health.points;
    play.frames(30);
    EXPECT_EQ(hero.health.points, dead) << "nor behind the death screen";
}

}  // namespace
