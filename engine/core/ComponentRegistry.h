#pragma once
// Component types by the names content files use, with their field lists.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class ComponentRegistry {
 public:
  template <class T>
  void add(const std::string& name) {
    Entry entry;
    entry.create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (requires(FieldList<T>& f) { T::describeFields(f); }) {
      auto fields = std::make_shared<FieldList<T>>();
      T::describeFields(*fields);
      entry.apply = [fields](Component& c, const json& j, const FieldContext& ctx) {
        fields->apply(static_cast<T&>(c), j, ctx, {"type", "enabled"});
      };
    } else {
      entry.apply = [](Component&, const json& j, const FieldContext& ctx) {
        for (auto& [key, value] : j.items())
          if (key != "type" && key != "enabled") ctx.at(key).fail("no field \"" + key + "\"");
      };
    }
    entries_[name] = std::move(entry);
  }

  // A public operation that a control in content can call by name (see engine/ui/UiCall): no argument, or one
  // argument read from JSON like a field.
  template <class T>
  void addAction(const std::string& typeName, const std::string& action, void (T::*operation)()) {
    actions_[typeName][action] = [operation](Component& c, const json&) { (static_cast<T&>(c).*operation)(); };
  }
  template <class T, class Arg>
  void addAction(const std::string& typeName, const std::string& action, void (T::*operation)(Arg)) {
    using Value = std::remove_cvref_t<Arg>;
    actions_[typeName][action] = [operation, typeName, action](Component& c, const json& argument) {
      Value value{};
      FieldContext ctx;
      ctx.file = typeName + "." + action;
      try {
        readField(argument, value, ctx);
      } catch (const ContentError& e) {
        logBadArgument(typeName, action, e.what());
        return;
      }
      (static_cast<T&>(c).*operation)(value);
    };
  }
  bool hasAction(const std::string& typeName, const std::string& action) const;
  static void logBadArgument(const std::string& typeName, const std::string& action, const std::string& why);
  // Logs (does not throw) when the argument does not fit.
  void invokeAction(const std::string& typeName, const std::string& action, Component& target, const json& argument) const;

  bool has(std::string_view name) const { return entries_.find(std::string(name)) != entries_.end(); }
  // Null for an unknown name.
  std::unique_ptr<Component> create(std::string_view name) const;
  void applyFields(std::string_view name, Component& component, const json& fields, const FieldContext& ctx) const;
  std::vector<std::string> names() const;

 private:
  struct Entry {
    std::function<std::unique_ptr<Component>()> create;
    std::function<void(Component&, const json&, const FieldContext&)> apply;
  };
  std::map<std::string, Entry, std::less<>> entries_;
  using Action = std::function<void(Component&, const json&)>;
  std::map<std::string, std::map<std::string, Action>> actions_;
};

}  // namespace eng
