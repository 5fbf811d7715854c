/*
 * Reads transform and name through the owner, giving null or a static empty string while there is
 * none.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"

namespace engine {

Transform* Component::transform() const { return m_GameObject ? m_GameObject->transform() : nullptr; }

const std::string& Component::name() const {
  static const std::string empty;
  return m_GameObject ? m_GameObject->name() : empty;
}

}  // namespace engine
