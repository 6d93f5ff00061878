#include "engine/core/SceneLoader.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <unordered_map>

namespace eng {

// The roots of a scene file by name, with their place in the file.
struct SceneLoader::RootIndex {
  std::unordered_multimap<std::string, std::pair<std::size_t, GameObject*>> byName;
  std::size_t indexed = 0;  // the roots it holds
};

// A linked list shared by the queued siblings, so entries waiting in work_ keep their chain alive.
// outer is null for the outermost template.
struct SceneLoader::TemplateChain {
  std::string file;
  std::shared_ptr<const TemplateChain> outer;
};

SceneLoader::SceneLoader(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}

SceneLoader::~SceneLoader() { discardBuilt(); }

void SceneLoader::discardBuilt() {
  for (auto it = builtRoots_.rbegin(); it != builtRoots_.rend(); ++it) engine_.scene().discardUnborn(**it);
  builtRoots_.clear();
  deferred_.clear();
  resolved_ = 0;
  work_.clear();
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
    // A scene file: paths start at the roots this file created, found through the loader,
    // which outlives the work it defers (the finder is small enough to be held without an
    // allocation of its own for each object).
    ctx.findObject = [this](std::string_view path) { return findFromSceneRoots(path); };
  }
  return ctx;
}

// References are resolved once every object exists; the roots are then indexed by name once
// for the whole file (one index per object made loading a scene of many roots with references
// quadratic), so resolving stays linear in the number of references however many roots the
// scene has.
GameObject* SceneLoader::findFromSceneRoots(std::string_view path) {
  if (!rootIndex_) rootIndex_ = std::make_unique<RootIndex>();
  RootIndex& index = *rootIndex_;
  if (index.indexed != builtRoots_.size()) {
    index.byName.clear();
    for (std::size_t i = 0; i < builtRoots_.size(); ++i)
      index.byName.emplace(builtRoots_[i]->name, std::pair(i, builtRoots_[i]));
    index.indexed = builtRoots_.size();
  }
  auto slash = path.find('/');
  auto [first, last] = index.byName.equal_range(std::string(path.substr(0, slash)));
  // The first root of that name in file order that holds the rest of the path.
  GameObject* best = nullptr;
  std::size_t bestOrder = 0;
  for (auto it = first; it != last; ++it) {
    auto [order, root] = it->second;
    GameObject* found = slash == std::string_view::npos ? root : root->find(path.substr(slash + 1));
    if (found && (!best || order < bestOrder)) best = found, bestOrder = order;
  }
  return best;
}

// The owner's pointer is short for a file's top objects and a template's root ("", "/object"),
// so only the objects deep in a file carry a pointer text of any length.
SceneLoader::ObjectContext::ObjectContext(SceneLoader& loader, const Pending& p, GameObject* fileRoot)
    : owner(loader.contextFor(*p.file, fileRoot)),
      list(owner.at(p.owner ? std::string_view("children") : std::string_view("objects"))),
      object(list.at(p.index)) {
  if (p.owner) owner.pointer = *p.owner;
  else if (p.startsTemplate) owner.pointer = *loader.templateRootPointer_;
}

void SceneLoader::beginScene(std::shared_ptr<const json> sceneFile) {
  sceneJson_ = std::move(sceneFile);
  const json& file = *sceneJson_;
  if (!file.is_object()) throw ContentError(file_, "", "a scene file is a JSON object");
  auto objects = file.find("objects");
  if (objects == file.end() || !objects->is_array())
    throw ContentError(file_, "/objects", "a scene file lists its objects under \"objects\"");
  for (auto& [key, value] : file.items())
    if (key != "objects" && key != "name" && key != "kind" && key != "comment")
      throw ContentError(file_, "/" + key, "unknown key \"" + key + "\"");
  // Sized once: each growth of a list this long moves it whole and frees a large block, which
  // makes the allocator sweep every small block freed since.
  work_.reserve(work_.size() + objects->size());
  builtRoots_.reserve(builtRoots_.size() + objects->size());
  engine_.scene().reserveRoots(objects->size());
  for (std::size_t i = objects->size(); i-- > 0;)
    work_.push_back({&(*objects)[i], nullptr, nullptr, i, &file_, nullptr, false, false, 1, nullptr});
}

void SceneLoader::buildScene(const json& sceneFile) {
  // The caller keeps the JSON alive: an owner-less pointer to it.
  beginScene(std::shared_ptr<const json>(std::shared_ptr<const json>(), &sceneFile));
  buildSome([] { return true; });
}

bool SceneLoader::buildSome(const std::function<bool()>& keepGoing) {
  while (!work_.empty()) {
    // Moved out before building: buildOne pushes children onto work_, which can reallocate and
    // would leave a reference dangling.
    Pending next = std::move(work_.back());
    work_.pop_back();
    buildOne(next);
    // Asked after the object is built, so a call with work left makes progress even when its time
    // is already spent.
    if (!keepGoing()) break;
  }
  return work_.empty();
}

SceneLoader::Pending SceneLoader::templateTop(const Template& source, GameObject* parent) {
  auto chain = std::make_shared<TemplateChain>(TemplateChain{source.file, nullptr});
  return Pending{&source.object, parent, nullptr, 0, &source.file, nullptr, true, true, 1, chain};
}

GameObject& SceneLoader::buildTemplate(const Template& source, GameObject* parent) {
  GameObject& root = buildOne(templateTop(source, parent));
  buildSome([] { return true; });
  return root;
}

void SceneLoader::beginTemplate(const Template& source, GameObject* parent) {
  work_.push_back(templateTop(source, parent));
}

static int readLayer(const json& j, const Layers& layers, const FieldContext& ctx) {
  if (j.is_number_integer()) {
    auto layer = j.get<std::int64_t>();
    if (j.is_number_unsigned() || layer < 0 || layer > 31) ctx.fail("a layer is 0 to 31");
    return int(layer);
  }
  if (!j.is_string()) ctx.fail("expected a layer name");
  int layer = layers.indexOf(j.get<std::string>());
  if (layer < 0) ctx.fail("no layer named \"" + j.get<std::string>() + "\"");
  return layer;
}

// A transform value read over the one the object has, through its setter so that the change
// is seen by whatever follows the object.
template <class T>
static T readTransformPart(const json& j, T current, const FieldContext& ctx) {
  readField(j, current, ctx);
  return current;
}

// The object's own properties; false for any other key.
bool SceneLoader::readObjectProperty(GameObject& object, const std::string& key, const json& value,
                                     const FieldContext& at) {
  if (key == "name") readField(value, object.name, at);
  else if (key == "tag") {
    readField(value, object.tag, at);
    if (!engine_.layers().hasTag(object.tag)) at.fail("no tag \"" + object.tag + "\" in project.json");
  } else if (key == "layer") object.layer = readLayer(value, engine_.layers(), at);
  else if (key == "active") readField(value, object.activeSelf_, at);
  else if (key == "position") object.setLocalPosition(readTransformPart(value, object.localPosition(), at));
  else if (key == "rotation") object.setLocalRotation(readTransformPart(value, object.localRotation(), at));
  else if (key == "scale") object.setLocalScale(readTransformPart(value, object.localScale(), at));
  else return false;
  return true;
}

void SceneLoader::queueChildren(const json& owner, GameObject& object, const Pending& p, const FieldContext& ownerCtx,
                                std::shared_ptr<const std::string> ownerPointer, const std::string* file,
                                GameObject* fileRoot, std::shared_ptr<const TemplateChain> templates,
                                std::vector<Pending>& out) {
  auto children = owner.find("children");
  if (children == owner.end()) return;
  if (!children->is_array()) ownerCtx.at("children").fail("expected a list of objects");
  if (children->empty()) return;
  if (p.depth >= kMaxDepth)
    ownerCtx.at("children").fail("objects are nested more than " + std::to_string(kMaxDepth) + " deep");
  if (!ownerPointer) ownerPointer = std::make_shared<const std::string>(ownerCtx.fullPointer());
  // Sized once for the file's children: they are made one by one, later, from the work list.
  object.children_.reserve(object.children_.size() + children->size());
  for (std::size_t i = 0; i < children->size(); ++i)
    out.push_back({&(*children)[i], &object, ownerPointer, i, file, fileRoot, false, false, p.depth + 1, templates});
}

GameObject& SceneLoader::buildOne(const Pending& p) {
  const ObjectContext contexts(*this, p, p.fileRoot);
  const FieldContext& ctx = p.startsTemplate ? contexts.owner : contexts.object;
  const json& j = *p.object;
  if (!j.is_object()) ctx.fail("expected an object");
  std::vector<Pending> children;  // in file order
  GameObject* object = nullptr;
  try {
    if (j.contains("template")) {
      object = &buildFromTemplate(p, ctx, children);
    } else {
      object = &engine_.scene().createUnborn("", p.parent);
      if (!p.parent || p.loadRoot) builtRoots_.push_back(object);
      // A template's root object is where its own references start.
      GameObject* fileRoot = p.startsTemplate ? object : p.fileRoot;
      for (auto& [key, value] : j.items()) {
        if (key == "components" || key == "children" || key == "comment") continue;
        if (!readObjectProperty(*object, key, value, ctx.at(key))) ctx.at(key).fail("unknown key \"" + key + "\"");
      }
      if (object->name.empty()) ctx.at("name").fail("every object needs a name");
      // Components before children, so that the frame walks an object before what is below it.
      if (auto c = j.find("components"); c != j.end()) {
        if (fileRoot == p.fileRoot) {
          addComponents(*object, *c, ctx.at("components"));
        } else {
          const ObjectContext own(*this, p, fileRoot);
          addComponents(*object, *c, (p.startsTemplate ? own.owner : own.object).at("components"));
        }
      }
      std::shared_ptr<const std::string> ownerPointer = p.startsTemplate ? templateRootPointer_ : nullptr;
      queueChildren(j, *object, p, ctx, std::move(ownerPointer), p.file, fileRoot, p.templates, children);
    }
  } catch (const nlohmann::json::exception& e) {
    // Every access above is checked; this only turns a value the checks missed into the same
    // kind of error instead of ending the game.
    ctx.fail(std::string("unexpected value: ") + e.what());
  }
  ++built_;
  for (auto it = children.rbegin(); it != children.rend(); ++it) work_.push_back(std::move(*it));
  return *object;
}

void SceneLoader::holdTemplate(std::shared_ptr<const Template> source) {
  const Template* key = source.get();
  heldTemplates_.try_emplace(key, std::move(source));
}

std::shared_ptr<const SceneLoader::TemplateChain> SceneLoader::chainInside(
    const Template& source, std::shared_ptr<const TemplateChain> outer) {
  if (outer) return std::make_shared<const TemplateChain>(TemplateChain{source.file, std::move(outer)});
  auto& top = topChains_[&source];
  if (!top) top = std::make_shared<const TemplateChain>(TemplateChain{source.file, nullptr});
  return top;
}

// The template's own content first, then the keys written beside "template", which override
// the template's properties and add components and children.
GameObject& SceneLoader::buildFromTemplate(const Pending& p, const FieldContext& ctx, std::vector<Pending>& children) {
  const json& j = *p.object;
  const json& templateField = j["template"];
  if (!templateField.is_string()) ctx.at("template").fail("expected a text");
  const std::string& name = templateField.get_ref<const std::string&>();
  for (const TemplateChain* t = p.templates.get(); t; t = t->outer.get())
    if (t->file == name) {
      std::string chain = name;
      for (const TemplateChain* u = p.templates.get(); u; u = u->outer.get()) {
        chain = u->file + " > " + chain;
        if (u->file == name) break;
      }
      ctx.at("template").fail("template \"" + name + "\" includes itself: " + chain);
    }
  std::shared_ptr<Template> source;
  try {
    source = engine_.assets().load<Template>(name);
  } catch (const ContentError& e) {
    ctx.at("template").fail(std::string("cannot load template: ") + e.what());
  }
  holdTemplate(source);
  GameObject* object = &engine_.scene().createUnborn(source->name, p.parent);
  if (!p.parent || p.loadRoot) builtRoots_.push_back(object);
  auto inside = chainInside(*source, p.templates);
  FieldContext inner = contextFor(source->file, object);
  inner.pointer = *templateRootPointer_;
  const json& t = source->object;
  for (auto& [key, value] : t.items()) {
    if (key == "components" || key == "children" || key == "comment" || j.contains(key)) continue;
    if (key == "template") inner.at(key).fail("a template's own object cannot start from another template");
    if (!readObjectProperty(*object, key, value, inner.at(key))) inner.at(key).fail("unknown key \"" + key + "\"");
  }
  if (auto c = t.find("components"); c != t.end()) addComponents(*object, *c, inner.at("components"));
  queueChildren(t, *object, p, inner, templateRootPointer_, &source->file, object, inside, children);

  for (auto& [key, value] : j.items()) {
    if (key == "template" || key == "components" || key == "children" || key == "comment") continue;
    if (!readObjectProperty(*object, key, value, ctx.at(key))) ctx.at(key).fail("unknown key \"" + key + "\"");
  }
  if (object->name.empty()) ctx.at("name").fail("every object needs a name");
  if (auto c = j.find("components"); c != j.end()) addComponents(*object, *c, ctx.at("components"));
  queueChildren(j, *object, p, ctx, nullptr, p.file, p.fileRoot, p.templates, children);
  return *object;
}

void SceneLoader::addComponents(GameObject& object, const json& list, const FieldContext& ctx) {
  if (!list.is_array()) ctx.fail("expected a list of components");
  object.components_.reserve(object.components_.size() + list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    FieldContext at = ctx.at(i);
    const json& c = list[i];
    auto typeField = c.is_object() ? c.find("type") : c.end();
    if (typeField == c.end() || !typeField->is_string()) at.fail("each component needs a \"type\"");
    const std::string& type = typeField->get_ref<const std::string&>();
    auto component = engine_.registry().createWithFields(type, c, at);
    if (!component) at.at("type").fail("unknown component type \"" + type + "\"");
    if (auto enabled = c.find("enabled"); enabled != c.end()) {
      bool on = true;
      readField(*enabled, on, at.at("enabled"));
      component->setEnabled(on);
    }
    notePreparedTemplates(*component);
    object.addComponent(std::move(component), type);
  }
}

void SceneLoader::notePreparedTemplates(const Component& component) {
  std::vector<std::shared_ptr<const Template>> named;
  component.templatesToPrepare(named);
  for (auto& t : named)
    if (t && std::find(toPrepare_.begin(), toPrepare_.end(), t) == toPrepare_.end()) toPrepare_.push_back(std::move(t));
}

void SceneLoader::resolveReferences() { resolveSome([] { return true; }); }

bool SceneLoader::resolveSome(const std::function<bool()>& keepGoing) {
  // Deferred work may add more (a reference's check queues its own): an index loop.
  while (resolved_ < deferred_.size()) {
    auto resolve = deferred_[resolved_++];
    resolve();
    if (!keepGoing()) break;
  }
  if (resolved_ < deferred_.size()) return false;
  deferred_.clear();
  resolved_ = 0;
  return true;
}

std::vector<GameObject*> SceneLoader::finish() {
  // Comes before any lifecycle call, so a missing reference throws while the roots can still be
  // discarded unborn. The work list is not checked here: call finish once buildSome has returned
  // true.
  resolveReferences();
  // Taken out before the first object goes live, so the destructor no longer discards these roots,
  // even if a callback throws.
  auto roots = std::move(builtRoots_);
  builtRoots_.clear();
  for (GameObject* root : roots) engine_.scene().bringToLife(*root);
  return roots;
}

}  // namespace eng
