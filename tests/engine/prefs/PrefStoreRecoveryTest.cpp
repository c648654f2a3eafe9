// A valid store is never thrown away: locks, unwritable folders, a full disk and two first
// starts at once keep what was saved; a path that is not a regular file is refused at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/prefs/PrefStore.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefAccess;
using engine::PrefStore;

const char* Name(PrefAccess a) {
    switch (a) {
        case PrefAccess::ReadWrite:
            return "ReadWrite";
        case PrefAccess::ReadOnly:
            return "ReadOnly";
        case PrefAccess::Locked:
            return "Locked";
        case PrefAccess::Unavailable:
            return "Unavailable";
    }
    return "?";
}

struct Folder {
    fs::path path;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "nt-prefs-rec-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        path = pattern;
        fs::permissions(path, fs::perms::all);  // reachable by the unprivileged child below
    }
    ~Folder() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, ec);
        fs::remove_all(path, ec);
    }
    fs::path store() const { return path / "prefs.sqlite"; }
    // Everything in the folder but the store itself: moved-aside copies would show up here.
    std::vector<std::string> Others() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(path)) {
            std::string n = e.path().filename().string();
            if (n != "prefs.sqlite" && n != "prefs.sqlite-wal" && n != "prefs.sqlite-shm")
                out.push_back(n);
        }
        return out;
    }
};

// A saved store with two keys.
void SaveTwo(const fs::path& file) {
    PrefStore s(file);
    s.SetInt("Level", 7);
    s.SetString("Lang", "en");
    ASSERT_TRUE(s.Save());
}

// What a store opened on `file` saw, as one line: access, keys, whether a save went through.
std::string Summary(const fs::path& file) {
    PrefStore s(file);
    std::string out = Name(s.access());
    for (auto& k : s.Keys()) out += " " + k + "=" + s.Describe(k);
    s.SetInt("New", 1);
    out += s.Save() ? " saved" : " not saved";
    return out;
}

// Runs `fn` in a child process and returns what it wrote; `unprivileged`: as nobody when the
// tests run as root (root writes anywhere, so permissions would prove nothing).
std::string InChild(const std::function<std::string()>& fn, bool unprivileged = false) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        std::string s = fn();
        if (write(fds[1], s.data(), s.size()) < 0) _exit(4);
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        out += " [child status " + std::to_string(status) + "]";
    return out;
}

}  // namespace

TEST(PrefStoreRecovery, AStoreThatCannotBeWrittenIsReadAndKeptAndTheSaveFails) {
    struct Case {
        const char* name;
        std::function<std::string(const Folder&)> open;
        const char* expected;  // what the store saw while the obstacle lasted
    };
    const Case cases[] = {
        {"read-only folder",
         [](const Folder& f) {
             fs::permissions(f.path, fs::perms::owner_read | fs::perms::owner_exec |
                                         fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
             fs::permissions(f.store(),
                             fs::perms::owner_all | fs::perms::others_read | fs::perms::group_read);
             std::string s = InChild([&] { return Summary(f.store()); }, true);
             fs::permissions(f.path, fs::perms::all);
             return s;
         },
         "ReadOnly Lang=string \"en\" Level=int 7 not saved"},
        {"full disk",
         [](const Folder& f) {
             return InChild([&] {
                 signal(SIGXFSZ, SIG_IGN);  // writes fail with EFBIG instead of killing us
                 rlimit lim{0, 0};
                 setrlimit(RLIMIT_FSIZE, &lim);
                 return Summary(f.store());
             });
         },
         "ReadOnly Lang=string \"en\" Level=int 7 not saved"},
        {"locked by another process",
         [](const Folder& f) {
             sqlite3* db = nullptr;
             sqlite3_open(f.store().c_str(), &db);
             sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                          nullptr);
             std::string s = InChild([&] { return Summary(f.store()); });
             sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
             sqlite3_close(db);
             return s;
         },
         "Locked not saved"},
    };
    for (const Case& c : cases) {
        Folder f;
        SaveTwo(f.store());
        EXPECT_EQ(c.open(f), c.expected) << c.name;
        // Nothing was moved aside; once the obstacle is gone, all of it is there and writable.
        EXPECT_EQ(f.Others(), std::vector<std::string>{}) << c.name;
        EXPECT_EQ(Summary(f.store()), "ReadWrite Lang=string \"en\" Level=int 7 saved") << c.name;
    }
}

TEST(PrefStoreRecovery, ANonRegularFileIsRefusedAtOnceAndLeftAlone) {
    Folder f;
    ASSERT_EQ(mkfifo(f.store().c_str(), 0644), 0);
    // A FIFO would block the first read forever; in a child, so a hang fails instead of stalling.
    std::string seen = InChild([&] {
        alarm(20);
        PrefStore s(f.store());
        return std::string(Name(s.access())) + " " + s.problem();
    });
    EXPECT_EQ(seen, "Unavailable is not a regular file");
    EXPECT_TRUE(fs::is_fifo(f.store()));
    EXPECT_EQ(f.Others(), std::vector<std::string>{});
}

TEST(PrefStoreRecovery, FirstStartsAtOnceShareOneStoreAndLoseNoKey) {
    constexpr int kTrials = 10, kStarts = 3;
    for (int trial = 0; trial < kTrials; ++trial) {
        Folder f;
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> kids;
        for (int i = 0; i < kStarts; ++i) {
            pid_t pid = fork();
            if (pid == 0) {
                close(go[1]);
                char c;
                if (read(go[0], &c, 1) < 0) _exit(5);  // all start together
                PrefStore s(f.store());
                if (s.access() != PrefAccess::ReadWrite) _exit(6);
                s.SetInt("Start" + std::to_string(i), i);
                _exit(s.Save() ? 0 : 7);
            }
            kids.push_back(pid);
        }
        close(go[0]);
        close(go[1]);  // EOF releases every child at once
        for (pid_t pid : kids) {
            int status = 0;
            waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "trial " << trial << ": status " << status;
        }
        PrefStore s(f.store());
        EXPECT_EQ(s.Keys(), (std::vector<std::string>{"Start0", "Start1", "Start2"}))
            << "trial " << trial;
        EXPECT_EQ(f.Others(), std::vector<std::string>{}) << "trial " << trial;
    }
}

TEST(PrefStoreRecovery, OnlyFilesThatAreNotOurStoreAreMovedAside) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool movedAside;
    };
    const Case cases[] = {
        {"not SQLite",
         [](const fs::path& p) { std::ofstream(p) << "these are not the prefs you want"; }, true},
        {"another program's tables",
         [](const fs::path& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE songs(title)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         true},
        {"an empty file", [](const fs::path& p) { std::ofstream{p}; }, false},
        {"our store", [](const fs::path& p) { SaveTwo(p); }, false},
    };
    for (const Case& c : cases) {
        Folder f;
        c.make(f.store());
        std::string seen = Summary(f.store());
        EXPECT_EQ(seen.substr(0, 9), "ReadWrite") << c.name << ": " << seen;
        EXPECT_EQ(f.Others().size(), c.movedAside ? 1u : 0u) << c.name;
    }
}
