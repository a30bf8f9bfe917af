#include "game/GameClasses.h"

#include "game/ads/BannerAds.h"
#include "game/ads/InterstitialAds.h"
#include "game/audio/PlayerSoundBank.h"
#include "game/audio/PickupSoundBank.h"
#include "game/audio/MenuMusic.h"
#include "game/audio/LevelMusic.h"
#include "game/audio/EnemySoundBank.h"
#include "game/audio/SoundSettings.h"
#include "game/audio/SoundIcon.h"
#include "game/audio/SoundControls.h"
#include "game/enemies/PlayerFacingGun.h"
#include "game/enemies/ArmouredVehicle.h"
#include "game/enemies/VehicleBarrier.h"
#include "game/enemies/SoldierGun.h"
#include "game/enemies/WalkingBombFuse.h"
#include "game/enemies/Scorpion.h"
#include "game/enemies/EnemyPassThrough.h"
#include "game/enemies/Mummy.h"
#include "game/enemies/Soldier.h"
#include "game/enemies/TimedBurstSpawner.h"
#include "game/enemies/Beetle.h"
#include "game/enemies/TargetSight.h"
#include "game/frame/InertComponents.h"
#include "game/levels/CoinCounter.h"
#include "game/levels/SpinningCoin.h"
#include "game/levels/SecondDiamondCounter.h"
#include "game/levels/DiamondCounter.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LoadingScreenManager.h"
#include "game/levels/ResultMenuPanel.h"
#include "game/levels/ResultDetails.h"
#include "game/levels/flags/GoalFlag.h"
#include "game/levels/ResultCountUp.h"
#include "game/levels/SlideInPanel.h"
#include "game/levels/LevelClock.h"
#include "game/levels/select/LevelStrip.h"
#include "game/levels/select/FinishedMark.h"
#include "game/levels/select/LevelButton.h"
#include "game/levels/select/LockLevelsForTesting.h"
#include "game/pause/DeathScreen.h"
#include "game/pause/PauseScreen.h"
#include "game/pause/ControlBinding.h"
#include "game/pause/SettingsPanel.h"
#include "game/pause/TurnPhoneHint.h"
#include "game/player/FireButtonIcon.h"
#include "game/player/TouchControlsLook.h"
#include "game/player/HealthBar.h"
#include "game/player/Hero.h"
#include "game/projectiles/RifleBullet.h"
#include "game/projectiles/GunBullet.h"
#include "game/projectiles/MissileLauncher.h"
#include "game/projectiles/VehicleRocket.h"
#include "game/projectiles/Explosion.h"
#include "game/projectiles/Missile.h"
#include "game/projectiles/PlayerRocket.h"
#include "game/projectiles/SmokeCloud.h"
#include "game/world/StickyPlatform.h"
#include "game/world/ViewLockedBackdrop.h"
#include "game/world/TaggedFollowCamera.h"
#include "game/world/HillsBackdrop.h"
#include "game/world/MovingPlatform.h"
#include "game/world/ScreenFit.h"
#include "game/world/NamedFollowCamera.h"
#include "game/world/SkyBackdrop.h"
#include "game/world/Spring.h"
#include "game/world/PassThroughLedge.h"
#include "runtime/core/ClassInfo.h"

void registerGameClasses(rt::Registry& r) {
    // frame/
    RT_REGISTER_AS(r, LegacyArmController, "Armcontroller");
    RT_REGISTER_AS(r, LegacyCoinController, "Coin_Controller");
    RT_REGISTER_AS(r, LegacySavings, "Savings");
    RT_REGISTER_AS(r, LegacyOrientation, "Orientation");
    RT_REGISTER_AS(r, LegacyWallsCollider, "WallsCollider");
    RT_REGISTER_AS(r, LegacyWinScreen, "WinScreen");
    RT_REGISTER_AS(r, LegacyPlayAd, "PlayAdd");
    // ads/
    RT_REGISTER_AS(r, BannerAds, "AdmobIntegration");
    RT_REGISTER_AS(r, InterstitialAds, "Ads_Intersitial");
    // audio/
    RT_REGISTER_AS(r, PlayerSoundBank, "AudioManager");
    RT_REGISTER_AS(r, PickupSoundBank, "AudioPickUp");
    RT_REGISTER_AS(r, EnemySoundBank, "EnemySounds");
    RT_REGISTER_AS(r, MenuMusic, "AudioScript");
    RT_REGISTER_AS(r, LevelMusic, "Audio_01");
    RT_REGISTER_AS(r, SoundSettings, "MuteSounds");
    RT_REGISTER_AS(r, SoundControls, "SoundButton");
    RT_REGISTER(r, SoundIcon);
    // enemies/
    RT_REGISTER_AS(r, Scorpion, "GogoScripte");
    RT_REGISTER_AS(r, Beetle, "SosoScript");
    RT_REGISTER_AS(r, EnemyPassThrough, "IgnoreColiders");
    RT_REGISTER_AS(r, Soldier, "SdrScript");
    RT_REGISTER_AS(r, Mummy, "MomyScript");
    RT_REGISTER_AS(r, ArmouredVehicle, "Bmp5Script");
    RT_REGISTER(r, TargetSight);
    RT_REGISTER_AS(r, SoldierGun, "EnemyAtak");
    RT_REGISTER_AS(r, PlayerFacingGun, "Attack");
    RT_REGISTER_AS(r, WalkingBombFuse, "Explosy");
    RT_REGISTER_AS(r, TimedBurstSpawner, "SewegeEnemie");
    RT_REGISTER_AS(r, VehicleBarrier, "Bmp_Stops");
    // levels/
    RT_REGISTER(r, LevelManager);
    RT_REGISTER(r, LoadingScreenManager);
    GoalFlag::addPresets(r);  // Level1_Flag ... Flag14
    RT_REGISTER_AS(r, CoinCounter, "Coin_Score");
    RT_REGISTER_AS(r, DiamondCounter, "DiamondScript");
    RT_REGISTER_AS(r, SecondDiamondCounter, "D_Scoor");
    RT_REGISTER_AS(r, LevelClock, "Time_Script");
    RT_REGISTER_AS(r, SpinningCoin, "Coin_Script");
    RT_REGISTER_AS(r, ResultCountUp, "Scoor");
    RT_REGISTER_AS(r, ResultMenuPanel, "MenuScript");
    RT_REGISTER(r, ResultDetails);
    RT_REGISTER_AS(r, SlideInPanel, "ScorsScript");
    LevelButton::addPresets(r);  // Level2_Unlocked, Level3 ... Level14
    RT_REGISTER_AS(r, LevelStrip, "All_LevelsSelector");
    RT_REGISTER(r, FinishedMark);
    RT_REGISTER_AS(r, LockLevelsForTesting, "LevelsTest");
    // pause/
    RT_REGISTER_AS(r, DeathScreen, "GameOver");
    RT_REGISTER_AS(r, PauseScreen, "PauseGame");
    RT_REGISTER(r, ControlBinding);
    RT_REGISTER(r, SettingsPanel);
    RT_REGISTER(r, TurnPhoneHint);
    // player/
    RT_REGISTER_AS(r, Hero, "PlayerScript");
    RT_REGISTER_AS(r, HealthBar, "HealthBare");
    RT_REGISTER(r, FireButtonIcon);
    RT_REGISTER(r, TouchControlsLook);
    // projectiles/
    RT_REGISTER_AS(r, RifleBullet, "Bullet");
    RT_REGISTER_AS(r, GunBullet, "BulletScript");
    RT_REGISTER_AS(r, PlayerRocket, "RPGGranaid");
    RT_REGISTER_AS(r, VehicleRocket, "ErpgScript");
    RT_REGISTER_AS(r, SmokeCloud, "SmockScript");
    RT_REGISTER(r, Explosion);
    RT_REGISTER_AS(r, Missile, "MissileScripte");
    RT_REGISTER_AS(r, MissileLauncher, "CameraMissile");
    // world/
    RT_REGISTER_AS(r, TaggedFollowCamera, "CameraFollow");
    RT_REGISTER_AS(r, NamedFollowCamera, "SeconCameraFollow");
    RT_REGISTER_AS(r, ViewLockedBackdrop, "BackGroundScript");
    RT_REGISTER_AS(r, SkyBackdrop, "SkyBack");
    RT_REGISTER_AS(r, HillsBackdrop, "JebelBack");
    RT_REGISTER_AS(r, ScreenFit, "ScreenRatio");
    RT_REGISTER(r, Spring);
    RT_REGISTER_AS(r, MovingPlatform, "Platform");
    RT_REGISTER_AS(r, StickyPlatform, "BMoving");
    RT_REGISTER_AS(r, PassThroughLedge, "UpperGroundScript");
}
