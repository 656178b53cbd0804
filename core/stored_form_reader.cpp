// The general reader: well-formed markup checked as it is passed over, the root's known children read once.
#include "core/stored_form_reader.h"

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/stored_form_values.h"

namespace {

using stored_form::Field;
using stored_form::IsDigit;
using stored_form::IsXmlSpace;
using stored_form::kFields;
using stored_form::ParseBool;
using stored_form::ParseFloat;
using stored_form::ParseInt;
using stored_form::TrimXmlSpace;
using stored_form::VisitMember;

constexpr std::string_view kRootName = "SaveState";

// `text` is the element's whole text, white space around it included.
bool ReadValue(SaveState& state, const Field& field, std::string_view text) {
  text = TrimXmlSpace(text);
  return VisitMember(field, [&state, text](auto member) {
    auto& value = state.*member;
    using T = std::decay_t<decltype(value)>;
    std::optional<T> parsed;
    if constexpr (std::is_same_v<T, bool>) {
      parsed = ParseBool(text);
    } else if constexpr (std::is_same_v<T, float>) {
      parsed = ParseFloat(text);
    } else {
      parsed = ParseInt(text);
    }
    if (parsed) value = *parsed;
    return parsed.has_value();
  });
}

const Field* FindField(std::string_view name) {
  for (const Field& field : kFields) {
    if (name == field.name) return &field;
  }
  return nullptr;
}

// One pass over the text, as lenient as the original reader and no more: well-formed markup (names, quoted
// attributes, matching end tags, comments, CDATA, processing instructions, a declaration only at the very
// start), the root SaveState in no namespace, known children read once, everything else skipped.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {
    // The text ends at a NUL, as it does for a C string.
    if (const std::size_t nul = text_.find('\0'); nul != std::string_view::npos) text_ = text_.substr(0, nul);
  }

  std::optional<SaveState> Read() {
    if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;
    // A declaration opens the text, spelled "<?xml" exactly.
    if (IsDeclarationAt(at_) && (!Ahead("<?xml") || !SkipDeclaration())) return std::nullopt;
    bool rootSeen = false;
    while (true) {
      SkipSpace();
      if (at_ >= text_.size()) break;
      if (text_[at_] != '<') {
        // Text beside the root is no part of it.
        if (!SkipText()) return std::nullopt;
        continue;
      }
      if (Ahead("<!--")) {
        if (!SkipComment()) return std::nullopt;
      } else if (Ahead("<?")) {
        if (IsDeclarationAt(at_) || !SkipInstruction()) return std::nullopt;
      } else if (Ahead("<!DOCTYPE")) {
        if (!SkipDoctype()) return std::nullopt;
      } else if (Ahead("<![CDATA[")) {
        if (!SkipPast("]]>")) return std::nullopt;
      } else if (!rootSeen) {
        if (!ReadRoot()) return std::nullopt;
        rootSeen = true;
      } else if (!SkipElement()) {
        return std::nullopt;
      }
    }
    if (!rootSeen) return std::nullopt;
    return state_;
  }

 private:
  static bool IsNameStart(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
  }
  static bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c) || c == '-' || c == '.'; }

  bool Ahead(std::string_view what) const { return text_.compare(at_, what.size(), what) == 0; }

  void SkipSpace() {
    while (at_ < text_.size() && IsXmlSpace(text_[at_])) ++at_;
  }

  // Moves past `what`, found at or after the current place.
  bool SkipPast(std::string_view what) {
    const std::size_t found = text_.find(what, at_);
    if (found == std::string_view::npos) return false;
    at_ = found + what.size();
    return true;
  }

  std::string_view Name() {
    const std::size_t start = at_;
    if (at_ >= text_.size() || !IsNameStart(text_[at_])) return {};
    while (at_ < text_.size() && IsNameChar(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }

  // "<?xml" (any case) followed by a space or "?>": the declaration, not a processing instruction named
  // like "xml-stylesheet".
  bool IsDeclarationAt(std::size_t at) const {
    if (text_.size() < at + 6 || text_.compare(at, 2, "<?") != 0) return false;
    for (std::size_t i = 0; i < 3; ++i) {
      if ((text_[at + 2 + i] | 0x20) != "xml"[i]) return false;
    }
    return !IsNameChar(text_[at + 5]);
  }

  // The declaration ends at the first "?>", quoted or not; what lies before it must be attributes.
  bool SkipDeclaration() {
    const std::size_t end = text_.find("?>", at_ + 5);
    if (end == std::string_view::npos) return false;
    Reader inside(text_.substr(0, end + 1));
    inside.at_ = at_ + 5;
    bool namespaced = false;
    if (!inside.Attributes(namespaced) || inside.at_ != end) return false;
    at_ = end + 2;
    return true;
  }

  bool SkipComment() {
    at_ += 4;
    return SkipPast("-->");
  }

  bool SkipInstruction() {
    at_ += 2;
    if (Name().empty() || at_ >= text_.size()) return false;
    if (!Ahead("?>") && !IsXmlSpace(text_[at_])) return false;
    return SkipPast("?>");
  }

  // An element read over: well-formed, and nothing more.
  bool SkipElement() {
    Tag tag;
    return StartTag(tag) && (tag.empty || SkipRest(tag.name));
  }

  // The rest of an open element being read over, through its end tag. A list of open names rather than
  // recursion: a damaged text may nest deeper than the stack would hold.
  bool SkipRest(std::string_view name) {
    open_.clear();
    open_.push_back(name);
    while (!open_.empty()) {
      const std::size_t next = text_.find('<', at_);
      if (next == std::string_view::npos) return false;
      at_ = next;
      if (Ahead("</")) {
        if (!CloseTag(open_.back())) return false;
        open_.pop_back();
        continue;
      }
      if (Ahead("<!") || Ahead("<?")) {
        if (!SkipMarkup()) return false;
        continue;
      }
      Tag inner;
      if (!StartTag(inner)) return false;
      if (!inner.empty) open_.push_back(inner.name);
    }
    return true;
  }

  // "<!DOCTYPE" up to its '>': nested "<!" groups count, quoted strings, comments and processing
  // instructions are skipped whole, "<![" sections run to their "]]>", and no other markup may appear.
  bool SkipDoctype() {
    at_ += 2;
    int depth = 0;
    while (at_ < text_.size()) {
      if (Ahead("<![")) {
        if (!SkipIgnoredSection()) return false;
      } else if (Ahead("<!") && !Ahead("<!-")) {
        ++depth;
        at_ += 2;
      } else if (text_[at_] == '<' || text_[at_] == '"' || text_[at_] == '\'') {
        if (!SkipDoctypePart()) return false;
      } else if (text_[at_] == '>') {
        ++at_;
        if (depth-- == 0) return true;
      } else {
        ++at_;
      }
    }
    return false;
  }

  bool SkipDoctypePart() {
    const char c = text_[at_];
    if (c == '"' || c == '\'') {
      const std::size_t close = text_.find(c, at_ + 1);
      if (close == std::string_view::npos) return false;
      at_ = close + 1;
      return true;
    }
    if (Ahead("<?")) {
      at_ += 2;
      return SkipPast("?>");
    }
    if (Ahead("<!--")) return SkipComment();
    return false;
  }

  bool SkipIgnoredSection() {
    at_ += 3;
    int depth = 0;
    while (at_ < text_.size()) {
      if (Ahead("<![")) {
        at_ += 3;
        ++depth;
      } else if (Ahead("]]>")) {
        at_ += 3;
        if (depth-- == 0) return true;
      } else {
        ++at_;
      }
    }
    return false;
  }

  bool SkipText() {
    const std::size_t next = text_.find('<', at_);
    at_ = next == std::string_view::npos ? text_.size() : next;
    return true;
  }

  // Attributes up to "?>", "/>" or ">" (not consumed). `namespaced`: the first xmlns attribute has a value.
  bool Attributes(bool& namespaced) {
    bool xmlnsSeen = false;
    while (true) {
      const std::size_t before = at_;
      SkipSpace();
      if (at_ >= text_.size()) return false;
      const char c = text_[at_];
      if (c == '>' || c == '/' || c == '?') return true;
      if (at_ == before) return false;  // an attribute must follow white space
      const std::string_view name = Name();
      if (name.empty()) return false;
      SkipSpace();
      if (at_ >= text_.size() || text_[at_] != '=') return false;
      ++at_;
      SkipSpace();
      if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) return false;
      const std::size_t close = text_.find(text_[at_], at_ + 1);
      if (close == std::string_view::npos) return false;
      if (name == "xmlns" && !xmlnsSeen) {
        xmlnsSeen = true;
        std::string value;
        AppendDecoded(text_.substr(at_ + 1, close - at_ - 1), value);
        namespaced = !value.empty();
      }
      at_ = close + 1;
    }
  }

  struct Tag {
    std::string_view name;
    bool namespaced = false;
    bool empty = false;  // "<name/>"
  };

  // At '<' of a start tag: its name, attributes and end.
  bool StartTag(Tag& tag) {
    ++at_;
    tag.name = Name();
    if (tag.name.empty() || !Attributes(tag.namespaced)) return false;
    tag.empty = Ahead("/>");
    if (tag.empty) {
      at_ += 2;
      return true;
    }
    if (!Ahead(">")) return false;
    ++at_;
    return true;
  }

  // At "</": the end tag of `name`.
  bool CloseTag(std::string_view name) {
    at_ += 2;
    if (text_.compare(at_, name.size(), name) != 0) return false;
    at_ += name.size();
    if (at_ < text_.size() && IsNameChar(text_[at_])) return false;
    SkipSpace();
    if (!Ahead(">")) return false;
    ++at_;
    return true;
  }

  bool ReadRoot() {
    Tag tag;
    if (!StartTag(tag) || tag.name != kRootName || tag.namespaced) return false;
    if (tag.empty) return true;
    // Text is passed over, markup skipped; each child is read through its own end tag.
    while (true) {
      const std::size_t next = text_.find('<', at_);
      if (next == std::string_view::npos) return false;
      at_ = next;
      if (Ahead("</")) return CloseTag(tag.name);
      const bool ok = Ahead("<!") || Ahead("<?") ? SkipMarkup() : ReadChild();
      if (!ok) return false;
    }
  }

  // A comment, CDATA section or processing instruction inside an element.
  bool SkipMarkup() {
    if (Ahead("<!--")) return SkipComment();
    if (Ahead("<![CDATA[")) return SkipPast("]]>");
    if (Ahead("<?")) return !IsDeclarationAt(at_) && SkipInstruction();
    return false;
  }

  bool ReadChild() {
    Tag tag;
    if (!StartTag(tag)) return false;
    const Field* field = tag.namespaced ? nullptr : FindField(tag.name);
    bool* seen = field != nullptr ? &seen_[static_cast<std::size_t>(field - kFields.data())] : nullptr;
    if (seen == nullptr || *seen) {
      // Unknown, namespaced or a repeat: skipped unread, but it must still be well-formed.
      return tag.empty || SkipRest(tag.name);
    }
    *seen = true;
    if (tag.empty) return ReadValue(state_, *field, {});
    std::string text;
    return ReadText(tag.name, text) && ReadValue(state_, *field, text);
  }

  // A value's text through the end tag: character data and CDATA only, as the original reader took it
  // (runs of plain white space between sections do not count); any other markup makes it no value.
  bool ReadText(std::string_view name, std::string& text) {
    while (true) {
      const std::size_t next = text_.find('<', at_);
      if (next == std::string_view::npos) return false;
      const std::string_view run = text_.substr(at_, next - at_);
      if (!TrimXmlSpace(run).empty()) AppendDecoded(run, text);
      at_ = next;
      if (Ahead("</")) return CloseTag(name);
      if (!Ahead("<![CDATA[")) {
        // Whatever it is, it makes the text unreadable; only its well-formedness is left to check, and the
        // answer is no either way.
        return false;
      }
      at_ += 9;
      const std::size_t close = text_.find("]]>", at_);
      if (close == std::string_view::npos) return false;
      text.append(text_.substr(at_, close - at_));
      at_ = close + 3;
    }
  }

  // Character data with its entity references replaced: the five named ones and numeric ones; anything
  // else after '&' stays as it is. A reference to character 0 ends the run, as it ended the original
  // reader's C string.
  static void AppendDecoded(std::string_view run, std::string& text) {
    std::size_t at = 0;
    while (at < run.size()) {
      const std::size_t amp = run.find('&', at);
      text.append(run.substr(at, amp == std::string_view::npos ? std::string_view::npos : amp - at));
      if (amp == std::string_view::npos) return;
      bool ended = false;
      at = amp + DecodeEntity(run.substr(amp), text, ended);
      if (ended) return;
    }
  }

  // At '&': appends what the reference stands for and returns its length, or appends '&' and returns 1.
  static std::size_t DecodeEntity(std::string_view at, std::string& text, bool& ended) {
    static constexpr std::array<std::pair<std::string_view, char>, 5> kNamed = {
        {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}}};
    for (const auto& [name, c] : kNamed) {
      if (at.starts_with(name)) {
        text += c;
        return name.size();
      }
    }
    if (at.starts_with("&#")) {
      const bool hex = at.size() > 2 && at[2] == 'x';
      const std::size_t start = hex ? 3 : 2;
      // Digits to ';', in 32 bits that wrap, as the original reader counted.
      std::uint32_t code = 0;
      std::size_t i = start;
      for (; i < at.size(); ++i) {
        const char c = at[i];
        const int digit = IsDigit(c)                                      ? c - '0'
                          : hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10
                                                                          : -1;
        if (digit < 0) break;
        code = code * (hex ? 16u : 10u) + static_cast<std::uint32_t>(digit);
      }
      if (i > start && i < at.size() && at[i] == ';') {
        if (code == 0) {
          ended = true;
        } else {
          AppendUtf8(code, text);
        }
        return i + 1;
      }
    }
    text += '&';
    return 1;
  }

  static void AppendUtf8(std::uint32_t code, std::string& text) {
    if (code < 0x80) {
      text += static_cast<char>(code);
    } else if (code < 0x800) {
      text += static_cast<char>(0xC0 | (code >> 6));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      text += static_cast<char>(0xE0 | (code >> 12));
      text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | (code >> 18));
      text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  SaveState state_;
  std::array<bool, kFields.size()> seen_{};
  std::vector<std::string_view> open_;  // SkipRest's open elements
};

}  // namespace

std::optional<SaveState> StoredFormReader::Read(std::string_view text) { return Reader(text).Read(); }
