/*
 * Fills the runtime's class registry with the game's component classes, tying them to the names
 * scene data uses and to a one-line summary. Control runs straight from top to bottom and every
 * entry goes into the one registry the caller passes in, so this has to run before a scene that
 * names one of these classes is built. Most entries need only a name and a summary. The goal flag
 * and the level button instead hand the registry to their own functions, which add a set of names.
 * The hero is built by a custom factory that gives him tables of touches merged here from pickups,
 * hazards, collectibles and stomps.
 */
#include "game/GameClasses.h"

#include <memory>

#include "game/ads/BannerAds.h"
#include "game/ads/InterstitialAds.h"
#include "game/audio/EnemySoundBank.h"
#include "game/audio/LevelMusic.h"
#include "game/audio/MenuMusic.h"
#include "game/audio/PickupSoundBank.h"
#include "game/audio/PlayerSoundBank.h"
#include "game/audio/SoundControls.h"
#include "game/audio/SoundIcon.h"
#include "game/audio/SoundSettings.h"
#include "game/enemies/ArmouredVehicle.h"
#include "game/enemies/Beetle.h"
#include "game/enemies/EnemyPassThrough.h"
#include "game/enemies/Mummy.h"
#include "game/enemies/PlayerFacingGun.h"
#include "game/enemies/Scorpion.h"
#include "game/enemies/Soldier.h"
#include "game/enemies/SoldierGun.h"
#include "game/enemies/Stomp.h"
#include "game/enemies/TargetSight.h"
#include "game/enemies/TimedBurstSpawner.h"
#include "game/enemies/VehicleBarrier.h"
#include "game/enemies/WalkingBombFuse.h"
#include "game/frame/InertComponents.h"
#include "game/levels/CoinCounter.h"
#include "game/levels/Collectibles.h"
#include "game/levels/DiamondCounter.h"
#include "game/levels/LevelClock.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ContinueButton.h"
#include "game/levels/LoadingScreenManager.h"
#include "game/levels/ResultCountUp.h"
#include "game/levels/ResultDetails.h"
#include "game/levels/ResultMenuPanel.h"
#include "game/levels/SecondDiamondCounter.h"
#include "game/levels/SlideInPanel.h"
#include "game/levels/SpinningCoin.h"
#include "game/levels/flags/GoalFlag.h"
#include "game/levels/select/FinishedMark.h"
#include "game/levels/select/LevelButton.h"
#include "game/levels/select/LevelStrip.h"
#include "game/levels/select/LockLevelsForTesting.h"
#include "game/pause/ControlBinding.h"
#include "game/pause/DeathScreen.h"
#include "game/pause/PauseScreen.h"
#include "game/pause/ResolutionSwitch.h"
#include "game/pause/SettingsPanel.h"
#include "game/pause/TurnPhoneHint.h"
#include "game/player/FireButtonIcon.h"
#include "game/player/HealthBar.h"
#include "game/player/Hero.h"
#include "game/player/Pickups.h"
#include "game/player/TouchControlsLook.h"
#include "game/projectiles/Explosion.h"
#include "game/projectiles/GunBullet.h"
#include "game/projectiles/Hazards.h"
#include "game/projectiles/Missile.h"
#include "game/projectiles/MissileLauncher.h"
#include "game/projectiles/PlayerRocket.h"
#include "game/projectiles/RifleBullet.h"
#include "game/projectiles/SmokeCloud.h"
#include "game/projectiles/VehicleRocket.h"
#include "game/transfer/ProgressPanel.h"
#include "game/world/HillsBackdrop.h"
#include "game/world/MovingPlatform.h"
#include "game/world/NamedFollowCamera.h"
#include "game/world/PassThroughLedge.h"
#include "game/world/ScreenFit.h"
#include "game/world/SkyBackdrop.h"
#include "game/world/Spring.h"
#include "game/world/StickyPlatform.h"
#include "game/world/TaggedFollowCamera.h"
#include "game/world/ViewLockedBackdrop.h"
#include "game/runs/CheckpointSplits.h"
#include "game/runs/GhostRunner.h"
#include "game/runs/LevelBestTime.h"
#include "game/runs/QuickRestart.h"
#include "game/runs/RunResultLine.h"
#include "game/runs/SpeedrunClock.h"
#include "runtime/core/ClassInfo.h"

// Works only through its argument: nothing is returned, and the one object that must outlive the
// call, the hero's touch table, is kept alive by the factory that captures it. A new component
// needs its header included above and one entry here. RT_REGISTER_AS takes the scene name as a
// string, RT_REGISTER takes none.
void registerGameClasses(rt::Registry& r) {
    // frame/
    RT_REGISTER_AS(r, LegacyArmController, "Armcontroller")
        .summary("A placeholder on the hero's arm in older scenes: keeps a draw order and a reference, does nothing.");
    // The placeholders do nothing when they run, but their entries still matter: older scenes name
    // these classes, and a name without an entry cannot appear in a scene. Removing one because
    // its class is empty would break those scenes.
    RT_REGISTER_AS(r, LegacyCoinController, "Coin_Controller")
        .summary("A placeholder on the coin group in older scenes: does nothing.");
    RT_REGISTER_AS(r, LegacySavings, "Savings")
        .summary("A placeholder on the save object in older scenes: does nothing.");
    RT_REGISTER_AS(r, LegacyOrientation, "Orientation")
        .summary("A placeholder for the screen orientation in older scenes: does nothing.");
    RT_REGISTER_AS(r, LegacyWallsCollider, "WallsCollider")
        .summary("A placeholder on the level's walls in older scenes: keeps its wall reference, does nothing.");
    RT_REGISTER_AS(r, LegacyWinScreen, "WinScreen")
        .summary("A placeholder on the result screen in older scenes: keeps its three buttons, does nothing.");
    // The quoted names are keys that scene data has to match letter for letter, so odd spellings
    // such as PlayAdd must stay. The class name on the left can be changed freely as long as the
    // string keeps its value.
    RT_REGISTER_AS(r, LegacyPlayAd, "PlayAdd").summary("A placeholder on an ad button in older scenes: does nothing.");
    // ads/
    RT_REGISTER_AS(r, BannerAds, "AdmobIntegration")
        .summary("The bottom banner ad of the first four scenes, kept across their loads.");
    // The string is spelt differently from the word in the summary. It is the key, so correcting
    // it here alone would cut the link to scenes that use it.
    RT_REGISTER_AS(r, InterstitialAds, "Ads_Intersitial")
        .summary("A full-screen interstitial ad, loaded as the scene begins and shown once when a control asks.");
    // audio/
    RT_REGISTER_AS(r, PlayerSoundBank, "AudioManager")
        .summary("The hero's sound bank: jumps, gunshots, hits, his death and interface clicks.");
    RT_REGISTER_AS(r, PickupSoundBank, "AudioPickUp")
        .summary("The pickup sound bank: pickups, the rocket launch, the spring and the level win.");
    RT_REGISTER_AS(r, EnemySoundBank, "EnemySounds")
        .summary("The enemy sound bank: enemy deaths, stomps, enemy fire and the missile.");
    RT_REGISTER_AS(r, MenuMusic, "AudioScript")
        .summary("The menus' music: starts at once, restarts every 77 s, waits for its sound player to be enabled.");
    // Audio_01 is the levels' music and AudioScript the menus' music, while AudioManager above is
    // a sound bank. The strings don't tell these apart, so go by the class when choosing an entry
    // to change.
    RT_REGISTER_AS(r, LevelMusic, "Audio_01")
        .summary("The levels' music: starts 0.6 s in and restarts every 30.6 s, whether or not it can sound.");
    RT_REGISTER_AS(r, SoundSettings, "MuteSounds")
        .summary("Applies the stored sound switch and volumes to every sound player, every frame.");
    RT_REGISTER_AS(r, SoundControls, "SoundButton")
        .summary("The sound switch, the sound panel that slides in and out, and the buttons' click sounds.");
    // No separate name is passed here, so the class identifier is all the registry has to go by.
    // Renaming a class registered this way therefore also changes the name scenes must use. To
    // rename only the class, switch to RT_REGISTER_AS and pass the old identifier as the string.
    RT_REGISTER(r, SoundIcon)
        .summary("The sound button's picture: muted or sounding, as the stored sound switch says.");
    // enemies/
    RT_REGISTER_AS(r, Scorpion, "GogoScripte")
        .summary("A scorpion: a walking enemy that lies where it lands once dead, touched by nothing.");
    // Serves two enemies: the plain beetle and the walking part of the walking bomb, whose fuse is
    // registered separately as Explosy. A change to the beetle's walk therefore reaches the bomb
    // too.
    RT_REGISTER_AS(r, Beetle, "SosoScript")
        .summary("A beetle: a walking enemy the hero can stomp, and the walking part of the walking bomb.");
    RT_REGISTER_AS(r, EnemyPassThrough, "IgnoreColiders")
        .summary("Lets its object pass through every enemy, and an enemy through the hero.");
    RT_REGISTER_AS(r, Soldier, "SdrScript")
        .summary("A soldier: an armed enemy that paces its platform and fires its rifle at the hero in front of it.");
    RT_REGISTER_AS(r, Mummy, "MomyScript")
        .summary("A mummy: an armed enemy that paces its platform and blows smoke at the hero in front of it.");
    RT_REGISTER_AS(r, ArmouredVehicle, "Bmp5Script")
        .summary("An armoured vehicle: an armed enemy firing a rocket at the hero after four seconds in its sights.");
    RT_REGISTER(r, TargetSight)
        .summary("A trigger area that notes in the log when a soldier and the hero face the same way.");
    RT_REGISTER_AS(r, SoldierGun, "EnemyAtak")
        .summary("A soldier's gun: fires along the soldier's heading when its animation says so.");
    // Differs from the soldier's gun in where the direction comes from: that one takes the
    // soldier's heading, this one the way the hero faces. Their names, EnemyAtak and Attack, are
    // easy to swap, and a swap would still compile.
    RT_REGISTER_AS(r, PlayerFacingGun, "Attack")
        .summary("A gun that fires the way the hero faces when its animation says so.");
    RT_REGISTER_AS(r, WalkingBombFuse, "Explosy")
        .summary("The walking bomb's fuse: hops at the hero close ahead, blows up on touching him or when shot dead.");
    RT_REGISTER_AS(r, TimedBurstSpawner, "SewegeEnemie")
        .summary("Spawns its template just above itself at a rate counted in frames.");
    RT_REGISTER_AS(r, VehicleBarrier, "Bmp_Stops")
        .summary("Keeps the hero from passing a set x while its armoured vehicle lives.");
    // levels/
    RT_REGISTER(r, LevelManager).summary("Switches scenes at once, without a loading screen.");
    RT_REGISTER(r, ContinueButton)
        .summary("The main menu's CONTINUE: back to a level the game was closed in, at its checkpoint.");
    RT_REGISTER(r, LoadingScreenManager)
        .summary("Loads a scene in the background behind a loading screen with a progress bar.");
    // One call adds several names, because the flags differ by level and the class keeps its own
    // per-level table. A flag for a further level belongs in that table, not in another entry
    // here.
    GoalFlag::addPresets(r);  // Level1_Flag ... Flag14
    RT_REGISTER_AS(r, CoinCounter, "Coin_Score")
        .summary("The level's coin count, shown and kept in the store for the result screen.");
    RT_REGISTER_AS(r, DiamondCounter, "DiamondScript")
        .summary("The level's diamond count, shown and kept in the store for the result screen.");
    RT_REGISTER_AS(r, SecondDiamondCounter, "D_Scoor")
        .summary("A second diamond display that shows the stored diamond count one frame later.");
    RT_REGISTER_AS(r, LevelClock, "Time_Script").summary("The level clock and its time limit, counted in game time.");
    RT_REGISTER_AS(r, SpinningCoin, "Coin_Script")
        .summary("A coin that spins now and then, out of step with the others.");
    // Three names lie close together: Scoor is this count-up, D_Scoor the second diamond display
    // and ScorsScript the sliding panel. Mixing them up gives a scene object the wrong behaviour
    // without any compile error.
    RT_REGISTER_AS(r, ResultCountUp, "Scoor")
        .summary("The result screen's count-up: turns the level's coins and diamonds into score and keeps the best.");
    RT_REGISTER_AS(r, ResultMenuPanel, "MenuScript")
        .summary("The result screen's menu panel, slid in once the count-up has ended.");
    RT_REGISTER(r, ResultDetails).summary("The result screen's level, time and best score lines.");
    RT_REGISTER_AS(r, SlideInPanel, "ScorsScript").summary("A panel that slides in one second after it began.");
    // Works like the goal flag's call, with the per-level names coming from the class's own table.
    // By the names noted beside the two calls, these presets begin at level 2, whereas the flags
    // begin at level 1.
    LevelButton::addPresets(r);  // Level2_Unlocked, Level3 ... Level14
    RT_REGISTER_AS(r, LevelStrip, "All_LevelsSelector")
        .summary("The level select strip: opens at the level started last and slides one level at a time.");
    RT_REGISTER(r, FinishedMark).summary("The mark on a level select card of a level the player has finished.");
    // Registering the class locks nothing by itself. The locking happens only in a scene that
    // holds an object of this class, and there it is repeated on every frame, so a level unlocked
    // meanwhile does not stay open.
    RT_REGISTER_AS(r, LockLevelsForTesting, "LevelsTest")
        .summary("A tester's tool: locks every level but the first again on every frame.");
    // pause/
    RT_REGISTER_AS(r, DeathScreen, "GameOver")
        .summary("The death screen: watches the hero's health and height, then shows the screen and stops time.");
    RT_REGISTER_AS(r, PauseScreen, "PauseGame")
        .summary("The pause screen: shows and hides it and stops and restarts time.");
    RT_REGISTER(r, ControlBinding)
        .summary("One row of the settings screen's controls: shows an action's key and waits for a new one.");
    RT_REGISTER(r, ResolutionSwitch)
        .summary("The title menu's FULL RESOLUTION switch: shows and writes how many pixels the window draws.");
    RT_REGISTER(r, SettingsPanel)
        .summary("The settings screen: shows the stored settings and writes every change at once.");
    RT_REGISTER(r, TurnPhoneHint)
        .summary("Pauses a level on an upright touch screen and asks for the phone to be turned.");
    // runs/: what a level and the screens show of the runs the app keeps
    RT_REGISTER(r, SpeedrunClock)
        .summary("The speedrun clock: physics steps from the level's start to the goal flag, shown as m:ss.cc.");
    RT_REGISTER(r, CheckpointSplits)
        .summary("The speedrun clock's splits at the checkpoints, against the ghost's times there.");
    RT_REGISTER(r, GhostRunner).summary("The ghost: the best run's hero, drawn translucent frame by frame.");
    RT_REGISTER(r, QuickRestart).summary("Restarts the level at once from its very start.");
    RT_REGISTER(r, RunResultLine)
        .summary("The result screen's run time against the best, with SHARE.");
    RT_REGISTER(r, LevelBestTime).summary("A level select card's best time.");
    RT_REGISTER(r, ProgressPanel)
        .summary("The settings' PROGRESS screen: exports the progress and imports a file given, once confirmed.");
    // player/
    // What every touch does to the hero, from the folders of the things that touch him.
    auto touches = std::make_shared<HeroTouches>();
    // Appends the three sources to one list in the order written, keeping the order inside each.
    // With 3 pickup, 2 hazard and 4 collectible rows, the list ends with 9, the hazards at indexes
    // 3 and 4. An empty source adds nothing. The braced list needs one common type, so a further
    // source must return the same type as these. Each pass works on its own copy, so both
    // iterators given to insert belong to the same container.
    for (auto rows : {pickupTouches(), hazardTouches(), collectibleTouches()})
        touches->sensors.insert(touches->sensors.end(), rows.begin(), rows.end());
    // Stomp rows are of another type, ContactTouch, and go into a list of their own, so they can't
    // join the loop above. Each row is copied into the table, which leaves nothing pointing into
    // the result of the call once the loop ends.
    for (const ContactTouch& row : stompTouches()) touches->contacts.push_back(row);
    // The one entry here with its own factory, since the hero's constructor needs the touch table.
    // The lambda captures the shared pointer by value, so the table outlives this function for as
    // long as the factory is kept; capturing by reference would leave it dangling after the
    // return. All heroes made this way are built from the same table, which is why it is filled
    // first and should not change afterwards.
    RT_REGISTER_AS(r, Hero, "PlayerScript")
        .summary("The hero: running, jumping, the ground check, the controls, his three weapons, damage and pickups.")
        .madeBy([touches] { return std::make_unique<Hero>(*touches); });
    RT_REGISTER_AS(r, HealthBar, "HealthBare")
        .summary("The health bar: slides along its anchor with the hero's health.");
    RT_REGISTER(r, FireButtonIcon)
        .summary("The fire button's picture: the weapon the hero holds, greyed while he cannot fire.");
    RT_REGISTER(r, TouchControlsLook).summary("Sizes, fades and mirrors the on-screen controls as the settings say.");
    // projectiles/
    RT_REGISTER_AS(r, RifleBullet, "Bullet").summary("The shot of the hero's rifle.");
    // Bullet is the rifle's shot and BulletScript the shot of the pistol and the enemy guns.
    // Changing this class for the hero's sake also changes what enemies fire.
    RT_REGISTER_AS(r, GunBullet, "BulletScript").summary("The shot of the hero's pistol and of every enemy gun.");
    RT_REGISTER_AS(r, PlayerRocket, "RPGGranaid").summary("The hero's rocket.");
    RT_REGISTER_AS(r, VehicleRocket, "ErpgScript")
        .summary("The armoured vehicle's rocket: bursts on a hero who is not invulnerable.");
    RT_REGISTER_AS(r, SmokeCloud, "SmockScript").summary("The mummy's smoke cloud, ended by its own animation.");
    RT_REGISTER(r, Explosion).summary("An explosion effect, removed after 0.9 s.");
    RT_REGISTER_AS(r, Missile, "MissileScripte")
        .summary("A missile that flies in from ahead and bursts on a hero met nose first.");
    // Despite its string, this is no camera: it launches the missiles, while the missile itself is
    // registered just above as MissileScripte.
    RT_REGISTER_AS(r, MissileLauncher, "CameraMissile")
        .summary("Sends missiles in from ahead at random intervals until the hero nears the level's end.");
    // world/
    RT_REGISTER_AS(r, TaggedFollowCamera, "CameraFollow").summary("The follow camera that finds the hero by his tag.");
    RT_REGISTER_AS(r, NamedFollowCamera, "SeconCameraFollow")
        .summary("The follow camera that finds the hero by name, looks higher and settles faster.");
    RT_REGISTER_AS(r, ViewLockedBackdrop, "BackGroundScript").summary("A background layer locked to the view.");
    RT_REGISTER_AS(r, SkyBackdrop, "SkyBack")
        .summary("The sky behind a level: keeps its place sideways and follows the camera's height.");
    RT_REGISTER_AS(r, HillsBackdrop, "JebelBack")
        .summary("The hills behind a level: follow the camera's height only between the heights 0 and 10.");
    RT_REGISTER_AS(r, ScreenFit, "ScreenRatio").summary("Scales its object with the screen's width-to-height ratio.");
    RT_REGISTER(r, Spring).summary("A spring that throws the hero up when he lands on it.");
    RT_REGISTER_AS(r, MovingPlatform, "Platform")
        .summary("A moving platform that carries what stands clearly above it and lets the hero and enemies go.");
    // Two moving platforms are kept apart because they carry by different rules: Platform takes
    // what stands clearly above it and releases the hero and enemies, BMoving takes anything
    // higher than itself and releases only the hero. Exchanging them would change how enemies
    // leave a platform.
    RT_REGISTER_AS(r, StickyPlatform, "BMoving")
        .summary("A moving platform that carries anything higher than itself and lets only the hero go.");
    RT_REGISTER_AS(r, PassThroughLedge, "UpperGroundScript")
        .summary("A ledge the hero jumps up through from below and then stands on.");
}
