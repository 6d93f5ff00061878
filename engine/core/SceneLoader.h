#pragma once
// Builds scene objects from the JSON of a scene or template file:
//
//   { "name": "Barrier", "tag": "Untagged", "layer": "Default", "active": true,
//     "position": [0, 0, 5], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "template": "templates/props/Cone.json",      (optional: start from a template)
//     "components": [ { "type": "BoxCollider", "size": [1, 1, 1] } ],
//     "children": [ ... ] }
//
// References inside a file are object paths: from the scene's roots for a scene ("Track/Spawn"),
// from the template's root object for a template ("Body/Wheels", "" for the root itself).
// Every fault throws ContentError with the file and the JSON pointer of the bad value: a
// template that includes itself (directly or through others) and objects nested deeper than
// kMaxDepth are named, never recursed into.
//
// Objects are built from a work list, one at a time, in the order of the file (an object,
// then its children), so a background load can build a few each frame (buildSome) and the
// depth of a file never reaches the C++ stack.
#include "engine/core/Fields.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Engine;
struct Template;

class SceneLoader {
 public:
  static constexpr int kMaxDepth = 100;  // objects below objects, templates' included

  SceneLoader(Engine& engine, std::string file);
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;
  ~SceneLoader();

  // Builds the objects of a scene file (its "objects" list) at the scene root, not yet alive.
  void buildScene(const json& sceneFile);
  // The same in steps: beginScene checks the file and lists its roots; each buildSome builds
  // objects until keepGoing() says stop after one (or all are built: then it returns true).
  // The loader keeps the JSON alive meanwhile.
  void beginScene(std::shared_ptr<const json> sceneFile);
  bool buildSome(const std::function<bool()>& keepGoing);
  std::size_t objectsBuilt() const { return built_; }
  // The roots built so far (a template's: its one root), until finish hands them over.
  const std::vector<GameObject*>& builtRoots() const { return builtRoots_; }
  // Hands over the scene file's JSON once the objects are built and alive, for the caller to
  // free where it costs the frame nothing.
  std::shared_ptr<const json> releaseSceneFile() { return std::move(sceneJson_); }

  // Builds a template's object tree under parent (null: the root), not yet alive.
  GameObject& buildTemplate(const Template& source, GameObject* parent);
  // The same in steps, with buildSome; the caller keeps the template alive meanwhile.
  void beginTemplate(const Template& source, GameObject* parent);
  // What the built components expect to instantiate when they start (see
  // Component::templatesToPrepare), each template once, in the order first named.
  const std::vector<std::shared_ptr<const Template>>& templatesToPrepare() const { return toPrepare_; }
  // Resolves the references between the built objects (throws ContentError naming a missing
  // one); finish does it too when it was not done. resolveSome does it in steps, as
  // buildSome builds: true once every reference is resolved.
  void resolveReferences();
  bool resolveSome(const std::function<bool()>& keepGoing);
  bool allResolved() const { return resolved_ == deferred_.size(); }
  // Runs created/enabled on every built root. After this the loader forgets the objects;
  // until then a failure (or the loader's end) discards them.
  std::vector<GameObject*> finish();

 private:
  struct TemplateChain;  // the templates the object being built is inside, innermost first
  struct RootIndex;
  // An object still to build. It names its place in the file by the pointer of the object
  // whose "children" hold it (shared by the siblings, made once per owner) and its index there;
  // a file's top objects ("objects" of a scene, "object" of a template) have no owner. A long
  // list of these waits at once (a scene's roots), so each is kept small and without text of
  // its own.
  struct Pending {
    const json* object;
    GameObject* parent;
    std::shared_ptr<const std::string> owner;
    std::size_t index;
    const std::string* file;  // the loader's scene file, or a held template's
    GameObject* fileRoot;     // the template root references start from; null in a scene file
    bool startsTemplate;      // the root object of a template file
    // The object a template is instantiated as: this load brings it to life (or discards it
    // on an error) even when it hangs under an object that is already live.
    bool loadRoot = false;
    int depth;
    std::shared_ptr<const TemplateChain> templates;
  };
  // The contexts of a pending object, from the root that names its file and its owner's
  // pointer down to the object itself; they refer to each other, so they stay where built.
  struct ObjectContext {
    FieldContext owner, list, object;
    ObjectContext(SceneLoader& loader, const Pending& p, GameObject* fileRoot);
    ObjectContext(const ObjectContext&) = delete;
    ObjectContext& operator=(const ObjectContext&) = delete;
  };

  static Pending templateTop(const Template& source, GameObject* parent);
  GameObject& buildOne(const Pending& p);
  void notePreparedTemplates(const Component& component);
  GameObject& buildFromTemplate(const Pending& p, const FieldContext& ctx, std::vector<Pending>& children);
  void queueChildren(const json& owner, GameObject& object, const Pending& p, const FieldContext& ownerCtx,
                     std::shared_ptr<const std::string> ownerPointer, const std::string* file, GameObject* fileRoot,
                     std::shared_ptr<const TemplateChain> templates, std::vector<Pending>& out);
  bool readObjectProperty(GameObject& object, const std::string& key, const json& value, const FieldContext& at);
  void addComponents(GameObject& object, const json& list, const FieldContext& ctx);
  FieldContext contextFor(const std::string& file, GameObject* fileRoot);
  GameObject* findFromSceneRoots(std::string_view path);
  void holdTemplate(std::shared_ptr<const Template> source);
  std::shared_ptr<const TemplateChain> chainInside(const Template& source, std::shared_ptr<const TemplateChain> outer);
  void discardBuilt();

  Engine& engine_;
  std::string file_;
  std::shared_ptr<const json> sceneJson_;
  // The JSON the work list points into, each template once.
  std::unordered_map<const Template*, std::shared_ptr<const Template>> heldTemplates_;
  const std::shared_ptr<const std::string> templateRootPointer_ = std::make_shared<const std::string>("/object");
  std::vector<Pending> work_;                                   // a stack: the next object is at the back
  std::size_t built_ = 0;
  std::vector<GameObject*> builtRoots_;
  std::vector<std::function<void()>> deferred_;
  std::size_t resolved_ = 0;  // deferred_ entries already run
  std::unique_ptr<RootIndex> rootIndex_;
  // A template's chain as seen from a scene's roots: the same for every instance of it there.
  std::unordered_map<const Template*, std::shared_ptr<const TemplateChain>> topChains_;
  std::vector<std::shared_ptr<const Template>> toPrepare_;
};

}  // namespace eng
