// The locating reader on files of any size, up to terabytes, that exist only
// as pieces placed over a background (PlacedSource). Two kinds of input:
//  - bytes as they come, at the file's start and again at a far offset: the
//    reader never crashes, hangs or reads past its budget, and what it returns
//    is what the file holds at the offset it names;
//  - a stream built around a settings message and put into a raw file or a
//    container with padding of the fuzzer's choosing, often past the first
//    read: the reader finds the text that a plain scan of the raw stream finds.
// Each source is read a second time as a URL is: through the range cache
// (net::RangeSource) over a transport that serves it from memory as a server
// of some kind answers (ranges, the whole resource, more than asked, ...),
// with the URL reader's policy or a cramped one. The cache never fetches past
// its budget or request limit and never returns a byte the file does not
// hold; when every read it answers is whole, the reader finds what it found
// in the file.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/locate.hpp"
#include "core/parse.hpp"
#include "core/readf.hpp"
#include "core/settings_source.hpp"
#include "fuzz/fuzz_check.hpp"
#include "fuzz/placed_source.hpp"
#include "fuzz/stream_files.hpp"
#include "net/range_source.hpp"
#include "net/source_transport.hpp"

namespace {

using corvalin::Container;
using corvalin::fuzz::PlacedSource;
using corvalin::fuzz::RawStream;
using namespace std::string_literals;

constexpr std::size_t head_size = corvalin::settings_offset + corvalin::settings_text_limit;

// The identifier each encoder writes.
std::string_view identifier_of(corvalin::Encoder encoder) {
  switch (encoder) {
    case corvalin::Encoder::x265:
      return corvalin::x265_message_id;
    case corvalin::Encoder::kvazaar:
    case corvalin::Encoder::uvg266:
      return corvalin::kvazaar_message_id;
    default:
      return corvalin::x264_message_id;
  }
}

// Who wrote a message: x265's and kvazaar's identifiers name theirs, uvg266
// writes kvazaar's, x262 x264's with the option mpeg2=1.
corvalin::Encoder encoder_by_definition(const std::string& id, const std::string& text) {
  if (id == corvalin::x265_message_id) return corvalin::Encoder::x265;
  if (id == corvalin::kvazaar_message_id) {
    return text.rfind("uvg266", 0) == 0 ? corvalin::Encoder::uvg266 : corvalin::Encoder::kvazaar;
  }
  for (std::size_t at = text.find(" mpeg2=1"); at != std::string::npos;
       at = text.find(" mpeg2=1", at + 1)) {
    const std::size_t behind = at + 8;
    if (behind == text.size() || text[behind] == ' ' || text[behind] == '\0')
      return corvalin::Encoder::x262;
  }
  return corvalin::Encoder::x264;
}

// The fixed-place text by its definition: the bytes from offset 107 up to the
// first 0x80, looking at settings_text_limit bytes.
std::string fixed_place_text(PlacedSource& source) {
  const std::string block = source.bytes(corvalin::settings_offset, corvalin::settings_text_limit);
  return block.substr(0, block.find('\x80'));
}

// The range cache as the locator reads it, each read held to the file's bytes.
class CheckedRanges final : public corvalin::ByteSource {
 public:
  CheckedRanges(corvalin::net::RangeSource& ranges, PlacedSource& file)
      : ranges_(ranges), file_(file) {}
  [[nodiscard]] std::uint64_t size() const override { return ranges_.size(); }
  std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t size) override {
    const std::size_t got = ranges_.read_at(offset, buffer, size);
    FUZZ_CHECK(got <= size);
    const std::string truth = file_.bytes(offset, size);
    FUZZ_CHECK(got <= truth.size());
    FUZZ_CHECK(std::string_view(buffer, got) == std::string_view(truth).substr(0, got));
    if (got < truth.size()) short_read = true;
    return got;
  }
  bool short_read = false;

 private:
  corvalin::net::RangeSource& ranges_;
  PlacedSource& file_;
};

// The source read through the range cache, the server's kind and the
// policy chosen by `variant`; `direct` is what the reader found in the file.
void check_over_ranges(PlacedSource& source, const corvalin::LocatedSettings& direct,
                       std::uint64_t variant) {
  using Server = corvalin::net::SourceTransport::Server;
  const Server servers[] = {Server::ranges,        Server::unknown_total, Server::more_than_asked,
                            Server::earlier_start, Server::whole,         Server::total_too_large};
  const Server server = servers[variant % std::size(servers)];
  corvalin::net::SourceTransport transport(source, server);
  corvalin::net::RangePolicy policy = corvalin::net::url_range_policy();
  if (variant / std::size(servers) % 2 == 1) {
    const std::uint64_t v = variant / 12;
    policy.first_fetch = 1 + v % 70001;
    policy.read_ahead = (v >> 17) % 100001;
    policy.budget = corvalin::locate_read_budget / (1 + (v >> 34) % 8);
    policy.max_requests = 1 + static_cast<int>((v >> 37) % 40);
  }
  // A whole answer copies the budget: a smaller one keeps the runs fast
  // (the unit tests and the command line's take the full one).
  if (server == Server::whole)
    policy.budget = std::min<std::uint64_t>(policy.budget, std::uint64_t{256} * 1024);
  const std::uint64_t file_bytes_read = source.bytes_read;
  corvalin::net::RangeSource ranges(transport, policy);
  CheckedRanges checked(ranges, source);
  const corvalin::LocatedSettings located = corvalin::locate_settings(checked);
  FUZZ_CHECK(ranges.bytes_fetched() <= policy.budget);
  FUZZ_CHECK(ranges.requests() <= policy.max_requests);
  FUZZ_CHECK(transport.requests().size() == static_cast<std::size_t>(ranges.requests()));
  source.bytes_read = file_bytes_read;
  if (checked.short_read || ranges.size() != source.size()) return;
  FUZZ_CHECK(located.container == direct.container);
  FUZZ_CHECK(located.bytes_read == direct.bytes_read);
  FUZZ_CHECK(located.message.has_value() == direct.message.has_value());
  if (located.message) {
    FUZZ_CHECK(located.message->text == direct.message->text);
    FUZZ_CHECK(located.message->place.offset == direct.message->place.offset);
    FUZZ_CHECK(located.message->place.encoder == direct.message->place.encoder);
  }
}

// What holds for every source: bounded reads, and a text that stands in the
// file where the reader says; the same over the range cache (`variant`
// chooses how). Returns the reader's result.
corvalin::LocatedSettings check_any(PlacedSource& source, std::uint64_t variant) {
  source.bytes_read = 0;
  corvalin::LocatedSettings located = corvalin::locate_settings(source);
  FUZZ_CHECK(located.bytes_read == source.bytes_read);
  FUZZ_CHECK(located.bytes_read <= corvalin::locate_read_budget);
  if (located.message) {
    const std::string& text = located.message->text;
    const corvalin::MessagePlace place = located.message->place;
    FUZZ_CHECK(text.size() <= corvalin::settings_text_limit);
    FUZZ_CHECK(text.find('\x80') == std::string::npos);
    FUZZ_CHECK(place.offset < source.size());
    // Elsewhere than in MPEG-TS, whose packet headers cut it, and Matroska,
    // whose header stripping keeps a frame's first bytes apart from the rest,
    // the message stands in one piece: identifier, then the text.
    if (located.container != Container::mpeg_ts && located.container != Container::m2ts &&
        located.container != Container::matroska && located.container != Container::webm) {
      const std::string_view id = identifier_of(*place.encoder);
      FUZZ_CHECK(source.bytes(place.offset, id.size()) == id);
      FUZZ_CHECK(source.bytes(place.offset + id.size(), text.size()) == text);
    }
  }
  check_over_ranges(source, located, variant);
  return located;
}

// read_settings: the message when one is found (`expected` when given), else
// the fixed place, whose text only counts as settings when it holds the
// marker. With `past_budget`, the message may stand beyond what the budget
// lets a reader reach.
void check_settings(PlacedSource& source, const corvalin::fuzz::Expected* expected,
                    bool past_budget = false) {
  using Place = corvalin::SettingsSource::Place;
  const std::string fixed = fixed_place_text(source);
  const bool marked = fixed.find(corvalin::options_marker) != std::string::npos;
  const corvalin::FileSettings settings = corvalin::read_settings(source);
  if (settings.source.place() != Place::located) {
    FUZZ_CHECK(settings.source.place() == (marked ? Place::fixed_place : Place::not_found));
    FUZZ_CHECK(settings.text == fixed);
  }
  if (expected == nullptr) return;
  if (expected->found && !past_budget) {
    FUZZ_CHECK(settings.source.place() == Place::located);
    FUZZ_CHECK(settings.text == expected->text);
  } else if (expected->found && settings.source.place() == Place::located) {
    // Read up to the budget, the message may have been cut.
    FUZZ_CHECK(std::string_view(expected->text).substr(0, settings.text.size()) == settings.text);
  } else {
    FUZZ_CHECK(settings.source.place() != Place::located);
  }
}

void run_free_form(FuzzedDataProvider& input) {
  const auto far = input.ConsumeIntegral<std::uint64_t>() % (std::uint64_t{1} << 40);
  const auto extra = input.ConsumeIntegralInRange<std::uint32_t>(0, 8 << 20);
  const char background = input.ConsumeIntegral<char>();
  const std::string head = input.ConsumeRandomLengthString(16384);
  const std::string tail = input.ConsumeRemainingBytesAsString();
  PlacedSource source(far + tail.size() + extra, std::string(1, background));
  source.place(0, head);
  source.place(std::max<std::uint64_t>(far, head.size()), tail);
  (void)check_any(source, far ^ extra ^ tail.size());
  check_settings(source, nullptr);

  // The search inside bytes, against a plain search for the identifiers.
  const auto message = corvalin::find_settings_message(head);
  const std::size_t first =
      std::min({head.find(corvalin::x264_message_id), head.find(corvalin::x265_message_id),
                head.find(corvalin::kvazaar_message_id)});
  FUZZ_CHECK(message.has_value() == (first != std::string::npos));
  if (message) {
    FUZZ_CHECK(message->place.offset == first);
    std::string behind = head.substr(first + 16, corvalin::settings_text_limit);
    behind = behind.substr(0, behind.find('\x80'));
    behind = behind.substr(0, behind.find("\0\0\1"s));
    FUZZ_CHECK(message->text == behind);
    FUZZ_CHECK(message->place.encoder == encoder_by_definition(head.substr(first, 16), behind));
  }
}

// NAL units of the kinds that may stand in front of a picture, made from the
// fuzzer's bytes, with the settings message among them.
RawStream build_stream(FuzzedDataProvider& input, bool hevc, const std::string& message_nal) {
  RawStream stream;
  stream.hevc = hevc;
  stream.nal_units.push_back(corvalin::fuzz::access_unit_delimiter(hevc));
  const int others = input.ConsumeIntegralInRange(0, 3);
  const int message_at = input.ConsumeIntegralInRange(0, others);
  for (int i = 0; i <= others; ++i) {
    if (i == message_at && !message_nal.empty()) stream.nal_units.push_back(message_nal);
    if (i < others) {
      stream.nal_units.push_back(
          corvalin::fuzz::sei_nal(hevc, input.ConsumeRandomLengthString(256)));
    }
  }
  stream.picture = corvalin::fuzz::picture_nal(hevc);
  // A message behind the picture is never the stream's.
  stream.after = "\0\0\0\1"s +
                 corvalin::fuzz::sei_nal(hevc, corvalin::fuzz::settings_payload(!hevc, "after=1 "));
  return stream;
}

void run_built(FuzzedDataProvider& input) {
  const auto container = input.ConsumeIntegralInRange(0, 5);
  const bool hevc = input.ConsumeBool();
  const bool x265 = input.ConsumeBool();
  corvalin::fuzz::Layout layout;
  layout.message_in_record = container >= 1 && container <= 3 && input.ConsumeBool();
  layout.index_first = input.ConsumeBool();
  layout.wide_offsets = input.ConsumeBool();
  // Often past the first read, sometimes past the budget or 4 GiB.
  const int scale = input.ConsumeIntegralInRange(0, 3);
  const std::uint64_t gap_limit[] = {4096, 3 * head_size, 6 << 20, std::uint64_t{1} << 34};
  layout.gap = input.ConsumeIntegralInRange<std::uint64_t>(0, gap_limit[scale]);
  layout.tail = input.ConsumeIntegralInRange<std::uint64_t>(0, gap_limit[scale]);
  if (!layout.wide_offsets) {
    layout.gap %= std::uint64_t{1} << 31;
    layout.tail %= std::uint64_t{1} << 31;
  }
  const std::string text = input.ConsumeRandomLengthString(4096);
  const std::string message_nal =
      corvalin::fuzz::sei_nal(hevc, corvalin::fuzz::settings_payload(x265, text));
  const RawStream stream = build_stream(input, hevc, layout.message_in_record ? "" : message_nal);

  corvalin::fuzz::Expected expected;
  if (layout.message_in_record) expected = corvalin::fuzz::message_in(message_nal);
  if (!expected.found) {
    const std::string annexb = stream.annexb();
    expected = corvalin::fuzz::message_in(annexb.substr(0, annexb.rfind(stream.picture)));
  }

  Container kind = Container::raw_stream;
  bool past_budget = false;
  PlacedSource source(0, container == 0 ? std::string(1, '\xff') : std::string(1, '\0'));
  std::string ts_background;
  switch (container) {
    case 0: {
      // A filler NAL unit whose payload is the background holds the gap.
      const std::string annexb = stream.annexb();
      const std::string start =
          "\0\0\0\1"s + stream.nal_units[0] + "\0\0\0\1"s + corvalin::fuzz::filler_header(hevc);
      source.place(0, start);
      const std::uint64_t rest_at = start.size() + layout.gap;
      source.place(rest_at, annexb.substr(4 + stream.nal_units[0].size()));
      // Only the first MiB in front of the picture is searched.
      const std::uint64_t picture_at =
          rest_at + annexb.rfind(stream.picture) - (4 + stream.nal_units[0].size()) - 3;
      const std::string searched =
          source.bytes(0, static_cast<std::size_t>(std::min<std::uint64_t>(picture_at, 1 << 20)));
      expected = corvalin::fuzz::message_in(searched);
      break;
    }
    case 1:
      kind = Container::mp4;
      corvalin::fuzz::place_mp4(source, stream, message_nal, layout);
      break;
    case 2:
      kind = Container::matroska;
      corvalin::fuzz::place_matroska(source, stream, message_nal, layout);
      break;
    case 3:
      kind = Container::avi;
      corvalin::fuzz::place_avi(source, stream, message_nal, layout);
      break;
    default: {
      const std::size_t packet_size = container == 4 ? 188 : 192;
      kind = container == 4 ? Container::mpeg_ts : Container::m2ts;
      source = PlacedSource(0, corvalin::fuzz::ts_background(packet_size));
      corvalin::fuzz::place_ts(source, stream, packet_size, layout);
      // The packets are read in sequence: a gap near the budget may hide them.
      past_budget = layout.gap + stream.annexb().size() * 2 + 256 * packet_size * 2 >
                    corvalin::locate_read_budget;
      break;
    }
  }
  const corvalin::LocatedSettings located =
      check_any(source, layout.gap ^ layout.tail ^ text.size());
  FUZZ_CHECK(located.container == kind);
  check_settings(source, &expected, past_budget);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  if (input.ConsumeBool()) {
    run_built(input);
  } else {
    run_free_form(input);
  }
  return 0;
}
