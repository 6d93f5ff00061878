#pragma once
// Component types by the names content files use, with their field lists.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>

namespace eng {

class ComponentRegistry {
 public:
  template <class T>
  void add(const std::string& name) {
    Entry entry;
    entry.create = [] {
      auto component = std::make_unique<T>();
      component->template takeHooksOf<T>();
      return std::unique_ptr<Component>(std::move(component));
    };
    if constexpr (requires(FieldList<T>& f) { T::describeFields(f); }) {
      auto fields = std::make_shared<FieldList<T>>();
      T::describeFields(*fields);
      entry.apply = [fields](Component& c, const json& j, const FieldContext& ctx) {
        fields->apply(static_cast<T&>(c), j, ctx, {"type", "enabled"});
      };
      entry.preload = [fields](const json& j, Assets& assets) { fields->preloadAssets(j, assets); };
    } else {
      entry.apply = [](Component&, const json& j, const FieldContext& ctx) {
        for (auto& [key, value] : j.items())
          if (key != "type" && key != "enabled") ctx.at(key).fail("no field \"" + key + "\"");
      };
    }
    entries_[name] = std::move(entry);
  }

  // Operations content may call by name, from a control's onClick or onValueChanged (see
  // docs/control-bindings.md). One of four shapes, each registered the same way:
  //   void Op();                         nothing passed
  //   void Op(Value v);                  the call's "argument", else the control's new value
  //   void Op(Control& sender);          the control that was operated (a Button, Toggle, ...)
  //   void Op(Value v, Control& sender); both
  // Value is anything readField reads (int, float, bool, std::string, an enum...); Control is
  // any component type.
  template <class T, class... P>
  void addAction(const std::string& typeName, const std::string& action, void (T::*operation)(P...)) {
    actions_[typeName][action] = makeAction<T, P...>(typeName, action, operation);
  }
  bool hasAction(const std::string& typeName, const std::string& action) const;
  // Runs the operation; a value that does not fit or a sender of the wrong type is logged (a
  // control of a bad scene must not stop the game) and the operation is not called.
  void invokeAction(const std::string& typeName, const std::string& action, Component& target, const json& value,
                    Component* sender = nullptr) const;
  // Empty when a call with this value, from this sender (null: not checked), could run the
  // operation; else what is wrong with it. Loaders check every control's calls with it.
  std::string checkActionValue(const std::string& typeName, const std::string& action, const json& value,
                               const Component* sender = nullptr) const;
  static void logBadCall(const std::string& typeName, const std::string& action, const std::string& why);

  bool has(std::string_view name) const { return entries_.find(std::string(name)) != entries_.end(); }
  // Null for an unknown name.
  std::unique_ptr<Component> create(std::string_view name) const;
  void applyFields(std::string_view name, Component& component, const json& fields, const FieldContext& ctx) const;
  // create and applyFields with one look-up of the type; null for an unknown name.
  std::unique_ptr<Component> createWithFields(std::string_view name, const json& fields, const FieldContext& ctx) const;
  // Loads the assets a component's fields name that may be loaded off the main thread (a
  // background load's worker calls it; the registry does not change once the game runs).
  void preloadAssets(std::string_view name, const json& fields, Assets& assets) const;
  std::vector<std::string> names() const;

 private:
  struct Entry {
    std::function<std::unique_ptr<Component>()> create;
    std::function<void(Component&, const json&, const FieldContext&)> apply;
    std::function<void(const json&, Assets&)> preload;
  };
  std::map<std::string, Entry, std::less<>> entries_;
  struct Action {
    std::function<void(Component& target, const json& value, Component* sender)> run;
    std::function<std::string(const json& value, const Component* sender)> check;  // empty: the call fits
  };
  std::map<std::string, std::map<std::string, Action>> actions_;

  template <class P>
  static constexpr bool isSender = std::is_lvalue_reference_v<P> && std::is_base_of_v<Component, std::remove_cvref_t<P>>;

  template <class Value>
  static std::string readActionValue(const json& value, Value& out) {
    FieldContext ctx;  // only the problem is reported: the caller names the operation
    try {
      readField(value, out, ctx);
    } catch (const ContentError& e) {
      return value.is_null() ? "the operation needs a value and the control passes none" : e.problem();
    }
    return {};
  }
  // A sender of another type than the operation takes: what to tell the content's author.
  template <class Sender>
  static std::string checkSender(const Component* sender) {
    if (!sender || dynamic_cast<const Sender*>(sender)) return {};
    return "the operation takes a " + shortTypeName(typeid(Sender)) + " as its sender, not a " +
           shortTypeName(typeid(*sender));
  }
  static std::string shortTypeName(const std::type_info& type);
  template <class Sender>
  static Sender* senderAs(Component* sender, const std::string& typeName, const std::string& action) {
    auto* typed = dynamic_cast<Sender*>(sender);
    if (!typed) logBadCall(typeName, action, "the operation must be called by a control of its sender type");
    return typed;
  }

  template <class T, class... P>
  static Action makeAction(const std::string& typeName, const std::string& action, void (T::*operation)(P...)) {
    Action a;
    if constexpr (sizeof...(P) == 0) {
      a.run = [operation](Component& c, const json&, Component*) { (static_cast<T&>(c).*operation)(); };
      a.check = [](const json&, const Component*) { return std::string(); };
    } else if constexpr (sizeof...(P) == 1 && (isSender<P> && ...)) {
      using Sender = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<P...>>>;
      a.run = [operation, typeName, action](Component& c, const json&, Component* sender) {
        if (auto* s = senderAs<Sender>(sender, typeName, action)) (static_cast<T&>(c).*operation)(*s);
      };
      a.check = [](const json&, const Component* sender) { return checkSender<Sender>(sender); };
    } else if constexpr (sizeof...(P) == 1) {
      using Value = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<P...>>>;
      a.run = [operation, typeName, action](Component& c, const json& value, Component*) {
        Value v{};
        if (std::string why = readActionValue(value, v); !why.empty()) return logBadCall(typeName, action, why);
        (static_cast<T&>(c).*operation)(v);
      };
      a.check = [](const json& value, const Component*) {
        Value v{};
        return readActionValue(value, v);
      };
    } else {
      static_assert(sizeof...(P) == 2, "an operation takes at most a value and its sender");
      using Types = std::tuple<P...>;
      using Value = std::remove_cvref_t<std::tuple_element_t<0, Types>>;
      using SenderParam = std::tuple_element_t<1, Types>;
      static_assert(isSender<SenderParam>, "an operation's second parameter is the control that called it");
      using Sender = std::remove_cvref_t<SenderParam>;
      a.run = [operation, typeName, action](Component& c, const json& value, Component* sender) {
        Value v{};
        if (std::string why = readActionValue(value, v); !why.empty()) return logBadCall(typeName, action, why);
        if (auto* s = senderAs<Sender>(sender, typeName, action)) (static_cast<T&>(c).*operation)(v, *s);
      };
      a.check = [](const json& value, const Component* sender) {
        Value v{};
        if (std::string why = readActionValue(value, v); !why.empty()) return why;
        return checkSender<Sender>(sender);
      };
    }
    return a;
  }
};

}  // namespace eng
