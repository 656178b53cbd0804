// Test double for the proxy tests: fields and methods of every shape the proxies handle or refuse, one method
// that throws, and a thread that sends messages into the game through the player class's native entry.
package com.dossier.test;

import com.dossier.engine.PlayerActivity;

public class ProxyProbe {
  // 'a', U+1F600 (outside the BMP), U+4E2D.
  public static final String GREETING = "a\uD83D\uDE00\u4E2D";

  public static ProxyProbe instance = new ProxyProbe();
  public static ProxyProbe nothing = null;
  public static int primitive = 7;
  public static String greeting = GREETING;
  public static String absent = null;
  // The last text Echo received, and the last no-argument method called.
  public static volatile String lastText = "";
  public static volatile String lastCall = "";

  public boolean flag = true;
  public boolean off = false;
  public String name = "probe";

  public void Ping() {
    lastCall = "Ping";
  }

  public void Echo(String text) {
    lastText = text;
  }

  public void Fail() {
    throw new IllegalStateException("probe failure");
  }

  public static void Static() {}

  public int Count() {
    return 1;
  }

  public void RequireGreeting(String text) {
    if (!GREETING.equals(text)) {
      throw new IllegalArgumentException("received " + text.length() + " UTF-16 units: " + text);
    }
  }

  // Sends "count" messages ("Probe", "Count", "0".."count-1" + the greeting) from a new thread.
  public void SendFromThread(String count) {
    final int n = Integer.parseInt(count);
    Thread sender =
        new Thread(
            () -> {
              for (int i = 0; i < n; i++) {
                PlayerActivity.SendMessageToGame("Probe", "Count", i + GREETING);
              }
            },
            "probe-sender");
    sender.start();
  }

  // Sends ("Probe", "Send", text) on the calling thread.
  public void Send(String text) {
    PlayerActivity.SendMessageToGame("Probe", "Send", text);
  }

  // A message with null texts, as a careless host might send.
  public void SendNulls() {
    PlayerActivity.SendMessageToGame("Probe", "Nulls", null);
  }
}
