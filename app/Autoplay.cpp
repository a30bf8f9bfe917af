#include "app/Autoplay.h"

#include <cmath>
#include <memory>
#include <vector>

#include "game/player/Hero.h"
#include "runtime/core/World.h"
#include "runtime/physics/Physics.h"

namespace mirage {

namespace {

constexpr int kFireEvery = 10;      // frames between presses of the attack key
constexpr int kJumpRest = 24;       // frames after a jump before the next may start
constexpr float kLookAhead = 0.8f;  // units ahead where the ground must go on: a jump clears 6
constexpr int kStuckFrames = 45;    // frames without progress before jumping anyway

struct Bot {
    std::vector<float> jumpAt;
    std::vector<bool> jumped;
    std::vector<rt::Collider*> hits;
    int lastJump = -1000;
    float bestX = -1e9f;
    int bestFrame = 0;

    bool solidAt(rt::World& world, rt::Vec2 p) {
        rt::LayerMask ground;
        ground.bits = 1u << world.settings().layerIndex("Ground");
        world.physics().overlapCircle(p, 0.2f, ground, hits);
        for (rt::Collider* c : hits)
            if (!c->isTrigger()) return true;
        return false;
    }

    std::vector<rt::ObjectRef> found;

    bool walkerAhead(rt::World& world, rt::Vec3 at) {
        for (const char* tag : {"gogo", "soso"}) {
            world.findAllWithTag(tag, found);
            for (const rt::ObjectRef& o : found) {
                const rt::Vec3 p = o->position();
                if (p.x > at.x && p.x - at.x < 2.6f && std::fabs(p.y - at.y) < 1.2f) return true;
            }
        }
        return false;
    }

    bool jumpHeld = false;

    std::string frame(rt::World& world, int f) {
        std::string out;
        if (f == 0) out += "axis Horizontal 1\n";
        // The on-screen jump control, as a thumb gives it: down one frame, up the next.
        if (jumpHeld) {
            out += "release \"Jump Button\"\n";
            jumpHeld = false;
        }
        rt::ObjectRef hero = world.findByName("PlayerObject");
        if (!hero) return out;
        Hero* p = hero->getComponent<Hero>().get();
        if (!p || p->health.points <= 0) return out;
        if (f % kFireEvery == 0) out += "key B\n";
        const rt::Vec3 at = hero->position();
        if (at.x > bestX + 0.5f) {
            bestX = at.x;
            bestFrame = f;
        }
        const bool grounded = *static_cast<bool*>(p->classInfo().findField("isGrounded")->address(*p));
        if (!grounded || f - lastJump < kJumpRest) return out;
        bool jump = !solidAt(world, {at.x + kLookAhead, at.y - 0.4f})  // a pit or a drop ahead
                    || solidAt(world, {at.x + 0.9f, at.y + 0.7f})      // a step or a wall
                    || walkerAhead(world, at) || f - bestFrame > kStuckFrames;
        for (size_t i = 0; i < jumpAt.size(); ++i)
            if (!jumped[i] && at.x > jumpAt[i] - 0.6f && at.x < jumpAt[i]) {
                jumped[i] = true;
                jump = true;
            }
        if (jump) {
            out += "press \"Jump Button\"\n";
            jumpHeld = true;
            lastJump = f;
            if (f - bestFrame > kStuckFrames) bestFrame = f;
        }
        return out;
    }
};

}  // namespace

std::function<std::string(rt::World&, int)> autoplay(std::vector<float> jumpAt) {
    auto bot = std::make_shared<Bot>();
    bot->jumped.assign(jumpAt.size(), false);
    bot->jumpAt = std::move(jumpAt);
    return [bot](rt::World& world, int frame) { return bot->frame(world, frame); };
}

}  // namespace mirage
