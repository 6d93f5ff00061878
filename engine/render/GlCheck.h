#pragma once
// GL reports faults through a sticky error flag rather than return values, so every place
// where a fault would leave the frame silently wrong drains the flag and logs what it held.
#include <string_view>

namespace eng {

class GlCheck {
 public:
  // Logs every pending GL error with the step that raised it; true when there was none.
  static bool ok(std::string_view step);
  static const char* errorName(unsigned error);
};

}  // namespace eng
