/*
 * Follows the diamond count that DiamondCounter keeps under the same key: dScore rises here only
 * through Load, and the text shows it.
 */
#include "game/levels/DiamondEcho.h"

#include "game/frame/Vocabulary.h"
#include "game/levels/WholeNumber.h"
#include "runtime/store/Store.h"

void DiamondEcho::describe(rt::ClassInfo<DiamondEcho>& c) {
    c.field("dScore", &DiamondEcho::dScore);
    c.setting("dText", &DiamondEcho::dText).required().describe("the text that shows the count");
}

void DiamondEcho::onBegin() { store().setFloat(key::Diamonds, 0); }

void DiamondEcho::onFrame() {
    // With 0 here and 1 stored, dScore becomes 1; equal values are saved back unchanged.
    if (store().getFloat(key::Diamonds) > dScore) Load();
    else Save();
    showWhole(*dText, dScore);
}

void DiamondEcho::Save() { store().setFloat(key::Diamonds, dScore); }
void DiamondEcho::Load() { dScore = store().getFloat(key::Diamonds); }
