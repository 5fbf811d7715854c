/*
 * Fills the catalog for the runner scene by running four registrations in turn, the track's first.
 */
#include "content/runner/RunnerContent.h"

#include "content/runner/AlleyTom.h"
#include "content/runner/PowerupTemplates.h"
#include "content/runner/Raccoon.h"
#include "content/track/TrackContent.h"

void RunnerContent::Register() {
  TrackContent::Register();
  PowerupTemplates::Register();
  AlleyTom::Register();
  Raccoon::Register();
}
