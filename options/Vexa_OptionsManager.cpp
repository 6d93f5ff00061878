/*
 * Carries option values between the preferences store and the panel's widgets. Enabling the panel
 * reads the store and sets the widgets silently; a widget's bound operation writes its value to
 * the store and then raises a static event that carries no data, so handlers have to read the new
 * values back from the store. That makes the order in the operations matter: write first, raise
 * last. Controller type and quality level are also handed directly to the vehicle layer and the
 * engine, before the event goes out.
 */
#include "options/Vexa_OptionsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "profile/TypedPrefs.h"
#include "vehicle/MobileControllerSettings.h"

#include <array>
#include <string_view>

// Belongs to the class rather than to a panel, so handlers can subscribe before a panel exists and
// stay subscribed after it is gone.
Vexa_OptionsManager::OptionsChanged Vexa_OptionsManager::OnOptionsChanged;

namespace {

// Shared by the operation that writes the choice and the two functions that read it, so they
// cannot drift apart.
constexpr const char* kControllerTypeKey = "ControllerType";

struct NamedChoice {
  std::string_view name;
  int value;
};
// The numbers are what gets stored, so renumbering would change the meaning of choices already
// saved. The 0 to 3 range checks and the comparisons with 2 further down depend on them too.
constexpr std::array<NamedChoice, 4> kControllerTypes{{
    {"Touchscreen", 0}, {"Accelerometer", 1}, {"SteeringWheel", 2}, {"Joystick", 3}}};
// These are the engine's quality level indices: SetQuality passes them to setLevel and
// showQualityLevel compares them with level().
constexpr std::array<NamedChoice, 3> kQualityLevels{{{"Low", 0}, {"Medium", 1}, {"High", 2}}};

// Exact, case-sensitive match: "Low" gives 0, while "low" gives -1. Callers take a negative result
// as no choice.
template <std::size_t N>
int choiceNamed(const std::array<NamedChoice, N>& choices, std::string_view name) {
  for (const NamedChoice& c : choices)
    if (c.name == name) return c.value;
  return -1;
}

// Notifying: a toggle switched off here runs its own bound operation, which sees it off and
// stops there, so the choice never loops.
void setOn(const eng::Ref<eng::Toggle>& toggle, bool on) {
  if (eng::Toggle* t = toggle.get()) t->setIsOn(on);
}

// The silent counterpart of setOn, for display only: a notification here would run the bound
// operation and store the shown value again. An unset reference is skipped, as in setOn.
void showOn(const eng::Ref<eng::Toggle>& toggle, bool on) {
  if (eng::Toggle* t = toggle.get()) t->setIsOnWithoutNotify(on);
}

}  // namespace

void Vexa_OptionsManager::describeFields(eng::FieldList<Vexa_OptionsManager>& f) {
  f.add("touch", &Vexa_OptionsManager::touch)
      .add("tilt", &Vexa_OptionsManager::tilt)
      .add("joystick", &Vexa_OptionsManager::joystick)
      .add("steeringWheel", &Vexa_OptionsManager::steeringWheel)
      .add("low", &Vexa_OptionsManager::low)
      .add("med", &Vexa_OptionsManager::med)
      .add("high", &Vexa_OptionsManager::high)
      .add("antiAliasing", &Vexa_OptionsManager::antiAliasing)
      .add("shadows", &Vexa_OptionsManager::shadows)
      .add("drawDistance", &Vexa_OptionsManager::drawDistance)
      .add("masterVolume", &Vexa_OptionsManager::masterVolume)
      .add("musicVolume", &Vexa_OptionsManager::musicVolume);
}

void Vexa_OptionsManager::onEnabled() { showStoredOptions(); }

// Showing what is stored is not the player choosing it again: the controls are set without
// notifying, so opening the panel stores nothing, switches nothing and raises nothing.
void Vexa_OptionsManager::showStoredOptions() {
  eng::PrefsStore& prefs = eng::activePrefs();
  showControllerType();
  showQualityLevel();
  // The fallbacks describe a player who has stored nothing yet: anti-aliasing shows as on, shadows
  // as off.
  if (antiAliasing) antiAliasing->setIsOnWithoutNotify(TypedPrefs::LoadBool("AntiAliasing", true));
  if (shadows) shadows->setIsOnWithoutNotify(TypedPrefs::LoadBool("Shadows", false));
  // Stored as an integer, and the fallback of 300 has to equal the one in
  // Vexa_QualitySettingsApplier::Check, or the slider would show a distance other than the one in
  // use.
  if (drawDistance) drawDistance->setValueWithoutNotify(float(prefs.getInt("DrawDistance", 300)));
  // One message covers both sliders, but a missing one does not stop the other from being filled
  // below.
  if (!masterVolume || !musicVolume)
    eng::log::errorf("Vexa_OptionsManager on \"{}\": masterVolume and musicVolume must name the two volume sliders",
                     gameObject().path());
  if (masterVolume) masterVolume->setValueWithoutNotify(prefs.getFloat("MasterVolume", 1.0f));
  if (musicVolume) musicVolume->setValueWithoutNotify(prefs.getFloat("MusicVolume", 1.0f));
}

void Vexa_OptionsManager::showControllerType() {
  // The three basic toggles are handled as a set: with one of them missing, or with mobile
  // controls off, none is touched.
  if (!touch || !tilt || !joystick || !veh::MobileControllerSettings::mobileControlsEnabled()) return;
  int type = eng::activePrefs().getInt(kControllerTypeKey, 0);
  // The steering wheel has no field of its own in the original panel, so without one a stored
  // 2 (or any unknown number) leaves the toggles as the scene has them.
  if (type == 2 && !steeringWheel) return;
  // Without this check a stored 7 would fail all four comparisons below and leave the panel with
  // no controller selected.
  if (type < 0 || type > 3) return;
  showOn(touch, type == 0);
  showOn(tilt, type == 1);
  showOn(steeringWheel, type == 2);
  showOn(joystick, type == 3);
}

void Vexa_OptionsManager::showQualityLevel() {
  // Read from the engine, not from the preferences, so the panel shows the level really in force.
  // A level above 2 has no toggle here and changes nothing.
  int level = eng::QualitySettings::level();
  if (level < 0 || level > 2) return;
  showOn(low, level == 0);
  showOn(med, level == 1);
  showOn(high, level == 2);
}

void Vexa_OptionsManager::SetControllerType(eng::Toggle& toggle) {
  // Bound to onValueChanged: the click has already flipped the toggle. Off now means it was
  // the chosen one; that click only switches it off.
  if (!toggle.isOn()) return;
  // The choice comes from the object's name, not from which field refers to it, so a
  // steering-wheel toggle works even when the steeringWheel field is unset.
  int type = choiceNamed(kControllerTypes, toggle.gameObject().name);
  if (type >= 0) {
    eng::activePrefs().setInt(kControllerTypeKey, type);
    veh::MobileControllerSettings::setControllerType(type);
    // "Joystick" gives 3, so joystick stays on and the others go off. "SteeringWheel" gives 2, and
    // without its field the three other toggles keep their state.
    bool exclusive = type != 2 || steeringWheel;  // without the field the original leaves them be
    if (exclusive) {
      setOn(touch, type == 0);
      setOn(tilt, type == 1);
      setOn(steeringWheel, type == 2);
      setOn(joystick, type == 3);
    }
  }
  // Reached for an unknown name as well: nothing is stored then, but handlers still run.
  raiseOptionsChanged();
}

// Follows the same pattern as SetControllerType, except that the level goes to the engine and is
// not written to the preferences here.
void Vexa_OptionsManager::SetQuality(eng::Toggle& toggle) {
  if (!toggle.isOn()) return;
  int level = choiceNamed(kQualityLevels, toggle.gameObject().name);
  if (level >= 0) {
    eng::QualitySettings::setLevel(level);
    setOn(low, level == 0);
    setOn(med, level == 1);
    setOn(high, level == 2);
  }
  raiseOptionsChanged();
}

// Only stores the number; the listener's volume changes when a handler of the event reads it back.
void Vexa_OptionsManager::SetMasterVolume(eng::Slider& slider) {
  eng::activePrefs().setFloat("MasterVolume", slider.value());
  raiseOptionsChanged();
}

void Vexa_OptionsManager::SetMusicVolume(eng::Slider& slider) {
  eng::activePrefs().setFloat("MusicVolume", slider.value());
  raiseOptionsChanged();
}

void Vexa_OptionsManager::SetDrawDistance(eng::Slider& slider) {
  // A slider at 299.9 stores 299. Readers use getInt on this key, so it has to be written as an
  // integer.
  eng::activePrefs().setInt("DrawDistance", int(slider.value()));  // truncated toward zero
  raiseOptionsChanged();
}

// Shared body of the on/off options. Unlike the exclusive choices, switching off is a value of its
// own here, so both states are stored and raised.
void Vexa_OptionsManager::storeBoolAndRaise(const char* key, const eng::Toggle& toggle) {
  TypedPrefs::StoreBool(key, toggle.isOn());
  raiseOptionsChanged();
}

void Vexa_OptionsManager::SetLensFlare(eng::Toggle& toggle) { storeBoolAndRaise("LensFlare", toggle); }
void Vexa_OptionsManager::SetBloom(eng::Toggle& toggle) { storeBoolAndRaise("Bloom", toggle); }
void Vexa_OptionsManager::SetMotionBlur(eng::Toggle& toggle) { storeBoolAndRaise("MotionBlur", toggle); }
void Vexa_OptionsManager::SetAO(eng::Toggle& toggle) { storeBoolAndRaise("AO", toggle); }
void Vexa_OptionsManager::SetAntiAliasing(eng::Toggle& toggle) { storeBoolAndRaise("AntiAliasing", toggle); }
void Vexa_OptionsManager::SetShadows(eng::Toggle& toggle) { storeBoolAndRaise("Shadows", toggle); }
void Vexa_OptionsManager::SetRTReflections(eng::Toggle& toggle) { storeBoolAndRaise("RTReflections", toggle); }
void Vexa_OptionsManager::SetSSR(eng::Toggle& toggle) { storeBoolAndRaise("SSR", toggle); }

// Stores nothing; it makes the handlers apply the stored values once more.
void Vexa_OptionsManager::OnUpdate() { raiseOptionsChanged(); }

void Vexa_OptionsManager::QuitGame() {
  eng::log::info("Quitting");
  // Without a running engine only the log line remains.
  if (eng::Engine::exists()) eng::Engine::get().requestQuit();
}

// Static, so it needs no panel. With nothing stored it sets type 0, the touchscreen; a number
// outside 0 to 3 leaves the vehicle layer's current type alone.
void Vexa_OptionsManager::applyStoredControllerType() {
  int type = eng::activePrefs().getInt(kControllerTypeKey, 0);
  if (type >= 0 && type <= 3) veh::MobileControllerSettings::setControllerType(type);
}

void Vexa_OptionsManager::raiseOptionsChanged() {
  if (OnOptionsChanged.hasHandlers()) OnOptionsChanged.raise();
}
