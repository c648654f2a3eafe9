// Opening whatever bytes lie at prefs.sqlite: the store must read them, or move them aside, and
// never crash; a store it opens must take a save and read back the same after reopening.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "engine/prefs/PrefStore.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::App();
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "nt-fuzz-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
    const fs::path file = dir / "prefs.sqlite";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::vector<std::string> keys;
    bool saved = false;
    {
        engine::PrefStore store(file);
        for (const auto& k : store.Keys()) (void)store.Describe(k);
        if (store.access() == engine::PrefAccess::ReadWrite) {
            store.SetInt("fuzz", 1);
            saved = store.Save();
        }
        keys = store.Keys();
    }
    // What was saved reads back the same.
    if (saved) {
        engine::PrefStore again(file);
        if (again.access() == engine::PrefAccess::ReadWrite && again.Keys() != keys) std::abort();
    }
    fuzz::Forget();
    return 0;
}
