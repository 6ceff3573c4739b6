// For the round trip: corvalin-cli --reproduce --format json of one FILE with
// stream facts given on the command line (as ffprobe reads them), or of a
// settings text on standard input without any (--paste). It stands in for the
// parameter-set reader where the settings reader does not give the facts yet.
//
//   reproduce_with_facts FILE profile level bit_depth chroma_format_idc
//                        primaries transfer matrix full_range
//     (a colour or range value of -1: not written)
//   reproduce_with_facts --paste
#include <cstdlib>
#include <iostream>
#include <string>

#include "cli/output.hpp"
#include "cli/paste_input.hpp"
#include "cli/reproduce_mode.hpp"
#include "core/re_parse2.hpp"
#include "core/settings_source.hpp"

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--paste") {
    const auto pasted = corvalin::cli::PastedText::read_all(0);
    std::cout << corvalin::cli::render_reproduction(corvalin::cli::Format::json,
                                                    corvalin::ReproduceForm::encoder, "-",
                                                    corvalin::re_parse2(pasted.view()), nullptr);
    return 0;
  }
  if (argc != 10) {
    std::cerr << "usage: reproduce_with_facts FILE profile level depth chroma prim transfer "
                 "matrix full_range | --paste\n";
    return 2;
  }
  const corvalin::FileSettings settings = corvalin::read_settings(first);
  corvalin::StreamFacts facts;
  facts.codec =
      settings.source.message && settings.source.message->encoder == corvalin::Encoder::x265
          ? corvalin::VideoCodec::hevc
          : corvalin::VideoCodec::h264;
  facts.profile = argv[2];
  facts.level = argv[3];
  facts.bit_depth_luma = facts.bit_depth_chroma = std::atoi(argv[4]);
  facts.chroma_format_idc = std::atoi(argv[5]);
  const auto colour = [](const char* text) -> std::optional<int> {
    const int value = std::atoi(text);
    if (value < 0) return std::nullopt;
    return value;
  };
  facts.colour_primaries = colour(argv[6]);
  facts.transfer_characteristics = colour(argv[7]);
  facts.matrix_coefficients = colour(argv[8]);
  if (std::atoi(argv[9]) >= 0) facts.full_range = std::string(argv[9]) == "1";
  std::cout << corvalin::cli::render_reproduction(
      corvalin::cli::Format::json, corvalin::ReproduceForm::encoder, first, settings.text, &facts);
  return 0;
}
