// Vertices of the unit primitives the draw list names (backend.h states their sizes), as triangles with
// normals and texture coordinates, counter-clockwise seen from outside. `detail` sets how many segments
// round shapes get (at least 6).
#pragma once

#include <vector>

#include "platform/backend/backend.h"

namespace backend::sdl {

struct MeshVertex {
  float x, y, z;
  float nx, ny, nz;
  float u, v;
};

std::vector<MeshVertex> BuildPrimitive(Mesh mesh, int detail);

}  // namespace backend::sdl
