/*
 * Registers a box's fields for reflection and, on waking, fetches the NavWorld, whose constructor
 * subscribes to sceneLoaded and builds the mesh from such boxes.
 */
#include "engine/nav/NavMeshSource.h"

#include "engine/core/Runtime.h"
#include "engine/nav/NavWorld.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {

void NavMeshSource::Awake() {
    Runtime::Current().Get<NavWorld>();
}

void NavMeshSource::Describe(ClassBuilder<NavMeshSource>& c) {
    c.field("size", &NavMeshSource::size)
        .field("center", &NavMeshSource::center)
        .field("walkable", &NavMeshSource::walkable)
        .field("area", &NavMeshSource::area);
}

}  // namespace engine
