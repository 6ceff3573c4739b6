#include "platform/qt/display_text.hpp"

#include <algorithm>

#include "bytes/utf8.hpp"

namespace platform::qt {
namespace {

constexpr char16_t block_separator = 0x2029;
constexpr char16_t lone_cr = 0xE00D;
constexpr char16_t lone_lf = 0xE00A;
// Qt breaks lines after a hyphen, as Unicode allows; the Win32 edit control
// breaks only at spaces, and "no-psnr" must not be cut into "no-" and "psnr".
// The non-breaking hyphen looks the same.
constexpr char16_t shown_hyphen = 0x2011;

// One character's worth of bytes: a valid UTF-8 sequence, a CR LF pair (in
// the document form), or one byte shown as itself.
struct Unit {
  std::size_t bytes;
  char32_t code;
};

// Valid UTF-8 as its character, any other byte as itself.
Unit utf8_unit(std::string_view text, std::size_t at) {
  const corvalin::Utf8Character character = corvalin::utf8_character(text, at);
  if (character.length == 0) return {1, static_cast<unsigned char>(text[at])};
  return {character.length, character.code};
}

template <bool document>
Unit unit_at(std::string_view text, std::size_t at) {
  if constexpr (document) {
    if (text[at] == '\r') {
      if (at + 1 < text.size() && text[at + 1] == '\n') return {2, block_separator};
      return {1, lone_cr};
    }
    if (text[at] == '\n') return {1, lone_lf};
    if (text[at] == '-') return {1, shown_hyphen};
    // A document starts a block at these two; as characters of the text they
    // show as what they are, non-characters.
    const Unit unit = utf8_unit(text, at);
    if (unit.code == 0xFDD0 || unit.code == 0xFDD1) return {unit.bytes, 0xFFFD};
    return unit;
  }
  return utf8_unit(text, at);
}

int width(char32_t code) {
  return code >= 0x10000 ? 2 : 1;
}

// The document form unit by unit, with the soft breaks that cut a long line
// into blocks.
class DocumentWalk {
 public:
  struct Step {
    std::size_t at;
    Unit unit;
    int width;  // characters in the document, the soft break included
    bool soft;  // a soft break follows the unit
  };

  explicit DocumentWalk(std::string_view bytes) : bytes_(bytes) {}

  [[nodiscard]] bool done() const { return at_ >= bytes_.size(); }

  Step next() {
    Step step{at_, unit_at<true>(bytes_, at_), 0, false};
    if (step.unit.code == block_separator) {
      in_block_ = 0;
    } else if (++in_block_ >= soft_break_block && step.unit.code == ' ') {
      step.soft = true;
      in_block_ = 0;
    }
    step.width = width(step.unit.code) + (step.soft ? 1 : 0);
    at_ += step.unit.bytes;
    return step;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
  std::size_t in_block_ = 0;
};

char16_t* put(char16_t* out, char32_t code) {
  if (code >= 0x10000) {
    *out++ = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
    *out++ = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
  } else {
    *out++ = static_cast<char16_t>(code);
  }
  return out;
}

}  // namespace

QString to_display(std::string_view bytes) {
  // Never more characters than bytes: a surrogate pair stands for four bytes.
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  char16_t* const begin = reinterpret_cast<char16_t*>(text.data());
  char16_t* out = begin;
  for (std::size_t at = 0; at < bytes.size();) {
    const Unit unit = unit_at<false>(bytes, at);
    out = put(out, unit.code);
    at += unit.bytes;
  }
  text.truncate(out - begin);
  return text;
}

QString to_document(std::string_view bytes,
                    void (*advise)(void* data, std::size_t bytes) noexcept) {
  QString text(static_cast<qsizetype>(bytes.size() + bytes.size() / soft_break_block + 1),
               Qt::Uninitialized);
  if (advise) advise(text.data(), static_cast<std::size_t>(text.size()) * 2);
  char16_t* const begin = reinterpret_cast<char16_t*>(text.data());
  char16_t* out = begin;
  for (DocumentWalk walk(bytes); !walk.done();) {
    const DocumentWalk::Step step = walk.next();
    out = put(out, step.unit.code);
    if (step.soft) *out++ = soft_break;
  }
  text.truncate(out - begin);
  return text;
}

std::string from_document(const QString& document) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(document.size()));
  const qsizetype size = document.size();
  for (qsizetype i = 0; i < size; ++i) {
    char32_t code = document[i].unicode();
    switch (code) {
      case block_separator:
        bytes += "\r\n";
        continue;
      case lone_cr:
        bytes.push_back('\r');
        continue;
      case lone_lf:
        bytes.push_back('\n');
        continue;
      case shown_hyphen:
        bytes.push_back('-');
        continue;
      case soft_break:
        continue;
      default:
        break;
    }
    if (QChar::isHighSurrogate(code) && i + 1 < size && document[i + 1].isLowSurrogate()) {
      code = QChar::surrogateToUcs4(document[i], document[i + 1]);
      ++i;
    } else if (QChar::isSurrogate(code)) {
      bytes.push_back('?');
      continue;
    }
    if (code < 0x80) {
      bytes.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      bytes.push_back(static_cast<char>(0xC0 | code >> 6));
      bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      bytes.push_back(static_cast<char>(0xE0 | code >> 12));
      bytes.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      bytes.push_back(static_cast<char>(0xF0 | code >> 18));
      bytes.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return bytes;
}

int document_position(std::string_view bytes, int byte_offset) {
  int position = 0;
  for (DocumentWalk walk(bytes); !walk.done();) {
    const DocumentWalk::Step step = walk.next();
    if (static_cast<int>(step.at + step.unit.bytes) > byte_offset) return position;
    position += step.width;
  }
  return position;
}

int byte_offset(std::string_view bytes, int position) {
  int characters = 0;
  for (DocumentWalk walk(bytes); !walk.done();) {
    const DocumentWalk::Step step = walk.next();
    characters += step.width;
    if (characters > position) return static_cast<int>(step.at);
  }
  return static_cast<int>(bytes.size());
}

std::string edited_bytes(std::string_view held, const QString& held_document,
                         const QString& current) {
  const qsizetype held_size = held_document.size();
  const qsizetype current_size = current.size();
  const qsizetype shorter = std::min(held_size, current_size);
  qsizetype prefix = 0;
  while (prefix < shorter && held_document[prefix] == current[prefix]) ++prefix;
  qsizetype suffix = 0;
  while (suffix < shorter - prefix &&
         held_document[held_size - 1 - suffix] == current[current_size - 1 - suffix]) {
    ++suffix;
  }
  // Both ends move out to whole characters of the held bytes, so that a
  // surrogate pair is never split between kept bytes and rewritten ones.
  const qsizetype suffix_start = held_size - suffix;
  qsizetype kept_front = 0;
  std::size_t front_bytes = 0;
  qsizetype kept_back_from = held_size;
  std::size_t back_bytes_from = held.size();
  qsizetype position = 0;
  for (DocumentWalk walk(held); !walk.done();) {
    const DocumentWalk::Step step = walk.next();
    const qsizetype next = position + step.width;
    if (next <= prefix) {
      kept_front = next;
      front_bytes = step.at + step.unit.bytes;
    }
    if (position >= suffix_start && kept_back_from == held_size) {
      kept_back_from = position;
      back_bytes_from = step.at;
    }
    position = next;
  }
  const qsizetype edited_end = current_size - (held_size - kept_back_from);
  std::string bytes(held.substr(0, front_bytes));
  bytes += from_document(current.mid(kept_front, edited_end - kept_front));
  bytes += held.substr(back_bytes_from);
  return bytes;
}

}  // namespace platform::qt
