/*
 * Plays the player's sounds by name: onBegin loads the clips and takes the object's sound player,
 * after which the static calls can be made from anywhere that has the world.
 */
#include "game/audio/PlayerSoundBank.h"

#include "game/audio/SoundBank.h"
#include "game/frame/Vocabulary.h"

namespace {
// Slots in the order they load.
constexpr soundbank::Slot kSlots[] = {
    {sound::gun_1, "A_10"},  {sound::gun_2, "A_11"},  {"jumpsound", "A_12"},
    {sound::SHeart, "A_03"}, {sound::coin, "A_04"},   {sound::hit, "A_13"},
    {sound::death, "A_14"},  {sound::button, "A_15"}, {sound::Door, "A_16"},
};
// Callers' names are matched here, not in kSlots: "jump" plays slot 2, whose slot name is
// "jumpsound". The row order also differs, so "SHeart" in sixth place plays slot 3, A_03.
constexpr soundbank::Row kSounds[] = {
    {sound::gun_1, 0, 0.6f}, {sound::gun_2, 1, 0.6f},  {sound::jump, 2, 1.0f},
    {sound::hit, 5, 1.0f},   {sound::death, 6, 1.0f},  {sound::SHeart, 3, 1.0f},
    {sound::coin, 4, 1.0f},  {sound::button, 7, 1.0f}, {sound::Door, 8, 1.0f},
};
}  // namespace

void PlayerSoundBank::onBegin() { soundbank::load(*this, soundbank::stateOf<PlayerSoundBank>(world()), kSlots); }

void PlayerSoundBank::PlaySound(rt::World& world, std::string_view clip) {
    soundbank::play(soundbank::stateOf<PlayerSoundBank>(world), kSounds, clip, "AudioManager");
}

void PlayerSoundBank::PlaySoundAt(rt::World& world, std::string_view clip, const rt::GameObject& source) {
    soundbank::play(soundbank::stateOf<PlayerSoundBank>(world), kSounds, clip, "AudioManager", &source);
}
