/*
 * Turns scene JSON into engine values, and copies records and event lists when a hierarchy is
 * cloned. Readers check the shape of the JSON first and report a mismatch through the source's
 * Fail, which throws. Records are driven by their ClassInfo: each key selects a field whose stored
 * reader does the work, possibly re-entering this code for nested records. Links and layer names
 * are resolved through the LoadContext, so whatever they name must be findable by then. Cloning
 * depends on the CloneContext map being filled beforehand, because unmapped pointers are kept
 * unchanged.
 */
#include "engine/reflect/FieldTraits.h"

#include <cmath>
#include <limits>

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/Registry.h"

namespace engine {

void FieldTraits<bool>::Read(bool& out, const FieldSource& s) {
    out = s.asBool();
}

void FieldTraits<int>::Read(int& out, const FieldSource& s) {
    long long v = s.asInteger();
    // Checked while still a long long, since the narrowing cast below would lose the excess. For
    // example, 3000000000 passes asInteger() but exceeds a 32-bit int and fails here.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        s.Fail("whole number out of range: " + std::to_string(v));
    out = static_cast<int>(v);
}

void FieldTraits<float>::Read(float& out, const FieldSource& s) {
    out = static_cast<float>(s.asNumber());
}
void FieldTraits<double>::Read(double& out, const FieldSource& s) {
    out = s.asNumber();
}
void FieldTraits<std::string>::Read(std::string& out, const FieldSource& s) {
    out = s.asString();
}

// Demands exactly n numbers. Callers pass a local buffer and assign the result afterwards, so a
// bad element leaves the destination field untouched.
static void ReadFloats(const FieldSource& s, float* out, size_t n, const char* what) {
    if (!s.isArray() || s.size() != n)
        s.Fail(std::string("expected ") + what + " as an array of " + std::to_string(n) +
               " numbers, got " + s.Kind());
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<float>(s.at(i).asNumber());
}

void FieldTraits<Vec2>::Read(Vec2& out, const FieldSource& s) {
    float f[2];
    ReadFloats(s, f, 2, "a vector");
    out = {f[0], f[1]};
}
void FieldTraits<Vec3>::Read(Vec3& out, const FieldSource& s) {
    float f[3];
    ReadFloats(s, f, 3, "a vector");
    out = {f[0], f[1], f[2]};
}
// Rotations are written in scenes as three angles in degrees, not as four quaternion components.
void FieldTraits<Quat>::Read(Quat& out, const FieldSource& s) {
    float f[3];
    ReadFloats(s, f, 3, "euler degrees");
    out = Quat::Euler(f[0], f[1], f[2]);
}
void FieldTraits<Color>::Read(Color& out, const FieldSource& s) {
    // Alpha is optional: [1, 0, 0] becomes {1, 0, 0, 1}. Any other length falls through to the
    // four-number read, so the error message asks for four.
    if (s.isArray() && s.size() == 3) {
        float f[3];
        ReadFloats(s, f, 3, "a colour");
        out = {f[0], f[1], f[2], 1};
        return;
    }
    float f[4];
    ReadFloats(s, f, 4, "a colour");
    out = {f[0], f[1], f[2], f[3]};
}
void FieldTraits<Rect>::Read(Rect& out, const FieldSource& s) {
    float f[4];
    ReadFloats(s, f, 4, "a rectangle");
    out = {f[0], f[1], f[2], f[3]};
}

void FieldTraits<LayerMask>::Read(LayerMask& out, const FieldSource& s) {
    // A whole number is taken as the mask bits themselves, not as a layer index: 5 selects layers
    // 0 and 2.
    if (s.isInteger()) {
        out = LayerMask(static_cast<uint32_t>(s.asInteger()));
        return;
    }
    if (!s.isArray()) s.Fail("expected a list of layer names, got " + s.Kind());
    // Names at indices 0 and 3 give 1 | 8 = 9. Repeating a name changes nothing, and an empty list
    // gives an empty mask.
    uint32_t m = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        std::string n = s.at(i).asString();
        int l = s.ctx().LayerIndex(n);
        if (l < 0) s.Fail("unknown layer \"" + n + "\"");
        m |= 1u << l;
    }
    out = LayerMask(m);
}

// Returns -1 when there is no current runtime or it holds no layer names, so callers must test the
// result before shifting by it.
int LayerMask::NameToLayer(std::string_view name) {
    auto* run = Runtime::TryCurrent();
    auto* layers = run ? run->TryGet<LayerNames>() : nullptr;
    return layers ? layers->IndexOf(name) : -1;
}
std::string LayerMask::LayerToName(int layer) {
    auto* run = Runtime::TryCurrent();
    auto* layers = run ? run->TryGet<LayerNames>() : nullptr;
    // The range test must come before the conversion to size_t, which would turn a negative layer
    // into a huge index.
    if (!layers || layer < 0 || layer >= 32) return {};
    return layers->names[static_cast<size_t>(layer)];
}
LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // Unknown names are skipped here, whereas reading a mask from a scene fails on them.
        if (l >= 0) m |= 1u << l;
    }
    return LayerMask(m);
}

namespace detail {

// Does not return null: an unknown id throws. Callers can therefore use the result directly, and
// they handle empty links before coming here.
GameObject* ReadObjectLink(const FieldSource& s) {
    if (!s.isString()) s.Fail("expected an object id, got " + s.Kind());
    std::string id = s.asString();
    GameObject* go = s.ctx().FindObject(id);
    if (!go) s.Fail("no object with id \"" + id + "\" in this scene");
    return go;
}

// The type both narrows the lookup and supplies the name for the error message. The caller casts
// the result down to that type, so FindAsset must return an object of it.
Object* ReadAssetLink(const FieldSource& s, const std::type_info& type, const char*) {
    if (!s.isString()) s.Fail("expected an asset name, got " + s.Kind());
    std::string n = s.asString();
    Object* a = s.ctx().FindAsset(n, type);
    if (!a) s.Fail("no " + PrettyTypeName(type) + " asset named \"" + n + "\"");
    return a;
}

void FailMissingComponent(const FieldSource& s, const std::string& id, const std::type_info& type) {
    s.Fail("object \"" + id + "\" has no " + PrettyTypeName(type) + " component");
}

// Walks the keys present in the JSON, not the declared fields, so a field the scene omits keeps
// the value it already had. An unknown key is an error, which catches misspelled names.
void ReadRecord(void* obj, const ClassInfo& info, const FieldSource& s) {
    if (!s.isObject()) s.Fail("expected a " + info.name + " record (an object), got " + s.Kind());
    // The context is shared by nested reads, so the outer path is kept and put back at the end.
    // Reading key limit inside field hinge reports hinge.limit, and the next key starts from hinge
    // again.
    auto saved = s.ctx().field;
    for (auto& key : s.keys()) {
        const FieldInfo* f = info.FindField(key);
        if (!f) s.Fail("unknown field \"" + key + "\" in record " + info.name);
        s.ctx().field = saved + "." + key;
        f->read(obj, s.member(key));
    }
    s.ctx().field = saved;
}

void CopyRecord(void* dst, const void* src, const ClassInfo& info, CloneContext& ctx) {
    // Goes through each field's own copier instead of copying the struct whole, so that links
    // nested in the record are remapped.
    for (auto& f : info.fields) f.copy(dst, src, ctx);
}

static Value ReadConstant(const FieldSource& s) {
    if (s.isBool()) return Value(s.asBool());
    // Must precede the isNumber() test, which is also true for whole numbers: 2 becomes an int
    // argument and 2.5 a float.
    if (s.isInteger()) return Value(static_cast<int>(s.asInteger()));
    if (s.isNumber()) return Value(static_cast<float>(s.asNumber()));
    if (s.isString()) return Value(s.asString());
    if (s.isArray() && s.size() == 3) {
        Vec3 v;
        FieldTraits<Vec3>::Read(v, s);
        return Value(v);
    }
    // An object argument is wrapped as {"object": id} to tell it apart from a plain string
    // argument.
    if (s.isObject() && s.has("object")) {
        FieldSource o = s.member("object");
        return Value(static_cast<Object*>(ReadObjectLink(o)));
    }
    s.Fail("unsupported constant argument " + s.Kind());
}

void ReadPersistentCalls(EventBase& ev, const FieldSource& s) {
    if (!s.isArray()) s.Fail("expected an event list (an array of bindings), got " + s.Kind());
    // Bindings are collected here and moved into the event only once all have passed, so a failure
    // leaves the event's existing list intact.
    std::vector<PersistentCall> calls;
    for (size_t i = 0; i < s.size(); ++i) {
        FieldSource b = s.at(i);
        if (!b.isObject()) b.Fail("event binding " + std::to_string(i) + " must be an object");
        for (auto& k : b.keys())
            if (k != "target" && k != "component" && k != "method" && k != "arg")
                b.Fail("unknown key \"" + k + "\" in event binding " + std::to_string(i));
        if (!b.has("target") || !b.has("method"))
            b.Fail("event binding " + std::to_string(i) + " needs \"target\" and \"method\"");
        PersistentCall pc;
        GameObject* target = ReadObjectLink(b.member("target"));
        pc.target = target;
        pc.method = b.member("method").asString();
        // Naming a component ties the check to that one. Without it, the binding is accepted if at
        // least one component on the target has the method, and pc.component keeps its default.
        if (b.has("component")) {
            pc.component = b.member("component").asString();
            Component* c = target->GetComponentByName(pc.component);
            if (!c)
                b.Fail("object \"" + b.member("target").asString() + "\" has no component " +
                       pc.component);
            if (!c->classInfo()->FindMethod(pc.method))
                b.Fail(pc.component + " has no method \"" + pc.method + "\"");
        } else {
            bool any = false;
            for (auto& c : target->components())
                if (c->classInfo() && c->classInfo()->FindMethod(pc.method)) any = true;
            if (!any)
                b.Fail("no component of \"" + b.member("target").asString() + "\" has a method \"" +
                       pc.method + "\"");
        }
        if (b.has("arg")) pc.arg = ReadConstant(b.member("arg"));
        calls.push_back(std::move(pc));
    }
    ev.persistent = std::move(calls);
}

void CopyPersistentCalls(EventBase& dst, const EventBase& src, CloneContext& ctx) {
    // The list is copied whole first, which leaves targets and object arguments pointing at the
    // originals. The loops below redirect those that were cloned too; pointers to objects outside
    // the cloned hierarchy stay as they are.
    dst.persistent = src.persistent;
    for (auto& pc : dst.persistent) pc.target = ctx.Remap(pc.target.get());
    for (auto& pc : dst.persistent)
        if (pc.arg)
            if (auto* o = std::get_if<Object*>(&pc.arg->v)) *o = ctx.Remap(*o);
}

}  // namespace detail
}  // namespace engine
