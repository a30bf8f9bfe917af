#include "game/GameClasses.h"

#include "game/audio/AudioManager.h"
#include "game/audio/AudioPickUp.h"
#include "game/audio/EnemySounds.h"
#include "game/enemies/Bmp5Script.h"
#include "game/enemies/GogoScripte.h"
#include "game/enemies/IgnoreColiders.h"
#include "game/enemies/MomyScript.h"
#include "game/enemies/SdrScript.h"
#include "game/enemies/SosoScript.h"
#include "game/enemies/TargetSight.h"
#include "game/frame/InertComponents.h"
#include "game/levels/Coin_Score.h"
#include "game/levels/Coin_Script.h"
#include "game/levels/D_Scoor.h"
#include "game/levels/DiamondScript.h"
#include "game/levels/MenuScript.h"
#include "game/levels/Scoor.h"
#include "game/levels/ScorsScript.h"
#include "game/levels/Time_Script.h"
#include "game/player/HealthBare.h"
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
    // enemies/
    r.add<GogoScripte>("GogoScripte");
    r.add<SosoScript>("SosoScript");
    r.add<IgnoreColiders>("IgnoreColiders");
    r.add<SdrScript>("SdrScript");
    r.add<MomyScript>("MomyScript");
    r.add<Bmp5Script>("Bmp5Script");
    r.add<TargetSight>("TargetSight");
    // levels/
    r.add<Coin_Score>("Coin_Score");
    r.add<DiamondScript>("DiamondScript");
    r.add<D_Scoor>("D_Scoor");
    r.add<Time_Script>("Time_Script");
    r.add<Coin_Script>("Coin_Script");
    r.add<Scoor>("Scoor");
    r.add<MenuScript>("MenuScript");
    r.add<ScorsScript>("ScorsScript");
    // player/
    r.add<PlayerScript>("PlayerScript");
    r.add<HealthBare>("HealthBare");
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
