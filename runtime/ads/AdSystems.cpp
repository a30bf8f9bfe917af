// The ads of a build without a web page: the test provider serves them all.
#include "runtime/ads/TestAdProvider.h"

namespace rt {

void addAdSystems(World& world) { world.addSystem<TestAdProvider>(world); }

AdNetwork& ads(World& world) { return world.system<TestAdProvider>(); }

}  // namespace rt
