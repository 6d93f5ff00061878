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

std::shared_ptr<Material> Material::loadAsset(Assets& assets, const std::string& name) {
  json file = assets.readJson(name);
  auto material = std::make_shared<Material>();
  static const FieldList<Material> fields = [] {
    FieldList<Material> list;
    describeFields(list);
    return list;
  }();
  FieldContext context;
  context.file = name;
  context.assets = &assets;
  fields.apply(*material, file, context);
  return material;
}

void readField(const json& j, Material& out, const FieldContext& ctx) {
  if (j.is_string()) {
    std::shared_ptr<Material> shared;
    readField(j, shared, ctx);
    out = *shared;
    return;
  }
  static const FieldList<Material> fields = [] {
    FieldList<Material> list;
    Material::describeFields(list);
    return list;
  }();
  out = Material{};
  fields.apply(out, j, ctx);
}

}  // namespace eng
