#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/scene/Asset.h"

namespace engine {

// The shared assets of a content folder, by kind and name.
class AssetDatabase {
  public:
    using Factory = std::function<std::unique_ptr<Asset>(const nlohmann::json&, AssetDatabase&)>;

    // A kind is a section of assets.json ("audio", "textures" ...), installed by the subsystem
    // that owns it. `after` names the sections its entries refer to: those are read first.
    void RegisterKind(std::string section, std::vector<std::string> after, Factory f);
    // Reads assets.json; throws SceneError with the entry's name on bad data.
    void Load(const std::string& file);
    // The same from the text of `file`.
    void LoadText(std::string_view text, const std::string& file);
    void Add(std::string section, std::unique_ptr<Asset> a);

    // An asset of a type castable to `type`, or null.
    Object* Find(std::string_view name, const std::type_info& type) const;
    template <class T>
    T* Find(std::string_view name) const {
        return static_cast<T*>(Find(name, typeid(T)));
    }
    std::vector<const Asset*> All() const;
    size_t size() const { return all_.size(); }

  private:
    struct Kind {
        std::vector<std::string> after;
        Factory make;
    };
    std::vector<std::string> ReadingOrder(const std::string& file,
                                          const std::vector<std::string>& present) const;
    std::map<std::string, Kind, std::less<>> kinds_;
    std::vector<std::unique_ptr<Asset>> all_;
    std::multimap<std::string, Asset*, std::less<>> byName_;
};

}  // namespace engine
