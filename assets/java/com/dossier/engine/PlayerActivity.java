// The engine's player activity class as the desktop build has it: the static field through which the game reaches
// the host activity, and the native entry through which the host sends messages into the game.
package com.dossier.engine;

public class PlayerActivity {
  // The host activity in charge; the host sets it when it starts, null while there is none.
  public static PlayerActivity currentActivity;

  // Calls `method` with `text` on a component of the live game object named `object`, on the game's main thread
  // at its next frame. Safe from any thread; returns at once. Bound by the engine when it starts.
  public static native void SendMessageToGame(String object, String method, String text);
}
