/*
 * Plays random clips through a single audio source, drawing both clip and pitch afresh on each
 * call.
 */
#include "options/Vexa_PlaySound.h"

#include "engine/core/Engine.h"

void Vexa_PlaySound::describeFields(eng::FieldList<Vexa_PlaySound>& f) {
  f.add("source", &Vexa_PlaySound::source)
      .add("sounds", &Vexa_PlaySound::sounds)
      .add("pitchRange", &Vexa_PlaySound::pitchRange)
      .add("volume", &Vexa_PlaySound::volume);
}

void Vexa_PlaySound::onCreated() {
  // Replaces whatever the source field held: the object's own source wins, and one is added if
  // there is none.
  auto* own = gameObject().getComponent<eng::AudioSource>();
  source.reset(own ? own : &gameObject().addComponent<eng::AudioSource>());
}

void Vexa_PlaySound::PlayCurrentSound() {
  if (sounds.empty() || !source) return;
  eng::Engine& engine = scene().engine();
  // Relies on range leaving out its upper end: three sounds give indices 0 to 2.
  const auto& clip = sounds[std::size_t(engine.random().range(0, int(sounds.size())))];
  if (!clip) return;
  source->setPitch(engine.random().range(pitchRange.x, pitchRange.y) * engine.time().timeScale());
  source->setVolume(volume);
  source->playOneShot(clip, volume);
}
