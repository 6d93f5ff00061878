/*
 * Fills materials from JSON, either from a whole asset file or from a field inside other content.
 * Both ways end in applyContent, so defaults and the blending rule are the same for each.
 */
#include "engine/render/Material.h"

namespace eng {

void Material::describeFields(FieldList<Material>& f) {
  f.add("color", &Material::color);
  f.add("emission", &Material::emission);
  f.add("smoothness", &Material::smoothness);
  f.add("metallic", &Material::metallic);
  f.add("unlit", &Material::unlit);
  f.add("texture", &Material::texture);
  f.add("alphaBlend", &Material::alphaBlend);
}

namespace {

void applyContent(Material& material, const json& object, const FieldContext& context) {
  static const FieldList<Material> fields = [] {
    FieldList<Material> list;
    Material::describeFields(list);
    return list;
  }();
  // Starts from defaults, so fields the object leaves out don't keep what the material held
  // before.
  material = Material{};
  fields.apply(material, object, context);
  // Runs after the fields are applied, as it needs the final colour: alpha 0.5 turns blending on,
  // 1 leaves it off, and an explicit alphaBlend wins.
  if (!object.contains("alphaBlend")) material.alphaBlend = material.color.a < 0.999f;
}

}  // namespace

std::shared_ptr<Material> Material::loadAsset(Assets& assets, const std::string& name) {
  json file = assets.readJson(name);
  auto material = std::make_shared<Material>();
  FieldContext context;
  context.file = name;
  context.assets = &assets;
  applyContent(*material, file, context);
  return material;
}

void readField(const json& j, Material& out, const FieldContext& ctx) {
  if (j.is_string()) {
    std::shared_ptr<Material> shared;
    readField(j, shared, ctx);
    out = *shared;
    return;
  }
  applyContent(out, j, ctx);
}

}  // namespace eng
