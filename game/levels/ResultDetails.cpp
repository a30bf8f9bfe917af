/*
 * Builds three text lines in one shared buffer, so each must be handed to its widget before the
 * next is begun. onBegin writes level and time once, then calls onFrame so the best score is
 * filled in at once too.
 */
#include "game/levels/ResultDetails.h"

#include <cmath>

#include "game/frame/Vocabulary.h"
#include "game/levels/WholeNumber.h"
#include "runtime/store/Store.h"

void ResultDetails::describe(rt::ClassInfo<ResultDetails>& c) {
    c.setting("levelText", &ResultDetails::levelText).required().describe("shows the level finished");
    c.setting("timeText", &ResultDetails::timeText).required().describe("shows the time it took, minutes and seconds");
    c.setting("bestText", &ResultDetails::bestText).required().describe("shows the best score");
}

void ResultDetails::onBegin() {
    const std::string& scene = store().getString(key::CurLevel);
    text_ = "LEVEL";
    // A scene name not in the table adds no number, leaving plain "LEVEL".
    for (int n = 1; n <= scene::kLevels; ++n)
        if (scene::level(n) == scene) {
            text_ += ' ';
            appendWhole(text_, static_cast<float>(n));
        }
    levelText->setText(text_);

    // Whole seconds, as the level clock shows them.
    const float seconds = std::floor(std::fmax(0.0f, store().getFloat(key::levelSeconds)));
    // 65.8 stored seconds were floored to 65: 1 minute, rest 5, padded to "1:05".
    const float minutes = std::floor(seconds / 60), rest = seconds - minutes * 60;
    text_ = "TIME ";
    appendWhole(text_, minutes);
    text_ += rest < 10 ? ":0" : ":";
    appendWhole(text_, rest);
    timeText->setText(text_);
    onFrame();
}

void ResultDetails::onFrame() {
    text_ = "BEST ";
    appendWhole(text_, store().getFloat(key::bestScoor1));
    bestText->setText(text_);
}
