/*
 * A static front for nav queries: each call passes its arguments unchanged to the NavWorld of the
 * current Runtime and returns its answer, so nothing is cached here between calls.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/Runtime.h"
#include "engine/nav/NavWorld.h"

namespace engine {

bool NavMesh::CalculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path) {
    return Runtime::Current().Get<NavWorld>().CalculatePath(from, to, areaMask, path);
}

bool NavMesh::Raycast(Vec3 from, Vec3 to, NavMeshHit& hit, int areaMask) {
    return Runtime::Current().Get<NavWorld>().Raycast(from, to, hit, areaMask);
}

bool NavMesh::SamplePosition(Vec3 position, NavMeshHit& hit, float maxDistance, int areaMask) {
    return Runtime::Current().Get<NavWorld>().SamplePosition(position, hit, maxDistance, areaMask);
}

}  // namespace engine
