// Coming back to a level the game was closed in: the level marks itself in play and
// whether a checkpoint of it stands; the main menu's CONTINUE shows only then and returns
// to the checkpoint with its weapon, or starts the level again. Real scenes, stepped loads.
#include <gtest/gtest.h>

#include <string>

#include "game/frame/Vocabulary.h"
#include "game/levels/ContinueButton.h"
#include "game/player/Hero.h"
#include "runtime/anim/Animator.h"
#include "runtime/content/SceneManager.h"
#include "runtime/store/Store.h"
#include "support/GameWorld.h"

using testing_support::GameWorld;

namespace {

// The CONTINUE button's object, shown or not (a lookup by name skips inactive objects).
rt::GameObject* continueButton(GameWorld& w) {
    for (rt::GameObject* o : w.world().objects())
        if (o->getComponent<ContinueButton>()) return o;
    return nullptr;
}

void load(GameWorld& w, const std::string& scene) {
    ASSERT_TRUE(w.engine().scenes().loadNow(w.world(), scene));
    w.frames(2);
}

// Frames until the level has begun with its hero (a frame after it exists, when its
// components have begun); fails after `limit`.
Hero* untilLevel(GameWorld& w, const std::string& level, int limit = 900) {
    for (int i = 0; i < limit; ++i) {
        w.frames(1);
        if (w.engine().scenes().currentName() == level)
            if (rt::ObjectRef hero = w.world().findWithTag(tag::Player)) {
                w.frames(1);
                return &*hero->getComponent<Hero>();
            }
    }
    ADD_FAILURE() << "no " << level << " in " << limit << " frames";
    return nullptr;
}

}  // namespace

TEST(Continue, ALevelMarksItselfInPlayAndItsCheckpoint) {
    GameWorld w;
    load(w, "Game1");
    EXPECT_EQ(w.store().getString(key::resumeLevel), "Game1");
    EXPECT_EQ(w.store().getFloat(key::resumeCheckpoint), 0.0f);
    w.world().findWithTag(tag::Player)->getComponent<Hero>()->saveCheckpoint(1);
    EXPECT_EQ(w.store().getFloat(key::resumeCheckpoint), 1.0f);

    struct Case {
        const char* what;
        float adson;
        float checkpoint;  // after the level began again
    };
    for (Case c : {Case{"a continue keeps the checkpoint", 1, 1}, Case{"a restart has none yet", 0, 0}}) {
        w.store().setFloat(key::adson, c.adson);
        load(w, "Game1");
        EXPECT_EQ(w.store().getFloat(key::resumeCheckpoint), c.checkpoint) << c.what;
        EXPECT_EQ(w.store().getString(key::resumeLevel), "Game1") << c.what;
    }
}

TEST(Continue, TheMenuOffersItOnlyForALevelLeftInPlay) {
    for (auto [level, shown] : {std::pair{"", false}, {"Menu", false}, {"TestLevel", false}, {"Game3", true}}) {
        GameWorld w;
        w.store().setString(key::resumeLevel, level);
        load(w, "Menu");
        ASSERT_NE(continueButton(w), nullptr);
        EXPECT_EQ(continueButton(w)->activeSelf(), shown) << "resume.level '" << level << "'";
    }
}

TEST(Continue, ItReturnsToTheCheckpointWithItsWeaponOrStartsTheLevelAgain) {
    struct Case {
        const char* what;
        float checkpoint;
        bool atCheckpoint;
    };
    for (Case c : {Case{"a checkpoint stands", 1, true}, Case{"none yet", 0, false}}) {
        GameWorld w;
        w.store().setString(key::resumeLevel, "Game1");
        w.store().setFloat(key::resumeCheckpoint, c.checkpoint);
        w.store().setFloat(key::xposition, 60);
        w.store().setFloat(key::yposition, 0);
        w.store().setInt(key::LayerWeight, 2);
        load(w, "Menu");
        continueButton(w)->getComponent<ContinueButton>()->Continue();
        Hero* hero = untilLevel(w, "Game1");
        ASSERT_NE(hero, nullptr) << c.what;
        const float x = hero->object().position().x;
        EXPECT_EQ(std::abs(x - 60) < 0.5f, c.atCheckpoint) << c.what << ": x " << x;
        EXPECT_EQ(hero->animator->layerWeight(2) == 1.0f, c.atCheckpoint) << c.what << ": the second gun";
        EXPECT_EQ(w.store().getFloat(key::adson), 0.0f) << c.what;
    }
}
