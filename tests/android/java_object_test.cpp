// Object proxies against the probe instance: calls, fields, text outside the BMP, failures, threads.
#include "platform/android/java_object.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "platform/android/jni_env.h"
#include "tests/android/probe.h"

namespace {

// Calls a Java probe object through its proxy and reads the effect back from the probe's static
// fields, which hold the last call and the last text. The text used for this has one, three and
// four byte UTF-8 characters, so it exercises the UTF-16 conversion in both directions. Failures
// must arrive as JavaError with nothing left pending in JNI, and a proxy made on one thread must
// work on others.
const std::string kGreeting = "a\xF0\x9F\x98\x80\xE4\xB8\xAD";

TEST(JavaObject, CallsVoidMethodsWithAndWithoutText) {
  const android::JavaObject probe = ProbeInstance();
  probe.Call("Ping");
  EXPECT_EQ(ProbeStatic("lastCall"), "Ping");
  probe.Call("Echo", "hello");
  EXPECT_EQ(ProbeStatic("lastText"), "hello");
}

TEST(JavaObject, ReadsBooleanAndStaticTextFields) {
  const android::JavaObject probe = ProbeInstance();
  EXPECT_TRUE(probe.GetBool("flag"));
  EXPECT_FALSE(probe.GetBool("off"));
  EXPECT_EQ(probe.GetStaticString("greeting"), kGreeting) << "a static field of the object's class";
}

TEST(JavaObject, TextCrossesTheBridgeIntact) {
  const android::JavaObject probe = ProbeInstance();
  // Java compares with its own literal, so a conversion fault cannot cancel itself out on the way back.
  EXPECT_NO_THROW(probe.Call("RequireGreeting", kGreeting));
  // Covers an empty text, a NUL inside the text and a mix of character lengths. The explicit
  // length 3 is needed because a plain literal would end at the NUL and yield just "a".
  for (const std::string& text :
       {std::string(), std::string("a\0b", 3), kGreeting + " \xE5\xAE\x9D\xE7\xAE\xB1"}) {
    probe.Call("Echo", text);
    EXPECT_EQ(ProbeStatic("lastText"), text);
  }
}

TEST(JavaObject, EveryFailureIsAJavaErrorAndTheNextCallWorks) {
  struct Case {
    const char* what;
    std::function<void(const android::JavaObject&)> action;
    const char* messagePart;
  };
  // A method is looked up by name and signature together, so Echo without text and Ping with text
  // count as missing though both names exist. The expected "Echo()" and "Ping(String)" check that
  // the error tells which form was sought.
  const Case cases[] = {
      {"missing method", [](const auto& p) { p.Call("Missing"); }, "Missing"},
      {"text method without text", [](const auto& p) { p.Call("Echo"); }, "Echo()"},
      {"plain method with text", [](const auto& p) { p.Call("Ping", "x"); }, "Ping(String)"},
      {"static method", [](const auto& p) { p.Call("Static"); }, "Static"},
      {"non-void method", [](const auto& p) { p.Call("Count"); }, "Count"},
      {"throwing method", [](const auto& p) { p.Call("Fail"); }, "probe failure"},
      {"missing boolean", [](const auto& p) { p.GetBool("missing"); }, "missing"},
      {"text as boolean", [](const auto& p) { p.GetBool("name"); }, "name"},
      {"missing static text", [](const auto& p) { p.GetStaticString("missing"); }, "missing"},
      {"released proxy",
       [](const auto&) {
         // Uses its own proxy, since releasing the shared one would break the good call made after
         // each case.
         android::JavaObject probe = ProbeInstance();
         probe.Release();
         probe.Call("Ping");
       },
       "released"},
  };
  const android::JavaObject probe = ProbeInstance();
  for (const Case& c : cases) {
    try {
      c.action(probe);
      ADD_FAILURE() << c.what << ": no JavaError";
    } catch (const android::JavaError& e) {
      EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << c.what << ": " << e.what();
    }
    EXPECT_FALSE(android::jni::Env()->ExceptionCheck()) << c.what << ": a Java exception is left pending";
    // Runs on the same proxy that has just failed and sends the case's name, so a stale text from
    // an earlier round cannot pass.
    probe.Call("Echo", c.what);
    EXPECT_EQ(ProbeStatic("lastText"), c.what) << "the call after " << c.what;
  }
}

TEST(JavaObject, CppThreadsAttachOnTheirOwn) {
  const android::JavaObject probe = ProbeInstance();
  std::vector<std::thread> threads;
  // One slot for each thread, so the counters need no lock.
  std::vector<int> failures(4, 0);
  threads.reserve(4);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      // A proxy made on the main thread, used and released on another.
      for (int i = 0; i < 50; ++i) {
        // An exception that left the thread function would end the whole program, so failures are
        // counted here and checked after the join.
        try {
          probe.Call("Echo", "from a C++ thread");
          ProbeInstance().Call("Ping");
        } catch (const android::JavaError&) {
          ++failures[t];
        }
      }
    });
  }
  for (std::thread& thread : threads) {
    // Joining comes before the counters are read, and before the locals that the threads hold by
    // reference go away.
    thread.join();
  }
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(failures[t], 0) << "thread " << t;
  }
  // The order in which threads finish does not matter, because all 200 Echo calls (4 threads, 50
  // rounds) send the same text.
  EXPECT_EQ(ProbeStatic("lastText"), "from a C++ thread");
}

}  // namespace
