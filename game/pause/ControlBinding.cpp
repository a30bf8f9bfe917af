/*
 * Capture starts a wait, and onFrame polls it by the number in wait_ until an answer comes or the
 * wait has ended without one. The answer is stored under a key made of the device's prefix and the
 * action. Outside a wait the label is read back from the store every frame, so a reset made from
 * one row shows on the others without a message between them.
 */
#include "game/pause/ControlBinding.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "game/frame/Vocabulary.h"
#include "runtime/input/Input.h"
#include "runtime/store/Store.h"

void ControlBinding::describe(rt::ClassInfo<ControlBinding>& c) {
    c.setting("action", &ControlBinding::action)
        .oneOf(std::vector<std::string>(key::kBoundActions.begin(), key::kBoundActions.end()))
        .describe("the action it binds");
    c.setting("gamepad", &ControlBinding::gamepad).describe("a gamepad button rather than a key");
    c.setting("defaultLabel", &ControlBinding::defaultLabel).describe("what the defaults are called on the button");
    c.setting("label", &ControlBinding::label).required().describe("the text showing the binding");
    c.method("Capture", &ControlBinding::Capture);
    c.method("ResetAll", &ControlBinding::ResetAll);
}

// The prefix keeps the two devices apart: jump has one entry for the keyboard and another for the
// gamepad.
std::string ControlBinding::storeKey() const {
    return std::string(gamepad ? key::padBindingPrefix : key::keyBindingPrefix) + action;
}

void ControlBinding::Capture() {
    waiting_ = true;
    wait_ = input().startCapture(gamepad ? rt::Input::Capture::Button : rt::Input::Capture::Key);
}

// Covers both devices and every bound action, whatever this row's own action and gamepad are.
void ControlBinding::ResetAll() {
    for (std::string_view a : key::kBoundActions) {
        store().setString(std::string(key::keyBindingPrefix) + std::string(a), "");
        store().setString(std::string(key::padBindingPrefix) + std::string(a), "");
    }
}

void ControlBinding::onFrame() {
    if (waiting_) {
        // The answer is asked for before the wait's state, so a wait that ended with an answer is
        // not taken for a lost one.
        if (std::optional<std::string> answer = input().takeCaptured(wait_)) {
            waiting_ = false;
            // An empty answer ends the wait but leaves the stored binding as it was.
            if (!answer->empty()) store().setString(storeKey(), *answer);
        } else if (!input().waiting(wait_)) {
            waiting_ = false;  // another row took the wait over, or the screen closed
        }
    }
    std::string text;
    if (waiting_) {
        text = gamepad ? "PRESS A BUTTON" : "PRESS A KEY";
    } else {
        text = store().getString(storeKey());
        if (text.empty()) text = defaultLabel;
        // The lambda takes unsigned char because toupper is undefined for negative values other
        // than EOF. Only the shown text is raised; the stored name keeps its case.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::toupper(ch); });
    }
    if (text != shown_) {
        shown_ = text;
        label->setText(text);
    }
}
