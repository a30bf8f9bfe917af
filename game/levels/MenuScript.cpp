/*
 * Polls the count-up's end flag every frame and, while it is set, keeps the panel's move parameter
 * true.
 */
#include "game/levels/MenuScript.h"

#include "game/frame/Vocabulary.h"
#include "game/levels/Scoor.h"

void MenuScript::describe(rt::ClassInfo<MenuScript>& c) { c.field("myAnimator", &MenuScript::myAnimator); }

void MenuScript::onBegin() { myAnimator = object().getComponentInChildren<rt::Animator>(); }

void MenuScript::onFrame() {
    if (findByName(objname::Wscripts)->getComponent<Scoor>()->end) myAnimator->setBool(param::move, true);
}
