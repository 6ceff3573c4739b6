// Debian 12's emscripten ships libc++ 14, which has the searchers of the
// standard library only under std::experimental (core/sheet_view.cpp uses
// std::boyer_moore_horspool_searcher). Included ahead of every core source of
// the web build; the other builds never see it.
#pragma once

#include <experimental/functional>

namespace std {
using std::experimental::boyer_moore_horspool_searcher;
}
