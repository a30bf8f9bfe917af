/*
 * Plays enemy sounds by name, taking the names from the shared vocabulary; onBegin loads the
 * clips, and both play calls search the same table, one adding a source to pan by.
 */
#include "game/audio/EnemySoundBank.h"

#include "game/audio/SoundBank.h"
#include "game/frame/Vocabulary.h"

namespace {
constexpr soundbank::Slot kSlots[] = {
    {sound::mummy, "A_17"}, {sound::soldier, "A_18"}, {sound::tb3ij, "A_19"},
    {sound::soso, "A_20"},  {sound::missile, "A_21"}, {sound::bullet, "A_10"},
};
constexpr soundbank::Row kSounds[] = {
    {sound::mummy, 0, 1.0f}, {sound::soldier, 1, 1.0f}, {sound::tb3ij, 2, 0.8f},
    {sound::soso, 3, 0.8f},  {sound::missile, 4, 0.8f}, {sound::bullet, 5, 0.8f},
};
}  // namespace

void EnemySoundBank::onBegin() { soundbank::load(*this, soundbank::stateOf<EnemySoundBank>(world()), kSlots); }

// The label passed on is "EnemySounds", but the state is keyed by EnemySoundBank, so it shares no
// clips with the class of that name.
void EnemySoundBank::PlaySound(rt::World& world, std::string_view clip) {
    soundbank::play(soundbank::stateOf<EnemySoundBank>(world), kSounds, clip, "EnemySounds");
}

void EnemySoundBank::PlaySoundAt(rt::World& world, std::string_view clip, const rt::GameObject& source) {
    soundbank::play(soundbank::stateOf<EnemySoundBank>(world), kSounds, clip, "EnemySounds", &source);
}
