/*
 * Owns an object's components and passes changes to its world, if it has one. Attaching goes
 * through one path that sets the back links, counts the attachment and then tells the world.
 * Messages are matched to methods by name through each component's class info, and parent and
 * child links are read from the Transform. The static look-ups ask the current world and find
 * nothing when there is none.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/Registry.h"

namespace engine {

GameObject::GameObject(std::string n) {
    name = std::move(n);
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    // The Transform is attached first, so it sits at index 0 and, with removal from the back, is
    // destroyed last. transform_ is taken before the move empties t.
    Attach(std::move(t), &InfoOf<Transform>());
}

GameObject::~GameObject() {
    // Components go first, in reverse, so their Refs to the object die after them.
    while (!components_.empty()) components_.pop_back();
}

Component& GameObject::Attach(std::unique_ptr<Component> c, const ClassInfo* cls) {
    c->go_ = this;
    c->cls_ = cls;
    ++attachCount_;
    Component& ref = *c;
    components_.push_back(std::move(c));
    // The world hears of the component last, when its links are set and look-ups on this object
    // can already find it.
    if (world_) world_->AttachComponent(ref);
    return ref;
}

Component& GameObject::AddComponent(const ClassInfo& cls) {
    // A class without a create function cannot be instantiated by name or info, so this throws
    // before anything is attached.
    if (!cls.create) throw std::logic_error("class " + cls.name + " cannot be created");
    return Attach(std::unique_ptr<Component>(cls.create()), &cls);
}

std::string GameObject::MissingText(const std::string& type, const char* where) const {
    return "no " + type + " component on '" + Path() + "'" + where;
}

Component* GameObject::GetComponentByName(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->classInfo() && c->classInfo()->name == typeName) return c.get();
    return nullptr;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    if (world_) {
        world_->OnActiveChanged(*this);
    } else {
        // Without a world the effective state is worked out here: switching on under an inactive
        // parent leaves activeInHierarchy_ false.
        activeInHierarchy_ =
            on && (!transform_->parent() || transform_->parent()->gameObject().activeInHierarchy_);
    }
}

GameObject* GameObject::parent() const {
    return transform_->parent() ? &transform_->parent()->gameObject() : nullptr;
}

std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    for (Transform* t : transform_->children()) out.push_back(&t->gameObject());
    return out;
}

std::string GameObject::Path() const {
    if (GameObject* p = parent()) return p->Path() + "/" + name;
    return name;
}

bool GameObject::SendMessage(std::string_view method, const Value& arg, SendMessageOptions opts) {
    bool received = false;
    // Index loop: a receiver may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        // The raw pointer survives growth of the vector, because the components themselves are
        // held by unique_ptr and do not move.
        Component* c = components_[i].get();
        const ClassInfo* ci = c->classInfo();
        if (!ci || c->destroying_) continue;
        const MethodInfo* m = ci->FindMethod(method);
        if (!m) continue;
        // A method that takes an argument is not called without one. This component does not count
        // as a receiver, but later ones are still tried.
        if (m->arity == 1 && arg.empty()) {
            Log::Error("SendMessage " + std::string(method) + " on '" + Path() + "': " + ci->name +
                       "." + m->name + " needs an argument");
            continue;
        }
        // Set before the call, so a method whose argument turns out not to fit still counts as a
        // receiver.
        received = true;
        World* w = world_ ? world_ : World::Current();
        // Starts true so that a call that throws before giving a result is not also reported as a
        // misfit.
        bool fits = true;
        if (w)
            w->Guard(c, "SendMessage", [&] { fits = m->call(c, arg); });
        else
            fits = m->call(c, arg);
        if (!fits)
            Log::Error("SendMessage " + std::string(method) + " on '" + Path() + "': argument " +
                       arg.ToString() + " does not fit " + ci->name + "." + m->name);
    }
    if (!received && opts == SendMessageOptions::RequireReceiver)
        Log::Error("SendMessage " + std::string(method) + " has no receiver on '" + Path() + "'");
    return received;
}

void GameObject::BroadcastMessage(std::string_view method, const Value& arg,
                                  SendMessageOptions opts) {
    bool any = SendMessage(method, arg, SendMessageOptions::DontRequireReceiver);
    // children() builds a new vector after this object's own receivers have run, so children they
    // add are included, and reparenting during the walk does not alter the list.
    for (GameObject* c : children()) {
        c->BroadcastMessage(method, arg, SendMessageOptions::DontRequireReceiver);
        any = true;
    }
    if (!any && opts == SendMessageOptions::RequireReceiver)
        Log::Error("BroadcastMessage " + std::string(method) + " has no receiver on '" + Path() +
                   "'");
}

GameObject* GameObject::Find(std::string_view n) {
    World* w = World::Current();
    if (!w) return nullptr;
    // "Parent/Child" paths are resolved from a root.
    auto slash = n.find('/');
    if (slash == std::string_view::npos) return w->Find(n);
    // For "Menu/Panel/Start" the world looks up "Menu", and its Transform gets "Panel/Start".
    GameObject* root = w->Find(n.substr(0, slash));
    if (!root) return nullptr;
    Transform* t = root->transform().Find(n.substr(slash + 1));
    // A path that ends at an inactive object gives null, as if it were not found.
    return t && t->gameObject().activeInHierarchy() ? &t->gameObject() : nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    World* w = World::Current();
    return w ? w->FindWithTag(t) : nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    World* w = World::Current();
    return w ? w->FindAllWithTag(t) : std::vector<GameObject*>{};
}

}  // namespace engine
