/*
 * Holds the version text as a compile-time constant.
 */
#pragma once

class Vexa_Version {
 public:
  static constexpr const char* version = "V1.0";
};
