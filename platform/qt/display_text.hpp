// Bytes and the text Qt shows: the one rule by which a byte text becomes
// characters on screen, and characters become bytes again.
//
// Valid UTF-8 shows as its characters (a character outside the basic plane as
// a surrogate pair); every byte that is not part of a valid sequence (a stray
// continuation byte, a truncated, overlong or surrogate sequence, 0xF5 to 0xFF)
// shows as the Latin-1 character of the same number. So "\xC3\xA9" and "\xE9"
// both show as U+00E9: the mapping is not injective, and no reading of the
// characters alone can give back the bytes. Whoever must give back exact
// bytes keeps them (the list its entries, the memo the text it was given, see
// edited_bytes); characters that have no bytes yet, such as typed text, are
// written as UTF-8.
//
// All functions here are linear in their input.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace platform::qt {

[[nodiscard]] QString to_display(std::string_view bytes);

// The text of a QTextDocument holds line breaks as block separators and turns
// every CR, LF and CR LF it is given into one. A Win32 edit control breaks
// lines only at CR LF and keeps a lone CR or LF as a character, so the document
// form maps CR LF to a block separator (U+2029) and a lone CR or LF to a
// private-use stand-in (U+E00D, U+E00A). Lines wrap only at spaces, as in
// that control: "-" shows as the non-breaking hyphen U+2011. The rest as
// to_display.
//
// A document lays out each block whole, and only the blocks in view: one line
// of 64 MiB would take gigabytes and a minute before anything shows. So a
// space that ends a stretch of at least soft_break_block characters is
// followed by soft_break, where the memo starts a new block; the line breaks
// there a little early, once in hundreds of lines, and the break has no bytes.
inline constexpr std::size_t soft_break_block = 32768;
inline constexpr char16_t soft_break = 0xFDD0;
// `advise` is called on the room for the characters before they are written.
[[nodiscard]] QString to_document(std::string_view bytes,
                                  void (*advise)(void* data, std::size_t bytes) noexcept = nullptr);
// Characters as UTF-8, a block separator as CR LF, the stand-ins as CR and LF,
// U+2011 as "-" and a soft break as nothing: the bytes of text that has none of its own (typed or
// pasted by the user). A lone surrogate becomes "?".
[[nodiscard]] std::string from_document(const QString& document);

// Offsets between bytes and the document form of those bytes: a character of
// the document covers the one to four bytes it was made from (a block
// separator the two of CR LF); an offset inside them maps to the character's
// position. Positions and offsets past the end clamp to the end.
[[nodiscard]] int document_position(std::string_view bytes, int byte_offset);
[[nodiscard]] int byte_offset(std::string_view bytes, int position);

// The bytes of a document that was set to to_document(held) and then edited to
// `current`: the characters in front of and behind the edited stretch keep
// the bytes they came from, and only the stretch in between is written by
// from_document. `held_document` is to_document(held).
[[nodiscard]] std::string edited_bytes(std::string_view held, const QString& held_document,
                                       const QString& current);

}  // namespace platform::qt
