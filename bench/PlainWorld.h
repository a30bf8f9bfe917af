// A plain Box2D world made from the bodies of the game's: the yardstick for what the
// runtime's physics adds to a step of Box2D alone.
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <utility>
#include <vector>

namespace rt {
class World;
}

namespace bench {

// The runtime steps Box2D with these iterations (runtime/physics/PhysicsWorld.cpp).
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Every body of the world's physics with its pose, velocities, settings, mass and
// fixtures (shapes, friction, restitution, density, sensor flag), in a Box2D world with
// the same gravity and sleeping rule, Box2D's own contact filter and no listener.
// The runtime's layer rule becomes each fixture's category and mask bits (when the
// layers fit in Box2D's 16 bits) and a disabled collider gets an empty mask; the
// runtime's ignored pairs have no plain Box2D form and still touch here.
// `pairs`, when given, receives each body of the game's world with its copy.
using BodyPairs = std::vector<std::pair<const b2Body*, b2Body*>>;
std::unique_ptr<b2World> plainCopy(rt::World& world, BodyPairs* pairs = nullptr);

}  // namespace bench
