// What is said of real files without settings: the encoder they name, else
// their codec.
#include "core/no_settings.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/load_status.hpp"

namespace {

const std::string fixtures = CORVALIN_FIXTURES;

}  // namespace

// One source description feeds both the sentence for the user and the two columns for the sheet,
// so each row fixes all three against the same file.
TEST(NoSettings, NamesWhatTheFileSaysOfItsEncoder) {
  // The name and version are split in two ways. "Lavc59.37.100 libsvtav1" gives the library as
  // encoder and the Lavc part as version, while a single word is cut where its digits begin:
  // XviD0069 becomes XviD and 0069. When nothing is named, the encoder is the word "none" and the
  // version is empty.
  const struct {
    const char* file;
    const char* message;
    const char* encoder;  // the sheet's columns
    const char* version;
  } cases[] = {
      {"svtav1.mkv",
       "no encoder settings in the file (made by Lavc59.37.100 libsvtav1, which "
       "writes none)",
       "libsvtav1", "Lavc59.37.100"},
      {"svtav1.mp4",
       "no encoder settings in the file (made by Lavc59.37.100 libsvtav1, which "
       "writes none)",
       "libsvtav1", "Lavc59.37.100"},
      {"rav1e.mkv",
       "no encoder settings in the file (made by Lavc59.37.100 librav1e, which writes none)",
       "librav1e", "Lavc59.37.100"},
      {"vp9.webm",
       "no encoder settings in the file (made by Lavc59.37.100 libvpx-vp9, which writes none)",
       "libvpx-vp9", "Lavc59.37.100"},
      {"xvid.avi", "no encoder settings in the file (made by XviD0069, which writes none)", "XviD",
       "0069"},
      {"mpeg4.avi", "no encoder settings in the file (made by Lavc59.37.100, which writes none)",
       "Lavc", "59.37.100"},
      {"theora.ogv",
       "no encoder settings in the file (made by Lavc59.37.100 libtheora, which writes none)",
       "libtheora", "Lavc59.37.100"},
      {"x265-noinfo-lavc.mkv", "x265 stream without its settings (made with --no-info)", "x265",
       ""},
      {"aomenc.ivf", "no encoder settings in the file (AV1 video; nothing in it names the encoder)",
       "none", ""},
      {"mpeg2video.m2v",
       "no encoder settings in the file (MPEG-2 video; nothing in it names the encoder)", "none",
       ""},
      {"x265-noinfo-mkvmerge.mkv",
       "no encoder settings in the file (HEVC video; nothing in it names the encoder)", "none", ""},
      {"x264-cut.264",
       "no encoder settings in the file (H.264 video; nothing in it names the encoder)", "none",
       ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.file);
    const corvalin::FileSettings settings = corvalin::read_settings(fixtures + "/" + row.file);
    // The messages below only make sense for a file without settings, so the test ends here if
    // some are found.
    ASSERT_FALSE(settings.has_settings());
    EXPECT_EQ(corvalin::no_settings_message(settings.source), row.message);
    const corvalin::NamedEncoder named = corvalin::named_encoder(settings.source);
    EXPECT_EQ(named.encoder, row.encoder);
    EXPECT_EQ(named.version, row.version);
  }
}

TEST(NoSettings, TheStatusLinePutsTheNameWhereTheFileWas) {
  // One source is filled step by step, so the order of the checks matters. It starts with neither
  // codec nor encoder, which gives the shortest sentence.
  corvalin::SettingsSource source;
  EXPECT_EQ(corvalin::no_settings_status("a.png", source), "No encoder settings in a.png");
  source.codec = "AV1";
  EXPECT_EQ(corvalin::no_settings_status("a.ivf", source),
            "No encoder settings in a.ivf (AV1 video; nothing in it names the encoder)");
  // The codec is still AV1 here, yet the sentence no longer mentions it: a named encoder takes
  // precedence. The file name holds UTF-8 bytes that must pass through unchanged.
  source.made_by = "Lavc59.37.100 libx265";
  EXPECT_EQ(corvalin::no_settings_status("caf\xc3\xa9.mkv", source),
            "x265 stream without its settings in caf\xc3\xa9.mkv (made with --no-info)");
}
