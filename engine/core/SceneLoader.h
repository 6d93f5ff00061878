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
// Every fault throws ContentError with the file and the JSON pointer of the bad value.
#include "engine/core/Fields.h"

#include <string>
#include <vector>

namespace eng {

class Engine;
struct Template;

class SceneLoader {
 public:
  SceneLoader(Engine& engine, std::string file);
  ~SceneLoader();

  // Builds the objects of a scene file (its "objects" list) at the scene root, not yet alive.
  void buildScene(const json& sceneFile);
  // Builds a template's object tree under parent (null: the root), not yet alive.
  GameObject& buildTemplate(const Template& source, GameObject* parent);
  // Resolves references, then runs created/enabled on every built root. After this the
  // loader forgets the objects; until then a failure discards them.
  std::vector<GameObject*> finish();

 private:
  GameObject& buildObject(const json& j, GameObject* parent, const std::string& pointer, const std::string& file,
                          GameObject* fileRoot, bool startsTemplate = false);
  bool readObjectProperty(GameObject& object, const std::string& key, const json& value, const FieldContext& at);
  void addComponents(GameObject& object, const json& list, const FieldContext& ctx);
  FieldContext contextFor(const std::string& file, GameObject* fileRoot);
  void discardBuilt();

  Engine& engine_;
  std::string file_;
  std::vector<GameObject*> builtRoots_;
  std::vector<std::function<void()>> deferred_;
};

}  // namespace eng
