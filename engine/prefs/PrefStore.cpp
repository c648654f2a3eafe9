/*
 * Keeps preferences in a map in memory and mirrors them to a SQLite file. Construction opens,
 * creates or moves aside the file and loads its rows; from then on reads and changes touch memory
 * alone, with changes noted in dirty_ and clearAll_ until Save writes them in one transaction. If
 * the file cannot be written, access_ and problem_ say why, the prepared statements stay null and
 * Save fails while the map keeps working. Destruction closes the file without saving, so changes
 * made after the last Save are lost.
 */
#include "engine/prefs/PrefStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// InitFresh writes this number as a literal in its SQL, so both must change together. A file with
// any other number is treated as foreign and moved aside, which means raising it alone makes
// existing stores start empty.
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = PrefStore::kBusyTimeoutMs;
constexpr int kOpenAttempts = 3;  // create / find a foreign file / create again, at most

// Type codes as stored in the prefs table; never renumber, files on disk depend on them.
constexpr int kDiskInt = 1;
constexpr int kDiskFloat = 2;
constexpr int kDiskString = 3;

// Keeps the numbers on disk independent of the enum's own values. 0 is not a stored type: Load
// rejects a row that carries it.
int DiskCode(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return kDiskInt;
        case PrefType::Float:
            return kDiskFloat;
        case PrefType::String:
            return kDiskString;
        case PrefType::None:
            break;
    }
    return 0;
}

// Appends to the whole name instead of replacing the extension, because SQLite names its side
// files that way: prefs.db has prefs.db-wal.
fs::path WithSuffix(const fs::path& p, const char* suffix) {
    return fs::path(p.native() + suffix);
}

// Does not follow links, so a link to nothing counts as existing. A failed lookup counts as
// absent.
bool PathExists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// An empty file is an empty database; anything else must start with the SQLite magic.
// 0: looks like SQLite; 1: not SQLite; -1: cannot be read.
int SniffSqlite(const fs::path& p, std::string& reason) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        reason = "cannot be read";
        return -1;
    }
    static const char magic[16] = "SQLite format 3";  // includes the terminating NUL
    char head[sizeof magic] = {};
    in.read(head, sizeof head);
    // Must come before the length check below, which would call an empty file foreign. A file of
    // 10 bytes gets past this line, as gcount is 10, and is then refused as too short.
    if (in.gcount() == 0 && in.eof()) return 0;
    if (in.bad()) {
        reason = "cannot be read";
        return -1;
    }
    if (in.gcount() != static_cast<std::streamsize>(sizeof head) ||
        std::memcmp(head, magic, sizeof magic) != 0) {
        reason = "not a SQLite database";
        return 1;
    }
    return 0;
}

// A URI for SQLite: the path with the characters URIs give a meaning percent-escaped.
std::string FileUri(const fs::path& p, const char* query) {
    std::string out = "file:";
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : p.native()) {
        // '#' is 0x23 and becomes %23. The loop variable has to be unsigned: a UTF-8 byte such as
        // 0xC3 would otherwise be negative and index outside the hex table.
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + query;
}

// Identifies the file behind a path by inode and device, so OpenExisting can tell whether the path
// still leads to the file it examined. Gives 0 when the file cannot be looked up.
unsigned long long InodeOf(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return 0;
    return static_cast<unsigned long long>(st.st_ino) ^
           (static_cast<unsigned long long>(st.st_dev) << 40);
}

std::string Quote(const fs::path& p) {
    return "'" + p.string() + "'";
}

// Runs a statement that returns at most one row and gives its first column as text.
// Returns SQLITE_OK or the (extended) error code.
int QueryRc(sqlite3* db, const char* sql, std::string& out, bool& hasRow, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    hasRow = false;
    if (int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); rc != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
        return rc;
    }
    int rc = sqlite3_step(stmt);
    hasRow = rc == SQLITE_ROW;
    if (hasRow) {
        // The text is fetched before its length, since the byte count refers to the converted
        // text. A NULL column becomes an empty string, still with hasRow set.
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        out.assign(text ? reinterpret_cast<const char*>(text) : "",
                   static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    } else if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
    }
    // Finalized only after the text and the error message were copied; the column pointer is dead
    // from here on.
    sqlite3_finalize(stmt);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool QueryText(sqlite3* db, const char* sql, std::string& out, bool& hasRow, std::string& error) {
    return QueryRc(db, sql, out, hasRow, error) == SQLITE_OK;
}

// Takes several statements at once and stops at the first that fails. A failure after a BEGIN
// leaves the transaction open, and rolling it back is up to the caller.
bool Exec(sqlite3* db, const char* sql, std::string& error) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

// Bits instead of ==, so that setting NaN over the same NaN is no change, while 0 over -0 is one
// and gets saved.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The buffer is far larger than the shortest form of any float, so the result needs no error
// check. 0.1f gives 0.1, not 0.100000001.
std::string FormatFloat(float f) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, f);  // shortest text that reads back exactly
    return std::string(buf, res.ptr);
}

// Makes any string fit on one line: byte 0x1b becomes \x1b. Bytes from 0x80 up pass unchanged, so
// UTF-8 text stays readable.
std::string QuoteText(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    static const char hex[] = "0123456789abcdef";
                    out += "\\x";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

}  // namespace

PrefStore::PrefStore(fs::path file) : file_(std::move(file)) {
    Open();
}

PrefStore::~PrefStore() {
    Close();
}

namespace {

// What a failed SQLite call says about the file. Only answers about the content make it
// foreign; locks and I/O (a full disk, a read-only folder) say nothing about the store.
int PrimaryCode(sqlite3* db, int rc) {
    // The low byte of an extended code is its primary code: 517, a busy snapshot, gives 5,
    // SQLITE_BUSY. With a connection its last error counts, and rc is used only when there is
    // none.
    return (db ? sqlite3_extended_errcode(db) : rc) & 0xff;
}

}  // namespace

// Common end of the failed paths. It drops whatever a partial attempt loaded, so the store starts
// empty but stays usable in memory. The read-only path in OpenExisting bypasses it to keep its
// values.
void PrefStore::Refuse(PrefAccess access, std::string problem) {
    Close();
    values_.clear();
    access_ = access;
    problem_ = std::move(problem);
}

// Sorts the path by what is there now and leaves the outcome in access_ and problem_. Refusals
// from the nested calls are logged once, at the end.
void PrefStore::Open() {
    std::error_code ec;
    if (file_.has_parent_path()) {
        fs::create_directories(file_.parent_path(), ec);  // a failure shows up when opening
    }
    // Follows links, so a link to a regular file is opened like the file itself. A dangling link
    // reads as not found here and is told apart by PathExists.
    const fs::file_status st = fs::status(file_, ec);
    if (st.type() == fs::file_type::none) {
        Refuse(PrefAccess::Unavailable, "cannot be examined (" + ec.message() + ")");
    } else if (st.type() == fs::file_type::not_found && PathExists(file_)) {
        // Creating is no option in this case: the link itself occupies the name, so link() in
        // CreateAtomically would find it taken.
        Refuse(PrefAccess::Unavailable, "is a link to nothing");
    } else if (st.type() == fs::file_type::not_found) {
        CreateAtomically(kOpenAttempts);
    } else if (st.type() != fs::file_type::regular) {
        // A FIFO would block the first read forever; a folder or device is no store either.
        Refuse(PrefAccess::Unavailable, "is not a regular file");
    } else {
        OpenExisting(kOpenAttempts);
    }
    if (access_ != PrefAccess::ReadWrite)
        Log::Error("PrefStore: " + Quote(file_) + " " + problem_ +
                   (access_ == PrefAccess::ReadOnly
                        ? "; its preferences are used, but changes will not be saved"
                        : "; preferences will not be saved"));
}

// Tries to open for writing first. A foreign file is moved aside and replaced by a new store; a
// locked or unwritable one is read if possible. On full success the connection stays open for
// Save.
void PrefStore::OpenExisting(int attempts) {
    std::string reason;
    const Failure f = TryOpenExisting(Mode::ReadWrite, reason);
    if (f == Failure::None) {
        access_ = PrefAccess::ReadWrite;
        problem_.clear();
        return;
    }
    // A failed attempt can leave the connection open, and it has to be gone before the file is
    // renamed or opened again.
    Close();
    values_.clear();
    if (f == Failure::Foreign) {
        // Only when the file is still the one examined: another start may have replaced it.
        if (InodeOf(file_) != examinedInode_) {
            // OpenExisting and CreateAtomically call each other, and the shrinking count ends
            // that. From 3, a file found foreign each time leads to creation with 2, then with 1,
            // and the next foreign file is refused.
            if (attempts > 1) return OpenExisting(attempts - 1);
            return Refuse(PrefAccess::Unavailable, "keeps changing while it is opened");
        }
        // MoveAside returns nothing; whether it worked is read from the path, which must be free
        // afterwards.
        MoveAside(reason);
        if (PathExists(file_))
            return Refuse(PrefAccess::Unavailable, "is not a valid preference store (" + reason +
                                                       ") and could not be moved aside");
        if (attempts > 1) return CreateAtomically(attempts - 1);
        return Refuse(PrefAccess::Unavailable, "could not be created");
    }

    // Locked or not writable: read it without writing. A WAL database needs its shared-memory
    // file for that; when that cannot be made either, and no log is waiting beside it, the file
    // alone holds everything.
    std::string readReason;
    // Worth trying after Busy too: in WAL mode readers can work beside a writer, and the lock may
    // be gone by now.
    Failure r = TryOpenExisting(Mode::ReadOnly, readReason);
    // Busy is excluded because immutable mode ignores locks and would read a file that another
    // process may be changing.
    if (r != Failure::None && f != Failure::Busy) {
        std::error_code ec;
        const fs::path wal = WithSuffix(file_, "-wal");
        // A log with content can hold commits the main file lacks, and immutable mode would miss
        // them. If the size cannot be read, file_size returns its maximum value, not 0, so this
        // path is skipped.
        if (!PathExists(wal) || fs::file_size(wal, ec) == 0) {
            Close();
            values_.clear();
            r = TryOpenExisting(Mode::Immutable, readReason);
        }
    }
    if (r == Failure::None) {
        Close();  // nothing is written through it; what was read stays in memory
        access_ = PrefAccess::ReadOnly;
        problem_ = (f == Failure::Busy ? "is locked by another process (" : "cannot be written (") +
                   reason + ")";
        return;
    }
    if (f == Failure::Busy)
        return Refuse(PrefAccess::Locked, "is locked by another process (" + reason + ", waited " +
                                              std::to_string(kBusyTimeoutMs) + " ms)");
    Refuse(PrefAccess::Unavailable, "cannot be opened (" + reason + ")");
}

// Expects db_ to be null, as the new handle is swapped into it. The attempts are not used up here
// but handed on to OpenExisting.
void PrefStore::CreateAtomically(int attempts) {
    // Built whole under a name of its own, then linked to the real name: a second process sees
    // either no store or a complete one, and a link never replaces a store that got there first.
    static std::mt19937_64 rng{std::random_device{}()};
    // Sits in the same folder as the target because a hard link cannot cross file systems. The
    // process id separates parallel starts, and the random part avoids leftovers of an earlier
    // process with the same id.
    const fs::path tmp = WithSuffix(
        file_,
        (".new-" + std::to_string(::getpid()) + "-" + std::to_string(rng() % 1000000000)).c_str());
    // The empty suffix stands for the database itself, the others for side files SQLite may have
    // made. Errors are ignored, as most of these files normally do not exist.
    auto removeTmp = [&] {
        std::error_code ec;
        for (const char* side : {"", "-wal", "-shm", "-journal"})
            fs::remove(WithSuffix(tmp, side), ec);
    };
    std::string reason;
    {
        sqlite3* db = nullptr;
        bool ok =
            sqlite3_open_v2(tmp.c_str(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE,
                            nullptr) == SQLITE_OK;
        if (!ok) reason = db ? sqlite3_errmsg(db) : "cannot open";
        // Configure, InitFresh and Close all work on db_. The swap happens even when opening
        // failed, because SQLite may still hand out a handle that has to be closed.
        std::swap(db, db_);
        ok = ok && Configure(reason) && InitFresh(reason);
        Close();  // checkpoints: the new file holds everything, no log beside it
        if (!ok) {
            removeTmp();
            return Refuse(PrefAccess::Unavailable, "cannot be created (" + reason + ")");
        }
    }
    int linked = ::link(tmp.c_str(), file_.c_str());
    // Saved before removeTmp, whose own file operations may overwrite errno.
    int err = linked == 0 ? 0 : errno;
    // After a successful link both names lead to the same file, so removing the temporary one
    // leaves the store in place.
    removeTmp();
    if (linked != 0 && err != EEXIST)
        return Refuse(
            PrefAccess::Unavailable,
            "cannot be created (" + std::error_code(err, std::generic_category()).message() + ")");
    // Ours, or the one another start linked first: open it like any existing store.
    OpenExisting(attempts);
}

// Examines the file step by step and loads it into values_. Once the SQLite open has been tried,
// db_ may be set whatever the result, so the caller has to Close before another attempt. In
// ReadWrite mode success also means the statements for Save are ready.
PrefStore::Failure PrefStore::TryOpenExisting(Mode mode, std::string& reason) {
    // Taken before the first read: if the file is replaced during the checks, the later comparison
    // in OpenExisting sees a different identity.
    examinedInode_ = InodeOf(file_);
    // Sniff the header first: SQLite would delete a -wal beside a file it cannot read, and the
    // side files must reach the moved-aside copy untouched.
    if (int sniff = SniffSqlite(file_, reason); sniff != 0)
        return sniff > 0 ? Failure::Foreign : Failure::Unavailable;

    // Open without CREATE and only read until the file is known to be ours, so a foreign file
    // is never modified before it is moved aside. No checkpoint on close for the same reason.
    int rc;
    if (mode == Mode::Immutable)
        rc = sqlite3_open_v2(FileUri(file_, "?immutable=1").c_str(), &db_,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    else
        rc = sqlite3_open_v2(file_.c_str(), &db_,
                             mode == Mode::ReadWrite ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY,
                             nullptr);
    // Sorts a SQLite error by its consequence: Foreign gets the file moved aside, Busy and
    // Unavailable leave it where it is. Unlisted codes, such as I/O errors, take the harmless
    // default.
    auto failed = [&](int code) {
        // Keeps a message already filled in by QueryRc or Load.
        if (reason.empty()) reason = db_ ? sqlite3_errmsg(db_) : "cannot open";
        switch (PrimaryCode(db_, code)) {
            case SQLITE_NOTADB:
            case SQLITE_CORRUPT:
            case SQLITE_FORMAT:
                return Failure::Foreign;
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                return Failure::Busy;
            default:
                return Failure::Unavailable;
        }
    };
    reason.clear();
    if (rc != SQLITE_OK) return failed(rc);
    // Set directly after opening so that it covers every early return below.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    std::string text;
    bool hasRow = false;
    // The argument ends the check at the first problem found. A sound file gives the single row
    // "ok".
    if ((rc = QueryRc(db_, "PRAGMA quick_check(1)", text, hasRow, reason)) != SQLITE_OK)
        return failed(rc);
    if (!hasRow || text != "ok") {
        reason = "integrity check failed: " + text;
        return Failure::Foreign;
    }
    if ((rc = QueryRc(db_, "SELECT count(*) FROM sqlite_master", text, hasRow, reason)) !=
        SQLITE_OK)
        return failed(rc);
    if (text == "0") {
        // An empty database: a first run was cut short before the tables were written.
        values_.clear();
        // The read-only modes cannot create tables, so an empty database simply counts as a store
        // without preferences.
        if (mode != Mode::ReadWrite) return Failure::None;
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        // InitFresh also prepares the statements, so this path is as ready for Save as the one at
        // the end.
        if (!Configure(reason) || !InitFresh(reason)) return failed(sqlite3_errcode(db_));
        return Failure::None;
    }
    rc = QueryRc(db_, "SELECT value FROM meta WHERE key = 'schema_version'", text, hasRow, reason);
    if (rc != SQLITE_OK) {
        // A missing table fails while preparing, with the plain SQLITE_ERROR. Codes such as busy
        // or I/O say nothing about the owner of the file and are sorted by failed.
        if (PrimaryCode(db_, rc) != SQLITE_ERROR) return failed(rc);
        reason = "no meta table (" + reason + ")";  // another program's tables
        return Failure::Foreign;
    }
    if (!hasRow) {
        reason = "no schema version";
        return Failure::Foreign;
    }
    // Compared as text, because QueryRc returns text whichever type the column holds.
    if (text != std::to_string(kSchemaVersion)) {
        reason = "unsupported schema version " + text;
        return Failure::Foreign;
    }
    if (!Load(reason)) {
        // Load also fails when it rejects a value by itself. The last SQLite call has then
        // succeeded, which is why OK, ROW and DONE appear among the foreign cases.
        const int code = sqlite3_errcode(db_) & 0xff;
        // A table of another layout or values we never write: foreign. Errors reading it: not.
        if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE || code == SQLITE_ERROR)
            return Failure::Foreign;
        return failed(code);
    }
    if (mode != Mode::ReadWrite) return Failure::None;
    // From here on the file is known to be ours, so closing may fold the log back into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // SQLite opens a write-protected file for reading even when asked for writing, so a successful
    // open does not prove write access. Returning Unavailable sends OpenExisting to its read-only
    // attempt.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        reason = "the file is read-only";
        return Failure::Unavailable;
    }
    if (!Configure(reason)) return failed(sqlite3_errcode(db_));
    if (!PrepareStatements(reason)) return failed(sqlite3_errcode(db_));
    return Failure::None;
}

// Creates the tables and the version row, then prepares the statements. It is used for a new
// temporary file and for an empty database found at the real path.
bool PrefStore::InitFresh(std::string& reason) {
    // One transaction, so a crash here leaves an empty database that the next start fills in.
    // IF NOT EXISTS: two starts may both find the same empty file.
    const char* schema =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value);"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value) "
        "WITHOUT ROWID;"
        "INSERT OR IGNORE INTO meta(key, value) VALUES('schema_version', 1);"
        "COMMIT;";
    if (!Exec(db_, schema, reason)) {
        // Autocommit is off only while a transaction is open, that is, when the script failed
        // after its BEGIN. If BEGIN itself failed there is nothing to roll back.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    // Has to follow the COMMIT, as preparing a statement needs its table to exist.
    return PrepareStatements(reason);
}

// Changes the database, so TryOpenExisting calls it only once the file is accepted.
bool PrefStore::Configure(std::string& reason) {
    // WAL + FULL sync: each commit is durable and a kill mid-write leaves the previous commit.
    std::string mode;
    bool hasRow = false;
    if (!QueryText(db_, "PRAGMA journal_mode=WAL", mode, hasRow, reason)) return false;
    if (mode != "wal") {
        reason = "cannot switch to WAL journal (mode is '" + mode + "')";
        return false;
    }
    return Exec(db_, "PRAGMA synchronous=FULL", reason);
}

// Fills the three statements Save uses. On failure those already prepared remain set, and the
// caller's failure path frees them through Close.
bool PrefStore::PrepareStatements(std::string& reason) {
    struct Item {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Item items[] = {
        {&upsert_,
         "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&erase_, "DELETE FROM prefs WHERE key = ?1"},
        {&clear_, "DELETE FROM prefs"},
    };
    for (const Item& item : items) {
        // The persistent flag tells SQLite that these statements are kept and reused over a long
        // time.
        if (sqlite3_prepare_v3(db_, item.sql, -1, SQLITE_PREPARE_PERSISTENT, item.stmt, nullptr) !=
            SQLITE_OK) {
            reason = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

// Reads into a local map and replaces values_ only when every row was accepted. One bad row fails
// the whole load, so there is never a partly filled store.
bool PrefStore::Load(std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr) !=
        SQLITE_OK) {
        reason = std::string("no usable prefs table (") + sqlite3_errmsg(db_) + ")";
        sqlite3_finalize(stmt);
        return false;
    }
    std::unordered_map<std::string, Value> loaded;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // A TEXT column in SQLite can still hold a blob or NULL, so the declared type proves
        // nothing.
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
            reason = "a key that is not text";
            break;
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        int64_t code = sqlite3_column_int64(stmt, 1);
        int valueType = sqlite3_column_type(stmt, 2);
        Value v;
        if (code == kDiskInt && valueType == SQLITE_INTEGER) {
            int64_t i = sqlite3_column_int64(stmt, 2);
            // SQLite integers have 64 bits. 2147483648 is rejected here, where a plain cast would
            // turn it into a different number.
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
                reason = "int out of range for key '" + key + "'";
                break;
            }
            v.type = PrefType::Int;
            v.i = static_cast<int>(i);
        } else if (code == kDiskFloat &&
                   (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER ||
                    valueType == SQLITE_NULL)) {
            // SQLite stores NaN as NULL.
            double d = valueType == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                                : sqlite3_column_double(stmt, 2);
            // Infinity is a legal float and passes; a finite 1e39 does not fit and is rejected
            // before the cast.
            if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) {
                reason = "float out of range for key '" + key + "'";
                break;
            }
            v.type = PrefType::Float;
            v.f = static_cast<float>(d);
        } else if (code == kDiskString && valueType == SQLITE_TEXT) {
            v.type = PrefType::String;
            const unsigned char* text = sqlite3_column_text(stmt, 2);
            v.s.assign(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
        } else {
            reason = "bad value for key '" + key + "'";
            break;
        }
        loaded[std::move(key)] = std::move(v);
    }
    // SQLITE_ROW here means the loop was left by a break, and the reason set there must not be
    // overwritten.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) reason = sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return false;
    values_ = std::move(loaded);
    return true;
}

// Renames the file and its side files to a free name, so nothing is deleted. Failure is signalled
// only by the file still being at its old path.
void PrefStore::MoveAside(const std::string& reason) {
    const char* sides[] = {"-wal", "-shm"};
    fs::path target;
    for (int n = 0;; ++n) {
        target = WithSuffix(file_, n == 0 ? ".corrupt" : (".corrupt." + std::to_string(n)).c_str());
        bool taken = PathExists(target);
        // The side names must be free as well, since rename replaces an existing file and would
        // destroy part of an earlier copy. The names tried are .corrupt, .corrupt.1, .corrupt.2
        // and so on.
        for (const char* side : sides) taken = taken || PathExists(WithSuffix(target, side));
        if (!taken) break;
    }
    std::string what =
        "PrefStore: " + Quote(file_) + " is not a valid preference store (" + reason + "); ";
    std::error_code ec;
    fs::rename(file_, target, ec);
    if (ec) {
        Log::Error(what + "could not move it aside (" + ec.message() +
                   "); preferences will not be saved");
        return;
    }
    // The side files belong to the moved database; a fresh file must not pick them up.
    for (const char* side : sides) {
        fs::path from = WithSuffix(file_, side);
        if (!PathExists(from)) continue;
        fs::rename(from, WithSuffix(target, side), ec);
        if (ec) {
            Log::Error(what + "moved it to " + Quote(target) + " but could not move " +
                       Quote(from) + " (" + ec.message() + "); preferences will not be saved");
            // Block the fresh start: Open sees the file still there and stays in memory.
            fs::rename(target, file_, ec);
            return;
        }
    }
    Log::Error(what + "moved it to " + Quote(target) + " and starting empty");
}

// Can be called repeatedly: finalizing null does nothing and the pointers are reset. values_ is
// left alone, which lets a read-only store keep what it loaded.
void PrefStore::Close() {
    // Statements go first, because sqlite3_close refuses to close a connection that still has
    // some.
    for (sqlite3_stmt** stmt : {&upsert_, &erase_, &clear_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

// The pointer leads into the map and is valid only until that entry is erased or the map is
// cleared or replaced.
const PrefStore::Value* PrefStore::Find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// Stores a value and marks its key as pending if type or content changed. Setting int 1 over float
// 1 counts as a change.
void PrefStore::Put(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        const Value& old = it->second;
        bool same =
            old.type == value.type && (value.type == PrefType::Int     ? old.i == value.i
                                       : value.type == PrefType::Float ? SameBits(old.f, value.f)
                                                                       : old.s == value.s);
        if (same) return;  // settings code often re-sets unchanged values every frame
        it->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
    // Only the key is noted. Save looks up the value, so ten changes to one key cost a single
    // write.
    dirty_.insert(key);
}

// No conversion between types: a key holding float 2.5 gives 0 here, just like a missing key.
// TypeOf tells the two apart; the float and string getters follow the same rule.
int PrefStore::GetInt(const std::string& key) const {
    const Value* v = Find(key);
    return v && v->type == PrefType::Int ? v->i : 0;
}

float PrefStore::GetFloat(const std::string& key) const {
    const Value* v = Find(key);
    return v && v->type == PrefType::Float ? v->f : 0.0f;
}

std::string PrefStore::GetString(const std::string& key) const {
    const Value* v = Find(key);
    return v && v->type == PrefType::String ? v->s : std::string();
}

void PrefStore::SetInt(const std::string& key, int value) {
    Value v;
    v.type = PrefType::Int;
    v.i = value;
    Put(key, std::move(v));
}

void PrefStore::SetFloat(const std::string& key, float value) {
    Value v;
    v.type = PrefType::Float;
    v.f = value;
    Put(key, std::move(v));
}

void PrefStore::SetString(const std::string& key, std::string value) {
    Value v;
    v.type = PrefType::String;
    v.s = std::move(value);
    Put(key, std::move(v));
}

bool PrefStore::HasKey(const std::string& key) const {
    return Find(key) != nullptr;
}

PrefType PrefStore::TypeOf(const std::string& key) const {
    const Value* v = Find(key);
    return v ? v->type : PrefType::None;
}

void PrefStore::DeleteKey(const std::string& key) {
    // A key in dirty_ without an entry in values_ is how Save recognises a deletion. An unknown
    // key needs no mark.
    if (values_.erase(key) > 0) dirty_.insert(key);
}

void PrefStore::DeleteAll() {
    if (values_.empty()) return;  // nothing on disk survives the pending deletes anyway
    values_.clear();
    // Earlier pending changes are moot once the table is emptied. Keys set afterwards enter dirty_
    // again and are written after the clearing.
    dirty_.clear();
    clearAll_ = true;
}

// Writes all pending changes or none. With nothing pending it succeeds even for a store that has
// no usable file.
bool PrefStore::Save() {
    if (!HasUnsavedChanges()) return true;
    // For the log only; a DeleteAll counts as one change however many keys it removed.
    const size_t pending = dirty_.size() + (clearAll_ ? 1 : 0);
    // Null whenever the store is not open for writing. The pending changes stay recorded and the
    // values remain readable.
    if (!upsert_) {
        lastSaveError_ = Quote(file_) + " " +
                         (problem_.empty() ? std::string("is not open for writing") : problem_);
        Log::Error("PrefStore: cannot save: " + lastSaveError_ + "; " + std::to_string(pending) +
                   " change(s) kept in memory");
        return false;
    }

    std::string error;
    auto step = [&](sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        // Read before the reset, while the message still belongs to this step.
        if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
        sqlite3_reset(stmt);
        // The bindings point at strings owned by dirty_ and values_. Clearing them leaves no
        // pointer in the statement once those strings change.
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE;
    };
    auto write = [&]() {
        // Takes the write lock at once, so waiting for another process happens here and not
        // halfway through the changes.
        if (!Exec(db_, "BEGIN IMMEDIATE", error)) return false;
        // Must run before the loop, or it would wipe the rows just written.
        if (clearAll_ && !step(clear_)) return false;
        for (const std::string& key : dirty_) {
            const Value* v = Find(key);
            sqlite3_stmt* stmt = v ? upsert_ : erase_;
            // SQLITE_STATIC makes SQLite use the string without copying. That holds because
            // neither container changes before step has returned.
            sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (v) {
                sqlite3_bind_int(stmt, 2, DiskCode(v->type));
                switch (v->type) {
                    case PrefType::Int:
                        sqlite3_bind_int(stmt, 3, v->i);
                        break;
                    case PrefType::Float:
                        // Every float fits a double exactly. NaN is stored as NULL, which Load
                        // turns back into NaN.
                        sqlite3_bind_double(stmt, 3, static_cast<double>(v->f));
                        break;
                    case PrefType::String:
                        sqlite3_bind_text(stmt, 3, v->s.data(), static_cast<int>(v->s.size()),
                                          SQLITE_STATIC);
                        break;
                    case PrefType::None:
                        break;
                }
            }
            if (!step(stmt)) return false;
        }
        return Exec(db_, "COMMIT", error);
    };

    if (!write()) {
        // Needed when a step or the COMMIT failed with the transaction still open; otherwise the
        // next BEGIN would fail.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        lastSaveError_ = Quote(file_) + " could not be written (" + error + ")";
        Log::Error("PrefStore: could not save " + Quote(file_) + " (" + error + "); " +
                   std::to_string(pending) + " change(s) kept for the next save");
        return false;
    }
    // Forgotten only after the COMMIT went through. On failure both stay as they were, so the next
    // Save repeats the full set.
    dirty_.clear();
    clearAll_ = false;
    lastSaveError_.clear();
    return true;
}

std::vector<std::string> PrefStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    // The map has no fixed order; sorting gives the same list for the same keys every time.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Type and value as one line of text, such as float 0.1 or string "a\nb". A missing key gives an
// empty string, which no stored int, float or string produces.
std::string PrefStore::Describe(const std::string& key) const {
    const Value* v = Find(key);
    if (!v) return "";
    switch (v->type) {
        case PrefType::Int:
            return "int " + std::to_string(v->i);
        case PrefType::Float:
            return "float " + FormatFloat(v->f);
        case PrefType::String:
            return "string " + QuoteText(v->s);
        case PrefType::None:
            break;
    }
    return "";
}

}  // namespace engine
