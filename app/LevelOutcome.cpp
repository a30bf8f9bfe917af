/*
 * Watches a running level from outside, once per frame, and turns what it sees into the counts and
 * checks of a run file. afterFrame drives it: it updates deaths and the finish, then hashes the
 * state at every kDigestEvery-th frame. firstDifference later compares two such lists of checks.
 */
#include "app/LevelOutcome.h"

#include <cmath>

#include "game/frame/Vocabulary.h"
#include "game/levels/ResultCountUp.h"
#include "game/levels/flags/GoalFlag.h"
#include "game/pause/DeathScreen.h"
#include "runtime/core/World.h"
#include "runtime/host/Digest.h"
#include "runtime/store/Store.h"

namespace mirage {

int levelOf(std::string_view scene) {
    for (int n = 1; n <= scene::kLevels; ++n)
        if (scene::level(n) == scene) return n;
    return 0;
}

LevelOutcome::LevelOutcome(std::string_view scene) : level_(levelOf(scene)) {}

void LevelOutcome::afterFrame(rt::World& world, int frames, bool last) {
    // Comes before the digest, so a death in this frame is already in this frame's check.
    countDeaths(world);
    if (level_ > 0 && !finished()) {
        if (!flag_)
            for (rt::GameObject* o : world.objects())
                if (!o->destroyed())
                    if (rt::Ref<GoalFlag> f = o->getComponent<GoalFlag>()) flag_ = f;
        // Set once: from here on counts reports this step, however long the run goes on.
        if (flag_ && flag_->reached()) finishedAtStep_ = world.stepCount();
    }
    if (last || frames % rt::kDigestEvery != 0) return;
    rt::Digest d;
    d.u32(static_cast<uint32_t>(world.stepCount()));
    // Without a hero the position is left out of the digest, which therefore differs from one with
    // a hero.
    if (rt::ObjectRef hero = world.findWithTag(tag::Player)) {
        d.f32(hero->position().x);
        d.f32(hero->position().y);
    }
    for (const rt::RunCount& c : counts(world)) d.u64(static_cast<uint64_t>(c.value));
    checks_.push_back({frames, d.value()});
}

// The digest takes these values in order, so reordering them changes every check.
std::vector<rt::RunCount> LevelOutcome::counts(rt::World& world) const {
    const float coins = world.store().getFloat(key::Coines), diamonds = world.store().getFloat(key::Diamonds);
    const float score = coins * ResultCountUp::kPointsPerCoin + diamonds * ResultCountUp::kPointsPerDiamond;
    return {{"steps", finished() ? finishedAtStep_ : world.stepCount()},
            {"score", std::llround(score)},
            {"coins", std::llround(coins)},
            {"diamonds", std::llround(diamonds)},
            {"deaths", deaths_}};
}

// A death is the death screen coming up: the hero out of health, or fallen out of the
// level. (Sounds are no guide: they are not recorded while muted.)
void LevelOutcome::countDeaths(rt::World& world) {
    if (!deathScreen_) {
        // With no screen the state starts over, so a later screen found already showing counts as
        // a new death.
        deathShown_ = false;
        for (rt::GameObject* o : world.objects())
            if (!o->destroyed())
                if (rt::Ref<DeathScreen> d = o->getComponent<DeathScreen>()) deathScreen_ = d;
        if (!deathScreen_) return;
    }
    const rt::GameObject* layer = deathScreen_->deathLayer.get();
    const bool shown = layer && layer->activeSelf();
    // Counts only the change from hidden to shown: a screen up for 100 frames is one death.
    if (shown && !deathShown_) ++deaths_;
    deathShown_ = shown;
}

std::string firstDifference(const std::vector<rt::RunDigest>& want, const std::vector<rt::RunDigest>& got) {
    for (size_t i = 0; i < want.size(); ++i) {
        const int frame = want[i].frame;
        // If want has frames 100 and 200 and got only 100, this says "after frame 100".
        if (i >= got.size() || got[i].frame != frame)
            return "after frame " + std::to_string(i == 0 ? 0 : want[i - 1].frame);
        if (got[i].value == want[i].value) continue;
        // A frame off the regular interval can only be the closing digest.
        if (frame % rt::kDigestEvery == 0)
            return "at second " + std::to_string(frame / rt::kDigestEvery) + " (frame " + std::to_string(frame) + ")";
        return "at the end (frame " + std::to_string(frame) + ")";
    }
    return "";
}

}  // namespace mirage
