// What the two follow cameras share: every physics step the camera moves, by
// critically damped smoothing, toward a point `duration` units ahead of the player on
// the side he faces, held inside the level's bounds. The turn timers let the look-ahead
// swing only after the on-screen controls have held a turn for a while. Entering a level
// restarts time, and near the start of a level the rewarded-video count is cleared.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class Hero;

class FollowCamera : public rt::Component {
public:
    float xMax = 0;
    float yMax = 0;
    float xMin = 0;
    float yMin = 0;
    rt::ObjectRef target;
    rt::Vec3 destination;
    rt::Vec3 velocity;
    float duration = 4;  // look-ahead, world units
    float rightTurnTime = 0;
    float leftTurnTime = 0;
    float settleTime = 0;  // physics seconds since the camera began, up to 1
    bool playerFacesRight = false;

protected:
    // The first part of onBegin once the player is found.
    void begin(rt::ObjectRef player);
    // One physics step toward the player, whose y is raised by yOffset.
    void follow(Hero& player, float yOffset, float smoothTime);

    template <class T>
    static void describeBounds(rt::ClassInfo<T>& c) {
        c.setting("xMax", &T::xMax).describe("right bound of the camera's aim");
        c.setting("yMax", &T::yMax).describe("upper bound of the camera's aim");
        c.setting("xMin", &T::xMin).describe("left bound of the camera's aim");
        c.setting("yMin", &T::yMin).describe("lower bound of the camera's aim");
    }
    template <class T>
    static void describeState(rt::ClassInfo<T>& c) {
        c.field("target", &T::target);
        c.field("distination", &T::destination);
        c.field("velocity", &T::velocity);
        c.setting("duration", &T::duration).describe("look-ahead, world units");
        c.field("rtime", &T::rightTurnTime);
        c.field("ltime", &T::leftTurnTime);
        c.field("ads_time", &T::settleTime);
        c.field("fright", &T::playerFacesRight);
    }
};
