#pragma once
// Where a car's per-car preference keys come from: the name of the car's root object (the
// object that carries its vehicle controller), followed by a suffix such as "EngineLevel".
// Parts below a car that has no controller (a test rig, a prop) use their hierarchy's top.
#include <string>
#include <string_view>

namespace eng {
class GameObject;
}

namespace upgrades {

const std::string& carRootName(const eng::GameObject& part);
std::string carKey(const eng::GameObject& part, std::string_view suffix);

// Logs a stored choice that names nothing on this car, once per bad value per holder, so a
// showroom that shows and hides the car again does not repeat it. The value is never written
// back: the store keeps it until the player chooses again.
class BadIndexLog {
 public:
  void report(const std::string& key, int value, int count, const char* what);
  void clear() { logged_ = false; }

 private:
  bool logged_ = false;
  int lastValue_ = 0;
  std::string lastKey_;
};

}  // namespace upgrades
