// The desktop stand-in for the publisher's host activity: it records every call the game makes, answers reward
// videos later from its own thread through the engine's message entry, and can be told to throw. It declares
// every host method but "ADShowMobileType", so that HostWithoutMobileType can honestly lack one.
package com.dossier.host;

import com.dossier.engine.PlayerActivity;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.ScheduledFuture;
import java.util.concurrent.TimeUnit;

public abstract class DesktopHost extends PlayerActivity {
  // The store platform the game reads at start; exactly "VIVO", "MI" or "OPPO" on a real host.
  public static String platformName;
  // Whether ads are enabled on this device.
  public boolean EnableAD;

  private static final Object lock = new Object();
  private static final List<String> calls = new ArrayList<>();
  private static volatile Thread messengerThread;
  // Every message into the game leaves from this one thread, in the order it was scheduled.
  private static final ScheduledExecutorService messenger =
      Executors.newSingleThreadScheduledExecutor(
          task -> {
            Thread thread = new Thread(task, "desktop-host");
            thread.setDaemon(true);
            messengerThread = thread;
            return thread;
          });
  // Bumped by configure, so messages of an earlier configuration are never sent.
  private static long generation;

  private String rewardAnswer; // null: reward requests are never answered
  private long rewardDelayMillis;
  private String facadeObject;
  private final Set<String> throwingMethods = new HashSet<>();

  // Replaces the current activity with a new instance of activityClass ("" leaves none) and forgets the calls
  // recorded and the messages not yet sent. Returns once no message of the old configuration can still arrive.
  public static void configure(
      String activityClass,
      String platform,
      boolean enableAD,
      String rewardAnswer,
      long rewardDelayMillis,
      String facadeObject,
      boolean sendAdTag,
      String[] throwingMethods)
      throws ReflectiveOperationException, InterruptedException, ExecutionException {
    PlayerActivity activity = null;
    if (!activityClass.isEmpty()) {
      activity = (PlayerActivity) Class.forName(activityClass).getDeclaredConstructor().newInstance();
    }
    if (activity instanceof DesktopHost host) {
      host.EnableAD = enableAD;
      host.rewardAnswer = rewardAnswer;
      host.rewardDelayMillis = rewardDelayMillis;
      host.facadeObject = facadeObject;
      host.throwingMethods.addAll(List.of(throwingMethods));
    }
    synchronized (lock) {
      generation++;
      calls.clear();
      platformName = platform;
      currentActivity = activity;
    }
    // A message that passed its generation check before the bump may still be on its way: wait for it (unless
    // this is the messenger itself, configuring from inside the game's message sink).
    if (Thread.currentThread() != messengerThread) {
      messenger.submit(() -> {}).get();
    }
    if (sendAdTag) {
      send(facadeObject, "SetAdTagToTrue", "", 0);
    }
  }

  // The calls received since the last take, oldest first: "METHOD", or "METHOD TEXT" for a method with a text.
  public static String[] takeCalls() {
    synchronized (lock) {
      String[] taken = calls.toArray(new String[0]);
      calls.clear();
      return taken;
    }
  }

  // Sends a message into the game from the host's thread, after the messages already due.
  public static void post(String object, String method, String text) {
    send(object, method, text, 0);
  }

  // As post, and returns once the game's native entry has taken the message.
  public static void postAndWait(String object, String method, String text)
      throws InterruptedException, ExecutionException {
    send(object, method, text, 0).get();
  }

  private static ScheduledFuture<?> send(String object, String method, String text, long delayMillis) {
    final long sentIn;
    synchronized (lock) {
      sentIn = generation;
    }
    return messenger.schedule(
        () -> {
          synchronized (lock) {
            if (sentIn != generation) {
              return;
            }
          }
          SendMessageToGame(object, method, text);
        },
        delayMillis,
        TimeUnit.MILLISECONDS);
  }

  protected final void called(String method) {
    record(method, method);
  }

  private void called(String method, String text) {
    record(method, method + " " + text);
  }

  // The call counts as received even when the host is told to throw from it.
  private void record(String method, String entry) {
    synchronized (lock) {
      calls.add(entry);
    }
    if (throwingMethods.contains(method)) {
      throw new IllegalStateException("desktop host told to throw from " + method);
    }
  }

  public void ADShowKaiPing() {
    called("ADShowKaiPing");
  }

  public void ADShowBanner() {
    called("ADShowBanner");
  }

  public void ADShowReward(String award) {
    called("ADShowReward", award);
    if (rewardAnswer != null) {
      send(facadeObject, "ReceiveRewardFromAndroid", rewardAnswer, rewardDelayMillis);
    }
  }

  public void ADShowNative() {
    called("ADShowNative");
  }

  public void ADShowNative_IntervalTime() {
    called("ADShowNative_IntervalTime");
  }

  public void ADShowNative_IntervalNumber() {
    called("ADShowNative_IntervalNumber");
  }

  public void ADShowChaPing() {
    called("ADShowChaPing");
  }

  public void ADShowQuit() {
    called("ADShowQuit");
  }

  public void MoreExciting() {
    called("MoreExciting");
  }

  public void YinSiZhengCe() {
    called("YinSiZhengCe");
  }

  public void CloseAD() {
    called("CloseAD");
  }

  public void OpenAD() {
    called("OpenAD");
  }

  public void SignOutOnlyAccount() {
    called("SignOutOnlyAccount");
  }

  public void DisableShowBanner() {
    called("DisableShowBanner");
  }

  public void EnableShowBanner() {
    called("EnableShowBanner");
  }

  public void DestroyNativeAd() {
    called("DestroyNativeAd");
  }
}
