#pragma once
// The game's own folder (`--data-dir`): taken by one run at a time, brought up to date with what
// earlier versions left, and cleared of what killed runs left, before the game reads anything.
#include <string>

// The exit code of a run that finds its folder taken by another live run.
inline constexpr int kExitFolderInUse = 4;
// The exit code of a run whose progress cannot be saved.
inline constexpr int kExitNotSaved = 3;

// Ignores the file-size-limit signal (a write past the limit fails and is reported instead); locks
// `gameFolder` (a lock file in it, held until the process ends); moves the record, stored settings
// and events found where earlier versions kept them into the persistent data folder inside it;
// removes this program's stale temporaries; points the data folder there. Returns 0, or the exit
// code when the run must stop: kExitFolderInUse (another live run holds the folder; the message
// names its process), kExitNotSaved (the record is there but this user may not read it: nothing
// is written).
int OpenGameFolder(const std::string& gameFolder);

// The lock file's name inside the game's folder.
inline constexpr const char* kFolderLockName = "outpost.lock";
