#include "engine/prefs/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace eng {

std::optional<ProfileLock> ProfileLock::acquire(const std::string& profileDir, std::string& error) {
  const std::string path = profileDir + "/prefs.lock";
  // O_CLOEXEC: a program the game starts must not inherit the hold on the profile.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = fmt::format("cannot create the lock file {}: {}", path, std::strerror(errno));
    return std::nullopt;
  }
  // flock belongs to the open file description, so a second open in this same process is
  // refused too, as a second game would be.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK)
      error = fmt::format("another game is already running on profile {}", profileDir);
    else
      error = fmt::format("cannot lock {}: {}", path, std::strerror(err));
    return std::nullopt;
  }
  return ProfileLock(fd);
}

ProfileLock& ProfileLock::operator=(ProfileLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

ProfileLock::~ProfileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the flock
}

}  // namespace eng
