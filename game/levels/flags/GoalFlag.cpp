#include "game/levels/flags/GoalFlag.h"

#include <string>

#include "game/audio/PickupSoundBank.h"
#include "game/frame/Vocabulary.h"
#include "game/levels/LevelManager.h"
#include "runtime/physics/Body.h"
#include "runtime/store/Store.h"

namespace {
// A section that is already gone is never switched again.
void setSectionActive(const rt::ObjectRef& section, bool active) {
    if (section) section->setActive(active);
}
}  // namespace

void GoalFlag::recordLevel() {
    startedAt_ = timeSinceStart();
    store().setString(key::CurLevel, level_.scene);
    store().setFloat(key::lastLevel, level_.stripPosition);
    myAnimator = object().getComponentInChildren<rt::Animator>();
}

void GoalFlag::onBegin() {
    recordLevel();
    myAnimator->setBool(param::EndLevel1, false);
}

void GoalFlag::onSensorEnter(rt::Collider& other) {
    if (!other.object().compareTag(tag::Player)) return;
    myAnimator->setBool(param::EndLevel1, true);
    store().setFloat(level_.unlockKey, 1);
    if (!reached_) {
        reached_ = true;
        for (int n = 1; n <= scene::kLevels; ++n)
            if (scene::level(n) == level_.scene) store().setFloat(key::finished(n), 1);
        store().setFloat(key::levelSeconds, timeSinceStart() - startedAt_);
    }
    healthcanvas->setActive(false);
    canvas->setActive(false);
    if (rt::ObjectRef music = findByName(objname::Music)) destroy(music);
    goToend = true;
}

void GoalFlag::onFrame() {
    rt::ObjectRef player = findWithTag(tag::Player);
    if (!player) return;
    const float x = player->position().x;
    if (x > lastposition) levelmngr->getComponent<LevelManager>()->LoadScene(std::string(level_.nextScene));
    switch (level_.sections) {
        case Sections::Standard: switchStandardSections(x); break;
        case Sections::Fixed: switchFixedSections(x); break;
        case Sections::None: break;
    }
    // Counts frames, not seconds, so a pause does not hold the sound back.
    if (goToend && ++time > 20) {
        PickupSoundBank::PlaySound(world(), sound::LevelWin);
        goToend = false;
    }
}

void GoalFlag::switchStandardSections(float x) {
    if (x < firstposition) {
        setSectionActive(half_1, true);
        setSectionActive(half_2, true);
        setSectionActive(half_3, false);
    } else if (x < secondposition) {
        if (half_1) destroy(half_1);
        setSectionActive(half_3, true);
    } else if (half_2) {
        destroy(half_2);
    }
}

void GoalFlag::switchFixedSections(float x) {
    if (x < 250) {
        setSectionActive(half_1, true);
        setSectionActive(half_2, false);
        setSectionActive(half_3, false);
    } else if (x < 350) {
        setSectionActive(half_2, true);
    } else if (x < 650) {
        setSectionActive(half_2, true);
        setSectionActive(half_3, true);
        if (half_1) destroy(half_1);
    }
}
