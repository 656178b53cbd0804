// UTF-8 <-> UTF-16 for Java strings. JNI's own "UTF" functions use modified UTF-8, which spells characters
// outside the BMP differently, so the bridge converts through UTF-16 itself.
#pragma once

#include <string>
#include <string_view>

namespace android {

// Malformed input (bad bytes, overlong forms, encoded surrogates) becomes U+FFFD, one per maximal bad run.
std::u16string Utf8ToUtf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace android
