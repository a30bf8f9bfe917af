// Coins, diamonds and the clock during a level, and the result screen after it: the
// displays and the store, the clock's steps of ten seconds and its time limit, the coin
// spin, the count-up with its sounds and best score, the blinking sign and the panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/levels/DiamondCounter.h"
#include "game/levels/LevelClock.h"
#include "game/levels/ResultCountUp.h"
#include "game/levels/SecondDiamondCounter.h"
#include "game/levels/SlideInPanel.h"
#include "game/levels/SpinningCoin.h"
#include "game/player/Hero.h"
#include "runtime/anim/Animator.h"
#include "runtime/content/SceneManager.h"
#include "runtime/physics/Body.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/store/Store.h"
#include "support/GameWorld.h"

using testing_support::field;
using testing_support::GameWorld;

namespace {

std::string textOf(GameWorld& w, const std::string& name) { return w.the<rt::Text>(name).text(); }

// Finds a component by the class name used in the scenes, for tests that run one body over several
// classes and have no C++ type to ask for. It throws when there is none, so a misspelt name fails
// the test with a message that names both the class and the object.
rt::Component& componentOf(GameWorld& w, const std::string& object, const std::string& cls) {
    for (rt::Component* c : w.named(object).components())
        if (c->classInfo().name() == cls) return *c;
    throw std::logic_error("no " + cls + " on " + object);
}

// --- the coin and diamond displays ---

struct Display {
    const char* cls;
    const char* count;
    const char* text;
    const char* key;
};
// The last two share one key, so in a level with both the higher count reaches the other display
// through the store.
const Display kDisplays[] = {
    {"Coin_Score", "coinScore", "coinText", "Coines"},
    {"DiamondScript", "diamondScore", "dText", "Diamonds"},
    {"D_Scoor", "dScore", "dText", "Diamonds"},
};

std::string displayScene(const Display& d) {
    return std::string(R"({"objects": [{"id": "label", "name": "Label", "components": [{"class": "Text"}]},
      {"name": "Display", "components": [{"class": ")") + d.cls + R"(", ")" + d.text + R"(": "label"}]}]})";
}

TEST(CountDisplay, ZeroesTheStoredCountWhenTheLevelBegins) {
    for (const Display& d : kDisplays) {
        GameWorld w;
        // This must be stored before the scene is built. Beginning a level lowers the stored count
        // to 0; after that a smaller count leaves the store alone, as the next test checks.
        w.store().setFloat(d.key, 7);  // left over from the last level
        w.build(displayScene(d));
        w.frames(1);
        EXPECT_EQ(w.store().getFloat(d.key), 0.0f) << d.cls;
        EXPECT_EQ(textOf(w, "Label"), "0") << d.cls;
    }
}

TEST(CountDisplay, StoresItsCountButNeverBelowTheStoredOne) {
    for (const Display& d : kDisplays) {
        GameWorld w;
        w.build(displayScene(d));
        w.frames(1);
        // This is a reference into the component, so writing to it acts as a pickup and reading it
        // shows what the display took over from the store. After a frame both hold the larger
        // value: 3 against 5 gives 5, 4 against 5 gives 5, and 12 against 5 gives 12.
        float& count = field<float>(componentOf(w, "Display", d.cls), d.count);
        count = 3;  // picked up
        w.frames(1);
        EXPECT_EQ(w.store().getFloat(d.key), 3.0f) << d.cls;
        EXPECT_EQ(textOf(w, "Label"), "3") << d.cls;
        w.store().setFloat(d.key, 5);  // another display counted more
        w.frames(1);
        EXPECT_EQ(count, 5.0f) << d.cls << " takes the higher stored count over";
        EXPECT_EQ(textOf(w, "Label"), "5") << d.cls;
        count = 4;
        w.frames(1);
        EXPECT_EQ(w.store().getFloat(d.key), 5.0f) << d.cls << " never lowers the store";
        EXPECT_EQ(count, 5.0f) << d.cls;
        count = 12;
        w.frames(1);
        EXPECT_EQ(w.store().getFloat(d.key), 12.0f) << d.cls;
        EXPECT_EQ(textOf(w, "Label"), "12") << d.cls << " plain digits";
    }
}

TEST(CountDisplay, TheSecondDiamondDisplayFollowsTheFirst) {
    GameWorld w;
    w.build(R"({"objects": [
      {"id": "t1", "name": "Main Count", "components": [{"class": "Text"}]},
      {"id": "t2", "name": "Second Count", "components": [{"class": "Text"}]},
      {"name": "Diamond Display", "tag": "DmndDisp", "components": [{"class": "DiamondScript", "dText": "t1"}]},
      {"name": "Second Display", "components": [{"class": "D_Scoor", "dText": "t2"}]}]})");
    w.frames(1);
    w.the<DiamondCounter>("Diamond Display").diamondScore += 1;  // as a pickup does
    // Two frames are needed in case the second display runs first: the first frame then only
    // stores the new count, and the next one picks it up.
    w.frames(2);
    EXPECT_EQ(w.the<SecondDiamondCounter>("Second Display").diamondCount, 1.0f);
    EXPECT_EQ(textOf(w, "Main Count"), "1");
    EXPECT_EQ(textOf(w, "Second Count"), "1");
}

// --- the level clock ---

// Quarter-second frames add up exactly, so the clock's steps fall on known frames.
constexpr double kQuarter = 0.25;

// A level with the player, the flag and the clock, built anew for each test. timeoff is only the
// text shown after the slash, while maxmin holds the limit itself, so the two have to be changed
// together. Health starts at 100, which makes the drain easy to read off.
class ClockTest : public ::testing::Test {
protected:
    ClockTest() {
        w.build(R"({"objects": [
          {"name": "Ground", "tag": "Ground", "layer": "Ground", "position": [0, -0.5],
           "components": [{"class": "BoxCollider", "size": [40, 1]}]},
          {"id": "flag", "name": "Goal Flag", "position": [30, 0]},
          {"prefab": "Player", "position": [0, 0.05], "set": {"PlayerScript": {"EndFlag": "flag", "healt": 100}}},
          {"id": "clock_text", "name": "Clock Text", "components": [{"class": "Text", "text": "--"}]},
          {"name": "Clock", "components": [{"class": "Time_Script", "maxmin": 3, "timeoff": "03:00",
                                            "timedesplay": "clock_text"}]}]})");
    }
    std::string clock() { return textOf(w, "Clock Text"); }
    float& health() { return w.the<Hero>("PlayerObject").health.points; }
    // The clock's digits are fields of their own: sec2 is the tens of seconds, min1 the minutes
    // and min2 the tens of minutes, while startTime is the time at which sec2 last advanced. The
    // reference lets tests set the clock as well as read it.
    float& clockField(const char* name) { return field<float>(w.the<LevelClock>("Clock"), name); }
    // Runs quarter-second frames until the clock shows `text`; false if it never does.
    bool runUntil(const std::string& text, int maxFrames = 1000) {
        for (int i = 0; i < maxFrames && clock() != text; ++i) w.frames(1, kQuarter);
        return clock() == text;
    }

    GameWorld w;
};

TEST_F(ClockTest, ReadsMinutesAndSecondsAndAdvancesTheTensAfterTenFullSeconds) {
    w.frames(1, kQuarter);
    EXPECT_EQ(clock(), "00:00 / 03:00");
    w.frames(69 * 4 - 1, kQuarter);
    EXPECT_EQ(clock(), "01:09 / 03:00") << "69 s into the level";
    const float lastAdvance = clockField("startTime");
    int waited = 0;
    // The last advance came at 60 s. The frames at 69.25, 69.5 and 69.75 s stay short of 70 s,
    // hence three waits, and the fourth frame reaches it exactly. Times are compared without a
    // tolerance here, which works because quarter seconds are exact in binary.
    for (; w.world().timeSinceStart() + kQuarter < lastAdvance + 10; ++waited) {
        w.frames(1, kQuarter);
        ASSERT_EQ(clock(), "01:09 / 03:00") << "less than 10 s since the last advance";
    }
    EXPECT_EQ(waited, 3);
    w.frames(1, kQuarter);
    EXPECT_EQ(clock(), "01:10 / 03:00") << "10 s since the last advance";
    EXPECT_EQ(clockField("startTime"), lastAdvance + 10.0f);
}

TEST_F(ClockTest, DropsWhatAFramePassesTheTenSecondsBy) {
    // Three sixteenths of a second is exact in binary too. 53 frames give 9.9375 s and 54 give
    // 10.125 s. Each ten is timed from the frame that completed the last one, hence 54, 108 and
    // 162; carrying the surplus over would give 54, 107 and 160.
    const double dt = 0.1875;  // 53.3 frames make ten seconds, so each ten takes 54 frames
    std::vector<int> advances;
    for (int frame = 1; frame <= 54 * 3; ++frame) {
        float tens = clockField("sec2");
        w.frames(1, dt);
        if (clockField("sec2") != tens) advances.push_back(frame);
    }
    EXPECT_EQ(advances, (std::vector<int>{54, 108, 162})) << "the 0.125 s past each ten is not carried over";
    EXPECT_EQ(clock(), "00:30 / 03:00") << "the units restart from 0";
}

TEST_F(ClockTest, CarriesSecondsIntoMinutesAndMinutesIntoTheTensDigit) {
    w.frames(1, kQuarter);
    clockField("maxmin") = 100;  // no limit: the clock runs past nine minutes
    clockField("min1") = 9;
    // The clock now stands in the last ten seconds of minute nine, so the next advance has to
    // carry twice: the tens of seconds wrap from 5 to 0, the minutes from 9 to 0, and min2 becomes
    // 1. The text after the slash stays 03:00 although maxmin is 100.
    clockField("sec2") = 5;
    ASSERT_TRUE(runUntil("10:00 / 03:00", 10 * 4 + 1));
    EXPECT_EQ(clockField("min2"), 1.0f);
    EXPECT_EQ(clockField("min1"), 0.0f);
}

TEST_F(ClockTest, TheLimitDrainsHalfAHealthPerFrameFromThreeMinutesOn) {
    // The bound is 180 s of quarter-second frames plus 2 s to spare. Health is checked in every
    // frame up to the limit, so a drain that starts early fails at the clock time where it began.
    for (int i = 0; i < 3 * 60 * 4 + 8 && clock() != "03:00 / 03:00"; ++i) {
        w.frames(1, kQuarter);
        if (clock() != "03:00 / 03:00") {
            ASSERT_EQ(health(), 100.0f) << "at " << clock();
        }
    }
    ASSERT_EQ(clock(), "03:00 / 03:00");
    EXPECT_EQ(health(), 99.5f) << "from the frame the clock reaches the limit";
    w.frames(3, kQuarter);
    EXPECT_EQ(health(), 98.0f);
    health() = 0;
    // 40 frames at 0.5 take 20 from 0. The drain is not clamped, so health can go below zero, and
    // code that tests for death must not expect exactly 0.
    w.frames(40, kQuarter);
    EXPECT_EQ(health(), -20.0f) << "the drain goes on whatever the health";
}

TEST_F(ClockTest, StandsStillWhilePausedButTheDrainCountsFrames) {
    ASSERT_TRUE(runUntil("01:09 / 03:00"));
    w.world().setTimeScale(0);
    w.frames(200, kQuarter);
    EXPECT_EQ(clock(), "01:09 / 03:00");
    EXPECT_EQ(health(), 100.0f) << "no drain before the limit";
    w.world().setTimeScale(1);
    ASSERT_TRUE(runUntil("03:00 / 03:00"));
    float h = health();
    w.world().setTimeScale(0);
    // Ten frames cost 5 points although no game time passes: the drain is tied to frames, so its
    // speed depends on the frame rate.
    w.frames(10, kQuarter);
    EXPECT_EQ(clock(), "03:00 / 03:00");
    EXPECT_EQ(health(), h - 5.0f);
}

TEST_F(ClockTest, StopsWhenThePlayerIsDeadAndDoesNothingWithoutHim) {
    ASSERT_TRUE(runUntil("00:05 / 03:00"));
    health() = 0;
    w.frames(40 * 4, kQuarter);
    EXPECT_EQ(clock(), "00:05 / 03:00") << "a dead player's clock stands";
    EXPECT_EQ(health(), 0.0f) << "and nothing drains before the limit";

    // maxmin is 0 here, so the limit would hold from the start, and 20 s would advance the tens
    // twice. Neither shows: the label keeps the text it was built with, since the clock does
    // nothing while it cannot find the player.
    GameWorld empty;
    empty.build(R"({"objects": [
      {"id": "clock_text", "name": "Clock Text", "components": [{"class": "Text", "text": "--"}]},
      {"name": "Clock", "components": [{"class": "Time_Script", "maxmin": 0, "timedesplay": "clock_text"}]}]})");
    empty.frames(20 * 4, kQuarter);
    EXPECT_EQ(textOf(empty, "Clock Text"), "--") << "no \"PlayerObject\": the clock does not run";
    EXPECT_EQ(field<float>(empty.the<LevelClock>("Clock"), "sec2"), 0.0f);
}

TEST_F(ClockTest, APlayerWhoIsGoneForAWhileIsNotDrainedMeanwhile) {
    ASSERT_TRUE(runUntil("03:00 / 03:00"));
    float h = health();
    rt::GameObject& player = w.named("PlayerObject");
    player.setActive(false);  // the clock finds him by name, which sees active objects only
    // Eight frames would have cost 4 points. Health is compared before another frame runs, as the
    // next one drains again at once; nothing is made up for the time he was away.
    w.frames(8, kQuarter);
    player.setActive(true);
    EXPECT_EQ(health(), h);
    w.frames(1, kQuarter);
    EXPECT_EQ(health(), h - 0.5f);
}

// --- the coin spin ---

TEST(CoinSpin, SpinsFirstAfterFourSecondsThenEveryTwoToFourAndRestsOnFrameZero) {
    GameWorld w;
    w.build(R"({"objects": [{"prefab": "Coin", "name": "Coin"}]})");
    w.frames(1, kQuarter);
    auto& anim = *w.named("Coin").getComponent<rt::Animator>();
    std::vector<int> spins;    // frames in which a spin started
    std::vector<float> waits;  // the wait drawn at each spin
    // Counting starts at 2 because one frame has run, so the numbers are frames since the scene
    // was built. A spin is noted only on the change into the state, not while it plays, and the
    // wait read in that frame is the one that leads to the next spin.
    for (int frame = 2; frame <= 400; ++frame) {
        std::string before(anim.stateName(0));
        w.frames(1, kQuarter);
        if (anim.stateName(0) == "spin" && before != "spin") {
            spins.push_back(frame);
            waits.push_back(field<float>(w.the<SpinningCoin>("Coin"), "rotationTime"));
        }
        if (anim.stateName(0) == "idle") {
            ASSERT_EQ(w.the<rt::SpriteRenderer>("Coin").sprite(), "pickups/coin#0") << "frame " << frame;
        }
    }
    // The longest gap is 17 frames, so 400 frames hold at least 23 spins. That leaves enough draws
    // for 2, 3 and 4 all to turn up.
    ASSERT_GE(spins.size(), 10u);
    EXPECT_EQ(spins[0], 17) << "the first frame past 4 s";
    std::set<float> drawn;
    for (size_t i = 1; i < spins.size(); ++i) {
        float wait = waits[i - 1];
        drawn.insert(wait);
        // A wait of 3 s is 12 frames, but the time must be exceeded and not merely reached, so the
        // spin comes in the 13th.
        EXPECT_EQ(spins[i] - spins[i - 1], static_cast<int>(wait * 4) + 1) << "spin " << i;
    }
    EXPECT_EQ(drawn, (std::set<float>{2, 3, 4}));
}

TEST(PickupTemplates, AreTaggedTriggersOnThePickupLayer) {
    struct Case {
        const char* prefab;
        const char* tag;
    };
    for (Case c : {Case{"Coin", "Coin"}, Case{"Diamond", "Diamond"}, Case{"Heart", "SHeart"}}) {
        GameWorld w;
        w.build(std::string(R"({"objects": [{"prefab": ")") + c.prefab + R"(", "name": "Pickup"}]})");
        w.frames(1);
        rt::GameObject& p = w.named("Pickup");
        EXPECT_EQ(p.tag(), c.tag) << c.prefab;
        EXPECT_EQ(p.layer(), w.world().settings().layerIndex("Pickup")) << c.prefab;
        EXPECT_TRUE(p.getComponent<rt::CircleCollider>()->isTrigger()) << c.prefab;
        EXPECT_FALSE(w.named("Pickup").getComponent<rt::Animator>()->stateName(0).empty()) << c.prefab;
    }
}

// --- the result screen ---

// Frames of 1/64 s add up exactly: the count starts in frame 193 (past 3 s) and the end
// phase comes in the 97th frame after the last step (past 6.5 s), or in frame 417.
constexpr double kFrame = 1.0 / 64;

const char* kResultScene = R"({"objects": [
  {"id": "coins", "name": "Coins", "components": [{"class": "Text"}]},
  {"id": "diamonds", "name": "Diamonds", "components": [{"class": "Text"}]},
  {"id": "score", "name": "Score", "components": [{"class": "Text"}]},
  {"id": "sign", "name": "Sign", "active": false},
  {"name": "Wscripts", "components": [{"class": "Scoor", "coins": "coins", "diamnds": "diamonds", "scor": "score",
                                       "levelUnlock": "sign"}]},)";

// A result screen over the level's counts, with the pickup sound bank.
struct ResultScreen {
    // The store is filled before the scene is built, so that the screen finds the counts in its
    // first frame. Text passed in more has to end in a comma, since the sound banks follow it in
    // the array.
    ResultScreen(float coins, float diamonds, float best = 0, const std::string& more = "") {
        w.store().setFloat("Coines", coins);
        w.store().setFloat("Diamonds", diamonds);
        w.store().setFloat("bestScoor1", best);
        w.build(kResultScene + more + testing_support::kBanks + "]}");
    }
    ResultCountUp& countUp() { return w.the<ResultCountUp>("Wscripts"); }
    int score() { return std::stoi(textOf(w, "Score")); }
    long played(const std::string& sound) {
        auto s = w.sounds();
        return std::count(s.begin(), s.end(), "AudioPickUp." + sound + "@1.00");
    }
    // Runs until the end phase; the frames it took.
    int runToEnd() {
        int frames = 0;
        while (!countUp().end && frames < 2000) {
            w.frames(1, kFrame);
            ++frames;
        }
        return frames;
    }

    GameWorld w;
};

// A coin is worth 10 points and counts down by 2, a diamond is worth 30 and counts down by 5.
// Three coins and two diamonds thus take 30 / 2 = 15 and 60 / 5 = 12 steps for a score of 90. The
// second and third rows both score 30, yet only the one with a diamond plays the win sound, so the
// score does not decide it.
TEST(ResultScreen, CountsCoinsThenDiamondsOneStepPerFrameAfterThreeSeconds) {
    struct Case {
        float coins, diamonds;
        int coinSteps, diamondSteps, final;
        bool win;
    };
    const Case cases[] = {
        {3, 2, 15, 12, 90, true},
        {3, 0, 15, 0, 30, false},  // coins but no diamonds: no win sound
        {0, 1, 0, 6, 30, true},
        {0, 0, 0, 0, 0, false},  // nothing collected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, " << c.diamonds << " diamonds");
        ResultScreen t(c.coins, c.diamonds);
        t.w.frames(1, kFrame);
        EXPECT_EQ(textOf(t.w, "Coins"), std::to_string(static_cast<int>(c.coins) * 10));
        EXPECT_EQ(textOf(t.w, "Diamonds"), std::to_string(static_cast<int>(c.diamonds) * 30));
        EXPECT_EQ(textOf(t.w, "Score"), "0");
        t.w.frames(191, kFrame);
        EXPECT_EQ(t.score(), 0) << "3 s of waiting";
        EXPECT_TRUE(t.w.sounds().empty());
        int coinsLeft = static_cast<int>(c.coins) * 10, diamondsLeft = static_cast<int>(c.diamonds) * 30;
        for (int i = 1; i <= c.coinSteps + c.diamondSteps; ++i) {
            t.w.frames(1, kFrame);
            (i <= c.coinSteps ? coinsLeft : diamondsLeft) -= i <= c.coinSteps ? 2 : 5;
            ASSERT_EQ(textOf(t.w, "Coins"), std::to_string(coinsLeft)) << "step " << i;
            ASSERT_EQ(textOf(t.w, "Diamonds"), std::to_string(diamondsLeft)) << "step " << i;
            ASSERT_EQ(t.played("coin"), i) << "one coin sound per step";
        }
        EXPECT_EQ(t.score(), c.final);
        EXPECT_EQ(coinsLeft + diamondsLeft, 0);
        int steps = c.coinSteps + c.diamondSteps;
        // With nothing to count the end comes in frame 417, and 192 have run by now, which leaves
        // 225. After a step it takes 97 frames: 96 are exactly 1.5 s, and the time must be
        // exceeded.
        EXPECT_EQ(t.runToEnd(), steps ? 97 : 417 - 192);
        EXPECT_EQ(t.played("LevelWin"), c.win ? 1 : 0) << "as the end phase begins";
        auto before = t.w.sounds().size();
        t.w.frames(200, kFrame);
        EXPECT_EQ(t.w.sounds().size(), before) << "nothing more to count or play";
        EXPECT_EQ(t.score(), c.final);
    }
}

TEST(ResultScreen, TheBestScoreRisesWithTheRunningScoreOnly) {
    // The three values cover a best that the score passes at its first step, one it passes on the
    // way to 90 and one it does not reach. 260 frames are enough, as the 27 steps end in frame
    // 219.
    for (float best : {0.0f, 50.0f, 120.0f}) {
        ResultScreen t(3, 2, best);
        for (int i = 0; i < 260; ++i) {
            t.w.frames(1, kFrame);
            ASSERT_EQ(t.w.store().getFloat("bestScoor1"), std::max(best, static_cast<float>(t.score())))
                << "from " << best << ", frame " << i;
        }
        EXPECT_EQ(t.w.store().getFloat("bestScoor1"), std::max(best, 90.0f));
    }
}

TEST(ResultScreen, TheSignBlinksOnForPointThreeAndOffForPointTwoSeconds) {
    ResultScreen t(0, 0);
    t.runToEnd();
    rt::GameObject& sign = *field<rt::ObjectRef>(t.countUp(), "levelUnlock");
    std::vector<std::pair<bool, int>> runs;  // (shown, frames)
    bool shown = sign.activeSelf();
    EXPECT_TRUE(shown) << "on in the first frame of the end phase";
    runs.push_back({shown, 1});
    // With the first frame recorded above, 96 more make 97: three cycles of 19 + 13 = 32 frames
    // and one frame of the fourth, which is why the last run has a length of 1. Neighbouring
    // frames in the same state are merged into one run.
    for (int i = 0; i < 3 * 32; ++i) {
        t.w.frames(1, kFrame);
        shown = sign.activeSelf();
        if (shown == runs.back().first) ++runs.back().second;
        else runs.push_back({shown, 1});
    }
    // 19 frames are 0.297 s; the off phase has 12 frames and the frame that restarts the cycle.
    const std::vector<std::pair<bool, int>> expected = {{true, 19}, {false, 13}, {true, 19}, {false, 13},
                                                        {true, 19}, {false, 13}, {true, 1}};
    EXPECT_EQ(runs, expected);
}

TEST(ResultScreen, TheMenuPanelMovesInOnceTheCountHasEnded) {
    ResultScreen t(1, 0, 0, R"({"name": "Menu Panel", "components": [{"class": "MenuScript"},
                    {"class": "Animator", "controller": "ui/result_menu"}], "children": [{"name": "Body"}]},)");
    auto& anim = *t.w.named("Menu Panel").getComponent<rt::Animator>();
    for (int i = 0; i < 1000; ++i) {
        t.w.frames(1, kFrame);
        // The loop leaves before the check in the frame in which the count ends, because the panel
        // may or may not have seen the end by then.
        if (t.countUp().end) break;
        ASSERT_FALSE(anim.getBool("move")) << "before the end, frame " << i;
    }
    t.w.frames(1, kFrame);  // the two may run in either order within a frame
    EXPECT_TRUE(anim.getBool("move"));

    GameWorld alone;
    alone.build(R"({"objects": [{"name": "Menu Panel", "components": [{"class": "MenuScript"},
                    {"class": "Animator", "controller": "ui/result_menu"}], "children": [{"name": "Body"}]}]})");
    // 600 frames go well past frame 417, where an empty count would end, so the panel is waiting
    // for the object and not for a time.
    alone.frames(600, kFrame);
    EXPECT_FALSE(alone.named("Menu Panel").getComponent<rt::Animator>()->getBool("move")) << "no \"Wscripts\"";
}

TEST(ScorePanel, MovesInFromTheFirstFramePastOneSecond) {
    GameWorld w;
    w.build(R"({"objects": [{"name": "Score Panel", "components": [{"class": "ScorsScript"},
                {"class": "Animator", "controller": "ui/result_scores"}], "children": [{"name": "Body"}]}]})");
    auto& anim = *w.named("Score Panel").getComponent<rt::Animator>();
    w.frames(64, kFrame);
    EXPECT_FALSE(anim.getBool("move")) << "exactly 1 s";
    w.frames(1, kFrame);
    EXPECT_TRUE(anim.getBool("move"));
    // By now time no longer holds the elapsed time, which would be 65/64 s; it is set to 12 when
    // the panel moves.
    EXPECT_EQ(field<float>(w.the<SlideInPanel>("Score Panel"), "time"), 12.0f);
    anim.setBool("move", false);
    w.frames(1, kFrame);
    EXPECT_TRUE(anim.getBool("move")) << "set again in every frame";
}

// Beside the count: the level finished, its time in minutes and whole seconds, and the
// best score, which the run's score raises as it passes it.
TEST(GameWinScene, ShowsTheLevelItsTimeAndTheBestScore) {
    struct Case {
        const char* level;
        // Seconds are cut and not rounded: 65.7 gives 1:05 and 9.99 gives 0:09.
        float seconds;
        float best;
        const char* levelText;
        const char* timeText;
        const char* bestBefore;
        const char* bestAfter;  // this run scores 90
    } cases[] = {
        {"Game3", 65.7f, 500, "LEVEL 3", "TIME 1:05", "BEST 500", "BEST 500"},
        {"Game12", 9.99f, 20, "LEVEL 12", "TIME 0:09", "BEST 20", "BEST 90"},
        {"Game1", 600, 0, "LEVEL 1", "TIME 10:00", "BEST 0", "BEST 90"},
        {"", 0, 0, "LEVEL", "TIME 0:00", "BEST 0", "BEST 90"},  // a fresh store
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelText);
        GameWorld w;
        w.store().setFloat("Coines", 3);
        w.store().setFloat("Diamonds", 2);
        if (*c.level) w.store().setString("CurLevel", c.level);
        w.store().setFloat("result.levelSeconds", c.seconds);
        w.store().setFloat("bestScoor1", c.best);
        ASSERT_TRUE(w.world().scenes().loadNow(w.world(), "GameWin"));
        w.frames(1, kFrame);
        EXPECT_EQ(textOf(w, "Level"), c.levelText);
        EXPECT_EQ(textOf(w, "Time"), c.timeText);
        EXPECT_EQ(textOf(w, "Best"), c.bestBefore);
        // Ten seconds cover the wait of 3 s and the 27 counting steps. Best then shows the larger
        // of the stored best and 90: 500 stays, 20 becomes 90.
        w.frames(10 * 64, kFrame);
        EXPECT_EQ(textOf(w, "Best"), c.bestAfter);
    }
}

TEST(GameWinScene, CountsBlinksAndSlidesItsPanelsIn) {
    GameWorld w;
    w.store().setFloat("Coines", 3);
    w.store().setFloat("Diamonds", 2);
    w.store().setFloat("Mute", 1);  // sound on: the screen honours the sound switch
    ASSERT_TRUE(w.world().scenes().loadNow(w.world(), "GameWin"));
    w.frames(1, kFrame);
    EXPECT_EQ(textOf(w, "Coin Points"), "30");
    EXPECT_EQ(textOf(w, "Diamond Points"), "60");
    EXPECT_EQ(textOf(w, "Score Points"), "0");
    rt::GameObject& scores = *w.named("Score Panel").children().at(0);
    rt::GameObject& menu = *w.named("Menu Panel").children().at(0);
    EXPECT_GT(scores.localPosition().y, 1000) << "the score panel waits above the screen";
    EXPECT_LT(menu.localPosition().y, -300) << "the menu waits below it";
    EXPECT_FALSE(w.named("Wscripts").getComponent<ResultCountUp>()->end);

    w.frames(10 * 64, kFrame);
    EXPECT_EQ(textOf(w, "Score Points"), "90");
    EXPECT_EQ(w.store().getFloat("bestScoor1"), 90.0f);
    EXPECT_EQ(scores.localPosition().y, 0.0f);
    EXPECT_EQ(menu.localPosition().y, 0.0f);
    int shown = 0;
    // 64 frames are two cycles of the sign. findByName sees active objects only, so shown counts
    // the frames in which the sign is on. Both bounds below are needed, as a sign that is
    // constantly on or constantly off would pass one of them.
    for (int i = 0; i < 64; ++i) {
        w.frames(1, kFrame);
        shown += w.world().findByName("Level Unlocked") ? 1 : 0;
    }
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 64) << "the sign blinks";
    auto sounds = w.sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "AudioPickUp.LevelWin@1.00"), 1);
}

}  // namespace
