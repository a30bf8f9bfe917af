#include "game/levels/CoinCounter.h"

#include "game/frame/Vocabulary.h"
#include "game/levels/WholeNumber.h"
#include "runtime/store/Store.h"

void CoinCounter::describe(rt::ClassInfo<CoinCounter>& c) {
    c.field("coinScore", &CoinCounter::coinScore);
    c.setting("coinText", &CoinCounter::coinText).required().describe("the text that shows the count");
}

// Every level start counts from nothing, a reload after death too.
void CoinCounter::onBegin() { store().setFloat(key::Coines, 0); }

// A stored count above ours is taken over, so the store never goes down during a level.
void CoinCounter::onFrame() {
    if (store().getFloat(key::Coines) > coinScore) Load();
    else Save();
    showWhole(*coinText, coinScore);
}

void CoinCounter::Save() { store().setFloat(key::Coines, coinScore); }
void CoinCounter::Load() { coinScore = store().getFloat(key::Coines); }
