// The stream settings reader: the settings text at a fixed place of a file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/settings_message.hpp"

namespace corvalin {

class ByteSource;

inline constexpr std::size_t settings_offset = 107;
// x265 strings run past one block, so the reader goes on up to
// settings_text_limit bytes from settings_offset while it finds no stop byte.
inline constexpr std::size_t read_block_size = 2048;

// The bytes of the file from offset 107 up to, not including, the first 0x80,
// looking at no more than settings_text_limit bytes; every byte read when there is no
// 0x80 (the empty text for a file of 107 bytes or fewer).
//
// Opens the file for reading only and never writes, truncates or locks it.
// Anything but a regular file (a folder, FIFO, socket, device) fails with code 5
// instead of blocking. Failures throw IoError with the Windows code of the
// failure: 2 missing file; 3 missing folder on the way, name too long, loop of
// links; 4 too many open files; 5 no permission, folder, not a regular file.
[[nodiscard]] std::string readf(const std::string& path);

// readf's text of a source: its bytes from offset 107 read block by block,
// beyond the first block only while no stop byte turns up.
[[nodiscard]] std::string fixed_place_text(ByteSource& source);

// The text that readf returns for a file whose bytes from offset 107 on begin
// with `tail`: what lies in front of the first stop byte within settings_text_limit bytes.
[[nodiscard]] std::string_view settings_in_block(std::string_view tail);

}  // namespace corvalin
