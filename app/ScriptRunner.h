#pragma once
// Plays a script of inputs, one command a line ('#' starts a comment):
//
//   wait SECONDS                     let that much frame time pass (real time; fixed when headless)
//   click PATH [X Y]                 press and release the control at PATH, at its centre or at
//                                    fractions X, Y of its rectangle from the bottom left (a
//                                    slider takes the value under that point)
//   key NAME                         press and release a key (Escape, Return, ...)
//   hold throttle|brake|steer|handbrake VALUE SECONDS
//                                    hold an input for that long; the script goes on at once,
//                                    so holds combine (follow them with a wait)
//   autopilot on|off
//   expect-text PATH TEXT            the label at PATH reads exactly TEXT
//   expect-active PATH true|false
//   expect-value PATH true|false|NUMBER
//                                    the toggle at PATH is on or off, the slider's value is NUMBER
//   screenshot FILE.png
//   quit
//
// Object paths are names from the scene root joined by '/', in double quotes when they hold a
// space ("Main Camera"). A failed expect stops the game
// with exit code 1 and a message naming the line.
#include <glm/vec2.hpp>

#include <functional>
#include <string>
#include <vector>

namespace drift {

struct ScriptCommand {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;
  std::string rest;  // everything after the first argument, for expect-text
};

// What the script can do to the game; the host fills these in.
struct ScriptActions {
  std::function<std::string(const std::string& path, glm::vec2 at)> click;  // error text, empty on success
  std::function<void(const std::string& key, bool down)> setKey;
  std::function<void(const std::string& axis, float value)> setAxis;
  std::function<std::string(bool on)> autopilot;                    // error text, empty on success
  std::function<std::string(const std::string& path, std::string& text)> readLabel;  // error text
  std::function<std::string(const std::string& path, bool& active)> readActive;      // error text
  std::function<std::string(const std::string& path, std::string& value)> readValue;  // error text
  std::function<std::string(const std::string& file)> screenshot;   // error text
  std::function<void()> quit;
};

class ScriptRunner {
 public:
  // Throws std::runtime_error naming the file and line for a command it does not know.
  static ScriptRunner fromFile(const std::string& path);
  static ScriptRunner fromText(const std::string& name, const std::string& text);

  // Runs the commands due this frame; dt is the frame's real time.
  void tick(float dt, const ScriptActions& actions);
  bool finished() const { return next_ >= commands_.size() && holds_.empty() && pendingRelease_.empty(); }
  bool failed() const { return !failure_.empty(); }
  bool takesScreenshots() const;
  const std::string& failure() const { return failure_; }

 private:
  void run(const ScriptCommand& command, const ScriptActions& actions);
  void fail(const ScriptCommand& command, const std::string& why);
  void updateHolds(float dt, const ScriptActions& actions);

  std::string name_;
  std::vector<ScriptCommand> commands_;
  std::size_t next_ = 0;
  float waitLeft_ = 0;
  struct Hold {
    std::string axis;
    float value;
    float left;
  };
  std::vector<Hold> holds_;
  std::vector<std::string> pendingRelease_;  // keys pressed last frame, released this one
  std::string failure_;
};

}  // namespace drift
