#pragma once
#include <filesystem>
#include <string>

namespace runner {

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
  public:
    // Throws std::runtime_error when no folder can be made.
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace runner
