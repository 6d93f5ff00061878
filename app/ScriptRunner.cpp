/*
 * Parses a text script into commands, then plays them frame by frame through the host's callbacks.
 * Verbs, argument counts and numbers are checked while parsing, so run() can index the arguments
 * and convert them without checking again. Each tick first releases keys and advances holds, then
 * counts down a wait, then runs commands until a wait, a key, a click, a failure or the end stops
 * it. The first failure is kept and skips the remaining commands, while holds and key releases
 * already begun are still completed by later ticks.
 */
#include "app/ScriptRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace drift {
namespace {

// A verb has to be listed here to pass parsing, and needs its own branch in run(), which does
// nothing for a verb it does not match.
const char* const kVerbs[] = {"wait",          "click",         "key",        "hold", "autopilot", "expect-text",
                              "expect-active", "expect-value", "screenshot", "quit"};

// The empty result marks an unknown word. fromText refuses the line on it, so run() gets a real
// axis name.
std::string axisName(const std::string& word) {
  if (word == "throttle") return "Throttle";
  if (word == "brake") return "Brake";
  if (word == "steer") return "Steer";
  if (word == "handbrake") return "Handbrake";
  return "";
}

float parseNumber(const std::string& text, const std::string& where) {
  try {
    std::size_t used = 0;
    float value = std::stof(text, &used);
    // Trailing characters are refused: for "1.5s" stof uses 3 of 4 characters, and control falls
    // through to the same throw as for text that does not convert at all.
    if (used == text.size()) return value;
  } catch (...) {
  }
  throw std::runtime_error(where + ": \"" + text + "\" is not a number");
}

// A toggle reads true or false; a slider's number matches within a thousandth of the expected
// value, as a click lands on a pixel and not on an exact fraction of the bar.
bool valuesMatch(const std::string& value, const std::string& expected) {
  if (expected == "true" || expected == "false") return value == expected;
  try {
    float actual = std::stof(value), wanted = std::stof(expected);
    // The margin is absolute up to 1 and relative above it: an expected 0.5 allows 0.001 either
    // way, an expected 200 allows 0.2.
    return std::abs(actual - wanted) <= 1e-3f * std::max(1.0f, std::abs(wanted));
  } catch (...) {
    // A control whose value is not a number counts as a mismatch, so the script fails with a
    // message instead of an exception.
    return false;
  }
}

}  // namespace

ScriptRunner ScriptRunner::fromFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open script " + path);
  std::stringstream text;
  text << in.rdbuf();
  return fromText(path, text.str());
}

ScriptRunner ScriptRunner::fromText(const std::string& name, const std::string& text) {
  ScriptRunner runner;
  runner.name_ = name;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // Cuts at the first '#' wherever it stands, even inside quotes, so an expected text cannot
    // contain one.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    ScriptCommand command;
    command.line = number;
    // Blank and comment-only lines are dropped after being counted, which keeps the line numbers
    // in messages equal to those in the file.
    if (!(words >> command.verb)) continue;
    // A path with spaces in it ("Main Camera") is written in double quotes.
    std::string word;
    while (words >> std::quoted(word)) command.args.push_back(word);
    if (!command.args.empty()) {
      // Finds the raw text after the first argument, because splitting into words loses the
      // spacing inside it. The search starts behind the verb, so a path such as "text" is not
      // found within "expect-text". A closing quote after the path is stepped over, but quotes
      // around the remaining text stay part of it.
      auto first = line.find(command.args[0], line.find(command.verb) + command.verb.size());
      auto afterPath = first + command.args[0].size();
      if (afterPath < line.size() && line[afterPath] == '"') ++afterPath;
      auto restStart = line.find_first_not_of(" \t", afterPath);
      if (restStart != std::string::npos) {
        command.rest = line.substr(restStart);
        // The carriage return of a Windows line ending goes too, or it would count as part of the
        // expected text.
        while (!command.rest.empty() && (command.rest.back() == ' ' || command.rest.back() == '\t' || command.rest.back() == '\r'))
          command.rest.pop_back();
      }
    }
    std::string where = fmt::format("{}:{}", name, number);
    bool known = false;
    for (auto* verb : kVerbs) known = known || command.verb == verb;
    if (!known) throw std::runtime_error(where + ": unknown command \"" + command.verb + "\"");
    // Checks a minimum only; further arguments are let through.
    auto need = [&](std::size_t count, const char* usage) {
      if (command.args.size() < count) throw std::runtime_error(where + ": usage: " + usage);
    };
    if (command.verb == "wait") {
      need(1, "wait SECONDS");
      parseNumber(command.args[0], where);
    } else if (command.verb == "click") {
      need(1, "click PATH [X Y]");
      // X without Y is refused here, since run() would otherwise ignore it and click the centre.
      if (command.args.size() == 2) throw std::runtime_error(where + ": usage: click PATH [X Y]");
      for (std::size_t i = 1; i < command.args.size() && i < 3; ++i) parseNumber(command.args[i], where);
    } else if (command.verb == "key") {
      need(1, "key NAME");
    } else if (command.verb == "hold") {
      need(3, "hold throttle|brake|steer|handbrake VALUE SECONDS");
      if (axisName(command.args[0]).empty()) throw std::runtime_error(where + ": cannot hold \"" + command.args[0] + "\"");
      parseNumber(command.args[1], where);
      parseNumber(command.args[2], where);
    } else if (command.verb == "autopilot") {
      need(1, "autopilot on|off");
      if (command.args[0] != "on" && command.args[0] != "off") throw std::runtime_error(where + ": autopilot on|off");
    } else if (command.verb == "expect-text") {
      // Only the path is required: with no text after it, rest is empty and the label must read as
      // empty.
      need(1, "expect-text PATH TEXT");
    } else if (command.verb == "expect-active") {
      need(2, "expect-active PATH true|false");
      if (command.args[1] != "true" && command.args[1] != "false")
        throw std::runtime_error(where + ": expect-active PATH true|false");
    } else if (command.verb == "expect-value") {
      need(2, "expect-value PATH true|false|NUMBER");
      if (command.args[1] != "true" && command.args[1] != "false") parseNumber(command.args[1], where);
    } else if (command.verb == "screenshot") {
      need(1, "screenshot FILE.png");
    }
    runner.commands_.push_back(std::move(command));
  }
  return runner;
}

void ScriptRunner::fail(const ScriptCommand& command, const std::string& why) {
  if (failure_.empty()) failure_ = fmt::format("{}:{}: {} failed: {}", name_, command.line, command.verb, why);
  // Moving to the end stops the loop in tick() and lets finished() become true once holds and key
  // releases are done.
  next_ = commands_.size();
}

// Runs before the tick's commands, so a key pressed in one tick is released in the next, and a new
// hold loses no time in the tick that starts it.
void ScriptRunner::updateHolds(float dt, const ScriptActions& actions) {
  for (auto& key : pendingRelease_) actions.setKey(key, false);
  pendingRelease_.clear();
  for (auto& hold : holds_) {
    hold.left -= dt;
    // The tick in which a hold runs out sends 0 once, and the hold is then removed. At 60 frames a
    // second a hold of 0.03 s has 0.013 s left after one tick and sends its value, then falls
    // below zero and sends 0.
    actions.setAxis(hold.axis, hold.left > 0 ? hold.value : 0.0f);
  }
  std::erase_if(holds_, [](const Hold& h) { return h.left <= 0; });
}

// Looks at the whole script, whether already run or not, so the answer holds before the first
// tick.
bool ScriptRunner::takesScreenshots() const {
  return std::any_of(commands_.begin(), commands_.end(), [](const ScriptCommand& c) { return c.verb == "screenshot"; });
}

void ScriptRunner::tick(float dt, const ScriptActions& actions) {
  updateHolds(dt, actions);
  if (waitLeft_ > 0) {
    waitLeft_ -= dt;
    // A remainder of up to a microsecond counts as elapsed, so float rounding does not cost
    // another frame.
    if (waitLeft_ > 1e-6f) return;
    // Overshoot is dropped and not credited to the next wait. The commands after the wait run in
    // this same tick.
    waitLeft_ = 0;
  }
  while (next_ < commands_.size() && waitLeft_ <= 0 && failure_.empty()) {
    const ScriptCommand& command = commands_[next_++];
    run(command, actions);
    // A key press spans one frame: released on the next tick.
    if (command.verb == "key" || command.verb == "click") break;
  }
}

void ScriptRunner::run(const ScriptCommand& c, const ScriptActions& actions) {
  const auto& a = c.args;
  if (c.verb == "wait") {
    waitLeft_ = std::stof(a[0]);
  } else if (c.verb == "click") {
    // An unset click, autopilot or readValue becomes a script failure. The other callbacks are
    // called without this check, so the host has to supply them.
    if (!actions.click) return fail(c, "this game has no clickable controls");
    glm::vec2 at = a.size() >= 3 ? glm::vec2(std::stof(a[1]), std::stof(a[2])) : glm::vec2(0.5f);
    if (auto error = actions.click(a[0], at); !error.empty()) fail(c, error);
  } else if (c.verb == "key") {
    actions.setKey(a[0], true);
    pendingRelease_.push_back(a[0]);
  } else if (c.verb == "hold") {
    Hold hold{axisName(a[0]), std::stof(a[1]), std::stof(a[2])};
    actions.setAxis(hold.axis, hold.value);
    // One hold per axis. Otherwise an older, longer hold would take the axis back once the new one
    // ended, as with 5 seconds of throttle followed by 1 second at another value.
    std::erase_if(holds_, [&](const Hold& h) { return h.axis == hold.axis; });
    holds_.push_back(hold);
  } else if (c.verb == "autopilot") {
    if (!actions.autopilot) return fail(c, "no vehicle");
    if (auto error = actions.autopilot(a[0] == "on"); !error.empty()) fail(c, error);
  } else if (c.verb == "expect-text") {
    std::string text;
    if (auto error = actions.readLabel(a[0], text); !error.empty()) return fail(c, error);
    // Compares with rest and not with the split arguments, so inner spaces must match exactly.
    if (text != c.rest) fail(c, fmt::format("\"{}\" reads \"{}\", expected \"{}\"", a[0], text, c.rest));
  } else if (c.verb == "expect-active") {
    bool active = false;
    if (auto error = actions.readActive(a[0], active); !error.empty()) return fail(c, error);
    bool expected = a[1] == "true";
    if (active != expected) fail(c, fmt::format("\"{}\" is {}", a[0], active ? "active" : "inactive"));
  } else if (c.verb == "expect-value") {
    if (!actions.readValue) return fail(c, "this game has no controls with values");
    std::string value;
    if (auto error = actions.readValue(a[0], value); !error.empty()) return fail(c, error);
    if (!valuesMatch(value, a[1])) fail(c, fmt::format("\"{}\" holds {}, expected {}", a[0], value, a[1]));
  } else if (c.verb == "screenshot") {
    if (auto error = actions.screenshot(a[0]); !error.empty()) fail(c, error);
  } else if (c.verb == "quit") {
    actions.quit();
  }
}

}  // namespace drift
