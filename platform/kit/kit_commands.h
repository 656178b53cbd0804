// Whole-scene actions of the kit for the scenario driver and tests.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace kit {

// Lethal damage to every active, living NPC through its first hit zone, dealt as the player's bullet
// (`byPlayer`, from where the player stands) or as another NPC's. Returns how many were hit; -1 with `error`
// when there are NPCs to shoot as the player and no player.
int KillNpcs(engine::Engine& engine, bool byPlayer, std::string& error);

}  // namespace kit
