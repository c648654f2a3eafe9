#pragma once
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class PrefType { None, Int, Float, String };

// How the store's file could be used.
enum class PrefAccess {
    ReadWrite,    // read and saved to
    ReadOnly,     // read, but it cannot be written (folder or file read-only, disk full ...)
    Locked,       // another process holds it; nothing read, nothing saved
    Unavailable,  // not a regular file, or it cannot be opened or created at all
};

// Player preferences kept in a small SQLite file. Everything lives in memory; Save() flushes the
// changes since the last flush in one transaction, so a crash leaves the last saved state intact.
//
// A valid store is never thrown away. Only a file that is really not a store of ours (not
// SQLite, SQLite failing its integrity check, or tables of another schema) is moved aside,
// logged, and replaced by a fresh store. Everything else keeps the file as it is: a store locked
// by another process is waited for (kBusyTimeoutMs), then read without writing if that works,
// else reported Locked; a store that cannot be written is read and used, and every save says
// it failed; a path that is not a regular file (a FIFO, a folder) is refused at once. A new
// store is built beside the path and linked into place whole, so two first starts on the same
// folder end up sharing one store.
class PrefStore {
  public:
    // How long opening and saving wait for another process's lock, in milliseconds.
    static constexpr int kBusyTimeoutMs = 1000;

    explicit PrefStore(std::filesystem::path file);
    ~PrefStore();  // closes the file; does not save
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Absent keys and reads of the wrong type give 0 / 0.0f / "".
    int GetInt(const std::string& key) const;
    float GetFloat(const std::string& key) const;
    std::string GetString(const std::string& key) const;

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);

    bool HasKey(const std::string& key) const;
    PrefType TypeOf(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes all pending changes in one transaction. On failure it logs an error, keeps them
    // pending (a later Save retries) and returns false; lastSaveError() says why.
    bool Save();
    const std::string& lastSaveError() const { return lastSaveError_; }
    PrefAccess access() const { return access_; }
    // Why access() is not ReadWrite, as "is locked by another process (...)"; empty when it is.
    const std::string& problem() const { return problem_; }
    bool HasUnsavedChanges() const { return clearAll_ || !dirty_.empty(); }

    std::vector<std::string> Keys() const;  // sorted
    // For display: `int 1`, `float 0.5`, `string "abc"`; "" when absent.
    std::string Describe(const std::string& key) const;

    const std::filesystem::path& file() const { return file_; }

  private:
    struct Value {
        PrefType type = PrefType::None;
        int i = 0;
        float f = 0.0f;
        std::string s;
    };

    enum class Failure { None, Foreign, Busy, Unavailable };
    enum class Mode { ReadWrite, ReadOnly, Immutable };
    void Open();
    void OpenExisting(int attempts);
    void CreateAtomically(int attempts);
    Failure TryOpenExisting(Mode mode, std::string& reason);
    bool InitFresh(std::string& reason);
    void Refuse(PrefAccess access, std::string problem);
    bool Configure(std::string& reason);
    bool PrepareStatements(std::string& reason);
    bool Load(std::string& reason);
    void MoveAside(const std::string& reason);
    void Close();
    const Value* Find(const std::string& key) const;
    void Put(const std::string& key, Value value);

    std::filesystem::path file_;
    PrefAccess access_ = PrefAccess::Unavailable;
    std::string problem_;
    std::string lastSaveError_;
    unsigned long long examinedInode_ = 0;  // the file TryOpenExisting looked at
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;

    std::unordered_map<std::string, Value> values_;
    std::unordered_set<std::string> dirty_;  // keys set or deleted since the last flush
    bool clearAll_ = false;                  // DeleteAll since the last flush
};

}  // namespace engine
