// A proxy for a Java class, found by its binary name. It holds one JNI global reference, released by Release
// or at destruction, whichever comes first. Every operation throws JavaError on any failure; usable from any
// thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/android/java_error.h"
#include "platform/android/java_object.h"

namespace android {

class JavaClass {
 public:
  // "com.dossier.engine.PlayerActivity" (slashes also accepted).
  explicit JavaClass(std::string_view className);
  ~JavaClass() { Release(); }
  JavaClass(JavaClass&& other) noexcept;
  JavaClass& operator=(JavaClass&& other) noexcept;
  JavaClass(const JavaClass&) = delete;
  JavaClass& operator=(const JavaClass&) = delete;

  // The object in a public static field of any object type. A null field is an error.
  JavaObject GetStaticObject(std::string_view field) const;
  // A static String field. A null field is an error.
  std::string GetStaticString(std::string_view field) const;

  const std::string& Name() const { return name_; }
  // Idempotent; later operations throw.
  void Release() noexcept;

 private:
  void* ref_ = nullptr;  // jclass, global reference
  std::string name_;
};

}  // namespace android
