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

// Player preferences kept in a small SQLite file. Everything lives in memory; Save() flushes the
// changes since the last flush in one transaction, so a crash leaves the last saved state intact.
// A file that is not a valid store is moved aside (logged) and the store starts empty.
class PrefStore {
  public:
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

    // Writes all pending changes in one transaction. On failure it logs an error and keeps
    // them pending, so a later Save retries.
    void Save();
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

    void Open();
    bool TryOpenExisting(std::string& reason);
    bool InitFresh(std::string& reason);
    bool Configure(std::string& reason);
    bool PrepareStatements(std::string& reason);
    bool Load(std::string& reason);
    void MoveAside(const std::string& reason);
    void Close();
    const Value* Find(const std::string& key) const;
    void Put(const std::string& key, Value value);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;

    std::unordered_map<std::string, Value> values_;
    std::unordered_set<std::string> dirty_;  // keys set or deleted since the last flush
    bool clearAll_ = false;                  // DeleteAll since the last flush
};

}  // namespace engine
