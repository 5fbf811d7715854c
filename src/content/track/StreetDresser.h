#pragma once
// Dresses a segment with its street when it is placed: one of a few looks of its template's
// street (chosen from where it stands, so neighbours differ and the run's random numbers are
// untouched), built the first time a copy asks for it and shared by every copy after. A
// mirrored segment shows the mirrored street unmirrored (its signs read the right way):
// the street's holder cancels the mirror and shows a look built on the mirrored path. At
// night the street's lamps become point lights under the holder.

#include <memory>
#include <string>
#include <vector>

#include "content/track/StreetBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}

// The looks of one template's street; shared (not copied) by the template and its copies.
class StreetLooks {
 public:
  static constexpr int kVariants = 2;
  StreetLooks(std::string name, StreetBuilder::Look look, std::vector<engine::Vector3> path)
      : m_Name(std::move(name)), m_Look(look), m_Path(std::move(path)) {}
  // Built on first use.
  const StreetBuilder::Result& Get(int variant, bool mirrored);
  StreetBuilder::Look look() const { return m_Look; }

 private:
  std::string m_Name;
  StreetBuilder::Look m_Look;
  std::vector<engine::Vector3> m_Path;
  StreetBuilder::Result m_Built[kVariants][2];
};

class StreetDresser final : public engine::Behaviour {
  ENGINE_COMPONENT(StreetDresser)
 public:
  std::shared_ptr<StreetLooks> looks;
  engine::Handle<engine::Transform> street;  // holds the street's meshes: fronts, ground, shadow

  void Start() override;
  // The street's holder under `parent`: its fronts, ground and shadow stand-ins, showing `look`.
  static engine::GameObject* MakeHolder(engine::Transform* parent, const StreetBuilder::Result& look);
  // Shows `look` on a holder made by MakeHolder.
  static void SetMeshes(engine::Transform* holder, const StreetBuilder::Result& look);
  // The look a segment standing at `position` takes.
  static int VariantAt(const engine::Vector3& position);
};
