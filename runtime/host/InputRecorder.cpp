/*
 * Turns the input that reaches the game into script commands, each stamped with the current frame.
 * Observers set in the constructor add keys and widget uses as they happen, while frameStarts()
 * compares the axes and the screen with the values last written and adds what changed.
 * frameStarts() raises the frame number last, so later events belong to the next frame.
 */
#include "runtime/host/InputRecorder.h"

#include <algorithm>

#include "runtime/store/NumberText.h"
#include "runtime/core/World.h"
#include "runtime/input/Input.h"
#include "runtime/ui/UiSystem.h"
#include "runtime/ui/Widgets.h"

namespace rt {

namespace {

// The axes runtime/host/Devices.h writes.
constexpr const char* kAxes[] = {"Horizontal", "Vertical"};

// The shortest text that reads back as the same float, so a stick's value replays exactly.
std::string number(float v) { return shortestNumberText(v); }

const char* verb(UiSystem::WidgetUse use) {
    switch (use) {
        case UiSystem::WidgetUse::Press: return "press";
        case UiSystem::WidgetUse::Release: return "release";
        case UiSystem::WidgetUse::Click: return "click";
        case UiSystem::WidgetUse::Flip: return "toggle";
        case UiSystem::WidgetUse::Slide: return "slide";
    }
    return "click";
}

}  // namespace

InputRecorder::InputRecorder(World& world, std::vector<std::string> gameKeys)
    : world_(world), keys_(std::move(gameKeys)), axes_(std::size(kAxes), 0.0f), screen_(world.screen()) {
    for (std::string_view k : UiSystem::keyNames()) keys_.emplace_back(k);
    // Keys outside the list are dropped. Both observers capture `this`, so the recorder must stay
    // where it is and the world must outlive it.
    world_.input().observeKeys([this](std::string_view key, bool down) {
        if (std::find(keys_.begin(), keys_.end(), key) != keys_.end())
            add(down ? "keydown" : "keyup", {std::string(key)});
    });
    world_.system<UiSystem>().observeWidgets([this](const Component& widget, UiSystem::WidgetUse use) {
        const GameObject& o = widget.object();
        // The replay finds widgets by name: another active object of the same name first
        // in the world would take this one's commands.
        if (world_.findByName(o.name()).get() != &o)
            world_.log().warn("recording: the replay may not find '" + o.name() + "', another active object has that name");
        if (auto* slider = dynamic_cast<const Slider*>(&widget); slider && use == UiSystem::WidgetUse::Slide)
            add(verb(use), {o.name(), number(slider->value())});
        else
            add(verb(use), {o.name()});
    });
}

InputRecorder::~InputRecorder() {
    world_.input().observeKeys(nullptr);
    world_.system<UiSystem>().observeWidgets(nullptr);
}

void InputRecorder::add(const char* verb, std::vector<std::string> args) {
    ScriptCommand c;
    c.frame = frame_;
    c.verb = verb;
    c.args = std::move(args);
    commands_.push_back(std::move(c));
}

// A replay begins with no key held and the axes at rest. Held keys are therefore written at once,
// after frame_ is back at 0, and zeroing axes_ makes the next frameStarts() write any axis that is
// off rest.
void InputRecorder::restart() {
    commands_.clear();
    frame_ = 0;
    std::fill(axes_.begin(), axes_.end(), 0.0f);
    screen_ = world_.screen();
    for (const std::string& k : keys_)
        if (world_.input().keyHeld(k)) add("keydown", {k});
}

void InputRecorder::frameStarts() {
    if (const World::Screen s = world_.screen(); s.width != screen_.width || s.height != screen_.height) {
        screen_ = s;
        add("screen", {screenSizeText(s.width, s.height)});
    }
    for (size_t i = 0; i < std::size(kAxes); ++i) {
        float v = world_.input().axis(kAxes[i]);
        // Exact comparison is meant: an axis read as 0, 0.5, 0.5, 0 gives two lines, one for 0.5
        // and one for the return to 0.
        if (v == axes_[i]) continue;
        axes_[i] = v;
        add("axis", {kAxes[i], number(v)});
    }
    ++frame_;
}

// The marking line must stay first, since InputScript::parse looks for it only at the very start
// of the text. `comments` is inserted as it is, so its lines bring their own # and line ends.
std::string InputRecorder::recording(const std::string& comments) const {
    return std::string(kWindowRecordingLine) + "\n" + comments + text();
}

std::string InputRecorder::text() const {
    std::string s;
    for (const ScriptCommand& c : commands_) s += InputScript::line(c) + "\n";
    return s;
}

}  // namespace rt
