#pragma once
// Where a player's profile lives and how the game opens it.
#include "engine/prefs/SqlitePrefsStore.h"

#include <memory>
#include <string>

namespace drift {

// $XDG_DATA_HOME/drift, else ~/.local/share/drift.
std::string defaultProfileDir();

// Opens the profile's store and its log file; prints the store's notice (a damaged profile
// moved aside) to standard error and hands it to the caller, who shows it to the player. Null,
// with the reason printed, when it cannot be used.
std::unique_ptr<eng::SqlitePrefsStore> openProfile(const std::string& dir, std::string& notice);

}  // namespace drift
