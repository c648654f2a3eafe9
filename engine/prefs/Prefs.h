/*
 * Static access to the running game's preferences, where sets and deletes stay in memory until a
 * save.
 */
#pragma once
#include <string>

namespace engine {

// The persistent preference store of the running game.
class Prefs {
  public:
    // An absent key, or one holding another type, reads as 0, 0.0f or "".
    static int GetInt(const std::string& key);
    static float GetFloat(const std::string& key);
    static std::string GetString(const std::string& key);
    static void SetInt(const std::string& key, int v);
    static void SetFloat(const std::string& key, float v);
    static void SetString(const std::string& key, const std::string& v);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void Save();
};

}  // namespace engine
