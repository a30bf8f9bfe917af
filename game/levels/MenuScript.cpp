#include "game/levels/MenuScript.h"

#include "game/levels/Scoor.h"

void MenuScript::describe(rt::ClassInfo<MenuScript>& c) { c.field("myAnimator", &MenuScript::myAnimator); }

void MenuScript::onBegin() { myAnimator = object().getComponentInChildren<rt::Animator>(); }

void MenuScript::onFrame() {
    if (findByName("Wscripts")->getComponent<Scoor>()->end) myAnimator->setBool("move", true);
}
