/*
 * Applies one on or off state to whichever of four component types the object carries.
 */
#include "minis/enablecom.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"

using namespace engine;

// Each lookup yields one component, so a second collider of the same type is not switched.
void enablecom::Switch(bool on) {
  if (auto* c = GetComponent<BoxCollider>()) c->setEnabled(on);
  if (auto* r = GetComponent<MeshRenderer>()) r->setEnabled(on);
  if (auto* c = GetComponent<CapsuleCollider>()) c->setEnabled(on);
  if (auto* c = GetComponent<SphereCollider>()) c->setEnabled(on);
}
