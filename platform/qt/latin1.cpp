/*
 * Converts between Latin-1 byte strings and QString in two forms. The plain form maps one byte to
 * one character; the document form folds CR LF into one separator, and from_document undoes what
 * to_document did. The two offset functions walk that same document form, so they take its raw
 * text, not a plain string. No state is kept between calls.
 */
#include "platform/qt/latin1.hpp"

namespace platform::qt {
namespace {

constexpr char16_t lone_cr = 0xE00D;
constexpr char16_t lone_lf = 0xE00A;

char to_byte(char16_t unit) {
  return unit <= 0xFF ? static_cast<char>(unit) : '?';
}

}  // namespace

QString to_qstring(std::string_view bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string to_bytes(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // Steps over the low half, so a pair gives one '?'; c is still the high half, which is above
    // 0xFF. An unpaired half also gives '?'.
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    bytes.push_back(to_byte(c.unicode()));
  }
  return bytes;
}

QString to_document(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // CR LF is tested before the lone CR: "\r\r\n" becomes lone_cr and then one separator.
    if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      text.append(QChar::ParagraphSeparator);
      ++i;
    } else if (byte == '\r') {
      text.append(QChar(lone_cr));
    } else if (byte == '\n') {
      text.append(QChar(lone_lf));
    } else {
      text.append(QChar(static_cast<char16_t>(byte)));
    }
  }
  return text;
}

std::string from_document(const QString& raw) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(raw.size()));
  for (qsizetype i = 0; i < raw.size(); ++i) {
    const QChar c = raw[i];
    switch (c.unicode()) {
      case QChar::ParagraphSeparator:
        bytes += "\r\n";
        break;
      case lone_cr:
        bytes.push_back('\r');
        break;
      case lone_lf:
        bytes.push_back('\n');
        break;
      default:
        if (c.isHighSurrogate() && i + 1 < raw.size() && raw[i + 1].isLowSurrogate()) ++i;
        bytes.push_back(to_byte(c.unicode()));
    }
  }
  return bytes;
}

int document_position(const QString& raw, int byte_offset) {
  int bytes = 0;
  for (qsizetype i = 0; i < raw.size(); ++i) {
    const int width = raw[i] == QChar::ParagraphSeparator ? 2 : 1;
    // With the raw text a, separator, b: offsets 1 and 2 both give position 1, and offset 3 gives
    // 2. An offset at or past the end gives the text's length.
    if (bytes + width > byte_offset) return static_cast<int>(i);
    bytes += width;
  }
  return static_cast<int>(raw.size());
}

int byte_offset(const QString& raw, int position) {
  int bytes = 0;
  for (qsizetype i = 0; i < raw.size() && i < position; ++i) {
    bytes += raw[i] == QChar::ParagraphSeparator ? 2 : 1;
  }
  return bytes;
}

}  // namespace platform::qt
