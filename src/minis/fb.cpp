/*
 * Either initialises the social-network SDK or reports an activation, never both in one start.
 */
#include "minis/fb.h"

#include "minis/SocialNetwork.h"

void fb::Start() {
  if (SocialNetwork::IsInitialized())
    SocialNetwork::ActivateApp();
  else
    SocialNetwork::Init();
}
