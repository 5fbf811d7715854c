/*
 * OnEnable loads the timer and schedules the clip; Update runs the timer down and deactivates the
 * object.
 */
#include "audio/CountdownSound.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

using namespace engine;

void CountdownSound::OnEnable() {
  AudioSource* source = GetComponent<AudioSource>();
  *m_Source = source;
  *m_TimeToDisable = source && source->clip ? source->clip->length() : 0.0f;
  if (source) source->PlayDelayed(k_StartDelay);
}

void CountdownSound::Update() {
  *m_TimeToDisable -= Time::deltaTime();
  // Without a clip the timer starts at zero, so the first update with time passing hides the
  // object.
  if (*m_TimeToDisable < 0.0f) gameObject()->SetActive(false);
}
