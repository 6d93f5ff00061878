#pragma once
// An exclusive hold on a profile folder, so that two running games never write one profile.
// It is an flock on DIR/prefs.lock: the kernel drops it when the process ends, however it
// ends, so a crashed game never leaves a stale lock behind (a pid file would).
#include <optional>
#include <string>

namespace eng {

class ProfileLock {
 public:
  // Null with `error` set when another process (or another store in this process) holds the
  // folder, or when the lock file cannot be made.
  static std::optional<ProfileLock> acquire(const std::string& profileDir, std::string& error);

  ProfileLock(ProfileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  ProfileLock& operator=(ProfileLock&& other) noexcept;
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;
  ~ProfileLock();

 private:
  explicit ProfileLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace eng
