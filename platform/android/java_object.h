// A proxy for a Java object, as a static field yields it. It holds one JNI global reference, released by
// Release or at destruction, whichever comes first. Every operation throws JavaError on any failure; usable
// from any thread.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/android/java_error.h"

namespace android {

class JavaClass;

class JavaObject {
 public:
  ~JavaObject() { Release(); }
  JavaObject(JavaObject&& other) noexcept;
  JavaObject& operator=(JavaObject&& other) noexcept;
  JavaObject(const JavaObject&) = delete;
  JavaObject& operator=(const JavaObject&) = delete;

  // Calls the instance method `void method()` and waits for it to return.
  void Call(std::string_view method) const;
  // Calls the instance method `void method(String)` and waits for it to return.
  void Call(std::string_view method, std::string_view text) const;
  // A boolean instance field.
  bool GetBool(std::string_view field) const;
  // A static String field of the object's class (inherited ones included). A null field is an error.
  std::string GetStaticString(std::string_view field) const;

  // The binary name of the object's class.
  const std::string& ClassName() const { return className_; }
  // Idempotent; later operations throw.
  void Release() noexcept;

 private:
  friend class JavaClass;
  JavaObject(void* globalRef, std::string className) : ref_(globalRef), className_(std::move(className)) {}
  void Invoke(std::string_view method, const std::string_view* text) const;

  void* ref_ = nullptr;  // jobject, global reference
  std::string className_;
};

}  // namespace android
