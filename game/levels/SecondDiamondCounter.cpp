/*
 * Keeps its own count and the stored one equal, once per frame, by letting the higher of the two
 * win, and then shows the result.
 */
#include "game/levels/SecondDiamondCounter.h"

#include "game/frame/Vocabulary.h"
#include "game/levels/WholeNumber.h"
#include "runtime/store/Store.h"

void SecondDiamondCounter::describe(rt::ClassInfo<SecondDiamondCounter>& c) {
    c.field("dScore", &SecondDiamondCounter::diamondCount);
    c.setting("dText", &SecondDiamondCounter::countText).required().describe("the text that shows the count");
}

void SecondDiamondCounter::onBegin() { store().setFloat(key::Diamonds, 0); }

void SecondDiamondCounter::onFrame() {
    // With 3 here and 5 stored, 5 is taken over; with 5 here and 3 stored, 5 is written back.
    if (store().getFloat(key::Diamonds) > diamondCount) Load();
    else Save();
    showWhole(*countText, diamondCount);
}

void SecondDiamondCounter::Save() { store().setFloat(key::Diamonds, diamondCount); }
void SecondDiamondCounter::Load() { diamondCount = store().getFloat(key::Diamonds); }
