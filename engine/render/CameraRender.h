#pragma once

namespace engine {

class World;
class RenderDevice;

// Renders every enabled camera in depth order (equal depths keep their enable order), each in
// its own bracket: its OnPreRender, its render, its OnPostRender, its image effects.
void RenderCameras(World& world, RenderDevice& device);

}  // namespace engine
