// The sequence parameter set of an H.264 or HEVC stream, read into the facts
// that an encoder's settings text leaves out. One NAL unit in, as it stands in
// the stream (header included, emulation-prevention bytes still in).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/h264_sps.hpp"
#include "core/hevc_sps.hpp"
#include "core/stream_facts.hpp"

namespace corvalin {

// The NAL unit's payload with every emulation-prevention byte removed: a 0x03
// that follows two zero bytes is dropped, and the zero count starts afresh
// behind it. "\0\0\3\1" -> "\0\0\1"; "\0\0\3\0\0\3" -> "\0\0\0\0".
[[nodiscard]] std::string without_emulation_prevention(std::string_view nal);

// Whether the NAL unit with this header is a sequence parameter set (H.264
// type 7; HEVC type 33 of layer 0).
[[nodiscard]] bool is_sequence_parameter_set(VideoCodec codec, std::string_view nal);

// The facts of one sequence parameter set NAL unit; nullopt for another NAL
// unit or one that ends (or turns invalid) before its bit depths and chroma
// format are read. What comes after them is read as far as it goes: width and
// height stay 0 unless the picture size and cropping are read and the
// cropping leaves a picture; the SAR, range and colour stay unset unless
// their VUI fields are read whole. Every read is checked against the end;
// counts above what the standard allows end the reading as invalid.
[[nodiscard]] std::optional<StreamFacts> read_sequence_parameter_set(VideoCodec codec,
                                                                     std::string_view nal);

}  // namespace corvalin
