// A steady-state frame allocates nothing on the heap: phones stutter when the
// allocator runs every frame. And freeing a level map at a scene change needs no
// memory the size of its tiles, which the game would hold at its peak. Counted with a
// replaced global operator new, so these tests have an executable of their own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "runtime/content/ContentJson.h"
#include "runtime/physics/Body.h"
#include "runtime/physics/Physics.h"
#include "runtime/store/Store.h"
#include "runtime/ui/Widgets.h"
#include "support/TestWorld.h"

namespace {
std::atomic<long> allocations{0};
std::atomic<std::size_t> largest{0};  // the largest single allocation since reset
}

[[gnu::noinline]] void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    for (std::size_t seen = largest.load(std::memory_order_relaxed);
         n > seen && !largest.compare_exchange_weak(seen, n, std::memory_order_relaxed);) {
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// What a typical game component does every step and frame: look things up, read the
// body, query the ground, read and write the store, rebuild a text.
class Busy : public rt::Component {
public:
    void onBegin() { hits.reserve(16); }
    void onPhysicsStep() {
        rt::ObjectRef player = findWithTag("Player");
        auto body = player->getComponent<rt::RigidBody>();
        body->setVelocity({1.5f, body->velocity().y});
        world().physics().overlapCircle(player->position().xy() + rt::Vec2{0, -0.6f}, 0.2f, rt::LayerMask{~0u}, hits);
        store().setFloat("ads_nmb", store().getFloat("ads_nmb") >= 3 ? 0.0f : store().getFloat("ads_nmb"));
    }
    void onFrame() {
        count = count + 1;
        store().setFloat("Coines", static_cast<float>(count % 7));
        findByName("Label")->getComponent<rt::Text>()->setText(count % 2 ? "12 %" : "13 %");
    }
    std::vector<rt::Collider*> hits;
    int count = 0;
};

TEST(Allocation, ASteadyStateFrameAllocatesNothing) {
    testing_support::TestWorld w([](rt::Registry& r) { r.add<Busy>("Busy"); });
    std::string crates;
    for (int i = 0; i < 12; ++i)
        crates += R"(,{"name": "Crate", "tag": "Crate", "position": [)" + std::to_string(-6 + i) + R"(, 2],
           "components": [{"class": "RigidBody"}, {"class": "BoxCollider", "size": [0.8, 0.8]}]})";
    w.build(R"({"objects": [
      {"name": "Ground", "tag": "Ground", "layer": "Ground", "components": [{"class": "BoxCollider", "size": [40, 1]}]},
      {"name": "Hero", "tag": "Player", "position": [-8, 2], "components": [
         {"class": "RigidBody", "fixedRotation": true}, {"class": "BoxCollider", "size": [0.8, 1.6]}, {"class": "Busy"}]},
      {"name": "Zone", "position": [0, 1], "components": [{"class": "BoxCollider", "size": [2, 2], "isTrigger": true}]},
      {"name": "Label", "components": [{"class": "Text", "text": "00 %"}]})" +
            crates + "]}");
    w.frames(200, 1.0 / 60);  // settle, and let every buffer reach its working size
    long before = allocations.load();
    w.frames(300, 1.0 / 60);
    EXPECT_EQ(allocations.load() - before, 0) << "allocations in 300 steady frames";
}

TEST(Allocation, FreeingAMapNeedsNoMemoryTheSizeOfItsTiles) {
    // A level map's shape: layers of tens of thousands of tile numbers, and objects.
    nlohmann::json map = {{"width", 500}, {"layers", nlohmann::json::array()}};
    for (int layer = 0; layer < 2; ++layer) {
        nlohmann::json tiles = nlohmann::json::array();
        for (int i = 0; i < 10000; ++i) tiles.push_back(i % 7);
        map["layers"].push_back({{"name", "ground"}, {"data", std::move(tiles)}});
    }
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < 50; ++i) objects.push_back({{"type", "Coin"}, {"x", i}, {"properties", {{{"name", "a"}}}}});
    map["layers"].push_back({{"name", "things"}, {"objects", std::move(objects)}});
    const std::size_t list = 10000 * sizeof(nlohmann::json);

    largest = 0;
    rt::freeJson(map);
    EXPECT_TRUE(map.is_null());
    EXPECT_LT(largest.load(), list / 20) << "the largest allocation while freeing, against a tile list's size";
}

}  // namespace
