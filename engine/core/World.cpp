/*
 * Owns the game objects and drives the life of their components from Awake to OnDestroy. Adopt and
 * Instantiate first settle the active flags of a whole tree and then wake it; Refresh compares the
 * state a component should have with live_ and makes the change. The per-frame lists hold only
 * components that are live and started, and RunPendingStarts moves newcomers into them. Destroy
 * merely queues; FlushDestroys later runs the callbacks and frees the memory. Hooks can call back
 * into the world at nearly any point, so flags are set before the hooks run.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/Registry.h"

namespace engine {

namespace {
// The world constructed last; Current() falls back to it only when there is no running Runtime.
World* g_current = nullptr;

// A null result means the component does not join that list. A new ListHook value needs a case
// here, or its list stays empty.
Hooks::Plain ListFn(const ClassInfo& ci, ListHook h) {
    switch (h) {
        case ListHook::Update:
            return ci.hooks.Update;
        case ListHook::FixedUpdate:
            return ci.hooks.FixedUpdate;
        case ListHook::LateUpdate:
            return ci.hooks.LateUpdate;
        case ListHook::OnGUI:
            return ci.hooks.OnGUI;
        default:
            return nullptr;
    }
}
}  // namespace

World::World() {
    g_current = this;
}
World::~World() {
    // Tear down without callbacks: the run is over.
    for (auto& o : objects_)
        if (o) o->destroying_ = true;
    objects_.clear();
    // A world constructed later may have taken the pointer over, and it must keep it.
    if (g_current == this) g_current = nullptr;
}

World* World::Current() {
    // An existing run decides alone: if it has no world yet the answer is null, not g_current.
    if (auto* run = Runtime::TryCurrent()) return run->worldOrNull();
    return g_current;
}

GameObject& World::Create(std::string name) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *obj;
    std::vector<std::unique_ptr<GameObject>> v;
    v.push_back(std::move(obj));
    Adopt(std::move(v), currentScene_);
    // The reference outlives the moves above because only the owning pointer moves, not the
    // object. Awake and OnEnable have already run for an active object.
    return ref;
}

void World::Adopt(std::vector<std::unique_ptr<GameObject>> objects, int scene) {
    // Raw pointers are kept aside because objects_ takes ownership and may grow when an Awake
    // creates more objects.
    std::vector<GameObject*> order;
    order.reserve(objects.size());
    for (auto& o : objects) {
        o->world_ = this;
        o->scene_ = scene;
        order.push_back(o.get());
        objects_.push_back(std::move(o));
        ++liveObjects_;
    }
    // Derive activeInHierarchy from the roots down before anyone wakes.
    for (GameObject* o : order)
        if (!o->transform().parent()) SetActiveRecursive(*o, true);
    for (GameObject* o : order) Wake(*o);
    // Systems are told last, when the Awake and OnEnable hooks of the whole batch have run.
    for (WorldSystem* s : systems_) s->AfterAdopt();
}

void World::SetActiveRecursive(GameObject& obj, bool parentActive) {
    // An object is active only if it and all its ancestors are switched on. Only flags change
    // here; hooks wait for Wake.
    obj.activeInHierarchy_ = parentActive && obj.activeSelf_;
    for (Transform* c : obj.transform().children())
        SetActiveRecursive(c->gameObject(), obj.activeInHierarchy_);
}

void World::Wake(GameObject& obj) {
    // Components added while waking (by Awake) are woken by AttachComponent.
    for (size_t i = 0; i < obj.components_.size(); ++i) Refresh(*obj.components_[i]);
}

void World::AttachComponent(Component& c) {
    // A component on an object not yet in this world is left alone; it is woken when the object's
    // tree is.
    if (c.go_->world_ == this) Refresh(c);
}

// Brings one component in line with its object's state. Calling it again without a change does
// nothing, so callers need not know what changed.
void World::Refresh(Component& c) {
    GameObject& go = *c.go_;
    if (go.world_ != this || c.destroying_) return;
    bool goActive = go.activeInHierarchy_ && !go.destroying_;
    const ClassInfo* ci = c.cls_;
    if (goActive && !c.awoken_) {
        // Set before the hook, so a Refresh caused by Awake itself cannot run Awake twice.
        c.awoken_ = true;
        if (ci && ci->hooks.Awake) Guard(&c, "Awake", [&] { ci->hooks.Awake(&c); });
        // Awake may have destroyed the component or switched its object off; then it must not go
        // live.
        if (c.destroying_ || !go.activeInHierarchy_) return;
    }
    // Worked out after Awake, so a component that disables itself there gets neither OnEnable nor
    // Start.
    bool should = go.activeInHierarchy_ && !go.destroying_ && c.enabledFlag() && !c.destroying_;
    if (should && !c.live_) {
        c.live_ = true;
        // A component that was started before rejoins its lists at once; Start runs once in its
        // life, not at each enabling.
        if (c.started_) {
            AddToLists(c);
        } else if (!ci || (!ci->hooks.Start && !ci->hooks.Update && !ci->hooks.FixedUpdate &&
                           !ci->hooks.LateUpdate && !ci->hooks.OnGUI)) {
            // Nothing to start and no per-frame list to join (a collider, a renderer): started
            // now, so a scene of many such parts costs its first frame nothing.
            c.started_ = true;
        } else if (!c.startQueued_) {
            // The flag keeps a component that is switched off and on before its Start from being
            // queued twice.
            c.startQueued_ = true;
            pendingStart_.push_back(&c);
        }
        if (ci && ci->hooks.OnEnable) Guard(&c, "OnEnable", [&] { ci->hooks.OnEnable(&c); });
    } else if (!should && c.live_) {
        // Cleared before OnDisable, so a nested Refresh does not call the hook a second time.
        c.live_ = false;
        RemoveFromLists(c);
        if (ci && ci->hooks.OnDisable) Guard(&c, "OnDisable", [&] { ci->hooks.OnDisable(&c); });
    }
}

void World::AddToLists(Component& c) {
    if (!c.cls_) return;
    for (size_t h = 0; h < kListHookCount; ++h) {
        auto fn = ListFn(*c.cls_, static_cast<ListHook>(h));
        // A component already in the list is skipped. This happens when Start switches it off and
        // on: Refresh adds it, and RunPendingStarts then tries again.
        if (!fn || c.hookIndex_[h] >= 0) continue;
        c.hookIndex_[h] = static_cast<int32_t>(lists_[h].entries.size());
        lists_[h].entries.push_back({&c, fn});
    }
}

void World::RemoveFromLists(Component& c) {
    // Tombstones keep the order of the others; the list is compacted before its next pass.
    for (size_t h = 0; h < kListHookCount; ++h) {
        int32_t idx = c.hookIndex_[h];
        if (idx < 0) continue;
        c.hookIndex_[h] = -1;
        lists_[h].entries[static_cast<size_t>(idx)].c = nullptr;
        lists_[h].dirty = true;
    }
}

void World::Compact(HookList& l, size_t h) {
    // While a pass runs, moving entries would make its index skip or repeat components, so
    // compaction waits for the pass to end.
    if (!l.dirty || l.iterating) return;
    auto& e = l.entries;
    size_t w = 0;
    for (size_t r = 0; r < e.size(); ++r) {
        if (!e[r].c) continue;
        // Live entries slide down in order and their stored index follows: in A, hole, C, the
        // component C moves from index 2 to 1.
        e[w] = e[r];
        e[w].c->hookIndex_[h] = static_cast<int32_t>(w);
        ++w;
    }
    e.resize(w);
    l.dirty = false;
}

void World::Dispatch(ListHook hook, const char* name,
                     const std::function<void(Component&)>* beforeEach) {
    size_t h = static_cast<size_t>(hook);
    HookList& l = lists_[h];
    Compact(l, h);
    // A counter rather than a flag, because a hook may start another pass over the same list; only
    // the outermost one may compact.
    ++l.iterating;
    // The length is fixed up front: components that join during the pass get their first call in
    // the next one.
    const size_t n = l.entries.size();
    for (size_t i = 0; i < n; ++i) {
        // Copied, since a hook that adds a component can reallocate entries and leave a reference
        // dangling.
        Entry e = l.entries[i];
        if (!e.c) continue;
        try {
            // Inside the try, so a throw here skips this component's hook, is reported, and leaves
            // the others to run.
            if (beforeEach) (*beforeEach)(*e.c);
            e.fn(e.c);
        } catch (...) {
            ReportError(std::current_exception(), e.c, name);
        }
    }
    --l.iterating;
    Compact(l, h);
}

void World::RunPendingStarts() {
    // A Start that brings up further components fills the queue again, and those are started in
    // this same call.
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (Component* c : batch) {
            // A component destroyed before its Start was removed from this list.
            c->startQueued_ = false;
            // A component switched off while waiting is dropped here; as its queued flag is now
            // clear, Refresh queues it again when it goes live.
            if (!c->live_ || c->started_) continue;
            c->started_ = true;
            if (c->cls_ && c->cls_->hooks.Start)
                Guard(c, "Start", [&] { c->cls_->hooks.Start(c); });
            // Start may have switched the component off, in which case it joins no list until it
            // is enabled again.
            if (c->live_) AddToLists(*c);
        }
    }
}

void World::RunFixedUpdate() {
    Dispatch(ListHook::FixedUpdate, "FixedUpdate");
}
void World::RunUpdate() {
    Dispatch(ListHook::Update, "Update");
}
void World::RunLateUpdate() {
    Dispatch(ListHook::LateUpdate, "LateUpdate");
}
void World::RunOnGUI(const std::function<void(Component&)>& beforeEach) {
    // An empty function is passed as null, because calling it would throw for each component.
    Dispatch(ListHook::OnGUI, "OnGUI", beforeEach ? &beforeEach : nullptr);
}

void World::RunRenderHooks(GameObject& cam, RenderHook which) {
    // Indexed by the value of RenderHook, so the order here must follow that of the enum.
    static constexpr const char* names[] = {"OnPreRender", "OnPostRender", "OnRenderImage"};
    for (size_t i = 0; i < cam.components_.size(); ++i) {
        Component* c = cam.components_[i].get();
        if (!c->live_ || !c->cls_) continue;
        const Hooks& h = c->cls_->hooks;
        auto fn = which == RenderHook::Pre    ? h.OnPreRender
                  : which == RenderHook::Post ? h.OnPostRender
                                              : h.OnRenderImage;
        if (fn) Guard(c, names[static_cast<int>(which)], [&] { fn(c); });
    }
}

void World::SendTrigger(GameObject& to, int kind, Collider& other, bool evenInactive) {
    // evenInactive lets an object that was just switched off still receive the call; one being
    // destroyed gets nothing.
    if (to.destroying_ || (!to.activeInHierarchy_ && !evenInactive)) return;
    for (size_t i = 0; i < to.components_.size(); ++i) {
        Component* c = to.components_[i].get();
        // live_ is not tested, so a disabled component still gets its trigger hooks, unlike the
        // render hooks above.
        if (!c->cls_ || c->destroying_) continue;
        auto& hk = c->cls_->hooks;
        // Kind 0 is enter, 1 is stay, and any other value counts as exit.
        auto fn = kind == 0 ? hk.OnTriggerEnter : kind == 1 ? hk.OnTriggerStay : hk.OnTriggerExit;
        if (fn) Guard(c, "OnTrigger", [&] { fn(c, other); });
    }
}

void World::SendCollision(GameObject& to, int kind, const Collision& col) {
    if (to.destroying_ || !to.activeInHierarchy_) return;
    for (size_t i = 0; i < to.components_.size(); ++i) {
        Component* c = to.components_[i].get();
        if (!c->cls_ || c->destroying_) continue;
        auto& hk = c->cls_->hooks;
        auto fn = kind == 0   ? hk.OnCollisionEnter
                  : kind == 1 ? hk.OnCollisionStay
                              : hk.OnCollisionExit;
        if (fn) Guard(c, "OnCollision", [&] { fn(c, col); });
    }
}

void World::SendMouse(GameObject& to, int kind) {
    if (to.destroying_ || !to.activeInHierarchy_) return;
    for (size_t i = 0; i < to.components_.size(); ++i) {
        Component* c = to.components_[i].get();
        if (!c->cls_ || c->destroying_) continue;
        auto& hk = c->cls_->hooks;
        Hooks::Plain fn = kind == 0   ? hk.OnMouseDown
                          : kind == 1 ? hk.OnMouseUp
                          : kind == 2 ? hk.OnMouseEnter
                                      : hk.OnMouseExit;
        if (fn) Guard(c, "OnMouse", [&] { fn(c); });
    }
}

void World::OnActiveChanged(GameObject& obj) {
    // An object outside this world has no hooks to run; its flags are derived when it is adopted.
    if (obj.world_ != this) return;
    bool parentActive =
        !obj.transform().parent() || obj.transform().parent()->gameObject().activeInHierarchy_;
    // Collect the objects whose state flips, then notify in hierarchy order.
    std::vector<GameObject*> flipped;
    std::function<void(GameObject&, bool)> walk = [&](GameObject& o, bool pa) {
        // A child with its own switch off stays inactive when the parent is shown, so it is not
        // among the flipped and gets no calls.
        bool now = pa && o.activeSelf_;
        if (now != o.activeInHierarchy_) flipped.push_back(&o);
        o.activeInHierarchy_ = now;
        for (Transform* c : o.transform().children()) walk(c->gameObject(), now);
    };
    walk(obj, parentActive);
    // The timeline names the object that was switched, not each of its children.
    if (!flipped.empty())
        Trace::Add(obj.activeInHierarchy_ ? "object-shown" : "object-hidden", obj.Path());
    for (GameObject* o : flipped) {
        if (!o->activeInHierarchy_) {
            // Switching an object off stops the sequences of its behaviours.
            for (auto& c : o->components_)
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) scheduler_.StopAll(*b);
        }
        Wake(*o);
    }
}

void World::OnEnabledChanged(Component& c) {
    Refresh(c);
}

void World::Destroy(GameObject& obj, double delay) {
    if (obj.destroying_) return;
    if (delay > 0) {
        // The delay runs on the game clock: at time 10 a delay of 2.5 falls due at 12.5.
        // FlushDestroys must be given the same clock.
        timedDestroy_.push_back({Time::state().time + delay, Ref<GameObject>(&obj)});
        return;
    }
    pendingDestroy_.push_back(Ref<GameObject>(&obj));
}

void World::Destroy(Component& c) {
    if (dynamic_cast<Transform*>(&c)) {
        Log::Error("Can't destroy the Transform of '" + c.gameObject().Path() + "'");
        return;
    }
    pendingComponentDestroy_.push_back(Ref<Component>(&c));
}

void World::DestroyImmediate(GameObject& obj) {
    DestroyNow(obj);
}

void World::DontDestroyOnLoad(GameObject& obj) {
    // The whole tree is marked from its root, because DestroyScene selects roots by scene and
    // takes their children along.
    Transform& root = obj.transform().root();
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.scene_ = kPersistentScene;
        for (Transform* c : o.transform().children()) mark(c->gameObject());
    };
    mark(root.gameObject());
}

void World::FlushDestroys(double now) {
    for (size_t i = 0; i < timedDestroy_.size();) {
        // The small tolerance keeps rounding in the summed time from delaying a due object by a
        // frame. The index stays put after an erase, as the next entry has moved into its place.
        if (timedDestroy_[i].at <= now + 1e-9) {
            if (auto* o = timedDestroy_[i].obj.get()) pendingDestroy_.push_back(Ref<GameObject>(o));
            timedDestroy_.erase(timedDestroy_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // OnDisable and OnDestroy hooks may queue more destroys, so rounds repeat until both queues
    // are empty. Within a round, components go before objects.
    while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& r : comps)
            if (auto* c = r.get()) DestroyComponentNow(*c);
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& r : objs)
            if (auto* o = r.get()) DestroyNow(*o);
    }
}

// Stops what a component runs and takes it out of the frame, calling OnDisable if it was live.
void World::Retire(Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        scheduler_.StopAll(*b);
        scheduler_.CancelInvoke(*b);
    }
    if (c.live_) {
        c.live_ = false;
        RemoveFromLists(c);
        if (c.cls_ && c.cls_->hooks.OnDisable)
            Guard(&c, "OnDisable", [&] { c.cls_->hooks.OnDisable(&c); });
    }
}

void World::NotifyDestroyed(Component& c) {
    // OnDestroy is the counterpart of Awake: a component that never woke, say on an object that
    // was never active, does not get it.
    if (c.awoken_ && c.cls_ && c.cls_->hooks.OnDestroy)
        Guard(&c, "OnDestroy", [&] { c.cls_->hooks.OnDestroy(&c); });
    // The queue holds raw pointers, so the entry must go before the memory does.
    std::erase(pendingStart_, &c);
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroying_) return;
    // Marked first, so that Refresh refuses to bring the component back if its own OnDisable
    // enables it.
    c.destroying_ = true;
    Retire(c);
    NotifyDestroyed(c);
    auto& v = c.go_->components_;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].get() == &c) {
            // Ownership is held until the slot is erased, so the destructor runs when the
            // component is no longer in the list.
            auto keep = std::move(v[i]);
            v.erase(v.begin() + static_cast<long>(i));
            break;
        }
}

void World::DestroyNow(GameObject& obj, bool traced) {
    if (obj.destroying_) return;
    // The path is read while the object is still attached to its parents.
    if (traced) Trace::Add("object-destroyed", obj.Path());
    // Children first are marked, then everyone gets its callbacks, then memory goes.
    std::vector<GameObject*> tree;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        tree.push_back(&o);
        for (Transform* c : o.transform().children()) collect(c->gameObject());
    };
    collect(obj);
    // The whole tree is marked before any hook runs, so no part can go live again and a nested
    // destroy of any part returns at once.
    for (GameObject* o : tree) o->destroying_ = true;
    for (GameObject* o : tree)
        for (auto& cp : o->components_) Retire(*cp);
    for (GameObject* o : tree)
        for (auto& cp : o->components_) {
            cp->destroying_ = true;
            NotifyDestroyed(*cp);
        }
    // Detach from the parent, then free the subtree (children before parents).
    if (Transform* p = obj.transform().parent()) {
        std::erase(p->children_, &obj.transform());
        // Normally nothing is left: the subtree's colliders and bodies went with OnDisable.
        if (obj.transform().fed_) p->AddFed(-obj.transform().fed_);
    }
    obj.transform().parent_ = nullptr;
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) Release(**it);
}

void World::Release(GameObject& obj) {
    for (auto& o : objects_)
        if (o.get() == &obj) {
            // The slot is only emptied, which spares shifting the rest. With 100 slots, compaction
            // starts once 49 objects are left.
            o.reset();
            --liveObjects_;
            break;
        }
    // Compact now and then so look-ups stay fast.
    if (objects_.size() > 64 && liveObjects_ * 2 < objects_.size())
        std::erase_if(objects_, [](auto& p) { return !p; });
}

void World::DestroyScene(int scene) {
    // Roots are gathered first because DestroyNow empties slots and may compact objects_, which
    // would break a loop over it.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o && o->scene_ == scene && !o->transform().parent()) roots.push_back(o.get());
    // A scene closing is one event ("scene-loaded" of the next), not one per object.
    for (GameObject* r : roots) DestroyNow(*r, false);
    std::erase_if(objects_, [](auto& p) { return !p; });
}

GameObject* World::Find(std::string_view name) const {
    // Objects are added at the end and compaction keeps their order, so among equal names the
    // earliest added active one wins.
    for (auto& o : objects_)
        if (o && !o->destroying_ && o->activeInHierarchy_ && o->name == name) return o.get();
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o && !o->destroying_ && o->activeInHierarchy_ && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->destroying_ && o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
    return out;
}

// Unlike the searches above, this includes inactive objects and those being destroyed.
std::vector<GameObject*> World::Objects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o) out.push_back(o.get());
    return out;
}

GameObject& World::CloneTree(const GameObject& src, Transform* parent, CloneContext& ctx,
                             std::vector<std::pair<const Component*, Component*>>& comps) {
    auto obj = std::make_unique<GameObject>(src.name);
    GameObject& dst = *obj;
    dst.tag = src.tag;
    dst.layer = src.layer;
    dst.activeSelf_ = src.activeSelf_;
    // Original and copy are paired here, so that field copying can turn links inside the tree into
    // links between the copies.
    ctx.map[&src] = &dst;
    ctx.map[&src.transform()] = &dst.transform();
    Transform& t = dst.transform();
    t.SetLocalPosition(src.transform().localPosition());
    t.SetLocalRotation(src.transform().localRotation());
    t.SetLocalScale(src.transform().localScale());
    if (parent) {
        // Linked by hand: SetParent would by default keep the world pose and so overwrite the
        // local values just copied.
        t.parent_ = parent;
        parent->children_.push_back(&t);
    }
    for (auto& c : src.components_) {
        // The Transform is skipped because the new object already has one; its values were copied
        // above.
        if (dynamic_cast<Transform*>(c.get()) || !c->cls_ || !c->cls_->create) continue;
        auto copy = std::unique_ptr<Component>(c->cls_->create());
        Component& cc = dst.Attach(std::move(copy), c->cls_);
        if (auto* sb = dynamic_cast<const Behaviour*>(c.get()))
            static_cast<Behaviour&>(cc).enabled_ = sb->enabled_;
        ctx.map[c.get()] = &cc;
        comps.emplace_back(c.get(), &cc);
    }
    objects_.push_back(std::move(obj));
    ++liveObjects_;
    // Set after the components are attached: until then AttachComponent ignores them, so no Awake
    // sees fields that are not copied yet.
    dst.world_ = this;
    dst.scene_ = currentScene_;
    for (Transform* ch : src.transform().children()) CloneTree(ch->gameObject(), &t, ctx, comps);
    return dst;
}

GameObject& World::Instantiate(const GameObject& original) {
    // The copy has no parent, so the original's world pose is what it needs as its local pose.
    return Instantiate(original, original.transform().position(), original.transform().rotation());
}

GameObject& World::Instantiate(const GameObject& original, Vec3 position, Quat rotation) {
    CloneContext ctx;
    std::vector<std::pair<const Component*, Component*>> comps;
    GameObject& root = CloneTree(original, nullptr, ctx, comps);
    root.name = original.name + "(Clone)";
    root.transform().SetLocalPosition(position);
    root.transform().SetLocalRotation(rotation);
    // Fields are copied once every copy exists, so links inside the hierarchy are remapped.
    for (auto& [from, to] : comps)
        for (auto& f : from->classInfo()->fields) f.copy(to, from, ctx);
    // Flags and hooks come after the field copy, so Awake sees the final values. A copy of a
    // switched-off original stays off and is not awoken.
    SetActiveRecursive(root, true);
    std::vector<GameObject*> order;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        order.push_back(&o);
        for (Transform* c : o.transform().children()) collect(c->gameObject());
    };
    collect(root);
    for (GameObject* o : order) Wake(*o);
    return root;
}

void World::ReportError(std::exception_ptr e, Component* c, const char* where) {
    std::string who;
    if (c)
        who = " in " + std::string(where) + " of " + c->typeName() + " on '" +
              c->gameObject().Path() + "'";
    try {
        // Rethrown just to sort it by type; handlers are tried in order, so the more specific
        // MissingReference stands first.
        std::rethrow_exception(e);
    } catch (const MissingReference& m) {
        std::string field;
        // The address of the failing link is matched against the component's fields to name it;
        // without class information the message speaks of a link.
        if (c && c->classInfo()) field = c->classInfo()->FieldAt(c, m.refAddress());
        if (!m.lookup().empty())
            Log::Error("MissingReference: " + m.lookup() +
                       (field.empty() ? std::string() : " for the field '" + field + "'") + who);
        else
            Log::Error("MissingReference: " +
                       (field.empty() ? std::string("a link") : "the field '" + field + "'") +
                       " (" + m.targetType() + ") is not set or was destroyed" + who);
    } catch (const std::exception& ex) {
        Log::Error(std::string("Exception: ") + ex.what() + who);
    } catch (...) {
        Log::Error("Unknown exception" + who);
    }
}

}  // namespace engine
