#include "game/GameClasses.h"

#include "game/frame/InertComponents.h"
#include "runtime/core/ClassInfo.h"

void registerGameClasses(rt::Registry& r) {
    // frame/
    r.add<Armcontroller>("Armcontroller");
    r.add<Coin_Controller>("Coin_Controller");
    r.add<Savings>("Savings");
    r.add<Orientation>("Orientation");
    r.add<WallsCollider>("WallsCollider");
    r.add<WinScreen>("WinScreen");
    r.add<PlayAdd>("PlayAdd");
}
