#pragma once
// A material: the shader kind to draw with, its main colour and texture, and named values.
//
// Named values are floats, vectors, colours and textures addressed by name or by
// Shader::PropertyToID id. `color` is the value "_Color" and `mainTexture` is "_MainTex":
// reading or writing either way gives the same value. Setting a value of one type under a
// name that holds another type replaces it. Reading a value that was never set returns the
// type's zero (and HasProperty tells them apart).
// Copying a material copies every value (and the name and version count) and shares the
// textures; renderers use that for per-renderer instances (Renderer::material()).
//
// Held through std::shared_ptr (MaterialPtr).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

namespace engine {

class Material : public Asset {
 public:
  explicit Material(ShaderKind shader = ShaderKind::Lit, std::string name = "Material");
  static std::shared_ptr<Material> Create(ShaderKind shader = ShaderKind::Lit,
                                          std::string name = "Material") {
    return std::make_shared<Material>(shader, std::move(name));
  }

  ShaderKind shader = ShaderKind::Lit;
  // Draw order among transparent and opaque passes: below 2500 is opaque (drawn front to
  // back), from 2500 up is transparent (drawn back to front); -1 = the shader's default
  // (Sky 1000, Lit/Unlit 2000, Sprite/Particles 3000, UI 4000).
  int renderQueue = -1;
  int effectiveRenderQueue() const;

  Color color() const { return GetColor(ColorId()); }
  void setColor(const Color& c) { SetColor(ColorId(), c); }
  // May be null (the shader then samples white).
  TexturePtr mainTexture() const { return GetTexture(MainTexId()); }
  void setMainTexture(TexturePtr t) { SetTexture(MainTexId(), std::move(t)); }
  Vector2 mainTextureOffset = {0, 0};
  Vector2 mainTextureScale = {1, 1};

  void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
  void SetFloat(int id, float v);
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  float GetFloat(int id) const;
  void SetInt(std::string_view name, int v) { SetFloat(name, static_cast<float>(v)); }
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  void SetColor(std::string_view name, const Color& c) { SetColor(Shader::PropertyToID(name), c); }
  void SetColor(int id, const Color& c);
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  Color GetColor(int id) const;
  void SetTexture(std::string_view name, TexturePtr t) { SetTexture(Shader::PropertyToID(name), std::move(t)); }
  void SetTexture(int id, TexturePtr t);
  TexturePtr GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
  TexturePtr GetTexture(int id) const;
  bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }
  bool HasProperty(int id) const { return Find(id) != nullptr; }

  enum class PropertyType : uint8_t { Float, Vector, Color, Texture };
  struct Property {
    int id = 0;
    PropertyType type = PropertyType::Float;
    Vector4 value{0};   // float in x; vector; colour as r, g, b, a
    TexturePtr texture; // for Texture
  };
  // Every value, in the order first set: for the backend's uniform upload.
  const std::vector<Property>& properties() const { return m_Properties; }

  // Bumped by every value change, so a backend can cache its uniform block.
  uint32_t version() const { return m_Version; }

 private:
  const Property* Find(int id) const;
  Property& Slot(int id, PropertyType type);
  // Ids of "_Color" and "_MainTex", made on first use (safe during static initialisation).
  static int ColorId();
  static int MainTexId();
  std::vector<Property> m_Properties;
  uint32_t m_Version = 1;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
