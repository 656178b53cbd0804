// The engine's Android player class as the game addresses it: its name and the static field that holds the
// current host activity (on the desktop the same class lives in the host jar).
#pragma once

#include <string_view>

namespace android {

inline constexpr std::string_view kPlayerActivityClass = "com.dossier.engine.PlayerActivity";
inline constexpr std::string_view kCurrentActivityField = "currentActivity";

}  // namespace android
