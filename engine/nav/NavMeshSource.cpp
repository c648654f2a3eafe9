#include "engine/nav/NavMeshSource.h"

#include "engine/core/Application.h"
#include "engine/nav/NavWorld.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {

void NavMeshSource::Awake() {
    Application::Current().nav();
}

void NavMeshSource::Describe(ClassBuilder<NavMeshSource>& c) {
    c.field("size", &NavMeshSource::size)
        .field("center", &NavMeshSource::center)
        .field("walkable", &NavMeshSource::walkable)
        .field("area", &NavMeshSource::area);
}

}  // namespace engine
