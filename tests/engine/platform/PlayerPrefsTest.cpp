/*
 * Runs the preference store against real SQLite files in temporary folders: values and types,
 * deletion, lazy opening, damaged or unusable files, and a writer that is killed. PlayerPrefs is
 * reached through static calls, so one open store is shared by the fixture and the test bodies. A
 * test that prepares files by hand first closes that store, changes the files, then opens the
 * folder and looks at the keys, the set-aside copies, the logged errors and the damage notice.
 * Closing and reopening is how the tests tell what reached the disk from what the session merely
 * remembers.
 */
#include "engine/platform/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/platform/PlatformTestSupport.h"
#include "engine/platform/UserData.h"

namespace engine {
namespace {

using platform_test::LogRecorder;
using platform_test::ReadBytes;
using platform_test::TempFolder;
using platform_test::WriteBytes;

// Gives each test an empty store in a folder of its own. The echo setting and the open store are
// global, so TearDown puts both back for the next test.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    ASSERT_TRUE(PlayerPrefs::Open(folder_.path()));
  }
  void TearDown() override {
    // Closed here because folder_ is destroyed after TearDown and deletes the files the connection
    // would still hold.
    PlayerPrefs::Close();
    Log::SetEcho(true);
  }

  // The suffix selects a companion file: File("-wal") is prefs.sqlite-wal, the write-ahead log
  // SQLite keeps beside the database.
  std::filesystem::path File(const std::string& suffix = "") const {
    return folder_.path() / ("prefs.sqlite" + suffix);
  }

  TempFolder folder_;
};

// Builds a database file by hand, as another program (or an older build) might have left it.
void MakeDatabase(const std::filesystem::path& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // sqlite3_exec runs all statements of a semicolon-separated string, so a case can create a
  // table, set the version and insert a row in one call.
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST_F(PlayerPrefsTest, ValuesOfEachTypeRoundTripAndSurviveAReopen) {
  const std::vector<int> ints = {0, 1, -1, INT_MAX, INT_MIN};
  // Values that a detour through text or a careless conversion would change: negative zero, a
  // number near the top of the range, the smallest denormal and infinity.
  const std::vector<float> floats = {0.5f, -0.0f, 3.4e38f, std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::infinity()};
  // The length is passed explicitly for the string with a NUL inside, because the constructor from
  // a plain literal would stop after "a".
  const std::vector<std::string> strings = {"", "1", "您已同意上述协议和政策中的全部内容",
                                            std::string("a\0b", 3), std::string(100000, 'z')};
  // Keys are data, never SQL.
  const auto key = [](const char* type, std::size_t i) {
    // The type letter and index at the end keep the keys apart, so "i0" and "f0" are two entries.
    return std::string("'); DROP TABLE prefs; --") + type + std::to_string(i);
  };

  for (std::size_t i = 0; i < ints.size(); ++i)
    ASSERT_TRUE(PlayerPrefs::SetInt(key("i", i), ints[i]));
  for (std::size_t i = 0; i < floats.size(); ++i)
    ASSERT_TRUE(PlayerPrefs::SetFloat(key("f", i), floats[i]));
  for (std::size_t i = 0; i < strings.size(); ++i)
    ASSERT_TRUE(PlayerPrefs::SetString(key("s", i), strings[i]));
  // Kept out of the floats table because NaN compares unequal to itself, so the EXPECT_EQ there
  // would fail even on a correct value.
  ASSERT_TRUE(PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));

  // The first pass reads in the session that wrote the values. It ends by closing and reopening,
  // so the second pass reads what the file holds.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "same session" : "after reopening");
    for (std::size_t i = 0; i < ints.size(); ++i)
      EXPECT_EQ(PlayerPrefs::GetInt(key("i", i), 42), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) {
      const float value = PlayerPrefs::GetFloat(key("f", i), 42.0f);
      EXPECT_EQ(value, floats[i]);
      // -0.0f == 0.0f is true, so the comparison above would miss a lost sign.
      EXPECT_EQ(std::signbit(value), std::signbit(floats[i]));
    }
    for (std::size_t i = 0; i < strings.size(); ++i)
      EXPECT_EQ(PlayerPrefs::GetString(key("s", i), "d"), strings[i]);
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1.0f)));
    EXPECT_EQ(PlayerPrefs::TypeOf(key("i", 0)), PrefType::Int);
    EXPECT_EQ(PlayerPrefs::TypeOf(key("f", 0)), PrefType::Float);
    EXPECT_EQ(PlayerPrefs::TypeOf(key("s", 0)), PrefType::String);
    // 5 ints, 5 floats, 5 strings and the NaN entry make 16 keys.
    EXPECT_EQ(PlayerPrefs::Keys().size(), ints.size() + floats.size() + strings.size() + 1);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder_.path()));
  }
}

// Setting a key replaces its value and its type together. Nothing is converted on reading: the
// string "7" does not read as the int 7, and the getter hands back the caller's default instead.
TEST_F(PlayerPrefsTest, AKeyHoldsOneTypeAndOtherGettersReturnTheirDefault) {
  ASSERT_TRUE(PlayerPrefs::SetInt("k", 7));
  EXPECT_EQ(PlayerPrefs::GetFloat("k", -1.0f), -1.0f);
  EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");

  ASSERT_TRUE(PlayerPrefs::SetFloat("k", 2.5f));
  EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("k"), 2.5f);

  ASSERT_TRUE(PlayerPrefs::SetString("k", "7"));
  EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("k", -1.0f), -1.0f);
  EXPECT_TRUE(PlayerPrefs::HasKey("k"));
  EXPECT_EQ(PlayerPrefs::Keys(), std::vector<std::string>{"k"});

  // Absent keys read as the default, or the type's zero.
  EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("absent"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetString("absent"), "");
  // A getter cannot tell an absent key from a stored zero; TypeOf can, by returning nullopt.
  EXPECT_EQ(PlayerPrefs::TypeOf("absent"), std::nullopt);
}

TEST_F(PlayerPrefsTest, HasDeleteDeleteAllAndSortedKeys) {
  for (const char* key : {"b", "Level10", "_ZkPrivacyAgree_", "Level02", "关卡", "a"}) {
    ASSERT_TRUE(PlayerPrefs::SetInt(key, 1));
  }
  // Sorted by byte, not by alphabet: 'L' is 0x4C, '_' is 0x5F, 'a' is 0x61, and the UTF-8 of the
  // Chinese key starts at 0xE5. Capitals therefore come before the underscore and small letters
  // after it.
  EXPECT_EQ(PlayerPrefs::Keys(),
            (std::vector<std::string>{"Level02", "Level10", "_ZkPrivacyAgree_", "a", "b", "关卡"}));

  EXPECT_TRUE(PlayerPrefs::DeleteKey("Level10"));
  // Deleting a key that is not there counts as success; false is left for a store that cannot be
  // used.
  EXPECT_TRUE(PlayerPrefs::DeleteKey("never there"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Level10"));
  EXPECT_TRUE(PlayerPrefs::HasKey("Level02"));

  EXPECT_TRUE(PlayerPrefs::DeleteAll());
  EXPECT_TRUE(PlayerPrefs::Keys().empty());
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(folder_.path()));
  EXPECT_TRUE(PlayerPrefs::Keys().empty());
  EXPECT_FALSE(PlayerPrefs::HasKey("Level02"));
}

TEST_F(PlayerPrefsTest, OpensLazilyInTheUserDataFolder) {
  // With the fixture's store still open, SetInt would write there and the lazy path would not run.
  // The override must also be in place before that first write, since the write itself opens the
  // store.
  PlayerPrefs::Close();
  TempFolder data;
  ASSERT_TRUE(UserData::SetOverride(data.path()));
  ASSERT_TRUE(PlayerPrefs::SetInt("Level02", 1));
  EXPECT_TRUE(std::filesystem::exists(data.path() / "prefs.sqlite"));
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(data.path()));
  EXPECT_EQ(PlayerPrefs::GetInt("Level02"), 1);
}

TEST_F(PlayerPrefsTest, AStoreThatIsNotUsableIsSetAsideWithItsBytesAndANewOneBegins) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
  };
  const std::vector<Case> cases = {
      {"garbage bytes, with a write-ahead log beside them",
       [](const auto& path) {
         // The explicit length of 25 keeps the NUL and the byte after it: 2 + 21 + 2.
         WriteBytes(path, std::string("\x01\xffnot a database at all\0\x7f", 25));
         WriteBytes(path.string() + "-wal", "log of the damaged file");
       }},
      {"another program's database",
       [](const auto& path) { MakeDatabase(path, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
      {"a preference table of another shape",
       [](const auto& path) {
         // This table has two columns, while the store's own rows take three values: key, type
         // name and value.
         MakeDatabase(path,
                      "CREATE TABLE prefs (key TEXT PRIMARY KEY, value); PRAGMA user_version = 1;"
                      "INSERT INTO prefs VALUES ('Level02', 1)");
       }},
      {"a damaged page",
       [](const auto& path) {
         ASSERT_TRUE(PlayerPrefs::Open(path.parent_path()));
         // 300 values of 100 bytes come to over 30000 bytes, enough to pass the four pages of 4096
         // checked below. The store is closed before its file is read, so that the rows are in the
         // main file and not in the log.
         for (int i = 0; i < 300; ++i)
           PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
         PlayerPrefs::Close();
         std::string bytes = ReadBytes(path);
         ASSERT_GT(bytes.size(), 4u * 4096);
         // Overwrites the third page, bytes 8192 to 12287. The file header in the first page stays
         // intact, so the damage lies deeper than the start of the file.
         bytes.replace(2 * 4096, 4096, std::string(4096, 'Z'));
         WriteBytes(path, bytes);
         std::filesystem::remove(path.string() + ".last-good");  // this case is about having no copy
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::Close();
    TempFolder folder;
    const std::filesystem::path path = folder.path() / "prefs.sqlite";
    c.make(path);
    // An earlier set-aside copy is never overwritten.
    WriteBytes(folder.path() / "prefs.sqlite.corrupt-1", "older copy");
    // Read before Open, which moves these files away. ReadBytes gives an empty string for a
    // missing file, and that is how the cases without a log skip the log check below.
    const std::string original = ReadBytes(path);
    const std::string original_wal = ReadBytes(path.string() + "-wal");

    LogRecorder recorder;
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    // Number 1 is taken by the older copy, so the next free number is used.
    const std::filesystem::path aside = folder.path() / "prefs.sqlite.corrupt-2";
    // Compared inside EXPECT_TRUE so that a failure prints the message and not thousands of raw
    // bytes.
    EXPECT_TRUE(ReadBytes(aside) == original) << "the set-aside copy differs from the original";
    if (!original_wal.empty()) {
      EXPECT_EQ(ReadBytes(aside.string() + "-wal"), original_wal);
    }
    EXPECT_EQ(ReadBytes(folder.path() / "prefs.sqlite.corrupt-1"), "older copy");
    ASSERT_EQ(recorder.Errors().size(), 1u);
    EXPECT_NE(recorder.Errors()[0].find(aside.string()), std::string::npos) << recorder.Errors()[0];
    EXPECT_EQ(PlayerPrefs::TakeDamageNotice(), PrefsDamage::kLost);

    EXPECT_TRUE(PlayerPrefs::Keys().empty());
    ASSERT_TRUE(PlayerPrefs::SetInt("Level02", 1));
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_EQ(PlayerPrefs::GetInt("Level02"), 1);
    // The replacement store must open cleanly the second time: no further set-aside copy and no
    // second error.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "prefs.sqlite.corrupt-3"));
    EXPECT_EQ(recorder.Errors().size(), 1u);
    PlayerPrefs::Close();
  }
}

// Each kind of damage a store meets in the field — a file cut short, overwritten, emptied, or a damaged
// write-ahead log — is set aside and the best sound state comes back, and the player is to be told once.
TEST_F(PlayerPrefsTest, ADamagedStoreIsSetAsideAndItsLastGoodStateComesBack) {
  using Keys = std::vector<std::string>;
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
    Keys kept;
  };
  // Level04 and Level05 are committed after the last open, one transaction each, and left in the log as
  // a killed run leaves them; the last frame of the log (Level05's) is then damaged.
  const auto damage_log = [](const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Closing the last connection normally moves the log into the main file and deletes it. This
    // setting turns that off, so the log stays behind.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    for (const char* key : {"Level04", "Level05"}) {
      const std::string sql = std::string("INSERT INTO prefs VALUES ('") + key + "', 'int', 1)";
      EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    std::string log = ReadBytes(path.string() + "-wal");
    // A log file is a 32-byte header followed by frames, each a 24-byte frame header and one
    // 4096-byte page.
    const size_t frame = 24 + 4096;
    ASSERT_GE(log.size(), 32 + 2 * frame);
    // Start of the last whole frame. With two frames the log has 32 + 2 * 4120 = 8272 bytes, and
    // the result is 32 + 1 * 4120 = 4152.
    const size_t last = 32 + ((log.size() - 32) / frame - 1) * frame;
    // Changes 8 bytes inside the page data without changing the file's length. The frame's
    // checksum no longer matches, so recovery ends at the frame before it: Level04 is kept and
    // Level05 is lost.
    log.replace(last + 24 + 100, 8, "DAMAGED!");
    WriteBytes(path.string() + "-wal", log);
  };
  const std::vector<Case> cases = {
      {"cut to half its length",
       [](const auto& path) {
         WriteBytes(path, ReadBytes(path).substr(0, std::filesystem::file_size(path) / 2));
       },
       {"Level02", "Level03"}},
      {"overwritten",
       [](const auto& path) { WriteBytes(path, std::string(9000, '\x5a')); },
       {"Level02", "Level03"}},
      {"zero length", [](const auto& path) { WriteBytes(path, ""); }, {"Level02", "Level03"}},
      {"a damaged write-ahead log", damage_log, {"Level02", "Level03", "Level04"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::Close();
    TempFolder folder;
    const std::filesystem::path path = folder.path() / "prefs.sqlite";
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    ASSERT_TRUE(PlayerPrefs::SetInt("Level02", 1));
    ASSERT_TRUE(PlayerPrefs::SetInt("Level03", 1));
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));  // this open's last good copy holds both
    PlayerPrefs::Close();
    c.damage(path);
    // This is the main file alone. In the log case it is undamaged itself, and it must still be
    // set aside unchanged.
    const std::string damaged = ReadBytes(path);

    LogRecorder recorder;
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_EQ(PlayerPrefs::Keys(), c.kept);
    EXPECT_TRUE(ReadBytes(folder.path() / "prefs.sqlite.corrupt-1") == damaged) << "not kept byte for byte";
    ASSERT_EQ(recorder.Errors().size(), 1u);
    EXPECT_NE(recorder.Errors()[0].find("prefs.sqlite.corrupt-1"), std::string::npos) << recorder.Errors()[0];
    EXPECT_EQ(PlayerPrefs::TakeDamageNotice(), PrefsDamage::kRestored);
    // Taking the notice clears it, so a second call in the same session gets kNone.
    EXPECT_EQ(PlayerPrefs::TakeDamageNotice(), PrefsDamage::kNone) << "told once";

    // The restored store must accept writes and keep them, and opening it again must not report
    // the old damage.
    ASSERT_TRUE(PlayerPrefs::SetInt("Level06", 1));
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_TRUE(PlayerPrefs::HasKey("Level06"));
    EXPECT_EQ(PlayerPrefs::TakeDamageNotice(), PrefsDamage::kNone);
    EXPECT_EQ(recorder.Errors().size(), 1u);
  }
}

TEST_F(PlayerPrefsTest, AStoreThatCannotBeOpenedReadsEmptyKeepsNothingAndIsLeftAlone) {
  struct Case {
    const char* name;
    // Prepares the obstacle inside the temporary folder and returns the path to hand to Open,
    // which is not the same place in both cases.
    std::function<std::filesystem::path(const std::filesystem::path&)> folder;
    const char* left;  // what must still be there afterwards
  };
  const std::vector<Case> cases = {
      {"the folder is a file",
       [](const std::filesystem::path& temp) {
         WriteBytes(temp / "data", "x");
         return temp / "data";
       },
       "data"},
      {"the store is a folder",
       [](const std::filesystem::path& temp) {
         std::filesystem::create_directories(temp / "prefs.sqlite" / "inside");
         return temp;
       },
       "prefs.sqlite/inside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder temp;
    const std::filesystem::path folder = c.folder(temp.path());
    LogRecorder recorder;
    // The fixture's store is still open on the first round. A failed Open must not leave it in
    // use, or the SetInt below would succeed there.
    EXPECT_FALSE(PlayerPrefs::Open(folder));
    EXPECT_EQ(recorder.Errors().size(), 1u);

    EXPECT_FALSE(PlayerPrefs::SetInt("Level02", 1));
    EXPECT_EQ(PlayerPrefs::GetInt("Level02", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetString("s", "d"), "d");
    EXPECT_FALSE(PlayerPrefs::HasKey("Level02"));
    EXPECT_TRUE(PlayerPrefs::Keys().empty());
    EXPECT_FALSE(PlayerPrefs::DeleteAll());
    // SetInt, GetInt, GetString, HasKey, Keys and DeleteAll make six errors, plus the one from
    // Open.
    EXPECT_EQ(recorder.Errors().size(), 7u);  // the open, then one per operation

    EXPECT_TRUE(std::filesystem::exists(temp.path() / c.left));
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.sqlite.corrupt-1"));
  }
}

// The guarantee behind a level unlock: once the write has returned, killing the process cannot lose it.
TEST_F(PlayerPrefsTest, AWriteThatReturnedSurvivesSigkillOfTheWriter) {
  PlayerPrefs::Close();  // a connection must not cross fork()
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  // The child leaves only through _exit or the signal, so it never returns into the test runner
  // and never runs the destructor that would delete the shared folder. The codes 2, 3 and 4 show
  // how far it got.
  if (child == 0) {
    if (!PlayerPrefs::Open(folder_.path())) _exit(2);
    if (!PlayerPrefs::SetInt("Level02", 1) || !PlayerPrefs::SetString("_ZkPrivacyAgree_", "1")) _exit(3);
    // SIGKILL cannot be caught, so no Close, destructor or exit handler gets a chance to flush
    // anything.
    kill(getpid(), SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
  // The commits sit in the write-ahead log, not yet in the main file: reopening has to recover them.
  EXPECT_GT(std::filesystem::file_size(File("-wal")), 0u);

  ASSERT_TRUE(PlayerPrefs::Open(folder_.path()));
  EXPECT_EQ(PlayerPrefs::GetInt("Level02"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("_ZkPrivacyAgree_"), "1");
}

}  // namespace
}  // namespace engine
