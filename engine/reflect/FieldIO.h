#pragma once
#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

class Object;
class GameObject;

// A content error: names the file, object, component and field it was found in.
class SceneError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What a field reader needs from the scene being loaded.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    virtual GameObject* FindObject(const std::string& id) = 0;
    virtual Object* FindAsset(const std::string& name, const std::type_info& type) = 0;
    virtual int LayerIndex(const std::string& name) = 0;

    std::string file, object, component, field;
    // Prefixes a message with where it was found and throws SceneError.
    [[noreturn]] void Fail(const std::string& message) const;
    std::string Where() const;
};

// One value of a scene file being read into a field.
class FieldSource {
  public:
    FieldSource(const nlohmann::json& j, LoadContext& ctx) : j_(&j), ctx_(&ctx) {}

    bool isNull() const;
    bool isBool() const;
    bool isNumber() const;
    bool isInteger() const;
    bool isString() const;
    bool isArray() const;
    bool isObject() const;

    bool asBool() const;
    double asNumber() const;
    long long asInteger() const;
    std::string asString() const;
    size_t size() const;
    FieldSource at(size_t i) const;
    bool has(const std::string& key) const;
    FieldSource member(const std::string& key) const;
    std::vector<std::string> keys() const;

    LoadContext& ctx() const { return *ctx_; }
    const nlohmann::json& json() const { return *j_; }
    [[noreturn]] void Fail(const std::string& message) const { ctx_->Fail(message); }
    // Describes the JSON type of this value for messages ("a string", "an array").
    std::string Kind() const;

  private:
    const nlohmann::json* j_;
    LoadContext* ctx_;
};

// Maps originals to their copies while a hierarchy is instantiated.
class CloneContext {
  public:
    std::unordered_map<const Object*, Object*> map;
    template <class T>
    T* Remap(T* p) const {
        if (!p) return p;
        auto it = map.find(static_cast<const Object*>(p));
        return it == map.end() ? p : static_cast<T*>(it->second);
    }
};

}  // namespace engine
