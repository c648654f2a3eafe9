/*
 * Each Update tests whether the blocker's position is inside the doorway box and passes the result
 * to the NavWorld, which shuts or reopens the polygons there.
 */
#include "engine/nav/NavMeshDoorway.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavWorld.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {

// Only the blocker's position is tested, not its extent; a point exactly on a face counts as
// inside.
bool NavMeshDoorway::closedNow() const {
    if (!blocker || !blocker->activeInHierarchy()) return false;
    Vec3 p = transform().InverseTransformPoint(blocker->transform().position()) - center;
    Vec3 half = size * 0.5f;
    return std::fabs(p.x) <= half.x && std::fabs(p.y) <= half.y && std::fabs(p.z) <= half.z;
}

void NavMeshDoorway::Apply(bool closed) {
    NavWorld* nav = Runtime::Current().TryGet<NavWorld>();
    if (!nav || !nav->hasNavMesh()) return;
    // A rebuilt mesh starts with its doorways open, so an unchanged state must be sent again when
    // the version differs.
    if (closed == applied_ && version_ == nav->meshVersion()) return;
    nav->SetDoorway(transform(), center, size, closed);
    applied_ = closed;
    version_ = nav->meshVersion();
}

void NavMeshDoorway::Update() {
    Apply(closedNow());
}

void NavMeshDoorway::OnDisable() {
    Apply(false);
}

void NavMeshDoorway::Describe(ClassBuilder<NavMeshDoorway>& c) {
    c.field("size", &NavMeshDoorway::size)
        .field("center", &NavMeshDoorway::center)
        .field("blocker", &NavMeshDoorway::blocker)
        .property("blocked", &NavMeshDoorway::blocked);
}

}  // namespace engine
