/*
 * Mirrors the stored diamond count: a higher stored value is loaded, otherwise its own is saved.
 */
#include "game/levels/D_Scoor.h"

#include "game/frame/Vocabulary.h"
#include "game/levels/WholeNumber.h"
#include "runtime/store/Store.h"

void D_Scoor::describe(rt::ClassInfo<D_Scoor>& c) {
    c.field("dScore", &D_Scoor::dScore);
    c.setting("dText", &D_Scoor::dText).required().describe("the text that shows the count");
}

// Without this, a count left by an earlier level would exceed dScore and be loaded.
void D_Scoor::onBegin() { store().setFloat(key::Diamonds, 0); }

void D_Scoor::onFrame() {
    if (store().getFloat(key::Diamonds) > dScore) Load();
    else Save();
    showWhole(*dText, dScore);
}

void D_Scoor::Save() { store().setFloat(key::Diamonds, dScore); }
void D_Scoor::Load() { dScore = store().getFloat(key::Diamonds); }
