/*
 * Reads scene JSON through small checked views, each pairing one value with the load context it
 * came from. Typed reads test the JSON type first and report a mismatch through the context, which
 * throws a SceneError carrying the place of the fault. Stepping into arrays and objects yields new
 * views on the same context. Views hold plain pointers, so the JSON document and the context must
 * outlive them.
 */
#include "engine/reflect/FieldIO.h"

#include <nlohmann/json.hpp>

namespace engine {

// Leaves out the parts that are empty, so a fault outside any object gives just the file. A full
// result reads: a.json: object 'door', component Hinge, field 'limit'.
std::string LoadContext::Where() const {
    std::string w = file;
    if (!object.empty()) w += ": object '" + object + "'";
    if (!component.empty()) w += ", component " + component;
    if (!field.empty()) w += ", field '" + field + "'";
    return w;
}

void LoadContext::Fail(const std::string& message) const {
    throw SceneError(Where() + ": " + message);
}

bool FieldSource::isNull() const {
    return j_->is_null();
}
bool FieldSource::isBool() const {
    return j_->is_boolean();
}
bool FieldSource::isNumber() const {
    return j_->is_number();
}
bool FieldSource::isInteger() const {
    return j_->is_number_integer();
}
bool FieldSource::isString() const {
    return j_->is_string();
}
bool FieldSource::isArray() const {
    return j_->is_array();
}
bool FieldSource::isObject() const {
    return j_->is_object();
}

bool FieldSource::asBool() const {
    if (!isBool()) Fail("expected true or false, got " + Kind());
    return j_->get<bool>();
}
// Accepts whole numbers too, so 3 and 3.5 both pass.
double FieldSource::asNumber() const {
    if (!isNumber()) Fail("expected a number, got " + Kind());
    return j_->get<double>();
}
// A value written as 3.0 is parsed as floating point and is rejected here.
long long FieldSource::asInteger() const {
    if (!isInteger()) Fail("expected a whole number, got " + Kind());
    return j_->get<long long>();
}
std::string FieldSource::asString() const {
    if (!isString()) Fail("expected a string, got " + Kind());
    return j_->get<std::string>();
}
// A scalar reports 1 and null reports 0, so test isArray() before treating this as an element
// count.
size_t FieldSource::size() const {
    return j_->size();
}
// The index must be below size(), as the const subscript does no range check.
FieldSource FieldSource::at(size_t i) const {
    return FieldSource((*j_)[i], *ctx_);
}
bool FieldSource::has(const std::string& key) const {
    return j_->is_object() && j_->contains(key);
}
// Test has() first: a missing key raises the JSON library's own exception, not a SceneError with a
// location.
FieldSource FieldSource::member(const std::string& key) const {
    return FieldSource(j_->at(key), *ctx_);
}
// Gives an empty list for anything but an object.
std::vector<std::string> FieldSource::keys() const {
    std::vector<std::string> out;
    if (j_->is_object())
        for (auto it = j_->begin(); it != j_->end(); ++it) out.push_back(it.key());
    return out;
}

std::string FieldSource::Kind() const {
    switch (j_->type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "a whole number";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        // Reached by the library's remaining types, binary and discarded.
        default:
            return "an unsupported value";
    }
}

}  // namespace engine
