#pragma once
// The page listing the driving controls, drawn over everything else. Built in code from the
// bindings table on a canvas of its own and shown or hidden as a whole.
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace veh {

class HelpOverlay {
 public:
  void setShown(bool shown);
  bool shown() const { return shown_; }
  // The page's root object, or null when it has not been built (or its scene has gone).
  eng::GameObject* root() const { return root_.get(); }
  // Builds the page in the scene if the scene does not have it, and shows or hides it.
  void refresh(eng::Scene& scene);

 private:
  eng::GameObject& build(eng::Scene& scene);

  eng::Ref<eng::GameObject> root_;
  bool shown_ = false;
};

}  // namespace veh
