#include "game/levels/SecondDiamondCounter.h"

#include "game/frame/Vocabulary.h"
#include "game/levels/WholeNumber.h"
#include "runtime/store/Store.h"

void SecondDiamondCounter::describe(rt::ClassInfo<SecondDiamondCounter>& c) {
    c.field("dScore", &SecondDiamondCounter::dScore);
    c.setting("dText", &SecondDiamondCounter::dText).required().describe("the text that shows the count");
}

void SecondDiamondCounter::onBegin() { store().setFloat(key::Diamonds, 0); }

void SecondDiamondCounter::onFrame() {
    if (store().getFloat(key::Diamonds) > dScore) Load();
    else Save();
    showWhole(*dText, dScore);
}

void SecondDiamondCounter::Save() { store().setFloat(key::Diamonds, dScore); }
void SecondDiamondCounter::Load() { dScore = store().getFloat(key::Diamonds); }
