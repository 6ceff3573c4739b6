#include "core/re_parse2.hpp"

#include <algorithm>

#include "core/large_buffer.hpp"
#include "core/stop_check.hpp"
#include "core/text_ops.hpp"
#include "core/word_scan.hpp"

namespace corvalin {
namespace {

// Whether "--" occurs, looking at 8 pairs of neighbours at a time: the text is
// often megabytes of parameters with a "-" in every other name, where a search
// that stops at each "-" crawls.
bool holds_double_dash_within(std::string_view text) {
  const char* p = text.data();
  std::size_t i = 0;
  if (word_scan::available) {
    for (; i + 9 <= text.size(); i += 8) {
      if ((word_scan::equal_bytes(word_scan::load(p + i), '-') &
           word_scan::equal_bytes(word_scan::load(p + i + 1), '-')) != 0) {
        return true;
      }
    }
  }
  for (; i + 1 < text.size(); ++i) {
    if (p[i] == '-' && p[i + 1] == '-') return true;
  }
  return false;
}

// The same over pieces of stop_check_bytes, each with one byte of the next
// for the pair that straddles their border.
bool holds_double_dash(std::string_view text, const std::atomic<bool>* stop) {
  for (std::size_t from = 0; from < text.size(); from += stop_check_bytes) {
    throw_if_stopped(stop);
    if (holds_double_dash_within(text.substr(from, stop_check_bytes + 1))) return true;
  }
  return false;
}

// Appends `text` to `out` with every " / " (leftmost first, no overlaps) made
// three spaces and every run of spaces then made one, in a single pass: the
// spaces that a separator becomes only ever join a run. `out` must follow at
// least one byte already written and have room for text.size() more; returns
// the new end. Goes on from text[i] while i < until (the separators behind it
// seen all the same), so that the text can be done in pieces.
char* append_squeezed(std::string_view text, std::size_t& i, std::size_t until, char* out) {
  const char* in = text.data();
  const std::size_t n = text.size();
  while (i < until) {
    // Eight bytes in which no space stands in front of a space or a "/" go
    // out as they are, unless the first is a space that joins a run.
    if (word_scan::available && i + 9 <= n && !(in[i] == ' ' && out[-1] == ' ')) {
      const word_scan::Word word = word_scan::load(in + i);
      const word_scan::Word next = word_scan::load(in + i + 1);
      if ((word_scan::equal_bytes(word, ' ') &
           (word_scan::equal_bytes(next, ' ') | word_scan::equal_bytes(next, '/'))) == 0) {
        word_scan::store(out, word);
        out += 8;
        i += 8;
        continue;
      }
    }
    const char c = in[i];
    if (c != ' ') {
      *out++ = c;
      ++i;
      continue;
    }
    if (out[-1] != ' ') *out++ = ' ';
    i += i + 2 < n && in[i + 1] == '/' && in[i + 2] == ' ' ? 3 : 1;
  }
  return out;
}

char* append_squeezed(std::string_view text, char* out, const std::atomic<bool>* stop) {
  for (std::size_t i = 0; i < text.size();) {
    throw_if_stopped(stop);
    out = append_squeezed(text, i, std::min(text.size(), i + stop_check_bytes), out);
  }
  return out;
}

// The command-line steps on a text that holds no run of spaces, in place:
// " --" -> ":--", then " " -> "=", then ":--" -> " ". A ":--" after the first
// step is a space or a colon in front of "--", and none of the three patterns
// can overlap itself, so one pass that looks two bytes ahead does all three.
// Goes on from text[i], writing at text[out], while i < until.
void rewrite_options(char* text, std::size_t n, std::size_t& i, std::size_t& out,
                     std::size_t until) {
  while (i < until) {
    // Eight bytes without a marked option start: spaces become "=", the rest
    // stays. Every byte read lies at or behind `out`, so nothing unread is
    // overwritten.
    if (word_scan::available && i + 10 <= n) {
      const word_scan::Word word = word_scan::load(text + i);
      const word_scan::Word spaces = word_scan::equal_bytes(word, ' ');
      const word_scan::Word starts = (spaces | word_scan::equal_bytes(word, ':')) &
                                     word_scan::equal_bytes(word_scan::load(text + i + 1), '-') &
                                     word_scan::equal_bytes(word_scan::load(text + i + 2), '-');
      if (starts == 0) {
        const word_scan::Word space_bytes = (spaces >> 7) * 0xFF;
        word_scan::store(text + out,
                         word ^ (space_bytes & word_scan::repeat(static_cast<char>(' ' ^ '='))));
        out += 8;
        i += 8;
        continue;
      }
    }
    const char c = text[i];
    if ((c == ' ' || c == ':') && i + 2 < n && text[i + 1] == '-' && text[i + 2] == '-') {
      text[out++] = ' ';
      i += 3;
    } else {
      text[out++] = c == ' ' ? '=' : c;
      ++i;
    }
  }
}

std::size_t rewrite_options(char* text, std::size_t n, const std::atomic<bool>* stop) {
  std::size_t i = 0;
  std::size_t out = 0;
  while (i < n) {
    throw_if_stopped(stop);
    rewrite_options(text, n, i, out, std::min(n, i + stop_check_bytes));
  }
  return out;
}

}  // namespace

std::string squeeze_spaces(std::string_view text) {
  std::string result;
  reserve_large(result, text.size());
  result.resize(text.size());
  std::size_t out = 0;
  bool after_space = false;
  for (const char c : text) {
    result[out] = c;
    out += c != ' ' || !after_space;
    after_space = c == ' ';
  }
  result.resize(out);
  return result;
}

std::string re_parse2(std::string_view pasted) {
  return re_parse2(pasted, nullptr);
}

std::string re_parse2(std::string_view pasted, const std::atomic<bool>* stop) {
  const std::string_view body = text_trim(pasted);
  // "--" in the squeezed text is "--" in the trimmed one: squeezing only
  // removes spaces that stand next to a space, and a separator only turns "/"
  // into a space.
  const bool command_line = holds_double_dash(body, stop);

  // One byte to spare: parse() takes this buffer over and appends a space.
  std::string text;
  reserve_large(text, paste_prefix.size() + body.size() + 1);
  text.resize(paste_prefix.size() + body.size());
  char* out = std::copy(paste_prefix.begin(), paste_prefix.end(), text.data());
  // The prefix's space can begin a separator: a paste that starts with "/ ".
  const std::size_t from = body.substr(0, 2) == "/ " ? 2 : 0;
  out = append_squeezed(body.substr(from), out, stop);
  std::size_t size = static_cast<std::size_t>(out - text.data());
  if (command_line) size = rewrite_options(text.data(), size, stop);
  text.resize(size);
  return text;
}

}  // namespace corvalin
