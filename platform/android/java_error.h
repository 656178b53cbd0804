// The one error type of the Java bridge: every failure of a proxy (no JVM, no class, field or method of that
// shape, a Java exception) arrives as a JavaError, with the Java exception, if any, already cleared.
#pragma once

#include <stdexcept>

namespace android {

class JavaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace android
