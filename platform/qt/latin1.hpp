// Bytes and Qt's UTF-16 strings: every byte 0 to 255 is the character U+0000
// to U+00FF, so texts come back with the bytes they went in with.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace platform::qt {

[[nodiscard]] QString to_qstring(std::string_view bytes);
// A character beyond U+00FF (a surrogate pair counts as one) becomes '?'.
[[nodiscard]] std::string to_bytes(const QString& text);

// The text of a QTextDocument holds line breaks as block separators and turns
// every CR, LF and CR LF it is given into one. A Win32 edit control breaks
// lines only at CR LF and keeps a lone CR or LF as a character, so these map
// CR LF to a block separator and a lone CR or LF to a private-use stand-in
// (U+E00D, U+E00A) that reads back as the byte it was.
[[nodiscard]] QString to_document(std::string_view bytes);
// From a document's raw text (QTextDocument::toRawText), block separators as
// CR LF.
[[nodiscard]] std::string from_document(const QString& raw);

// Offsets: a block separator of the raw text is two bytes (CR LF) of the
// byte text. An offset between CR and LF maps to the separator's position.
[[nodiscard]] int document_position(const QString& raw, int byte_offset);
[[nodiscard]] int byte_offset(const QString& raw, int position);

}  // namespace platform::qt
