/*
 * Keeps its own count and the store at the higher of the two, then shows it, once per frame.
 */
#include "game/levels/DiamondScript.h"

#include "game/frame/Vocabulary.h"
#include "game/levels/WholeNumber.h"
#include "runtime/store/Store.h"

void DiamondScript::describe(rt::ClassInfo<DiamondScript>& c) {
    c.field("diamondScore", &DiamondScript::diamondScore);
    c.setting("dText", &DiamondScript::dText).required().describe("the text that shows the count");
}

void DiamondScript::onBegin() { store().setFloat(key::Diamonds, 0); }

// A stored count above ours (a second diamond display's) is taken over.
void DiamondScript::onFrame() {
    // After a pickup ours leads, say 3 against a stored 2, so Save runs; equal values also save,
    // which changes nothing.
    if (store().getFloat(key::Diamonds) > diamondScore) Load();
    else Save();
    showWhole(*dText, diamondScore);
}

void DiamondScript::Save() { store().setFloat(key::Diamonds, diamondScore); }
void DiamondScript::Load() { diamondScore = store().getFloat(key::Diamonds); }
