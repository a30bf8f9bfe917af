/*
 * Fills the registry that links the class names written in scene data to C++ types. One function
 * runs straight through the groups frame, ads, audio, enemies, levels, pause, player, projectiles
 * and world, and each line pairs a type with a text name. The registry belongs to the caller, and
 * nothing is kept here. Adding a component takes two edits in this file: the include that makes
 * its type complete, and an add line in the matching group.
 */
#include "game/GameClasses.h"

#include "game/ads/AdmobIntegration.h"
#include "game/ads/Ads_Intersitial.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioPickUp.h"
#include "game/audio/AudioScript.h"
#include "game/audio/Audio_01.h"
#include "game/audio/EnemySounds.h"
#include "game/audio/MuteSounds.h"
#include "game/audio/SoundButton.h"
#include "game/enemies/Attack.h"
#include "game/enemies/Bmp5Script.h"
#include "game/enemies/Bmp_Stops.h"
#include "game/enemies/EnemyAtak.h"
#include "game/enemies/Explosy.h"
#include "game/enemies/GogoScripte.h"
#include "game/enemies/IgnoreColiders.h"
#include "game/enemies/MomyScript.h"
#include "game/enemies/SdrScript.h"
#include "game/enemies/SewegeEnemie.h"
#include "game/enemies/SosoScript.h"
#include "game/enemies/TargetSight.h"
#include "game/frame/InertComponents.h"
#include "game/levels/Coin_Score.h"
#include "game/levels/Coin_Script.h"
#include "game/levels/D_Scoor.h"
#include "game/levels/DiamondScript.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LoadingScreenManager.h"
#include "game/levels/MenuScript.h"
#include "game/levels/Scoor.h"
#include "game/levels/ScorsScript.h"
#include "game/levels/Time_Script.h"
#include "game/levels/flags/Level1_Flag.h"
#include "game/levels/flags/Level2_Flag.h"
#include "game/levels/flags/Level3_Flag.h"
#include "game/levels/flags/Level4_Flag.h"
#include "game/levels/flags/Level5_Flag.h"
#include "game/levels/flags/Level6_Flag.h"
#include "game/levels/flags/Flag7.h"
#include "game/levels/flags/Flag8.h"
#include "game/levels/flags/Flag9.h"
#include "game/levels/flags/Flag10.h"
#include "game/levels/flags/Flag11.h"
#include "game/levels/flags/Flag12.h"
#include "game/levels/flags/Flag13.h"
#include "game/levels/flags/Flag14.h"
#include "game/levels/select/All_LevelsSelector.h"
#include "game/levels/select/Level10.h"
#include "game/levels/select/Level11.h"
#include "game/levels/select/Level12.h"
#include "game/levels/select/Level13.h"
#include "game/levels/select/Level14.h"
#include "game/levels/select/Level2_Unlocked.h"
#include "game/levels/select/Level3.h"
#include "game/levels/select/Level4.h"
#include "game/levels/select/Level5.h"
#include "game/levels/select/Level6.h"
#include "game/levels/select/Level7.h"
#include "game/levels/select/Level8.h"
#include "game/levels/select/Level9.h"
#include "game/levels/select/LevelsTest.h"
#include "game/pause/GameOver.h"
#include "game/pause/PauseGame.h"
#include "game/player/HealthBare.h"
#include "game/player/PlayerScript.h"
#include "game/projectiles/Bullet.h"
#include "game/projectiles/BulletScript.h"
#include "game/projectiles/CameraMissile.h"
#include "game/projectiles/ErpgScript.h"
#include "game/projectiles/Explosion.h"
#include "game/projectiles/MissileScripte.h"
#include "game/projectiles/RPGGranaid.h"
#include "game/projectiles/SmockScript.h"
#include "game/world/BMoving.h"
#include "game/world/BackGroundScript.h"
#include "game/world/CameraFollow.h"
#include "game/world/JebelBack.h"
#include "game/world/Platform.h"
#include "game/world/ScreenRatio.h"
#include "game/world/SeconCameraFollow.h"
#include "game/world/SkyBack.h"
#include "game/world/Spring.h"
#include "game/world/UpperGroundScript.h"
#include "runtime/core/ClassInfo.h"

// The compiler does not check the text against the type: a wrong string still builds and shows up
// only when a scene asks for the name. In this table each string equals its class name, odd
// spellings included, and occurs once. Renaming a class therefore means either keeping the old
// string or changing the scene data with it. The table has to be filled before a scene that uses
// these names is built.
void registerGameClasses(rt::Registry& r) {
    // frame/
    r.add<Armcontroller>("Armcontroller");
    // The group above and below has no header per class; InertComponents.h is the one frame/
    // header included here.
    r.add<Coin_Controller>("Coin_Controller");
    r.add<Savings>("Savings");
    r.add<Orientation>("Orientation");
    r.add<WallsCollider>("WallsCollider");
    r.add<WinScreen>("WinScreen");
    r.add<PlayAdd>("PlayAdd");
    // ads/
    r.add<AdmobIntegration>("AdmobIntegration");
    // Its describe also exposes a method called "GameOver", which is separate from the GameOver
    // class registered in the pause group.
    r.add<Ads_Intersitial>("Ads_Intersitial");
    // audio/
    r.add<AudioManager>("AudioManager");
    // AudioManager, AudioPickUp and EnemySounds share the soundbank procedures but hold separate
    // state, keyed by bank class, so a scene needs the component of each bank whose sounds it
    // plays.
    r.add<AudioPickUp>("AudioPickUp");
    r.add<EnemySounds>("EnemySounds");
    r.add<AudioScript>("AudioScript");
    // AudioScript and Audio_01 are the entries for music. Their base MusicPlayer has no line,
    // because its constructor is protected and needs a Timing that these two supply.
    r.add<Audio_01>("Audio_01");
    r.add<MuteSounds>("MuteSounds");
    r.add<SoundButton>("SoundButton");
    // enemies/
    r.add<GogoScripte>("GogoScripte");
    // ArmedEnemy needs a Kind to be constructed and has no line of its own; what belongs in this
    // list is a class that supplies the Kind.
    r.add<SosoScript>("SosoScript");
    r.add<IgnoreColiders>("IgnoreColiders");
    r.add<SdrScript>("SdrScript");
    r.add<MomyScript>("MomyScript");
    r.add<Bmp5Script>("Bmp5Script");
    r.add<TargetSight>("TargetSight");
    r.add<EnemyAtak>("EnemyAtak");
    r.add<Attack>("Attack");
    // Explosy here and Explosion in the projectiles group are two different types, so take care
    // which one a scene names.
    r.add<Explosy>("Explosy");
    r.add<SewegeEnemie>("SewegeEnemie");
    r.add<Bmp_Stops>("Bmp_Stops");
    // levels/
    r.add<LevelManager>("LevelManager");
    r.add<LoadingScreenManager>("LoadingScreenManager");
    r.add<Level1_Flag>("Level1_Flag");
    r.add<Level2_Flag>("Level2_Flag");
    r.add<Level3_Flag>("Level3_Flag");
    r.add<Level4_Flag>("Level4_Flag");
    r.add<Level5_Flag>("Level5_Flag");
    r.add<Level6_Flag>("Level6_Flag");
    // The naming pattern changes here: flags 1 to 6 are LevelN_Flag, while 7 to 14 are FlagN. A
    // name built from a level number has to follow the same split.
    r.add<Flag7>("Flag7");
    r.add<Flag8>("Flag8");
    r.add<Flag9>("Flag9");
    r.add<Flag10>("Flag10");
    r.add<Flag11>("Flag11");
    r.add<Flag12>("Flag12");
    r.add<Flag13>("Flag13");
    r.add<Flag14>("Flag14");
    r.add<Coin_Score>("Coin_Score");
    r.add<DiamondScript>("DiamondScript");
    r.add<D_Scoor>("D_Scoor");
    r.add<Time_Script>("Time_Script");
    r.add<Coin_Script>("Coin_Script");
    r.add<Scoor>("Scoor");
    r.add<MenuScript>("MenuScript");
    r.add<ScorsScript>("ScorsScript");
    // The numbered level classes run from 2 to 14, and the first of them carries the suffix
    // _Unlocked, so "Level2" is not a registered name.
    r.add<Level2_Unlocked>("Level2_Unlocked");
    r.add<Level3>("Level3");
    r.add<Level4>("Level4");
    r.add<Level5>("Level5");
    r.add<Level6>("Level6");
    r.add<Level7>("Level7");
    r.add<Level8>("Level8");
    r.add<Level9>("Level9");
    r.add<Level10>("Level10");
    r.add<Level11>("Level11");
    r.add<Level12>("Level12");
    r.add<Level13>("Level13");
    r.add<Level14>("Level14");
    r.add<All_LevelsSelector>("All_LevelsSelector");
    r.add<LevelsTest>("LevelsTest");
    // pause/
    r.add<GameOver>("GameOver");
    r.add<PauseGame>("PauseGame");
    // player/
    r.add<PlayerScript>("PlayerScript");
    r.add<HealthBare>("HealthBare");
    // projectiles/
    r.add<Bullet>("Bullet");
    // Bullet and BulletScript are separate types with separate names; neither stands in for the
    // other.
    r.add<BulletScript>("BulletScript");
    r.add<RPGGranaid>("RPGGranaid");
    r.add<ErpgScript>("ErpgScript");
    r.add<SmockScript>("SmockScript");
    r.add<Explosion>("Explosion");
    r.add<MissileScripte>("MissileScripte");
    r.add<CameraMissile>("CameraMissile");
    // world/
    r.add<CameraFollow>("CameraFollow");
    r.add<SeconCameraFollow>("SeconCameraFollow");
    r.add<BackGroundScript>("BackGroundScript");
    r.add<SkyBack>("SkyBack");
    r.add<JebelBack>("JebelBack");
    r.add<ScreenRatio>("ScreenRatio");
    r.add<Spring>("Spring");
    r.add<Platform>("Platform");
    r.add<BMoving>("BMoving");
    r.add<UpperGroundScript>("UpperGroundScript");
}
