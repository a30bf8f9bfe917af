/*
 * Plays pickup sounds by name: onBegin loads the clips into state that outlives the scene, and the
 * static calls find it through the world. Both calls share one table, so a sound has the same clip
 * and volume with or without a source.
 */
#include "game/audio/PickupSoundBank.h"

#include "game/audio/SoundBank.h"
#include "game/frame/Vocabulary.h"

namespace {
constexpr soundbank::Slot kSlots[] = {
    {sound::gun_1, "A_01"},     {sound::gun_2, "A_02"},    {sound::rpg, "A_06"},
    {sound::SHeart, "A_03"},    {sound::diamond, "A_05"},  {sound::coin, "A_04"},
    {sound::rpgrelees, "A_07"}, {sound::LevelWin, "A_08"}, {sound::spring, "A_09"},
};
// Each row points at its kSlots position: "diamond" plays slot 4, A_05. Insert a slot anywhere but
// at the end and the later numbers must move with it.
constexpr soundbank::Row kSounds[] = {
    {sound::gun_1, 0, 1.0f},     {sound::gun_2, 1, 1.0f},    {sound::rpg, 2, 1.0f},
    {sound::SHeart, 3, 1.0f},    {sound::diamond, 4, 1.0f},  {sound::coin, 5, 1.0f},
    {sound::rpgrelees, 6, 1.0f}, {sound::LevelWin, 7, 1.0f}, {sound::spring, 8, 1.0f},
};
}  // namespace

void PickupSoundBank::onBegin() { soundbank::load(*this, soundbank::stateOf<PickupSoundBank>(world()), kSlots); }

void PickupSoundBank::PlaySound(rt::World& world, std::string_view clip) {
    soundbank::play(soundbank::stateOf<PickupSoundBank>(world), kSounds, clip, "AudioPickUp");
}

void PickupSoundBank::PlaySoundAt(rt::World& world, std::string_view clip, const rt::GameObject& source) {
    soundbank::play(soundbank::stateOf<PickupSoundBank>(world), kSounds, clip, "AudioPickUp", &source);
}
