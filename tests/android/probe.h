// Test helper: the probe class of the test jar and its shared instance.
#pragma once

#include <string>

#include "platform/android/java_class.h"

inline constexpr const char* kProbeClass = "com.dossier.test.ProxyProbe";

inline android::JavaObject ProbeInstance() {
  return android::JavaClass(kProbeClass).GetStaticObject("instance");
}

inline std::string ProbeStatic(const char* field) {
  return android::JavaClass(kProbeClass).GetStaticString(field);
}
