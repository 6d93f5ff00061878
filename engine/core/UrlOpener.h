#pragma once
// Opens an outside address in the player's browser. Only http and https addresses without
// spaces or control characters are opened; anything else is refused with a logged warning,
// because an address reaches us from content and must never turn into a command. The opener
// runs xdg-open directly (no shell) and reaps it on a thread of its own, so no finished child
// is left behind. In a headless run nothing is opened: the address is logged instead.
#include <functional>
#include <string>

namespace eng {

class UrlOpener {
 public:
  enum class Outcome { Opened, Logged, Refused, Failed };

  static bool isOpenable(const std::string& url);
  // headless: log the address instead of opening it.
  static Outcome open(const std::string& url, bool headless);
  // Opens as the running engine would: logged when it is headless (or when there is none).
  static Outcome open(const std::string& url);
};

}  // namespace eng
