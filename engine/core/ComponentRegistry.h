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
};

}  // namespace eng
