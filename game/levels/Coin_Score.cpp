#include "game/levels/Coin_Score.h"

#include "game/frame/Vocabulary.h"
#include "game/levels/WholeNumber.h"
#include "runtime/store/Store.h"

void Coin_Score::describe(rt::ClassInfo<Coin_Score>& c) {
    c.field("coinScore", &Coin_Score::coinScore);
    c.setting("coinText", &Coin_Score::coinText).required().describe("the text that shows the count");
}

// Every level start counts from nothing, a reload after death too.
void Coin_Score::onBegin() { store().setFloat(key::Coines, 0); }

// A stored count above ours is taken over, so the store never goes down during a level.
void Coin_Score::onFrame() {
    if (store().getFloat(key::Coines) > coinScore) Load();
    else Save();
    showWhole(*coinText, coinScore);
}

void Coin_Score::Save() { store().setFloat(key::Coines, coinScore); }
void Coin_Score::Load() { coinScore = store().getFloat(key::Coines); }
