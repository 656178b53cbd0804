// Turns the live scene into a backend draw list: UI rectangles and labels of every active canvas, laid out
// from their RectTransforms, and boxes for 3D objects that carry a MeshBox. Only called when the backend
// draws.
#pragma once

#include "platform/backend/backend.h"

namespace engine {

class Engine;
void BuildDrawList(Engine& engine, backend::DrawList& out);

}  // namespace engine
