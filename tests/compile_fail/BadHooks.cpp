// Must not compile: members named like hooks that the engine could never call.
#include "engine/reflect/Registry.h"

namespace badhooks {

// Takes a pointer where the hook passes the other collider by reference.
class PointerTrigger : public engine::Behaviour {
  public:
    void OnTriggerEnter(engine::Collider* other) { (void)other; }
};

// Right signature, but private: the engine cannot reach it.
class PrivateUpdate : public engine::Behaviour {
  private:
    void Update() {}
};

void Register(engine::ClassRegistry& r) {
    r.Register<PointerTrigger>();
    r.Register<PrivateUpdate>();
}

}  // namespace badhooks
