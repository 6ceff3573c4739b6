// The sequence parameter set reader against a slow oracle written apart from
// it: the NAL unit turned into a vector of bits after the standard's own
// emulation-prevention loop, read field by field in the standard's order, an
// exception for every read past the end or count past its limit. Both must
// give the same facts, field for field, for any bytes.
//
// Input: byte 0 picks the codec (bit 0: HEVC) and whether the target puts the
// SPS NAL unit header in front (bit 1), so that mutations reach past it; the
// rest is the NAL unit.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/parameter_sets.hpp"
#include "fuzz/fuzz_check.hpp"

namespace {

using corvalin::StreamFacts;
using corvalin::VideoCodec;

// Thrown by the bit reader and by the range checks of the oracles, and caught inside each oracle.
// The try block it leaves decides the outcome: no facts at all, or the facts gathered so far.
struct Stop {};  // a read past the end, or a value past its limit

// Keeps a reference to the bits and a position that only moves forward. The vector has to outlive
// it, and the reader is passed on by reference so that the position carries over.
class Bits {
 public:
  explicit Bits(const std::vector<bool>& bits) : bits_(bits) {}
  // The first bit read becomes the highest: 1, 0, 1 gives 5. The end is checked before each bit,
  // so a field that is cut short throws and gives no partial value.
  std::uint64_t u(int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
      if (at_ >= bits_.size()) throw Stop{};
      value = value * 2 + (bits_[at_++] ? 1 : 0);
    }
    return value;
  }
  // Counts the zeros in front of the first 1, then appends as many bits to that 1 and takes one
  // off. For 00101 there are two zeros, 1 grows to 2 and then 5, and the result is 4.
  std::uint64_t ue() {
    int zeros = 0;
    while (u(1) == 0) {
      ++zeros;
      // At most 31 zeros get through, so the largest result is 2^32 - 2. The size and crop sums
      // built on it therefore stay far inside 64 bits.
      if (zeros == 32) throw Stop{};
    }
    std::uint64_t value = 1;
    for (int i = 0; i < zeros; ++i) value = value * 2 + u(1);
    return value - 1;
  }
  std::uint64_t ue(std::uint64_t most) {
    const std::uint64_t value = ue();
    if (value > most) throw Stop{};
    return value;
  }
  // Odd codes are positive and even ones negative: 0, 1, 2, 3, 4 become 0, 1, -1, 2, -2.
  std::int64_t se() {
    const std::uint64_t k = ue();
    const auto half = static_cast<std::int64_t>((k + 1) / 2);
    return k % 2 == 1 ? half : -half;
  }

 private:
  const std::vector<bool>& bits_;
  std::size_t at_ = 0;
};

std::vector<bool> rbsp_bits(std::string_view nal) {
  std::vector<unsigned char> bytes;
  std::size_t i = 0;
  while (i < nal.size()) {
    // A match skips all three bytes, so zeros in front of the 3 do not count towards the next
    // match: 0 0 3 0 0 3 gives four zeros. A 3 that ends the unit is dropped too.
    if (i + 2 < nal.size() && nal[i] == 0 && nal[i + 1] == 0 && nal[i + 2] == 3) {
      bytes.push_back(0);
      bytes.push_back(0);
      i += 3;
    } else {
      bytes.push_back(static_cast<unsigned char>(nal[i]));
      i += 1;
    }
  }
  std::vector<bool> bits;
  for (const unsigned char byte : bytes) {
    for (int bit = 7; bit >= 0; --bit) bits.push_back(((byte >> bit) & 1) == 1);
  }
  return bits;
}

void size_after_crop(StreamFacts& f, std::uint64_t w, std::uint64_t h, std::uint64_t cx,
                     std::uint64_t cy) {
  // Width and height are set together or not at all. The strict comparisons leave at least one
  // sample each way and keep the unsigned subtractions from wrapping.
  if (cx < w && cy < h && w - cx <= 0xffffffffu && h - cy <= 0xffffffffu) {
    f.width = static_cast<std::uint32_t>(w - cx);
    f.height = static_cast<std::uint32_t>(h - cy);
  }
}

// Shared by both codecs. Facts are stored group by group as soon as a group is complete, so a Stop
// further on leaves the earlier groups in f for the caller to return.
void vui(Bits& b, StreamFacts& f) {
  if (b.u(1) == 1) {
    const std::uint64_t idc = b.u(8);
    std::uint64_t sw = 0;
    std::uint64_t sh = 0;
    // 255 means that the two sizes follow in the stream. Other values index the table, so 4 gives
    // 16:11, and 17 to 254 give 0:0.
    if (idc == 255) {
      sw = b.u(16);
      sh = b.u(16);
    } else {
      const int table[17][2] = {{0, 0},   {1, 1},    {12, 11}, {10, 11}, {16, 11}, {40, 33},
                                {24, 11}, {20, 11},  {32, 11}, {80, 33}, {18, 11}, {15, 11},
                                {64, 33}, {160, 99}, {4, 3},   {3, 2},   {2, 1}};
      if (idc < 17) {
        sw = static_cast<std::uint64_t>(table[idc][0]);
        sh = static_cast<std::uint64_t>(table[idc][1]);
      }
    }
    f.sar_width = static_cast<std::uint32_t>(sw);
    f.sar_height = static_cast<std::uint32_t>(sh);
  }
  if (b.u(1) == 1) b.u(1);
  if (b.u(1) == 0) return;
  b.u(3);
  const bool full = b.u(1) == 1;
  const bool described = b.u(1) == 1;
  // Stored before the three colour bytes are read, so it survives when the data ends within them.
  // Those three go through locals and are set all together or not at all.
  f.full_range = full;
  if (!described) return;
  const auto p = static_cast<int>(b.u(8));
  const auto t = static_cast<int>(b.u(8));
  const auto m = static_cast<int>(b.u(8));
  f.colour_primaries = p;
  f.transfer_characteristics = t;
  f.matrix_coefficients = m;
}

// Works in three stages. A Stop in the first gives nullopt, in the second the facts without a
// size, and in the last the facts with the size and whatever vui() had stored.
std::optional<StreamFacts> oracle_h264(const std::vector<bool>& bits) {
  Bits b(bits);
  StreamFacts f;
  f.codec = VideoCodec::h264;
  bool separate = false;
  try {
    // The mask ignores the two bits 0x60, so both 0x27 and 0x67 pass, while a set top bit fails.
    if ((b.u(8) & 0x9f) != 7) return std::nullopt;
    const auto profile = static_cast<int>(b.u(8));
    const bool set3 = (b.u(8) & 0x10) != 0;
    const auto level = static_cast<int>(b.u(8));
    b.ue(31);
    const int high[] = {100, 110, 122, 244, 44, 83, 86, 118, 128, 138, 139, 134, 135};
    bool is_high = false;
    for (const int p : high) is_high = is_high || p == profile;
    // The fields in this block are in the stream for the listed profiles only. Reading them for
    // another profile would shift every later field; there the chroma format and depths keep their
    // initial values.
    if (is_high) {
      f.chroma_format_idc = static_cast<int>(b.ue(3));
      if (f.chroma_format_idc == 3) separate = b.u(1) == 1;
      f.bit_depth_luma = 8 + static_cast<int>(b.ue(6));
      f.bit_depth_chroma = 8 + static_cast<int>(b.ue(6));
      b.u(1);
      if (b.u(1) == 1) {
        const int count = f.chroma_format_idc == 3 ? 12 : 8;
        for (int i = 0; i < count; ++i) {
          if (b.u(1) == 0) continue;
          const int size = i < 6 ? 16 : 64;
          std::int64_t last = 8;
          std::int64_t next = 8;
          for (int j = 0; j < size; ++j) {
            // Once next is 0 the rest of the list takes no bits from the stream. A first delta of
            // -8 does this at once: (8 - 8 + 256) % 256 is 0.
            if (next != 0) {
              const std::int64_t delta = b.se();
              if (delta < -128 || delta > 127) throw Stop{};
              next = (last + delta + 256) % 256;
            }
            if (next != 0) last = next;
          }
        }
      }
    }
    f.profile = corvalin::h264_profile_name(profile);
    f.level = corvalin::h264_level_name(profile, level, set3);
  } catch (const Stop&) {
    return std::nullopt;
  }
  try {
    b.ue(12);
    const std::uint64_t poc = b.ue(2);
    if (poc == 0) b.ue(12);
    if (poc == 1) {
      b.u(1);
      b.se();
      b.se();
      const std::uint64_t n = b.ue(255);
      for (std::uint64_t i = 0; i < n; ++i) b.se();
    }
    b.ue();
    b.u(1);
    const std::uint64_t w = b.ue() + 1;
    const std::uint64_t h = b.ue() + 1;
    const bool frames = b.u(1) == 1;
    if (!frames) b.u(1);
    b.u(1);
    std::uint64_t l = 0, r = 0, t = 0, bo = 0;
    if (b.u(1) == 1) {
      l = b.ue();
      r = b.ue();
      t = b.ue();
      bo = b.ue();
    }
    // Separately coded planes count as format 0 here, so the crop units are single samples, though
    // f keeps the format 3 that was read.
    const int ct = separate ? 0 : f.chroma_format_idc;
    const std::uint64_t sub_w = ct == 1 || ct == 2 ? 2 : 1;
    const std::uint64_t sub_h = ct == 1 ? 2 : 1;
    const std::uint64_t field = frames ? 1 : 2;
    // With 120 by 68 macroblocks, whole frames, format 1 and a bottom offset of 4, the size is
    // 1920 by 1088 less 2 * 4 rows, so 1080. When frames is false, both the height and the
    // vertical crop double.
    size_after_crop(f, w * 16, h * 16 * field, sub_w * (l + r), sub_h * field * (t + bo));
  } catch (const Stop&) {
    return f;
  }
  try {
    if (b.u(1) == 1) vui(b, f);
  } catch (const Stop&) {
  }
  return f;
}

// Has two stages: up to the size a Stop gives nullopt, after it the facts stand. The second stage
// stores nothing until vui() and reads the fields between only to arrive at the right bit.
std::optional<StreamFacts> oracle_hevc(const std::vector<bool>& bits) {
  Bits b(bits);
  StreamFacts f;
  f.codec = VideoCodec::hevc;
  std::uint64_t poc_bits = 0;
  std::uint64_t sub_layers = 0;
  try {
    const std::uint64_t header = b.u(16);
    // The first byte has to be 0x42 and the upper five bits of the second 0; its lower three bits
    // may hold anything.
    if ((header >> 8) != 0x42 || (header & 0xf8) != 0) return std::nullopt;
    b.u(4);
    sub_layers = b.u(3);
    b.u(1);
    b.u(2);
    f.high_tier = b.u(1) == 1;
    corvalin::HevcProfile p;
    p.profile_idc = static_cast<int>(b.u(5));
    p.compatibility = static_cast<unsigned>(b.u(32));
    b.u(4);
    p.max_12bit = b.u(1) == 1;
    p.max_10bit = b.u(1) == 1;
    p.max_8bit = b.u(1) == 1;
    p.max_422chroma = b.u(1) == 1;
    p.max_420chroma = b.u(1) == 1;
    p.max_monochrome = b.u(1) == 1;
    p.intra = b.u(1) == 1;
    p.one_picture_only = b.u(1) == 1;
    for (int i = 0; i < 36; ++i) b.u(1);
    const auto level = static_cast<int>(b.u(8));
    // The flag pairs of all sub-layers come before the data of the first one, so they are
    // collected here and used in a second loop.
    std::vector<std::pair<bool, bool>> present;
    for (std::uint64_t i = 0; i < sub_layers; ++i) {
      const bool pp = b.u(1) == 1;
      const bool lp = b.u(1) == 1;
      present.emplace_back(pp, lp);
    }
    if (sub_layers > 0) {
      // Fills the pairs up to eight: with two sub-layers, six more pairs are skipped. With none
      // there is no filling.
      for (std::uint64_t i = sub_layers; i < 8; ++i) b.u(2);
    }
    for (const auto& [pp, lp] : present) {
      if (pp) {
        for (int i = 0; i < 88; ++i) b.u(1);
      }
      if (lp) b.u(8);
    }
    b.ue(15);
    f.chroma_format_idc = static_cast<int>(b.ue(3));
    bool separate = false;
    if (f.chroma_format_idc == 3) separate = b.u(1) == 1;
    const std::uint64_t w = b.ue();
    const std::uint64_t h = b.ue();
    std::uint64_t l = 0, r = 0, t = 0, bo = 0;
    if (b.u(1) == 1) {
      l = b.ue();
      r = b.ue();
      t = b.ue();
      bo = b.ue();
    }
    f.bit_depth_luma = 8 + static_cast<int>(b.ue(8));
    f.bit_depth_chroma = 8 + static_cast<int>(b.ue(8));
    f.profile = corvalin::hevc_profile_name(p);
    f.level = corvalin::hevc_level_name(level);
    const int ct = separate ? 0 : f.chroma_format_idc;
    size_after_crop(f, w, h, (ct == 1 || ct == 2 ? 2 : 1) * (l + r), (ct == 1 ? 2 : 1) * (t + bo));
  } catch (const Stop&) {
    return std::nullopt;
  }
  try {
    poc_bits = b.ue(12) + 4;
    const bool all = b.u(1) == 1;
    // Gives sub_layers + 1 rounds when the flag is set, otherwise one.
    for (std::uint64_t i = all ? 0 : sub_layers; i <= sub_layers; ++i) {
      b.ue();
      b.ue();
      b.ue();
    }
    for (int i = 0; i < 6; ++i) b.ue();
    // The second bit is read only if the first is 1; the short circuit is part of the syntax.
    if (b.u(1) == 1 && b.u(1) == 1) {
      for (int size = 0; size < 4; ++size) {
        // The last size has only matrices 0 and 3, hence the step of 3.
        for (int matrix = 0; matrix < 6; matrix += size == 3 ? 3 : 1) {
          if (b.u(1) == 0) {
            b.ue(5);
          } else {
            if (size > 1) b.se();
            for (int i = 0; i < (size == 0 ? 16 : 64); ++i) b.se();
          }
        }
      }
    }
    b.u(2);
    if (b.u(1) == 1) {
      b.u(8);
      b.ue();
      b.ue();
      b.u(1);
    }
    const std::uint64_t sets = b.ue(64);
    std::uint64_t before = 0;
    for (std::uint64_t i = 0; i < sets; ++i) {
      std::uint64_t count = 0;
      // The first set has no such flag, and the order of the operands keeps a bit from being read
      // for it.
      const bool predicted = i > 0 && b.u(1) == 1;
      if (predicted) {
        b.u(1);
        b.ue(32767);
        // Goes one round beyond the size of the set before. With before at 2, the bits 1, 01, 00
        // fill the three rounds and give a count of 2.
        for (std::uint64_t j = 0; j < before + 1; ++j) {
          // used_by_curr_pic, and only without it use_delta.
          if (b.u(1) == 1 || b.u(1) == 1) ++count;
        }
      } else {
        const std::uint64_t neg = b.ue(16);
        const std::uint64_t pos = b.ue(16);
        for (std::uint64_t j = 0; j < neg + pos; ++j) {
          b.ue(32767);
          b.u(1);
        }
        count = neg + pos;
      }
      // Only a predicted set can get here with more than 32, as it may grow by one over the set
      // before; the other branch is held to 16 + 16.
      if (count > 32) throw Stop{};
      before = count;
    }
    if (b.u(1) == 1) {
      const std::uint64_t n = b.ue(32);
      // Each entry is a number of poc_bits bits, 4 to 16, and one flag, skipped in a single read.
      for (std::uint64_t i = 0; i < n; ++i) b.u(static_cast<int>(poc_bits) + 1);
    }
    b.u(2);
    if (b.u(1) == 1) vui(b, f);
  } catch (const Stop&) {
  }
  return f;
}

// A field added to StreamFacts has to be added here too, or the target will not notice a
// difference in it.
bool same(const StreamFacts& a, const StreamFacts& b) {
  return a.codec == b.codec && a.profile == b.profile && a.level == b.level &&
         a.high_tier == b.high_tier && a.bit_depth_luma == b.bit_depth_luma &&
         a.bit_depth_chroma == b.bit_depth_chroma && a.chroma_format_idc == b.chroma_format_idc &&
         a.width == b.width && a.height == b.height && a.sar_width == b.sar_width &&
         a.sar_height == b.sar_height && a.colour_primaries == b.colour_primaries &&
         a.transfer_characteristics == b.transfer_characteristics &&
         a.matrix_coefficients == b.matrix_coefficients && a.full_range == b.full_range;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const VideoCodec codec = (data[0] & 1) != 0 ? VideoCodec::hevc : VideoCodec::h264;
  std::string nal;
  if ((data[0] & 2) != 0) nal = codec == VideoCodec::h264 ? "\x67" : std::string("\x42\x01", 2);
  nal.append(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::optional<StreamFacts> fast = corvalin::read_sequence_parameter_set(codec, nal);
  const std::vector<bool> bits = rbsp_bits(nal);
  const std::optional<StreamFacts> slow =
      codec == VideoCodec::h264 ? oracle_h264(bits) : oracle_hevc(bits);
  // Comes before the comparison of the facts, which dereferences both results once fast is known
  // to hold a value.
  FUZZ_CHECK(fast.has_value() == slow.has_value());
  if (fast) FUZZ_CHECK(same(*fast, *slow));
  // An implication written on bools: facts without recognition fail, while a recognised unit that
  // is too short to give facts is fine.
  FUZZ_CHECK(fast.has_value() <= corvalin::is_sequence_parameter_set(codec, nal));
  return 0;
}
