#pragma once
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace game {

// One action of a lock: the method `functionName` called by name on the receiver's object.
// Entries with no receiver or no name do nothing.
struct LockAction {
    engine::Ref<engine::Transform> reciever;
    std::string functionName;
};

// What a lock does once it opens.
struct ActivateFunctions : LockAction {
    static void Describe(engine::ClassBuilder<ActivateFunctions>& c) {
        c.field("reciever", &ActivateFunctions::reciever)
            .field("functionName", &ActivateFunctions::functionName);
    }
};

// What a lock does when its puzzle is failed.
struct FailFunctions : LockAction {
    static void Describe(engine::ClassBuilder<FailFunctions>& c) {
        c.field("reciever", &FailFunctions::reciever)
            .field("functionName", &FailFunctions::functionName);
    }
};

// Calls each action in order; the receiver must answer the name.
template <class Action>
void RunLockActions(const std::vector<Action>& actions) {
    for (const Action& a : actions) {
        if (!a.reciever || a.functionName.empty()) continue;
        a.reciever->gameObject().SendMessage(a.functionName);
    }
}

}  // namespace game
