/*
 * Holds the count and its stored copy equal by copying the larger over the smaller each frame,
 * then shows it.
 */
#include "game/levels/DiamondCounter.h"

#include "game/frame/Vocabulary.h"
#include "game/levels/WholeNumber.h"
#include "runtime/store/Store.h"

void DiamondCounter::describe(rt::ClassInfo<DiamondCounter>& c) {
    c.field("diamondScore", &DiamondCounter::diamondScore);
    c.setting("dText", &DiamondCounter::countText).required().describe("the text that shows the count");
}

void DiamondCounter::onBegin() { store().setFloat(key::Diamonds, 0); }

// A stored count above ours (a second diamond display's) is taken over.
void DiamondCounter::onFrame() {
    // With 2 here and 3 stored, 3 is loaded; after a pickup makes it 4, 4 is saved.
    if (store().getFloat(key::Diamonds) > diamondScore) Load();
    else Save();
    showWhole(*countText, diamondScore);
}

void DiamondCounter::Save() { store().setFloat(key::Diamonds, diamondScore); }
void DiamondCounter::Load() { diamondScore = store().getFloat(key::Diamonds); }
