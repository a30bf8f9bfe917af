/*
 * Looks up the count-up by its object's name in every frame and, from the frame that finds it
 * ended, keeps setting the animator's slide-in flag.
 */
#include "game/levels/ResultMenuPanel.h"

#include "game/frame/Vocabulary.h"
#include "game/levels/ResultCountUp.h"

void ResultMenuPanel::describe(rt::ClassInfo<ResultMenuPanel>& c) { c.field("myAnimator", &ResultMenuPanel::animator); }

void ResultMenuPanel::onBegin() { animator = object().getComponentInChildren<rt::Animator>(); }

void ResultMenuPanel::onFrame() {
    if (findByName(objname::Wscripts)->getComponent<ResultCountUp>()->end) animator->setBool(param::move, true);
}
