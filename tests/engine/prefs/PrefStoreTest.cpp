/*
 * Checks the preference store by driving it through its public calls and then looking at what
 * reached the disk. The usual path is to set values, save, destroy the store and open a second one
 * on the same path, so that what the second one shows must have come from the file. A plain SQLite
 * connection stands beside the store to build foreign or damaged files, hold locks and read rows
 * directly. The last part kills child processes in the middle of saving and compares what is found
 * with the steps they reported through a pipe.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <thread>

#include "engine/prefs/PrefStore.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefStore;
using engine::PrefType;

// Compares the stored bits because == is wrong at both ends here: it calls 0.0f and -0.0f equal,
// and it calls a NaN different from itself.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A file that cannot be opened reads as an empty string, so callers that need real content check
// for that themselves.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same seed gives the same bytes on each run, because the output sequence of std::mt19937 is
// fixed by the standard. A failing case can therefore be repeated.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

// Key -> displayed value: a compact picture of everything a store holds.
std::map<std::string, std::string> Snapshot(const PrefStore& store) {
    // Describe puts the type before the value, so comparing two snapshots also catches a changed
    // type: "int 2" and "float 2" differ.
    std::map<std::string, std::string> out;
    for (const std::string& key : store.Keys()) out[key] = store.Describe(key);
    return out;
}

// A plain SQLite connection, for building foreign files and looking behind the store's back.
class RawDb {
  public:
    // A failed open is recorded without stopping the test, since the fatal ASSERT macros cannot be
    // used in a constructor.
    explicit RawDb(const fs::path& p) {
        if (sqlite3_open(p.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "cannot open " << p;
    }
    // Closing the last connection to a WAL database normally copies the log back into the main
    // file and removes it. Cases that build files rely on this to end up with one complete file.
    ~RawDb() { sqlite3_close(db_); }
    // Leaves committed pages in the -wal file when closed, as a crashed writer would.
    void KeepWalOnClose() { sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }
    // SQLite allocates the error text, so it is released here on both paths; sqlite3_free accepts
    // the null left by a successful call.
    void Exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (err ? err : "?");
        }
        sqlite3_free(err);
    }
    // Returns the first column of the first row as text. No row, a NULL value and a failed prepare
    // all give an empty string, but the failed prepare also fails the test.
    std::string Query(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
        } else if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0)) {
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
        return out;
    }

  private:
    sqlite3* db_ = nullptr;
};

// Gives each test its own directory, with file_ naming a database that does not exist yet. Tests
// may therefore look at the whole directory and treat anything found there as their own.
class PrefStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        // The counter separates tests within one process, while the process id and the random
        // number separate test programs that run side by side.
        static std::atomic<int> counter{0};
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("nt_prefs_" + std::to_string(getpid()) + "_" +
                                            std::to_string(counter++) + "_" + std::to_string(rd()));
        fs::create_directories(dir_);
        file_ = dir_ / "prefs.db";
    }
    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Matches ".corrupt" anywhere in the name, so numbered copies such as "prefs.db.corrupt.1" and
    // side files such as "prefs.db.corrupt-wal" are found too.
    std::vector<fs::path> CorruptFiles() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path().filename().string().find(".corrupt") != std::string::npos) {
                out.push_back(entry.path());
            }
        }
        return out;
    }

    fs::path dir_;
    fs::path file_;
};

// ---------------------------------------------------------------------------------------------
// Values and persistence

struct ValueCase {
    // One key with its expected value. The field that matches type carries the value, and the
    // other two keep their defaults.
    std::string key;
    PrefType type;
    int i = 0;
    float f = 0.0f;
    std::string s;
};

ValueCase IntCase(std::string key, int i) {
    return {std::move(key), PrefType::Int, i, 0.0f, ""};
}
ValueCase FloatCase(std::string key, float f) {
    return {std::move(key), PrefType::Float, 0, f, ""};
}
ValueCase StringCase(std::string key, std::string s) {
    return {std::move(key), PrefType::String, 0, 0.0f, std::move(s)};
}

std::vector<ValueCase> ValueCases() {
    using L = std::numeric_limits<float>;
    // The keys must stay distinct, because the round trip test expects as many stored keys as
    // there are cases. Three of them differ only in letter case. The "nul" string is built with an
    // explicit length of 3, as a plain literal would stop at the zero byte and lose the "b".
    return {
        IntCase("Volume", 7),
        FloatCase("volume", 0.25f),  // keys are case-sensitive
        StringCase("VOLUME", "loud"),
        IntCase("zero", 0),
        IntCase("minus", -1),
        IntCase("imax", std::numeric_limits<int>::max()),
        IntCase("imin", std::numeric_limits<int>::min()),
        FloatCase("tenth", 0.1f),
        FloatCase("negzero", -0.0f),
        FloatCase("denorm", L::denorm_min()),
        FloatCase("fmax", L::max()),
        FloatCase("flowest", L::lowest()),
        FloatCase("inf", L::infinity()),
        FloatCase("neginf", -L::infinity()),
        FloatCase("nan", L::quiet_NaN()),
        StringCase("empty", ""),
        StringCase("lines", "one\ntwo\t\"three\""),
        StringCase("it's", "'; DROP TABLE prefs; --"),
        StringCase("nul", std::string("a\0b", 3)),
        StringCase("utf8",
                   "Gr\xc3\xbc\xc3\x9f"
                   "e \xe2\x9c\x93"),
        IntCase("", 42),
        FloatCase("key with spaces", 1.5f),
    };
}

void Apply(PrefStore& store, const ValueCase& c) {
    switch (c.type) {
        case PrefType::Int:
            store.SetInt(c.key, c.i);
            break;
        case PrefType::Float:
            store.SetFloat(c.key, c.f);
            break;
        case PrefType::String:
            store.SetString(c.key, c.s);
            break;
        case PrefType::None:
            break;
    }
}

// Every getter: the matching one gives the value, the others give their absent value.
void ExpectHolds(const PrefStore& store, const ValueCase& c) {
    SCOPED_TRACE("key '" + c.key + "'");
    EXPECT_TRUE(store.HasKey(c.key));
    EXPECT_EQ(store.TypeOf(c.key), c.type);
    // Asking for the wrong type must give the same answer as a missing key. For a string key,
    // GetInt gives 0 and GetFloat gives 0.0f, with no conversion between types.
    EXPECT_EQ(store.GetInt(c.key), c.type == PrefType::Int ? c.i : 0);
    EXPECT_EQ(store.GetString(c.key), c.type == PrefType::String ? c.s : "");
    float f = store.GetFloat(c.key);
    if (c.type != PrefType::Float) {
        // Compared by bits, so a negative zero would fail here.
        EXPECT_TRUE(SameBits(f, 0.0f)) << f;
    } else if (std::isnan(c.f)) {
        // For NaN it is enough that a NaN comes back; its exact bit pattern is not checked.
        EXPECT_TRUE(std::isnan(f)) << f;
    } else {
        EXPECT_TRUE(SameBits(f, c.f)) << f << " vs " << c.f;
    }
}

TEST_F(PrefStoreTest, ValuesRoundTripAcrossReopen) {
    const auto cases = ValueCases();
    std::vector<std::string> keys;
    {
        // The inner block destroys this store before the next one opens, so the second round of
        // checks cannot be answered from the first store's memory.
        PrefStore store(file_);
        for (const auto& c : cases) Apply(store, c);
        for (const auto& c : cases) ExpectHolds(store, c);  // visible before any save
        store.Save();
        EXPECT_FALSE(store.HasUnsavedChanges());
        keys = store.Keys();
    }
    PrefStore store(file_);
    for (const auto& c : cases) ExpectHolds(store, c);
    EXPECT_EQ(store.Keys(), keys);
    EXPECT_EQ(store.Keys().size(), cases.size());
}

TEST_F(PrefStoreTest, AbsentKeysGiveAbsentValues) {
    PrefStore store(file_);
    store.SetInt("present", 3);
    // Near misses of the stored key "present": another letter case, a trailing space and the empty
    // key, which is a legal key but is not set here.
    for (const std::string key : {"missing", "Present", "present ", ""}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store.HasKey(key));
        EXPECT_EQ(store.TypeOf(key), PrefType::None);
        EXPECT_EQ(store.GetInt(key), 0);
        EXPECT_TRUE(SameBits(store.GetFloat(key), 0.0f));
        EXPECT_EQ(store.GetString(key), "");
        EXPECT_EQ(store.Describe(key), "");
    }
}

TEST_F(PrefStoreTest, SetChangesTypeAndTheNewTypePersists) {
    const std::vector<ValueCase> sequence = {
        IntCase("k", 5),
        StringCase("k", "five"),
        FloatCase("k", 5.5f),
        IntCase("k", -5),
    };
    // The file is kept between steps, so each later step replaces a row of another type that was
    // saved before it. The key count of 1 shows that the old row was replaced and not joined by a
    // second one.
    for (const auto& c : sequence) {
        {
            PrefStore store(file_);
            Apply(store, c);
            ExpectHolds(store, c);
            store.Save();
        }
        PrefStore store(file_);
        ExpectHolds(store, c);
        EXPECT_EQ(store.Keys().size(), 1u);
    }
}

TEST_F(PrefStoreTest, UnsavedChangesAreNotOnDisk) {
    {
        PrefStore store(file_);
        store.SetInt("a", 1);
        store.SetString("b", "kept");
        store.SetFloat("c", 2.5f);
        store.Save();
    }
    std::map<std::string, std::string> saved;
    {
        PrefStore store(file_);
        // The baseline comes from a reopened store, so it describes the file before the unsaved
        // edits: a replaced value, a deleted key, a changed type and a new key.
        saved = Snapshot(store);
        store.SetInt("a", 2);
        store.DeleteKey("b");
        store.SetString("c", "now text");
        store.SetInt("d", 4);
        EXPECT_TRUE(store.HasUnsavedChanges());
        // No Save: the destructor must not write.
    }
    {
        PrefStore store(file_);
        EXPECT_EQ(Snapshot(store), saved);
        EXPECT_EQ(store.GetInt("a"), 1);
        EXPECT_EQ(store.GetString("b"), "kept");
        EXPECT_EQ(store.GetFloat("c"), 2.5f);
        EXPECT_FALSE(store.HasKey("d"));
        // This store is also destroyed without a save, so the last open below must still find the
        // three saved keys.
        store.DeleteAll();
    }
    PrefStore store(file_);
    EXPECT_EQ(Snapshot(store), saved) << "DeleteAll without Save reached the disk";
}

struct DeleteCase {
    const char* name;
    std::function<void(PrefStore&)> ops;
    // May name keys that did not exist before the operations, such as "temp" or "nope"; they just
    // have to be absent at the end.
    std::vector<std::string> gone;  // keys that must be absent afterwards
};

TEST_F(PrefStoreTest, DeletesPersistAfterSave) {
    const std::vector<DeleteCase> cases = {
        {"delete one", [](PrefStore& s) { s.DeleteKey("b"); }, {"b"}},
        {"delete all", [](PrefStore& s) { s.DeleteAll(); }, {"a", "b", "c"}},
        {"delete all then set",
         [](PrefStore& s) {
             s.DeleteAll();
             s.SetString("a", "back");
             s.SetInt("new", 9);
         },
         {"b", "c"}},
        {"set then delete before save",
         [](PrefStore& s) {
             s.SetInt("temp", 1);
             s.DeleteKey("temp");
         },
         {"temp"}},
        {"delete then set another type",
         [](PrefStore& s) {
             s.DeleteKey("c");
             s.SetFloat("c", 3.0f);
         },
         {}},
        {"delete absent key", [](PrefStore& s) { s.DeleteKey("nope"); }, {"nope"}},
        {"delete every key one by one",
         [](PrefStore& s) {
             for (const auto& k : s.Keys()) s.DeleteKey(k);
         },
         {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from no database. In the first round there is nothing to remove, which
        // fs::remove reports by returning false and not by throwing.
        fs::remove(file_);
        std::map<std::string, std::string> expected;
        {
            PrefStore store(file_);
            store.SetInt("a", 1);
            store.SetFloat("b", 2.0f);
            store.SetString("c", "three");
            store.Save();
            // The operations run on a store that has already saved a, b and c, so the second save
            // has to remove rows from the file and not merely leave them out.
            c.ops(store);
            for (const auto& k : c.gone) EXPECT_FALSE(store.HasKey(k));
            store.Save();
            EXPECT_FALSE(store.HasUnsavedChanges());
            // Taken from memory after the second save and compared with a fresh open below, so a
            // delete that took effect only in memory would show up as a difference.
            expected = Snapshot(store);
        }
        PrefStore store(file_);
        EXPECT_EQ(Snapshot(store), expected);
        for (const auto& k : c.gone) EXPECT_FALSE(store.HasKey(k)) << k;
        EXPECT_TRUE(CorruptFiles().empty());
    }
}

// The expected order is that of std::string, byte by byte and not alphabetical: "10", "9", "A",
// "B", "Zed", "_x", "a", "a b", "aa", "b". The key removed at index 3 is therefore "B", and the
// rest must keep their order.
TEST_F(PrefStoreTest, KeysAreSorted) {
    std::vector<std::string> keys = {"b", "B", "a", "aa", "A", "Zed", "_x", "10", "9", "a b"};
    std::mt19937 rng(7);
    std::shuffle(keys.begin(), keys.end(), rng);
    PrefStore store(file_);
    for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i));
    std::vector<std::string> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(store.Keys(), sorted);

    store.DeleteKey(sorted[3]);
    sorted.erase(sorted.begin() + 3);
    EXPECT_EQ(store.Keys(), sorted);
}

TEST_F(PrefStoreTest, DescribeFormatsByType) {
    struct Case {
        std::function<void(PrefStore&)> set;
        std::string expected;
    };
    // The cases share one store and one key, so they run in order and the last one deletes what
    // the earlier ones left. The smallest int is written as -2147483647 - 1 because 2147483648
    // does not fit an int before the minus sign is applied.
    const std::vector<Case> cases = {
        {[](PrefStore& s) { s.SetInt("k", 1); }, "int 1"},
        {[](PrefStore& s) { s.SetInt("k", -2147483647 - 1); }, "int -2147483648"},
        {[](PrefStore& s) { s.SetFloat("k", 0.5f); }, "float 0.5"},
        {[](PrefStore& s) { s.SetFloat("k", 0.1f); }, "float 0.1"},
        {[](PrefStore& s) { s.SetFloat("k", -3.0f); }, "float -3"},
        {[](PrefStore& s) { s.SetString("k", "abc"); }, "string \"abc\""},
        {[](PrefStore& s) { s.SetString("k", ""); }, "string \"\""},
        {[](PrefStore& s) { s.SetString("k", "say \"hi\"\n"); }, "string \"say \\\"hi\\\"\\n\""},
        {[](PrefStore& s) { s.DeleteKey("k"); }, ""},
    };
    PrefStore store(file_);
    for (const auto& c : cases) {
        c.set(store);
        EXPECT_EQ(store.Describe("k"), c.expected);
    }
}

TEST_F(PrefStoreTest, CreatesMissingParentDirectories) {
    const fs::path deep = dir_ / "a" / "b" / "c" / "prefs.db";
    {
        PrefStore store(deep);
        // Checked before any save: opening the store is enough to create the folders and the
        // database.
        EXPECT_TRUE(fs::exists(deep));
        store.SetString("where", "deep");
        store.Save();
    }
    PrefStore store(deep);
    EXPECT_EQ(store.GetString("where"), "deep");
}

// PRAGMA data_version on a second connection moves whenever another connection commits, so it
// shows whether Save wrote anything.
TEST_F(PrefStoreTest, SaveWritesOnlyWhenSomethingChanged) {
    PrefStore store(file_);
    store.SetInt("a", 1);
    store.SetFloat("b", 0.5f);
    store.Save();
    // Opened after the first save, so v0 already includes it and later movement of the number
    // comes from later commits. The value has meaning only within one connection, so the same
    // watcher must be used throughout.
    RawDb watcher(file_);
    const std::string v0 = watcher.Query("PRAGMA data_version");

    store.Save();
    EXPECT_EQ(watcher.Query("PRAGMA data_version"), v0) << "Save with no changes wrote";

    store.SetInt("a", 1);  // same values again
    store.SetFloat("b", 0.5f);
    store.DeleteKey("absent");
    EXPECT_FALSE(store.HasUnsavedChanges());
    store.Save();
    EXPECT_EQ(watcher.Query("PRAGMA data_version"), v0) << "re-setting equal values wrote";

    // The counterpart to the checks above: without a real change that moves the number, a watcher
    // that noticed nothing would pass them as well.
    store.SetInt("a", 2);
    EXPECT_TRUE(store.HasUnsavedChanges());
    store.Save();
    const std::string v1 = watcher.Query("PRAGMA data_version");
    EXPECT_NE(v1, v0) << "a real change was not written";
    EXPECT_EQ(watcher.Query("SELECT value FROM prefs WHERE key = 'a'"), "2");

    // A change that is undone before saving still writes (harmlessly); the stored value is right.
    store.SetInt("a", 3);
    store.SetInt("a", 2);
    store.Save();
    EXPECT_EQ(watcher.Query("SELECT value FROM prefs WHERE key = 'a'"), "2");
}

TEST_F(PrefStoreTest, UsesWalAndTypedRows) {
    {
        PrefStore store(file_);
        store.SetInt("i", 3);
        store.SetFloat("f", 0.75f);
        store.SetString("s", "x");
        store.Save();
        RawDb raw(file_);
        EXPECT_EQ(raw.Query("PRAGMA journal_mode"), "wal");
        EXPECT_EQ(raw.Query("SELECT count(*) FROM prefs"), "3");
        // One type code per value type.
        EXPECT_EQ(raw.Query("SELECT count(DISTINCT type) FROM prefs"), "3");
        // typeof shows how SQLite stored the value itself, so a number written as text would be
        // noticed even if its type code were right.
        EXPECT_EQ(raw.Query("SELECT typeof(value) FROM prefs WHERE key = 'i'"), "integer");
        EXPECT_EQ(raw.Query("SELECT typeof(value) FROM prefs WHERE key = 'f'"), "real");
        EXPECT_EQ(raw.Query("SELECT typeof(value) FROM prefs WHERE key = 's'"), "text");
    }
}

TEST_F(PrefStoreTest, FailedSaveKeepsChangesForRetry) {
    PrefStore store(file_);
    store.SetInt("before", 1);
    store.Save();

    store.SetInt("after", 2);
    store.DeleteKey("before");
    {
        RawDb blocker(file_);
        // SQLite allows one writer at a time, so the store's save fails while this transaction is
        // open. Readers are not blocked, and the blocker can still look at the old rows.
        blocker.Exec("BEGIN IMMEDIATE");  // holds the write lock
        testing::internal::CaptureStderr();
        store.Save();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(file_.string()), std::string::npos) << err;
        // A failed save must leave three things in place: the pending changes, the new value in
        // memory, and the old rows on disk. The set and the delete are checked separately, so a
        // half-written save would be seen.
        EXPECT_TRUE(store.HasUnsavedChanges());
        EXPECT_EQ(store.GetInt("after"), 2);
        EXPECT_EQ(blocker.Query("SELECT count(*) FROM prefs WHERE key = 'after'"), "0");
        EXPECT_EQ(blocker.Query("SELECT count(*) FROM prefs WHERE key = 'before'"), "1");
        blocker.Exec("ROLLBACK");
    }
    // The retry makes no new edits, so it can succeed only if the failed save kept both the set
    // and the delete.
    store.Save();
    EXPECT_FALSE(store.HasUnsavedChanges());
    {
        // With nothing to write, Save must not even need the lock.
        RawDb blocker(file_);
        blocker.Exec("BEGIN IMMEDIATE");
        testing::internal::CaptureStderr();
        store.Save();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        blocker.Exec("ROLLBACK");
    }
    PrefStore reopened(file_);
    EXPECT_EQ(reopened.GetInt("after"), 2);
    EXPECT_FALSE(reopened.HasKey("before"));
}

TEST_F(PrefStoreTest, UnusableLocationWorksInMemoryAndReportsSaveFailure) {
    // A plain file stands where the parent folder should be, so the folder cannot be created.
    // Unlike a permission bit, this obstacle also holds when the tests run as root.
    WriteBytes(dir_ / "notadir", "plain file");
    const fs::path file = dir_ / "notadir" / "prefs.db";
    testing::internal::CaptureStderr();
    PrefStore store(file);
    store.SetString("name", "tape");
    EXPECT_EQ(store.GetString("name"), "tape");
    store.Save();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(file.string()), std::string::npos) << err;
    EXPECT_TRUE(store.HasUnsavedChanges());
    // The file in the way must come through untouched, not be replaced by a folder.
    EXPECT_EQ(ReadBytes(dir_ / "notadir"), "plain file");
}

// ---------------------------------------------------------------------------------------------
// Files that are not a valid store

struct BadFileCase {
    const char* name;
    // Must leave a non-empty file at the given path with no -wal file beside it; the loop that
    // runs the cases asserts both.
    std::function<void(const fs::path&)> make;
};

// Returns with the store closed, so the caller can edit the file directly. Values are 40 equal
// letters that repeat after 26 keys: key0 and key26 both hold "a" 40 times.
void MakeStoreWithKeys(const fs::path& file, int count) {
    PrefStore store(file);
    for (int i = 0; i < count; ++i) {
        store.SetString("key" + std::to_string(i),
                        std::string(40, static_cast<char>('a' + i % 26)));
    }
    store.Save();
}

TEST_F(PrefStoreTest, InvalidFileIsMovedAsideAndStoreStartsEmpty) {
    const std::vector<BadFileCase> cases = {
        {"random bytes", [](const fs::path& p) { WriteBytes(p, RandomBytes(8192, 1)); }},
        {"short text", [](const fs::path& p) { WriteBytes(p, "volume=3\n"); }},
        {"unrelated sqlite",
         [](const fs::path& p) {
             RawDb db(p);
             db.Exec("CREATE TABLE songs(title TEXT, length REAL)");
             db.Exec("INSERT INTO songs VALUES('lullaby', 3.5)");
         }},
        {"unrelated table named prefs",
         [](const fs::path& p) {
             RawDb db(p);
             db.Exec("CREATE TABLE prefs(name TEXT)");
         }},
        {"newer schema version",
         [](const fs::path& p) {
             MakeStoreWithKeys(p, 2);
             RawDb db(p);
             db.Exec("UPDATE meta SET value = 99 WHERE key = 'schema_version'");
         }},
        {"row with unknown type",
         [](const fs::path& p) {
             MakeStoreWithKeys(p, 2);
             RawDb db(p);
             db.Exec("UPDATE prefs SET type = 9 WHERE key = 'key1'");
         }},
        {"int row holding text",
         [](const fs::path& p) {
             MakeStoreWithKeys(p, 2);
             RawDb db(p);
             db.Exec("INSERT INTO prefs(key, type, value) VALUES('bad', 1, 'abc')");
         }},
        {"damaged pages",
         [](const fs::path& p) {
             // 300 values of 40 bytes come to 12000 bytes before keys and overhead, which puts the
             // file past 8192 bytes and leaves plenty to damage after the first 4096.
             MakeStoreWithKeys(p, 300);
             std::string bytes = ReadBytes(p);
             ASSERT_GT(bytes.size(), 8192u);
             // The first 4096 bytes stay as they were, so the file still begins like a real SQLite
             // database and the damage lies further in. The pattern changes with the offset: byte
             // 4096 becomes 0x5a and byte 4097 becomes 0x5b.
             for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0x5a ^ i);
             WriteBytes(p, bytes);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leftovers from the previous case would take the ".corrupt" name and push this case's
        // copy to a numbered one.
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
        c.make(file_);
        // With no log beside it, the main file holds the whole database, so comparing its bytes
        // later is a full check.
        ASSERT_FALSE(fs::exists(fs::path(file_.native() + "-wal")));
        const std::string original = ReadBytes(file_);
        ASSERT_FALSE(original.empty());
        const fs::path aside = fs::path(file_.native() + ".corrupt");

        testing::internal::CaptureStderr();
        {
            PrefStore store(file_);
            // The capture ends right after the constructor, so the message must come from opening
            // the file and not from the later save. It has to name both the rejected file and the
            // place it went.
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_NE(err.find(file_.string()), std::string::npos) << err;
            EXPECT_NE(err.find(aside.string()), std::string::npos) << err;
            EXPECT_TRUE(store.Keys().empty());
            EXPECT_FALSE(store.HasKey("key1"));
            store.SetInt("fresh", 11);
            store.Save();
            EXPECT_FALSE(store.HasUnsavedChanges());
        }
        ASSERT_TRUE(fs::exists(aside));
        // The comparison sits inside EXPECT_TRUE so that a mismatch does not print kilobytes of
        // binary data.
        EXPECT_TRUE(ReadBytes(aside) == original) << "moved-aside file differs from the original";

        // The replacement must be a valid store in its own right: it opens without a message and
        // holds just the key saved after the move.
        testing::internal::CaptureStderr();
        PrefStore reopened(file_);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "fresh file was rejected again";
        EXPECT_EQ(Snapshot(reopened), (std::map<std::string, std::string>{{"fresh", "int 11"}}));
        // Only the one moved-aside database, with whatever side files SQLite had beside it.
        for (const fs::path& p : CorruptFiles()) {
            EXPECT_TRUE(p == aside || p.native() == aside.native() + "-wal" ||
                        p.native() == aside.native() + "-shm")
                << p;
        }
    }
}

TEST_F(PrefStoreTest, MovedAsideNamesCountUpAndSideFilesMoveAlong) {
    // The number of old copies decides the next free name. With 0 it is ".corrupt", with 1 it is
    // ".corrupt.1", and with 3 the names ".corrupt", ".corrupt.1" and ".corrupt.2" are taken, so
    // ".corrupt.3" is next.
    for (int existing : {0, 1, 3}) {
        SCOPED_TRACE("existing " + std::to_string(existing));
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
        auto asideName = [&](int n) {
            return fs::path(file_.native() + ".corrupt" + (n == 0 ? "" : "." + std::to_string(n)));
        };
        for (int n = 0; n < existing; ++n) WriteBytes(asideName(n), "old " + std::to_string(n));

        // Seeds and sizes differ between the three files, so a side file moved to the wrong name
        // cannot match by chance.
        const std::string main = RandomBytes(5000, 10 + existing);
        const std::string wal = RandomBytes(3000, 20 + existing);
        const std::string shm = RandomBytes(1000, 30 + existing);
        WriteBytes(file_, main);
        WriteBytes(file_.native() + "-wal", wal);
        WriteBytes(file_.native() + "-shm", shm);

        testing::internal::CaptureStderr();
        {
            PrefStore store(file_);
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_NE(err.find(asideName(existing).string()), std::string::npos) << err;
            EXPECT_TRUE(store.Keys().empty());
            store.SetFloat("gamma", 2.2f);
            store.Save();
        }
        const fs::path target = asideName(existing);
        EXPECT_TRUE(ReadBytes(target) == main);
        // The suffix goes after the whole new name, as in "prefs.db.corrupt.1-wal", because SQLite
        // finds a log by adding "-wal" to the database name.
        EXPECT_TRUE(ReadBytes(target.native() + "-wal") == wal);
        EXPECT_TRUE(ReadBytes(target.native() + "-shm") == shm);
        // Earlier copies must keep their content: a new one may not overwrite them.
        for (int n = 0; n < existing; ++n) {
            EXPECT_EQ(ReadBytes(asideName(n)), "old " + std::to_string(n));
        }
        PrefStore reopened(file_);
        EXPECT_EQ(reopened.GetFloat("gamma"), 2.2f);
        EXPECT_EQ(reopened.Keys().size(), 1u);
    }
}

// A foreign database whose latest data sits only in its -wal must be moved with that log intact.
TEST_F(PrefStoreTest, ForeignDatabaseKeepsItsLogWhenMovedAside) {
    {
        RawDb db(file_);
        EXPECT_EQ(db.Query("PRAGMA journal_mode=WAL"), "wal");
        db.Exec("CREATE TABLE songs(title TEXT)");
        db.Exec("INSERT INTO songs VALUES('lullaby')");
        // Must be set before the connection closes at the end of this block; otherwise the log
        // would be folded into the main file and there would be nothing left to test.
        db.KeepWalOnClose();
    }
    const fs::path wal = file_.native() + "-wal";
    ASSERT_TRUE(fs::exists(wal));
    ASSERT_GT(fs::file_size(wal), 0u);
    const std::string walBytes = ReadBytes(wal);
    const fs::path aside = file_.native() + ".corrupt";

    testing::internal::CaptureStderr();
    {
        PrefStore store(file_);
        EXPECT_TRUE(store.Keys().empty());
        store.SetInt("x", 1);
        store.Save();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(aside.string()), std::string::npos) << err;
    // Compared before the moved database is opened below, since opening and closing it can change
    // or remove the log. The query then shows that SQLite can still recover the row from the pair
    // under its new name.
    EXPECT_TRUE(ReadBytes(aside.native() + "-wal") == walBytes);
    RawDb moved(aside);
    EXPECT_EQ(moved.Query("SELECT title FROM songs"), "lullaby");
}

// An empty database is what a first run leaves when killed before its tables were written;
// it is not an error.
TEST_F(PrefStoreTest, EmptyDatabaseIsAFreshStoreNotAnError) {
    // Zero bytes is how SQLite itself represents a database with no content, so the store should
    // fill the file in place, print nothing and move nothing aside.
    WriteBytes(file_, "");
    testing::internal::CaptureStderr();
    {
        PrefStore store(file_);
        store.SetInt("x", 1);
        store.Save();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(CorruptFiles().empty());
    PrefStore store(file_);
    EXPECT_EQ(store.GetInt("x"), 1);
}

// ---------------------------------------------------------------------------------------------
// Crash safety: a writer killed at any moment leaves exactly its last saved state.

// The child: continues the sequence from whatever the store holds, saving and reporting each
// step. Exit codes other than death by SIGKILL mean something failed.
[[noreturn]] void RunCounterChild(const fs::path& file, int out) {
    PrefStore store(file);
    // A missing Counter reads as 0, so the first child starts at step 1 and each later one goes on
    // from the step found on disk.
    for (int k = store.GetInt("Counter") + 1; k < 1000000; ++k) {
        store.SetInt("Counter", k);
        store.SetString("Name", "state" + std::to_string(k));
        store.SetFloat("Half", static_cast<float>(k) * 0.5f);
        // The key comes and goes with each step, so every save combines updates with an insert or
        // a delete. A save applied in part would leave a set of keys that fits no step.
        if (k % 2 == 1) {
            store.DeleteKey("Odd");
        } else {
            store.SetInt("Odd", k);
        }
        store.Save();
        // _exit leaves without running destructors or the test framework's exit code, which belong
        // to the parent process.
        if (store.HasUnsavedChanges()) _exit(2);
        // The step is reported after Save has returned, so a number in the pipe stands for a
        // finished save. Writes this small go into a pipe whole, so the parent does not see half a
        // number.
        if (write(out, &k, sizeof k) != static_cast<ssize_t>(sizeof k)) _exit(3);
    }
    _exit(0);
}

// The k whose complete state the store holds (0 for the untouched store), or -1 if the keys
// do not describe one step of the sequence.
int StateIndex(const PrefStore& s) {
    if (s.Keys().empty()) return 0;
    const int k = s.GetInt("Counter");
    // The type is checked as well because GetInt also gives 0 for a key of another type.
    if (k <= 0 || s.TypeOf("Counter") != PrefType::Int) return -1;
    // Listed in sorted order to match Keys(). Step 6 needs Half 3.0, Name "state6" and Odd 6; step
    // 7 needs Half 3.5, Name "state7" and no Odd.
    std::vector<std::string> keys = {"Counter", "Half", "Name"};
    if (k % 2 == 0) keys.push_back("Odd");
    if (s.Keys() != keys) return -1;
    if (s.GetString("Name") != "state" + std::to_string(k)) return -1;
    if (s.TypeOf("Half") != PrefType::Float ||
        !SameBits(s.GetFloat("Half"), static_cast<float>(k) * 0.5f)) {
        return -1;
    }
    if (k % 2 == 0 && (s.TypeOf("Odd") != PrefType::Int || s.GetInt("Odd") != k)) return -1;
    return k;
}

TEST_F(PrefStoreTest, KilledWriterLeavesLastSavedState) {
    // A new seed on each run varies the kill times, and the trace prints it on failure. Repeating
    // the seed repeats the delays, but not how far a child gets within them.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pickDist(0, 19), shortUs(1, 400), midUs(400, 5000),
        longUs(5000, 30000);

    constexpr int kKills = 80;
    int state = 0;  // state found after the previous kill; the next child continues from it
    int roundsWithSaves = 0;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunCounterChild(file_, fds[1]);
        }
        // The parent has to drop its copy of the write end, or the read loop below would wait
        // forever instead of seeing the end of the pipe once the child is dead.
        close(fds[1]);

        // Kill right away, within the first moments (opening), or well into the save loop.
        const int pick = pickDist(rng);
        // Out of 20 equally likely picks, 2 kill at once, 4 wait up to 400 microseconds, 7 wait up
        // to 5 milliseconds and 7 wait up to 30 milliseconds.
        const int delayUs = pick < 2    ? 0
                            : pick < 6  ? shortUs(rng)
                            : pick < 13 ? midUs(rng)
                                        : longUs(rng);
        if (delayUs > 0) std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        kill(pid, SIGKILL);
        int status = 0;
        // Waiting for the child's death first means that nobody is still writing when the pipe is
        // read and the store is opened.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child ended on its own, status " << status;

        // Starts from the previous state, so a child killed before its first report counts as
        // having reported nothing new.
        int reported = state;
        int k = 0;
        while (read(fds[0], &k, sizeof k) == static_cast<ssize_t>(sizeof k)) {
            ASSERT_EQ(k, reported + 1) << "child skipped a step";
            reported = k;
        }
        close(fds[0]);
        if (reported > state) ++roundsWithSaves;

        PrefStore store(file_);
        const int found = StateIndex(store);
        ASSERT_GE(found, 0) << "inconsistent state after kill: "
                            << testing::PrintToString(Snapshot(store));
        // The kill can land after a commit but before its report, so the store may be one step
        // ahead. If 41 was the last report, finding 41 or 42 is right, 40 means a lost save and 43
        // cannot be explained.
        EXPECT_GE(found, reported) << "a reported save was lost";
        EXPECT_LE(found, reported + 1) << "state beyond the last started save";
        // Continues from what was found and not from what was reported, because the next child
        // reads its starting point from the same file.
        state = found;
    }
    EXPECT_GT(roundsWithSaves, 0) << "no child got far enough to save; the test proved nothing";
    EXPECT_TRUE(CorruptFiles().empty()) << "a killed writer left a file that looked corrupt";
}

}  // namespace
