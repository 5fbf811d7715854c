#pragma once
// A data asset: named data that content registers in the catalog (themes, registries,
// clips, controllers). The catalog owns it; handles to it read null once it is gone.

#include <string>

#include "platform/core/Object.h"

namespace engine {

class Asset : public Object {
 public:
  Asset() = default;
  explicit Asset(std::string name) : m_Name(std::move(name)) {}
  const std::string& name() const override { return m_Name; }
  void setName(std::string n) { m_Name = std::move(n); }

 private:
  std::string m_Name;
};

}  // namespace engine
