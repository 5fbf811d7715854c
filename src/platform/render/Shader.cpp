#include "platform/render/Shader.h"

#include <deque>
#include <string>
#include <unordered_map>

#include "platform/app/Debug.h"
#include "platform/render/RenderSystem.h"

namespace engine {

namespace {
// Process-wide name table. Built on first use (Material's static ids are made during static
// initialisation). Names are kept in a deque so references stay valid as it grows.
// Heterogeneous lookup by string_view (no temporary string per call) needs a transparent
// hash.
struct SvHash {
  using is_transparent = void;
  // Stored strings and string_view queries both arrive here as views, so equal text hashes alike.
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
// The two members are inverses: names[ids[n]] is n. They must be extended together.
struct PropertyTable {
  std::unordered_map<std::string, int, SvHash, std::equal_to<>> ids;
  std::deque<std::string> names;
};
PropertyTable& Table() {
  static PropertyTable t;
  return t;
}

// On null, setters drop the value and getters answer zeros.
RenderSystem* Globals() {
  RenderSystem* rs = RenderSystem::GetOrNull();
  if (!rs) Debug::LogError("Shader globals need a running engine.");
  return rs;
}
}  // namespace

// Unknown names are added, even when the caller only wants to read a value, so a lookup can grow
// the table.
int Shader::PropertyToID(std::string_view name) {
  PropertyTable& t = Table();
  auto it = t.ids.find(name);
  if (it != t.ids.end()) return it->second;
  // The id is the count before adding: the first name gets 0, the third gets 2. Names are never
  // removed, so ids stay dense, which suits the table RenderSystem indexes by them.
  const int id = static_cast<int>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(t.names.back(), id);
  return id;
}

const std::string& Shader::IdToName(int id) {
  // Static so that the returned reference stays valid for unknown ids.
  static const std::string kEmpty;
  PropertyTable& t = Table();
  if (id < 0 || id >= static_cast<int>(t.names.size())) return kEmpty;
  return t.names[static_cast<size_t>(id)];
}

void Shader::SetGlobalFloat(int id, float v) {
  if (auto* g = Globals()) g->SetGlobal(id, Material::PropertyType::Float, Vector4(v, 0, 0, 0));
}
void Shader::SetGlobalFloat(std::string_view name, float v) { SetGlobalFloat(PropertyToID(name), v); }
float Shader::GetGlobalFloat(int id) {
  auto* g = Globals();
  const auto* v = g ? g->FindGlobal(id) : nullptr;
  // The stored type is not checked: a global set as the vector (3, 1, 0, 0) reads as 3 here.
  return v ? v->value.x : 0.0f;
}
float Shader::GetGlobalFloat(std::string_view name) { return GetGlobalFloat(PropertyToID(name)); }
void Shader::SetGlobalVector(int id, const Vector4& v) {
  if (auto* g = Globals()) g->SetGlobal(id, Material::PropertyType::Vector, v);
}
void Shader::SetGlobalVector(std::string_view name, const Vector4& v) { SetGlobalVector(PropertyToID(name), v); }
Vector4 Shader::GetGlobalVector(int id) {
  auto* g = Globals();
  const auto* v = g ? g->FindGlobal(id) : nullptr;
  return v ? v->value : Vector4(0);
}
Vector4 Shader::GetGlobalVector(std::string_view name) { return GetGlobalVector(PropertyToID(name)); }
void Shader::SetGlobalColor(int id, const Color& c) {
  if (auto* g = Globals()) g->SetGlobal(id, Material::PropertyType::Color, c.toVector4());
}
void Shader::SetGlobalColor(std::string_view name, const Color& c) { SetGlobalColor(PropertyToID(name), c); }
// Colours are stored as vectors, so an unset one is the zero vector converted to a colour.
Color Shader::GetGlobalColor(int id) { return Color::FromVector4(GetGlobalVector(id)); }
Color Shader::GetGlobalColor(std::string_view name) { return GetGlobalColor(PropertyToID(name)); }
bool Shader::HasGlobal(int id) {
  // Asks the RenderSystem directly instead of through Globals(), so a query without an engine
  // answers false and logs nothing.
  auto* g = RenderSystem::GetOrNull();
  return g && g->FindGlobal(id) != nullptr;
}

}  // namespace engine
