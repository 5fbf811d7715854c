#include "content/runner/RunnerContent.h"

#include "content/runner/AlleyTom.h"
#include "content/track/TrackContent.h"

void RunnerContent::Register() {
  TrackContent::Register();
  AlleyTom::Register();
}
