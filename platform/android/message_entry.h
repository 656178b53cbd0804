// The host's road into the game: the player class's native method SendMessageToGame(object, method, text)
// hands each message to the sink the game installs. It runs on whichever thread the host sends from.
#pragma once

#include <functional>
#include <string>

namespace android {

using MessageSink = std::function<void(std::string object, std::string method, std::string text)>;

// Replaces the sink; an empty one drops host messages (each with a warning). The sink is called on the host's
// threads, possibly on several at once, so it must be thread-safe and must not wait for the game's main
// thread. A sink that throws loses that message only (logged as an error).
void SetMessageSink(MessageSink sink);

}  // namespace android
