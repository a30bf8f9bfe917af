// The game's vocabulary: every tag, object name, scene name, persistent key, animator
// parameter, sound name and input the components use to find and recognise each other.
// They are plain strings to the runtime and to the scene data, and a lookup that misses
// fails silently, so the game spells each one here once and code names the constant: a
// typo is then a build error. The test `vocabulary_is_used` fails when one of these
// strings is written out as a literal anywhere else in game/.
//
// Comparisons are exact and case-sensitive: "Erpg" and "ERPG" are different tags.
#pragma once

#include <array>
#include <string_view>

// Tags the code compares or searches for.
namespace tag {
inline constexpr std::string_view Player = "Player";  // the player object; carries Hero
inline constexpr std::string_view Enemy = "Enemy";    // enemies that pass through the player
inline constexpr std::string_view gogo = "gogo";      // walkers carrying Scorpion
inline constexpr std::string_view soso = "soso";      // walkers carrying Beetle
inline constexpr std::string_view Ground = "Ground";  // walkable ground
// Turn-around markers; the two sided ones are checkpoints as well.
inline constexpr std::string_view edge = "edge";
inline constexpr std::string_view edgeL = "edgeL";
inline constexpr std::string_view edgeR = "edgeR";
// The player's shots.
inline constexpr std::string_view Bullet1 = "Bullet1";
inline constexpr std::string_view Bullet2 = "Bullet2";
inline constexpr std::string_view RPG = "RPG";
// Enemy shots: they hurt the player and are destroyed by the touch.
inline constexpr std::string_view EBullet1 = "EBullet1";
inline constexpr std::string_view EBullet2 = "EBullet2";
inline constexpr std::string_view ERPG = "ERPG";
// Harmful things the player's touch leaves in place.
inline constexpr std::string_view Smock = "Smock";
inline constexpr std::string_view fire = "fire";
inline constexpr std::string_view Erpg = "Erpg";
inline constexpr std::string_view death = "death";  // kill zones
// Weapon pickups: first gun, second gun, rocket launcher.
inline constexpr std::string_view Gun_00 = "Gun_00";
inline constexpr std::string_view Gun_11 = "Gun_11";
inline constexpr std::string_view Gun_22 = "Gun_22";
// Pickups.
inline constexpr std::string_view Coin = "Coin";
inline constexpr std::string_view Diamond = "Diamond";
inline constexpr std::string_view SHeart = "SHeart";
// Displays and widgets found by tag.
inline constexpr std::string_view CoinDisp = "CoinDisp";  // carries CoinCounter
inline constexpr std::string_view DmndDisp = "DmndDisp";  // carries DiamondCounter
inline constexpr std::string_view toggle = "toggle";      // the sound on/off toggle
}  // namespace tag

// Object names the code finds or compares.
namespace objname {
inline constexpr std::string_view PlayerObject = "PlayerObject";
// The on-screen controls, which feed the hero's controls directly.
inline constexpr std::string_view LeftButton = "Left Button";
inline constexpr std::string_view RightButton = "Right Button";
inline constexpr std::string_view JumpButton = "Jump Button";
inline constexpr std::string_view AttackButton = "Attack Button";
inline constexpr std::string_view MainCamera = "Main Camera";
inline constexpr std::string_view Flag_2 = "Flag_2";  // missiles launch only while the player is left of it
inline constexpr std::string_view Music = "Music";
inline constexpr std::string_view GameControllerScript = "GameControllerScript";  // carries LevelManager
inline constexpr std::string_view SoundsPanel = "SoundsPanel";
inline constexpr std::string_view Wscripts = "Wscripts";  // the result screen, carrying ResultCountUp
}  // namespace objname

// Scene names the code loads or records.
namespace scene {
inline constexpr std::string_view GameWin = "GameWin";            // the result screen after levels 1 to 13
inline constexpr std::string_view Credit_Scene = "Credit_Scene";  // the closing screen after level 14

inline constexpr int kLevels = 14;
inline constexpr std::array<std::string_view, kLevels> kLevelScenes = {
    "Game1", "Game2", "Game3", "Game4",  "Game5",  "Game6",  "Game7",
    "Game8", "Game9", "Game10", "Game11", "Game12", "Game13", "Game14",
};
// The scene of level n, 1 to 14.
constexpr std::string_view level(int n) { return kLevelScenes.at(n - 1); }
// Whether the scene is one of the fourteen levels.
constexpr bool isLevel(std::string_view name) {
    for (std::string_view l : kLevelScenes)
        if (l == name) return true;
    return false;
}
}  // namespace scene

// Keys of the persistent store. Every one is a float except "LayerWeight" (int) and
// "CurLevel" (string).
namespace key {
inline constexpr std::string_view CurLevel = "CurLevel";    // scene name of the level being played
inline constexpr std::string_view lastLevel = "lastLevel";  // its place on the level select strip
inline constexpr std::string_view Coines = "Coines";
inline constexpr std::string_view Diamonds = "Diamonds";
inline constexpr std::string_view bestScoor1 = "bestScoor1";
inline constexpr std::string_view Mute = "Mute";
inline constexpr std::string_view adson = "adson";  // 1: the next start resumes at the checkpoint
inline constexpr std::string_view xposition = "xposition";
inline constexpr std::string_view yposition = "yposition";
inline constexpr std::string_view LayerWeight = "LayerWeight";
inline constexpr std::string_view ads_nmb = "ads_nmb";
inline constexpr std::string_view SolderDied = "SolderDied";

// A level in play, for coming back to it after the game was closed from outside (a
// reload, a browser discarding the tab): its scene name while it is played, empty once
// it was left; 1 while a checkpoint of that level stands (then "adson" and the checkpoint
// keys return the player there).
inline constexpr std::string_view resumeLevel = "resume.level";
inline constexpr std::string_view resumeCheckpoint = "resume.checkpoint";

// The settings screen's keys, all floats whose missing value (0) is the game as it
// always played: how far each volume is turned down (0 full, 1 silent), and switches
// that are on at exactly 1.
inline constexpr std::string_view musicAttenuation = "settings.musicAttenuation";
inline constexpr std::string_view effectsAttenuation = "settings.effectsAttenuation";
inline constexpr std::string_view holdToFire = "settings.holdToFire";
inline constexpr std::string_view reducedFlashing = "settings.reducedFlashing";
// The on-screen controls: their size and opacity as offsets from the level's own look,
// and 1 for the left-handed mirror image.
inline constexpr std::string_view touchSizeOffset = "settings.touchSizeOffset";
inline constexpr std::string_view touchOpacityOffset = "settings.touchOpacityOffset";
inline constexpr std::string_view leftHanded = "settings.leftHanded";
// Racing the clock: 1 shows the speedrun clock, its splits and the quick restart; the
// ghost of the best run is shown unless this is stored as 0 (absent: shown).
inline constexpr std::string_view speedrunClock = "settings.speedrunClock";
inline constexpr std::string_view ghost = "settings.ghost";
// 1: every pixel of the screen drawn; missing or 0, as many as the art needs (the
// window's rule: rt::drawDivisor).
inline constexpr std::string_view resolution = "settings.resolution";
// The player's own controls, strings: an SDL key name at keyBindingPrefix + action, an
// SDL gamepad button name at padBindingPrefix + action; missing or empty, the defaults.
inline constexpr std::string_view keyBindingPrefix = "settings.key.";
inline constexpr std::string_view padBindingPrefix = "settings.pad.";
inline constexpr std::array<std::string_view, 5> kBoundActions = {"left", "right", "jump", "fire", "pause"};

// Unlock keys: exactly 1 opens level n. Level 1 has none; the last level's flag still
// writes "Level15".
inline constexpr int kFirstLocked = 2;
inline constexpr std::array<std::string_view, scene::kLevels> kUnlockKeys = {
    "Level2", "Level3",  "Level4",  "Level5",  "Level6",  "Level7",  "Level8",
    "Level9", "Level10", "Level11", "Level12", "Level13", "Level14", "Level15",
};
// The key that opens level n, 2 to 15.
constexpr std::string_view unlock(int n) { return kUnlockKeys.at(n - kFirstLocked); }

// Written by a goal flag when the player reaches it: exactly 1 marks level n finished
// on the level select, and the seconds the level took are for the result screen.
inline constexpr std::array<std::string_view, scene::kLevels> kFinishedKeys = {
    "finished.Game1", "finished.Game2",  "finished.Game3",  "finished.Game4",  "finished.Game5",
    "finished.Game6", "finished.Game7",  "finished.Game8",  "finished.Game9",  "finished.Game10",
    "finished.Game11", "finished.Game12", "finished.Game13", "finished.Game14",
};
constexpr std::string_view finished(int n) { return kFinishedKeys.at(n - 1); }
inline constexpr std::string_view levelSeconds = "result.levelSeconds";
}  // namespace key

// The class names the level select's scene data gives its level buttons, from level 2 on
// (level 1 has none). Most are spelt like an unlock key, so they are kept here once too.
namespace sceneclass {
inline constexpr std::array<std::string_view, scene::kLevels - 1> kLevelButtons = {
    "Level2_Unlocked", "Level3", "Level4",  "Level5",  "Level6",  "Level7",  "Level8",
    "Level9",          "Level10", "Level11", "Level12", "Level13", "Level14",
};
// The button class of level n, 2 to 14.
constexpr std::string_view levelButton(int n) { return kLevelButtons.at(n - 2); }
}  // namespace sceneclass

// Animator parameters.
namespace param {
inline constexpr std::string_view speed = "speed";  // float: walking, 0 standing
inline constexpr std::string_view updown = "updown";  // float: the player's vertical velocity
inline constexpr std::string_view close = "close";  // bool: a foot enemy's firing pose
inline constexpr std::string_view dead = "dead";    // trigger
inline constexpr std::string_view death = "death";  // trigger: the player's death
inline constexpr std::string_view sword = "sword";  // trigger
inline constexpr std::string_view fire = "fire";    // trigger
inline constexpr std::string_view jumpdead = "jumpdead";  // bool: the walker's death hop
inline constexpr std::string_view kill = "kill";          // bool: the walking bomb goes off
inline constexpr std::string_view move = "move";          // bool: the result screen's panels slide in
inline constexpr std::string_view rotate = "rotate";      // trigger: a collected coin spins
inline constexpr std::string_view EndLevel1 = "EndLevel1";  // bool: the goal flag is raised
inline constexpr std::string_view active = "active";        // bool: the sound panel is open
inline constexpr std::string_view Level_Range = "Level_Range";  // float: the level strip's position
}  // namespace param

// Sound names, each matched against the table of one sound bank.
namespace sound {
// PlayerSoundBank
inline constexpr std::string_view gun_1 = "gun_1";  // also PickupSoundBank
inline constexpr std::string_view gun_2 = "gun_2";  // also PickupSoundBank
inline constexpr std::string_view jump = "jump";
inline constexpr std::string_view hit = "hit";
inline constexpr std::string_view death = "death";
inline constexpr std::string_view SHeart = "SHeart";  // also PickupSoundBank
inline constexpr std::string_view coin = "coin";      // also PickupSoundBank
inline constexpr std::string_view button = "button";
inline constexpr std::string_view Door = "Door";
// PickupSoundBank
inline constexpr std::string_view rpg = "rpg";
inline constexpr std::string_view diamond = "diamond";
inline constexpr std::string_view rpgrelees = "rpgrelees";
inline constexpr std::string_view LevelWin = "LevelWin";
inline constexpr std::string_view spring = "spring";
// EnemySoundBank
inline constexpr std::string_view mummy = "mummy";
inline constexpr std::string_view soldier = "soldier";
inline constexpr std::string_view tb3ij = "tb3ij";
inline constexpr std::string_view soso = "soso";
inline constexpr std::string_view missile = "missile";
inline constexpr std::string_view bullet = "bullet";
}  // namespace sound

// Device input the player reads.
namespace input {
inline constexpr std::string_view Horizontal = "Horizontal";  // axis -1 to 1: walking
inline constexpr std::string_view Vertical = "Vertical";      // axis -1 to 1: above 0 jumps
inline constexpr std::string_view B = "B";                    // key: attack
}  // namespace input

// The rewarded-video placement the death screen asks for.
namespace placement {
inline constexpr std::string_view rewardedVideo = "rewardedVideo";
}  // namespace placement
