/*
 * Sets up the audio source on enable, then lets a delayed call by name start the sound; a disable
 * cancels whichever call is pending.
 */
#include "core/sound_controller.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace SC {

void SoundController::OnEnable() {
  m_audio = gameObject().GetComponent<engine::AudioSource>();
  engine::Random& random = world().random();
  m_audio->loop = loop;
  // With no clips listed, the source keeps the clip it already has.
  if (!clips.empty()) m_audio->clip = clips[random.Index(static_cast<int>(clips.size()))];
  if (randomVolume) m_audio->volume = random.Range(volume.x, volume.y);
  if (randomPitch) m_audio->pitch = random.Range(pitch.x, pitch.y);
  // Taken after the random draw, so each PlaySound returns to this enable's volume.
  defaultVolume = m_audio->volume;
  const float delay = random.Range(delayWhenEnabled.x, delayWhenEnabled.y);
  Invoke(randomClip ? "PlayRandomSound" : "PlaySound", delay);
}

void SoundController::OnDisable() {
  CancelInvoke("PlaySound");
  CancelInvoke("PlayRandomSound");
}

void SoundController::PlaySound() {
  if (!gameObject().ActiveSelf() || !m_audio || !m_audio->clip) return;
  m_audio->volume = defaultVolume;
  if (m_audio->Enabled()) m_audio->Play();
}

void SoundController::PlayRandomSound() {
  if (clips.empty() || !m_audio) return;
  // Draws again at play time, replacing the clip chosen at enable.
  m_audio->clip = clips[world().random().Index(static_cast<int>(clips.size()))];
  PlaySound();
}

}  // namespace SC

OUTPOST_REGISTER_COMPONENT(SC::SoundController);
