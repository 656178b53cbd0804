// Class proxies against the probe class: look-up, static fields, and every failure as a JavaError.
#include "platform/android/java_class.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/android/jni_env.h"
#include "platform/android/player_activity.h"
#include "tests/android/probe.h"

namespace {

// Checks the class proxy against a Java probe class with known fields, from look-up by name to
// reading statics and giving up ownership. Every kind of failure has to surface as a JavaError and
// leave the JNI environment usable, so the failure table follows each case with a good call. The
// tests need the JVM running with the probe jar on its class path.
TEST(JavaClass, FindsClassesByDottedOrSlashedName) {
  EXPECT_EQ(android::JavaClass("com/dossier/test/ProxyProbe").Name(), kProbeClass);
  EXPECT_EQ(android::JavaClass(android::kPlayerActivityClass).Name(), android::kPlayerActivityClass);
}

TEST(JavaClass, ReadsStaticFields) {
  const android::JavaClass probe(kProbeClass);
  EXPECT_EQ(probe.GetStaticString("greeting"), "a\xF0\x9F\x98\x80\xE4\xB8\xAD")
      << "outside the BMP, from Java";
  // The object is asked for its own class, which shows that the proxy holds the instance and not
  // just some reference.
  EXPECT_EQ(probe.GetStaticObject("instance").ClassName(), kProbeClass);
}

TEST(JavaClass, EveryFailureIsAJavaErrorAndTheNextCallWorks) {
  struct Case {
    const char* what;
    std::function<void()> action;
    // Only this part of the error text is required: the name that was looked up, or the word that
    // tells the cause, such as "null" or "released".
    const char* messagePart;
  };
  const Case cases[] = {
      {"missing class", [] { android::JavaClass("com.dossier.test.NoSuchClass"); }, "NoSuchClass"},
      {"missing object field", [] { android::JavaClass(kProbeClass).GetStaticObject("missing"); }, "missing"},
      {"null object field", [] { android::JavaClass(kProbeClass).GetStaticObject("nothing"); }, "null"},
      {"primitive as object", [] { android::JavaClass(kProbeClass).GetStaticObject("primitive"); },
       "primitive"},
      {"instance field as static", [] { android::JavaClass(kProbeClass).GetStaticObject("name"); }, "name"},
      {"missing text field", [] { android::JavaClass(kProbeClass).GetStaticString("missing"); }, "missing"},
      {"null text field", [] { android::JavaClass(kProbeClass).GetStaticString("absent"); }, "null"},
      {"int as text", [] { android::JavaClass(kProbeClass).GetStaticString("primitive"); }, "primitive"},
      {"released proxy",
       [] {
         // Releases a proxy of its own, and the read after that must throw instead of using the
         // dropped reference.
         android::JavaClass probe(kProbeClass);
         probe.Release();
         probe.GetStaticString("greeting");
       },
       "released"},
  };
  for (const Case& c : cases) {
    try {
      c.action();
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.what << ": no JavaError";
    } catch (const android::JavaError& e) {
      EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << c.what << ": " << e.what();
    }
    // JNI allows very few calls while an exception is pending, so the proxy must clear it before
    // throwing the C++ one. Checking here names the guilty case instead of letting a later call
    // fail.
    EXPECT_FALSE(android::jni::Env()->ExceptionCheck()) << c.what << ": a Java exception is left pending";
    EXPECT_EQ(ProbeStatic("greeting"), "a\xF0\x9F\x98\x80\xE4\xB8\xAD") << "the call after " << c.what;
  }
}

TEST(JavaClass, MovedFromProxyHoldsNothing) {
  android::JavaClass first(kProbeClass);
  android::JavaClass second = std::move(first);
  EXPECT_EQ(second.GetStaticString("greeting"), "a\xF0\x9F\x98\x80\xE4\xB8\xAD");
  // The move must empty the source; if both proxies kept the reference, it would be released
  // twice.
  EXPECT_THROW(first.GetStaticString("greeting"), android::JavaError);  // NOLINT(bugprone-use-after-move)
}

}  // namespace
