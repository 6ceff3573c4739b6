// The locating reader over in-memory files: it never crashes, hangs or reads
// much, and what it returns is what the file holds at the offset it names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/locate.hpp"
#include "core/parse.hpp"
#include "core/readf.hpp"
#include "core/settings_source.hpp"
#include "fuzz/fuzz_check.hpp"

namespace {

class CountingSource final : public corvalin::ByteSource {
 public:
  explicit CountingSource(std::string_view bytes) : memory_(bytes) {}
  std::uint64_t size() const override { return memory_.size(); }
  std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t size) override {
    const std::size_t got = memory_.read_at(offset, buffer, size);
    total += got;
    return got;
  }
  std::uint64_t total = 0;

 private:
  corvalin::MemorySource memory_;
};

// The earliest identifier by the plain quadratic search, for comparison.
std::size_t first_identifier(std::string_view bytes) {
  return std::min(bytes.find(corvalin::x264_message_id), bytes.find(corvalin::x265_message_id));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  CountingSource source(bytes);
  const corvalin::LocatedSettings located = corvalin::locate_settings(source);
  FUZZ_CHECK(located.bytes_read == source.total);
  FUZZ_CHECK(located.bytes_read <= corvalin::locate_read_budget);
  FUZZ_CHECK(located.text.size() <= corvalin::settings_text_limit);
  FUZZ_CHECK(located.text.find('\x80') == std::string::npos);
  if (located.found) {
    FUZZ_CHECK(located.offset < size);
    const bool packets = located.container == corvalin::Container::mpeg_ts ||
                         located.container == corvalin::Container::m2ts;
    // Matroska header stripping keeps a frame's first bytes apart from the
    // rest, and a message may run from one into the other.
    const bool stripped = located.container == corvalin::Container::matroska ||
                          located.container == corvalin::Container::webm;
    // Elsewhere the message stands in one piece: identifier, then the text.
    if (!packets && !stripped) {
      const std::string_view id = located.encoder == corvalin::Encoder::x264
                                      ? corvalin::x264_message_id
                                      : corvalin::x265_message_id;
      FUZZ_CHECK(bytes.substr(located.offset, id.size()) == id);
      FUZZ_CHECK(bytes.substr(located.offset + id.size(), located.text.size()) == located.text);
    }
  } else {
    FUZZ_CHECK(located.text.empty());
  }

  const corvalin::MessageInBytes message = corvalin::find_settings_message(bytes);
  FUZZ_CHECK(message.at == first_identifier(bytes));

  corvalin::MemorySource memory(bytes);
  const corvalin::FileSettings settings = corvalin::read_settings(memory);
  const std::string fixed(
      corvalin::settings_in_block(bytes.substr(std::min(size, corvalin::settings_offset))));
  switch (settings.source.place) {
    case corvalin::SettingsSource::Place::fixed_place:
      FUZZ_CHECK(settings.text == fixed);
      FUZZ_CHECK(fixed.find(corvalin::options_marker) != std::string::npos);
      break;
    case corvalin::SettingsSource::Place::not_found:
      FUZZ_CHECK(settings.text == fixed);
      FUZZ_CHECK(!located.found);
      break;
    case corvalin::SettingsSource::Place::located:
      FUZZ_CHECK(settings.text == located.text);
      FUZZ_CHECK(settings.source.offset == located.offset);
      break;
  }
  (void)corvalin::parse(settings.text);
  return 0;
}
