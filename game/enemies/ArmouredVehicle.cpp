#include "game/enemies/ArmouredVehicle.h"

#include "game/frame/Vocabulary.h"

namespace {
using E = ArmedEnemy;

// Its heading flag has the foot enemies' sense reversed, so the rows compare the other
// way. The last two turn it away from a player right at its front: while one stands
// there it keeps its back to him and never fires.
constexpr E::TurnRule kVehicleTurnRules[] = {
    {E::Heading::PlusX, E::between(0, 12).includingLo().includingHi(), E::between(-3, 3), E::Then::TurnAndStop},
    {E::Heading::MinusX, E::between(-12, 0), E::between(-3, 3), E::Then::TurnAndStop},
    {E::Heading::MinusX, E::between(0, 0.5f), E::anywhere(), E::Then::Turn},
    {E::Heading::PlusX, E::between(-0.5f, 0), E::anywhere(), E::Then::TurnStopAndRestartIdle},
};

constexpr E::Kind kVehicle{
    .whenRight = E::Heading::PlusX,
    .yLift = 1,
    .reach = 13,
    .zoneY = E::between(-3, 1),
    .turning = kVehicleTurnRules,
    .turnsAtCheckpoints = false,
    .patrolDuration = 12,
    .weaponDuration = 4,
    .burst = false,
    .shotMinusX = {{-1.6f, 0, 0}, {0, 0, 180}},
    .shotPlusX = {{1.6f, 0, 0}, {0, 0, 0}},
    .shotSound = {},
    .facesRockets = true,
    .fallsOut = false,
};

constexpr rt::Vec3 kBlasts[] = {{1.7f, 0.3f, 0}, {0.7f, 0.3f, 0}};
}  // namespace

ArmouredVehicle::ArmouredVehicle() : ArmedEnemy(kVehicle) {}

void ArmouredVehicle::describe(rt::ClassInfo<ArmouredVehicle>& c) {
    describeGear(c);
    c.field("abletodie", &ArmouredVehicle::ableToDie);
    describePatrol(c);
    describeHealth(c);
}

void ArmouredVehicle::onBegin() {
    ArmedEnemy::onBegin();
    ableToDie = true;
}

void ArmouredVehicle::whileDead() {
    if (!ableToDie) return;
    animator->setTrigger(param::dead);
    rt::Vec3 p = object().position();
    for (rt::Vec3 blast : kBlasts) spawn(explosionPrefab, p + blast);
    ableToDie = false;
}
