/*
 * Runs OpenGameFolder on real files under a scratch root and checks what the call leaves on disk
 * and in the log. Each test lays out its files, opens the folder, then reads the result back. The
 * folder passed in is game, while the data belongs under game/files, so the tests compare the two
 * places. They cover moving old files, refusing to move, clearing temporaries and folder
 * permissions.
 */
#include "app/game_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/save_and_load.h"
#include "engine/core/log.h"
#include "engine/core/storage.h"
#include "engine/sdk/analytics_client.h"
#include "scratch_data_folder.h"

using engine::LogLevel;

namespace {

// Members initialise in declaration order: game is built from scratch and files from game, so
// neither may be moved above its source.
class GameFolderTest : public ::testing::Test {
 protected:
  testing_support::ScratchDataFolder scratch;
  engine::LogCapture log;
  // A game's folder inside the scratch root, so the places earlier versions used (the record
  // beside the folder) lie inside the root too.
  std::string game = scratch.Root() + "/game";
  std::string files = game + "/files";

  void Put(const std::string& path, const std::string& text) {
    // A failed ASSERT returns from this helper alone; the test is marked failed but goes on to its
    // next line.
    ASSERT_TRUE(engine::WriteNewFile(path, text));
  }
  std::string Read(const std::string& path) { return engine::ReadWholeFile(path).value_or("<missing>"); }
};

}  // namespace

TEST_F(GameFolderTest, RecordSettingsAndEventsMoveFromTheEarlierPlacesOnce) {
  const std::string oldRecord = SaveAndLoad::SavePathFor(game);
  std::filesystem::create_directories(game);
  Put(oldRecord, "record");
  Put(game + "/settings.json", "settings");
  Put(game + "/" + engine::sdk::AnalyticsClient::kEventFileName, "events");
  ASSERT_EQ(OpenGameFolder(game), 0);
  EXPECT_EQ(engine::DataFolder::Path(), files);
  // The name is joined to the folder's path with no separator, so the record lies beside files,
  // not in it.
  EXPECT_EQ(SaveAndLoad::SavePath(), game + "/filessaveAndLoad.Json");
  EXPECT_EQ(Read(SaveAndLoad::SavePath()), "record");
  EXPECT_EQ(Read(files + "/settings.json"), "settings");
  EXPECT_EQ(Read(engine::DataFolder::File(engine::sdk::AnalyticsClient::kEventFileName)), "events");
  EXPECT_FALSE(std::filesystem::exists(oldRecord));
  ASSERT_EQ(log.Count(LogLevel::Info), 1) << "one line says what moved";
  EXPECT_NE(log.Texts(LogLevel::Info)[0].find(oldRecord), std::string::npos);

  // Cleared so that the count below covers the second call alone.
  log.Clear();
  ASSERT_EQ(OpenGameFolder(game), 0);
  EXPECT_EQ(log.Lines().size(), 0u) << "nothing left to move";
  EXPECT_EQ(Read(SaveAndLoad::SavePath()), "record");
}

TEST_F(GameFolderTest, NothingMovesOverAFileOrThroughALink) {
  std::filesystem::create_directories(files);
  Put(SaveAndLoad::SavePathFor(game), "old record");
  Put(SaveAndLoad::SavePathFor(files), "new record");
  Put(scratch.Root() + "/target", "not ours");
  std::filesystem::create_symlink(scratch.Root() + "/target", game + "/settings.json");
  ASSERT_EQ(OpenGameFolder(game), 0);
  EXPECT_EQ(Read(SaveAndLoad::SavePathFor(files)), "new record");
  EXPECT_EQ(Read(SaveAndLoad::SavePathFor(game)), "old record") << "left where it was";
  EXPECT_TRUE(std::filesystem::is_symlink(game + "/settings.json"));
  // symlink_status does not follow links, so a link moved here would be noticed even if its target
  // were gone.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(files + "/settings.json")));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "left in place"));
}

TEST_F(GameFolderTest, StaleTemporariesOfOurOwnAreRemovedAndNothingElse) {
  std::filesystem::create_directories(files);
  const std::string record = SaveAndLoad::SavePathFor(files);
  Put(record, "record");
  // The suffix that marks a temporary has six characters after ".tmp."; "toolong1" below has eight
  // and must survive.
  Put(record + ".tmp.Ab3xY9", "half");
  Put(files + "/settings.json.tmp.000000", "half");
  Put(SaveAndLoad::SavePathFor(game) + ".tmp.qwerty", "half, where earlier versions wrote");
  Put(record + ".tmp.toolong1", "not our pattern");
  Put(files + "/notes.json.tmp.Ab3xY9", "not ours");
  Put(scratch.Root() + "/target", "not ours");
  // This name and the next fit the pattern, but a link and a directory must stay.
  std::filesystem::create_symlink(scratch.Root() + "/target", record + ".tmp.LINK12");
  std::filesystem::create_directory(record + ".tmp.DIR123");
  ASSERT_EQ(OpenGameFolder(game), 0);
  EXPECT_FALSE(std::filesystem::exists(record + ".tmp.Ab3xY9"));
  EXPECT_FALSE(std::filesystem::exists(files + "/settings.json.tmp.000000"));
  EXPECT_FALSE(std::filesystem::exists(SaveAndLoad::SavePathFor(game) + ".tmp.qwerty"));
  EXPECT_TRUE(std::filesystem::exists(record + ".tmp.toolong1"));
  EXPECT_TRUE(std::filesystem::exists(files + "/notes.json.tmp.Ab3xY9"));
  EXPECT_TRUE(std::filesystem::is_symlink(record + ".tmp.LINK12"));
  EXPECT_EQ(Read(scratch.Root() + "/target"), "not ours");
  EXPECT_TRUE(std::filesystem::is_directory(record + ".tmp.DIR123"));
  EXPECT_EQ(Read(record), "record");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Removed 3 temporary"));
}

TEST_F(GameFolderTest, FoldersTheGameCreatesAreTheOwnersAlone) {
  // With the mask at 0 the mode comes from the call alone; a mask of 077 would make even a 0777
  // request look like 0700. It is restored before the first ASSERT, which could return early and
  // leave it changed for the whole process.
  const mode_t before = ::umask(0);
  const int code = OpenGameFolder(game + "/deeper");
  ::umask(before);
  ASSERT_EQ(code, 0);
  for (const std::string& folder : {game, game + "/deeper", game + "/deeper/files"}) {
    struct stat st{};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0) << folder;
    // 07777 drops the file type but keeps the setuid, setgid and sticky bits, so those must be
    // clear too.
    EXPECT_EQ(st.st_mode & 07777, 0700u) << folder;
  }
}
