#include "app/game_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/save_and_load.h"
#include "engine/core/log.h"
#include "engine/core/storage.h"
#include "engine/sdk/analytics_client.h"

namespace {

std::string Trimmed(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The lock is held by an open descriptor for as long as the process lives; it goes with the
// process however it ends, so a killed run never leaves its folder locked.
struct FolderLock {
  std::string folder;
  int fd = -1;
};
FolderLock& Held() {
  static FolderLock lock;
  return lock;
}

// 0 when this process holds the folder (or it cannot be locked at all: then the writes themselves
// say whether the folder can be used); kExitFolderInUse when another live process holds it.
int LockFolder(const std::string& folder) {
  FolderLock& held = Held();
  if (held.fd >= 0 && held.folder == folder) return 0;
  if (held.fd >= 0) ::close(held.fd);
  held = {};
  const std::string path = folder + "/" + kFolderLockName;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    engine::Log::Warning("Cannot lock the game's folder '" + folder + "' (" + std::strerror(errno) +
                         "); nothing stops another run from using it at the same time.");
    return 0;
  }
  struct flock whole{};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  if (::fcntl(fd, F_SETLK, &whole) != 0) {
    if (errno != EACCES && errno != EAGAIN) {
      engine::Log::Warning("Cannot lock the game's folder '" + folder + "' (" + std::strerror(errno) +
                           "); nothing stops another run from using it at the same time.");
      ::close(fd);
      return 0;
    }
    struct flock holder{};
    holder.l_type = F_WRLCK;
    holder.l_whence = SEEK_SET;
    std::string who = "another process";
    if (::fcntl(fd, F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK && holder.l_pid > 0)
      who = "process " + std::to_string(holder.l_pid);
    ::close(fd);
    engine::Log::Error("The game's folder '" + folder + "' is in use by " + who +
                       " (another run of the game); this run stops without touching it.");
    return kExitFolderInUse;
  }
  // For a person looking at the folder: who holds it.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  held.folder = folder;
  held.fd = fd;
  return 0;
}

// Whether the record is there but this user may not read it (another user's file).
bool RecordDeniedToThisUser(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return false;
  }
  return errno == EACCES;
}

// Earlier versions kept the data folder's files in the game's folder itself, and the record beside
// it; each found there moves once into the data folder, never over a file already there and never
// a link.
void MoveFromEarlierPlaces(const std::string& gameFolder, const std::string& files) {
  struct Move {
    const char* what;
    std::string from, to;
  };
  const Move moves[] = {
      {"the save record", SaveAndLoad::SavePathFor(gameFolder), SaveAndLoad::SavePathFor(files)},
      {"the stored settings", gameFolder + "/" + engine::Settings::kFileName,
       files + "/" + engine::Settings::kFileName},
      {"the analytics events", gameFolder + "/" + engine::sdk::AnalyticsClient::kEventFileName,
       files + "/" + engine::sdk::AnalyticsClient::kEventFileName},
  };
  std::string moved, left;
  for (const Move& m : moves) {
    struct stat st{};
    if (::lstat(m.from.c_str(), &st) != 0) continue;
    std::string why;
    if (S_ISLNK(st.st_mode)) {
      why = "a link";
    } else if (!S_ISREG(st.st_mode)) {
      why = "not a regular file";
    } else if (engine::RenameNoReplace(m.from, m.to)) {
      moved += (moved.empty() ? "" : ", ") + std::string(m.what) + " ('" + m.from + "' to '" + m.to + "')";
      continue;
    } else {
      why = errno == EEXIST ? "'" + m.to + "' is there already" : std::string(std::strerror(errno));
    }
    left += (left.empty() ? "" : ", ") + std::string(m.what) + " ('" + m.from + "': " + why + ")";
  }
  if (moved.empty() && left.empty()) return;
  const std::string line =
      "Files from where earlier versions kept them: " + (moved.empty() ? std::string() : "moved " + moved) +
      (left.empty() ? std::string() : (moved.empty() ? "" : "; ") + ("left in place " + left)) + ".";
  if (left.empty()) {
    engine::Log::Info(line);
  } else {
    engine::Log::Warning(line);
  }
}

// A run killed while writing leaves its temporary; no later write reuses the name.
void RemoveStaleTemporaries(const std::string& gameFolder, const std::string& files) {
  const std::string record = SaveAndLoad::SavePathFor(files);
  const std::string earlierRecord = SaveAndLoad::SavePathFor(gameFolder);
  int removed = engine::RemoveStaleTemporaries(FolderOf(record), NameOf(record));
  removed += engine::RemoveStaleTemporaries(files, engine::Settings::kFileName);
  // Where earlier versions wrote.
  removed += engine::RemoveStaleTemporaries(FolderOf(earlierRecord), NameOf(earlierRecord));
  removed += engine::RemoveStaleTemporaries(gameFolder, engine::Settings::kFileName);
  if (removed > 0)
    engine::Log::Info("Removed " + std::to_string(removed) + " temporary file(s) left by interrupted saves.");
}

}  // namespace

int OpenGameFolder(const std::string& gameFolderGiven) {
  // A file-size limit would otherwise end the process in the middle of a write, with no message;
  // ignored, the write fails, the old file stays and the run reports it.
  std::signal(SIGXFSZ, SIG_IGN);

  const std::string gameFolder = Trimmed(gameFolderGiven);
  if (!engine::MakeDirectories(gameFolder))
    engine::Log::Error("Cannot create the game's folder '" + gameFolder + "'.");
  if (const int code = LockFolder(gameFolder)) return code;

  const std::string files = engine::DataFolder::FilesFolderOf(gameFolder);
  const std::string record = SaveAndLoad::SavePathFor(files);
  struct stat st{};
  const std::string used = ::lstat(record.c_str(), &st) == 0 ? record : SaveAndLoad::SavePathFor(gameFolder);
  if (RecordDeniedToThisUser(used)) {
    engine::Log::Error("Save file '" + used +
                       "' cannot be read by this user (permission denied); it is left as it is, and this "
                       "run writes nothing.");
    std::fflush(stdout);
    std::fprintf(stderr, "Not saved: the save record could not be read, so nothing was written.\n");
    return kExitNotSaved;
  }

  engine::MakeDirectories(files);  // SetPath below says so when it cannot be made
  MoveFromEarlierPlaces(gameFolder, files);
  engine::DataFolder::SetPath(files);
  RemoveStaleTemporaries(gameFolder, files);
  return 0;
}
