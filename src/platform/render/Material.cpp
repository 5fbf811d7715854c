#include "platform/render/Material.h"

namespace engine {

int Material::ColorId() {
  static const int id = Shader::PropertyToID("_Color");
  return id;
}

int Material::MainTexId() {
  static const int id = Shader::PropertyToID("_MainTex");
  return id;
}

Material::Material(ShaderKind s, std::string name) : Asset(std::move(name)), shader(s) {
  m_Properties.reserve(4);
  // Without this entry color() would read as transparent black, GetColor's result for a missing
  // value.
  SetColor(ColorId(), Color::white());
}

int Material::effectiveRenderQueue() const {
  // Zero counts as an explicit queue; only negative values fall through to the shader's default.
  if (renderQueue >= 0) return renderQueue;
  switch (shader) {
    case ShaderKind::Sky: return 1000;
    case ShaderKind::Lit:
    case ShaderKind::Unlit: return 2000;
    case ShaderKind::Sprite:
    case ShaderKind::Particles: return 3000;
    case ShaderKind::UI: return 4000;
  }
  return 2000;
}

const Material::Property* Material::Find(int id) const {
  for (const auto& p : m_Properties)
    if (p.id == id) return &p;
  return nullptr;
}

// The returned reference holds only until the next new entry, since growing the list can move its
// elements.
Material::Property& Material::Slot(int id, PropertyType type) {
  ++m_Version;
  for (auto& p : m_Properties)
    if (p.id == id) {
      // A change of type clears both payloads, so a texture replaced by a float also drops its
      // texture reference.
      if (p.type != type) {
        p.type = type;
        p.value = Vector4(0);
        p.texture.reset();
      }
      return p;
    }
  Property& p = m_Properties.emplace_back();
  p.id = id;
  p.type = type;
  return p;
}

void Material::SetFloat(int id, float v) { Slot(id, PropertyType::Float).value = Vector4(v, 0, 0, 0); }
float Material::GetFloat(int id) const {
  const Property* p = Find(id);
  return p && p->type != PropertyType::Texture ? p->value.x : 0.0f;
}
void Material::SetColor(int id, const Color& c) { Slot(id, PropertyType::Color).value = c.toVector4(); }
Color Material::GetColor(int id) const {
  const Property* p = Find(id);
  return p && p->type != PropertyType::Texture ? Color::FromVector4(p->value) : Color(0, 0, 0, 0);
}
void Material::SetTexture(int id, TexturePtr t) { Slot(id, PropertyType::Texture).texture = std::move(t); }
TexturePtr Material::GetTexture(int id) const {
  const Property* p = Find(id);
  return p && p->type == PropertyType::Texture ? p->texture : nullptr;
}

}  // namespace engine
