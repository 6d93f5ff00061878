#include "engine/core/SceneLoader.h"

#include "engine/core/Engine.h"

namespace eng {

SceneLoader::SceneLoader(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}

SceneLoader::~SceneLoader() { discardBuilt(); }

void SceneLoader::discardBuilt() {
  for (auto it = builtRoots_.rbegin(); it != builtRoots_.rend(); ++it) engine_.scene().discardUnborn(**it);
  builtRoots_.clear();
  deferred_.clear();
}

FieldContext SceneLoader::contextFor(const std::string& file, GameObject* fileRoot) {
  FieldContext ctx;
  ctx.file = file;
  ctx.assets = &engine_.assets();
  ctx.layers = &engine_.layers();
  ctx.registry = &engine_.registry();
  ctx.deferred = &deferred_;
  if (fileRoot) {
    ctx.findObject = [fileRoot](std::string_view path) -> GameObject* {
      if (path.empty() || path == ".") return fileRoot;
      return fileRoot->find(path);
    };
  } else {
    // A scene file: paths start at the roots this file created.
    auto* roots = &builtRoots_;
    ctx.findObject = [roots](std::string_view path) -> GameObject* {
      auto slash = path.find('/');
      std::string_view first = path.substr(0, slash);
      for (GameObject* root : *roots) {
        if (root->name != first) continue;
        if (slash == std::string_view::npos) return root;
        if (GameObject* found = root->find(path.substr(slash + 1))) return found;
      }
      return nullptr;
    };
  }
  return ctx;
}

void SceneLoader::buildScene(const json& sceneFile) {
  if (!sceneFile.is_object()) throw ContentError(file_, "", "a scene file is a JSON object");
  if (!sceneFile.contains("objects") || !sceneFile["objects"].is_array())
    throw ContentError(file_, "/objects", "a scene file lists its objects under \"objects\"");
  for (auto& [key, value] : sceneFile.items())
    if (key != "objects" && key != "name" && key != "kind" && key != "comment")
      throw ContentError(file_, "/" + key, "unknown key \"" + key + "\"");
  const json& objects = sceneFile["objects"];
  for (std::size_t i = 0; i < objects.size(); ++i) {
    GameObject& root = buildObject(objects[i], nullptr, "/objects/" + std::to_string(i), file_, nullptr);
    (void)root;
  }
}

GameObject& SceneLoader::buildTemplate(const Template& source, GameObject* parent) {
  return buildObject(source.object, parent, "/object", source.file, nullptr, true);
}

static int readLayer(const json& j, const Layers& layers, const FieldContext& ctx) {
  if (j.is_number_integer()) {
    int layer = j.get<int>();
    if (layer < 0 || layer > 31) ctx.fail("a layer is 0 to 31");
    return layer;
  }
  if (!j.is_string()) ctx.fail("expected a layer name");
  int layer = layers.indexOf(j.get<std::string>());
  if (layer < 0) ctx.fail("no layer named \"" + j.get<std::string>() + "\"");
  return layer;
}

// The object's own properties; false for any other key.
bool SceneLoader::readObjectProperty(GameObject& object, const std::string& key, const json& value,
                                     const FieldContext& at) {
  if (key == "name") readField(value, object.name, at);
  else if (key == "tag") readField(value, object.tag, at);
  else if (key == "layer") object.layer = readLayer(value, engine_.layers(), at);
  else if (key == "active") readField(value, object.activeSelf_, at);
  else if (key == "position") readField(value, object.localPosition, at);
  else if (key == "rotation") readField(value, object.localRotation, at);
  else if (key == "scale") readField(value, object.localScale, at);
  else return false;
  return true;
}

// fileRoot is the template root when building inside a template file; a template reached from
// a scene object's "template" key starts its own file context.
GameObject& SceneLoader::buildObject(const json& j, GameObject* parent, const std::string& pointer,
                                     const std::string& file, GameObject* fileRoot, bool startsTemplate) {
  FieldContext ctx = contextFor(file, fileRoot);
  ctx.pointer = pointer;
  if (!j.is_object()) ctx.fail("expected an object");

  GameObject* object = nullptr;
  if (j.contains("template")) {
    std::string name;
    readField(j["template"], name, ctx.at("template"));
    std::shared_ptr<Template> source;
    try {
      source = engine_.assets().load<Template>(name);
    } catch (const ContentError& e) {
      ctx.at("template").fail(std::string("cannot load template: ") + e.what());
    }
    object = &engine_.scene().createUnborn(source->name, parent);
    if (!parent) builtRoots_.push_back(object);
    FieldContext inner = contextFor(source->file, object);
    inner.pointer = "/object";
    // The template's own content first, then the overrides of this object.
    const json& t = source->object;
    if (t.contains("components")) addComponents(*object, t["components"], inner.at("components"));
    if (t.contains("children"))
      for (std::size_t i = 0; i < t["children"].size(); ++i)
        buildObject(t["children"][i], object, "/object/children/" + std::to_string(i), source->file, object);
    // Basic properties of the template come from its object.
    json base = t;
    base.erase("children");
    base.erase("components");
    json merged = base;
    for (auto& [key, value] : j.items())
      if (key != "template") merged[key] = value;
    // Fall through to property reading with the merged view.
    const json& props = merged;
    for (auto& [key, value] : props.items()) {
      FieldContext at = (j.contains(key) ? ctx : inner).at(key);
      if (readObjectProperty(*object, key, value, at)) continue;
      if (key == "components") addComponents(*object, value, ctx.at("components"));
      else if (key == "children") {
        for (std::size_t i = 0; i < value.size(); ++i)
          buildObject(value[i], object, pointer + "/children/" + std::to_string(i), file, fileRoot);
      } else if (key != "comment")
        at.fail("unknown key \"" + key + "\"");
    }
    return *object;
  }

  object = &engine_.scene().createUnborn("", parent);
  if (!parent) builtRoots_.push_back(object);
  // A template's root object is where its own references start.
  if (startsTemplate) fileRoot = object;
  for (auto& [key, value] : j.items()) {
    FieldContext at = ctx.at(key);
    if (readObjectProperty(*object, key, value, at)) continue;
    if (key != "components" && key != "children" && key != "comment") at.fail("unknown key \"" + key + "\"");
  }
  if (object->name.empty()) ctx.at("name").fail("every object needs a name");
  // Components before children, so that the frame walks an object before what is below it.
  if (j.contains("components")) {
    FieldContext compCtx = contextFor(file, fileRoot);
    compCtx.pointer = pointer + "/components";
    addComponents(*object, j["components"], compCtx);
  }
  if (j.contains("children")) {
    const json& children = j["children"];
    if (!children.is_array()) ctx.at("children").fail("expected a list of objects");
    for (std::size_t i = 0; i < children.size(); ++i)
      buildObject(children[i], object, pointer + "/children/" + std::to_string(i), file, fileRoot);
  }
  return *object;
}

void SceneLoader::addComponents(GameObject& object, const json& list, const FieldContext& ctx) {
  if (!list.is_array()) ctx.fail("expected a list of components");
  for (std::size_t i = 0; i < list.size(); ++i) {
    FieldContext at = ctx.at(i);
    const json& c = list[i];
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) at.fail("each component needs a \"type\"");
    std::string type = c["type"].get<std::string>();
    auto component = engine_.registry().create(type);
    if (!component) at.at("type").fail("unknown component type \"" + type + "\"");
    engine_.registry().applyFields(type, *component, c, at);
    if (c.contains("enabled")) {
      bool enabled = true;
      readField(c["enabled"], enabled, at.at("enabled"));
      component->setEnabled(enabled);
    }
    object.addComponent(std::move(component), type);
  }
}

std::vector<GameObject*> SceneLoader::finish() {
  for (auto& resolve : deferred_) resolve();
  deferred_.clear();
  auto roots = std::move(builtRoots_);
  builtRoots_.clear();
  for (GameObject* root : roots) engine_.scene().bringToLife(*root);
  return roots;
}

}  // namespace eng
