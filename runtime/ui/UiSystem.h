// Draws the interface layers over the world and routes pointers (fingers, the mouse) to
// their widgets.
//
// Layers draw by Canvas order (equal orders: the one made first below), each subtree in
// hierarchy order, parents before children; a touch goes to the topmost widget under
// it, the reverse of that order. Every finger is followed on its own, so one can hold
// "move right" while others tap "jump" and "fire". A touch that lands on no widget is
// not the interface's: the world does not use touches either.
//
// Keys and gamepads work the layers marked navigable (Canvas::navigable). The topmost
// one shown takes the keys, and after every frame its focus follows the keys pressed in
// it: Left, Right, Up and Down (also A, D, W, S, and "Pad Left"... that the gamepads'
// d-pads and sticks hold, runtime/host/Devices.h) move it to the nearest usable Button,
// Toggle or Slider that way, by their screen rectangles (on a Slider, Left and Right move
// its value a step instead); Return, Keypad Enter, Space and
// "Pad A" press the focused button when they go down and click it (flip the toggle) when
// the last of them comes up. Only widgets that are active, usable and centred on the
// screen count, so a panel slid off the screen is skipped. The focus starts on the
// layer's firstFocus, or its first widget (on where it was, when the layer comes back
// from under one shown over it), and when its widget is switched off it moves
// to the one nearest to where it was. It is framed only while the player uses keys or a
// gamepad. While a layer takes the keys the devices' axes read 0 (Input) and the jump
// keys leave the jump control alone, so a menu over a level does not move the hero.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

#include "runtime/core/Handle.h"
#include "runtime/core/World.h"
#include "runtime/render/Painter.h"
#include "runtime/ui/TouchZoom.h"

union SDL_Event;

namespace rt {

class Button;
class Canvas;
class Component;
class GameObject;

class UiSystem : public System {
public:
    // Fingers use SDL's finger ids; the mouse uses this one.
    static constexpr int64_t kMouse = std::numeric_limits<int64_t>::min();

    explicit UiSystem(World& world);

    // Interface: the keys of the frame move and press the focus; draw: the layers over
    // the world's picture, where one is drawn.
    void run(Stage stage) override;
    void draw(Painter& painter);

    // Screen pixels, y down. Each returns true when the pointer is on a widget (down) or
    // holds one (move, up). A down on a Button presses it and the up releases it wherever
    // the finger is, clicking only over it; a Toggle flips when the finger is lifted over
    // it; a Slider follows the finger. A press tells the input that the player now uses
    // touch, which brings the on-screen controls back.
    bool pointerDown(int64_t id, float x, float y);
    bool pointerMove(int64_t id, float x, float y);
    bool pointerUp(int64_t id, float x, float y);
    // Lets go of everything the pointers hold, without clicks (the window lost focus).
    void cancelPointers();

    // SDL's mouse and finger events into the calls above (runtime/ui/SdlPointer.cpp):
    // the left mouse button and every finger; the mouse events SDL makes up from touches
    // and the touches it makes up from the mouse are left out, so a tap counts once.
    // Losing focus cancels the pointers. True when the interface used the event.
    bool handle(const SDL_Event& event);

    // The screen rectangle of an object under a layer (the whole screen for the layer).
    RectF rectOf(const GameObject& object) const;

    // A widget a finger can work now: its rectangle as drawn and the area a touch hits
    // (screen pixels, y down).
    struct Touchable {
        const Component* widget;
        RectF rect;
        RectF hitArea;
    };
    // Every usable Button, Toggle and Slider of the shown layers, in drawing order.
    std::vector<Touchable> touchables();

    // Canvas::attach.
    void addLayer(Canvas& canvas);
    void sceneCleared() override { zoom_.forget(); }

    // The height in pixels a control must have for a finger, from the screen's density
    // (rt::platform::touchTargetPixels); 0, the default: layers are drawn as laid out.
    // Each layer is then zoomed as a whole until its smallest control reaches it, as far
    // as it holds on the screen (runtime/ui/TouchZoom.h).
    void setTouchMinimum(float pixels) { minTouch_ = pixels; }

    // A navigable layer is shown, so keys are the interface's (see the top).
    bool takesKeys();
    // The Button, Toggle or Slider with the key focus, or none.
    Component* focused() const { return focus_.getBase(); }
    // The Input keys that work navigable layers (see the top).
    static std::vector<std::string_view> keyNames();

    // What the player did to a widget, in the input script's words (press, release,
    // click, toggle, slide: the slider has its new value).
    enum class WidgetUse { Press, Release, Click, Flip, Slide };
    // Told whenever a pointer, or a device's own key (pause, jump: runtime/host/Devices.h),
    // works a Button, Toggle or Slider: all that replaying the player's keys and axes would not
    // repeat. Presses of the focus by keys are not told; they follow from the keys. A
    // recorder of the player's input listens here.
    void observeWidgets(std::function<void(const Component& widget, WidgetUse use)> observer) {
        widgetObserver_ = std::move(observer);
    }
    void worked(const Component& widget, WidgetUse use) {
        if (widgetObserver_) widgetObserver_(widget, use);
    }

    // Clicks the scene's pause control (the first active Button with pauseControl set)
    // as its device key does, telling the observer; false when the scene has none.
    bool clickPauseControl();
    // The same for the restart control (an active Button with restartControl set).
    bool clickRestartControl();

    // The game losing focus: a window's focus, a phone's app going to the background, a
    // hidden web page, from the devices (runtime/host/Devices.h) and the headless
    // runner's input script alike. A level in play stops: the pause control is clicked,
    // once until the focus is back. Where a navigable layer is shown (the level select,
    // the credits, the pause and death screens) nothing is clicked: nothing there runs
    // on without the player, and that scene's pause control goes back or resumes. The
    // caller has the progress written out on every loss. Coming back resumes nothing.
    void focusLost();
    void focusGained() { away_ = false; }

private:
    // Clicks the first active Button that passes the test, telling the observer.
    bool clickControl(bool (*wanted)(const Button&));

    // An object of a shown layer, in drawing order.
    struct Item {
        GameObject* object;
        RectF rect;
        float scale;
        const Canvas* layer;
    };
    struct Pointer {
        int64_t id;
        ComponentRefBase widget;
    };
    // A widget the focus may go to.
    struct Target {
        Component* widget;
        RectF rect;
    };

    RectF screenRect() const;
    // The screen inside the safe area's insets.
    RectF safeRect() const;
    // Pixels per reference pixel of a layer on this screen.
    float scaleOf(const Canvas& layer) const;
    // Also sets `scale` to the pixels per reference pixel of the object's layer and
    // `safe` to the part of the rectangle inside the safe area.
    RectF rectOf(const GameObject& object, float& scale, RectF& safe) const;
    // Fills items_ with every object of the shown layers, in drawing order.
    void collect();
    // Drops layers that are gone and puts the rest in drawing order (what collect() does
    // before it lays them out).
    void sortLayers();
    void collectTree(GameObject& object, RectF rect, RectF safe, float scale, const Canvas& layer);
    // Sorts the layers, and returns the topmost shown navigable layer.
    const Canvas* keyLayer();
    // After every frame: the keys of the frame move and press the focus.
    void navigate();
    // Fills targets_ with the focusable widgets of the layer, in drawing order.
    void findTargets(const Canvas& layer);
    const Target* target(const Component* widget) const;
    // Keeps the focus on a target of the layer, starting or moving it when needed.
    void refocus(const Canvas& layer);
    void setFocus(const Target& t);
    // The nearest target beyond the focus in the direction (screen pixels, y down).
    void moveFocus(int dx, int dy);
    // Press keys: press the focus on the way down, click it on the way up.
    void pressKeys(bool taken);
    // The topmost interactable widget whose touch area holds p.
    Component* widgetAt(Vec2 p);
    void follow(Component& widget, Vec2 p);
    // The pointer is done: release what it held, clicking or flipping when `over`.
    void finish(const Pointer& pointer, bool over);
    std::vector<Pointer>::iterator findPointer(int64_t id);

    World& world_;
    float minTouch_ = 0;
    mutable TouchZoom zoom_;
    std::function<void(const Component&, WidgetUse)> widgetObserver_;
    std::vector<Ref<Canvas>> layers_;
    std::vector<Item> items_;
    std::vector<Pointer> pointers_;
    std::vector<Target> targets_;
    // The focus a layer had when another took the keys over it.
    struct Remembered {
        ComponentRefBase layer;
        ComponentRefBase focus;
    };
    std::vector<Remembered> remembered_;
    ComponentRefBase focusLayer_;  // the layer the focus belongs to
    ComponentRefBase focus_;
    RectF focusRect_;              // where the focus was last seen
    bool focusSeen_ = false;       // focusRect_ is set
    bool pressing_ = false;        // a press key is down
    ComponentRefBase pressed_;     // the widget it went down on
    bool away_ = false;            // the focus was lost and is not back
};

}  // namespace rt
