#include "game/GameClasses.h"

#include "game/audio/AudioManager.h"
#include "game/audio/AudioPickUp.h"
#include "game/audio/EnemySounds.h"
#include "game/frame/InertComponents.h"
#include "game/player/PlayerScript.h"
#include "game/projectiles/Bullet.h"
#include "game/projectiles/BulletScript.h"
#include "game/projectiles/ErpgScript.h"
#include "game/projectiles/Explosion.h"
#include "game/projectiles/RPGGranaid.h"
#include "game/projectiles/SmockScript.h"
#include "game/world/CameraFollow.h"
#include "game/world/SeconCameraFollow.h"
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
    // audio/
    r.add<AudioManager>("AudioManager");
    r.add<AudioPickUp>("AudioPickUp");
    r.add<EnemySounds>("EnemySounds");
    // player/
    r.add<PlayerScript>("PlayerScript");
    // projectiles/
    r.add<Bullet>("Bullet");
    r.add<BulletScript>("BulletScript");
    r.add<RPGGranaid>("RPGGranaid");
    r.add<ErpgScript>("ErpgScript");
    r.add<SmockScript>("SmockScript");
    r.add<Explosion>("Explosion");
    // world/
    r.add<CameraFollow>("CameraFollow");
    r.add<SeconCameraFollow>("SeconCameraFollow");
}
