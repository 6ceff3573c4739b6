/*
 * Lays out docked items in one pass over a shrinking free rectangle. place first sums up what the
 * items need at least, then serves alTop, alBottom and alRight in that order, each taking its
 * share off the free rectangle, and gives the rest to alClient. Before an item is served its own
 * least size leaves the running sum, so the sum holds just what later items still need. least_area
 * adds up the same least sizes without placing anything.
 */
#include "platform/common/docking.hpp"

#include <algorithm>

namespace platform::docking {
namespace {

bool docks_across(TAlign align) {
  return align == TAlign::alTop || align == TAlign::alBottom;
}

bool in_band(TAlign align) {
  return align == TAlign::alRight || align == TAlign::alClient;
}

// The given size as far as `room` allows, never below the least (unless
// the area itself is smaller) and never beyond what is left of the area.
int docked_extent(int given, int least, int room, int left) {
  // The least size wins over room, and what is left wins over both: given 80, least 20, room 10
  // and left 15 give 15. Raising left to 0 keeps the upper bound of clamp from falling below the
  // lower one, which would be undefined.
  return std::clamp(std::max(least, std::min(given, room)), 0, std::max(left, 0));
}

}  // namespace

Size least_of(TAlign align, Size given, Size minimum, Size inner) {
  Size least{minimum.width, minimum.height};
  if (least.width < 0) least.width = align == TAlign::alRight ? given.width : 0;
  if (least.height < 0) least.height = docks_across(align) ? given.height : 0;
  // inner applies even where a smaller minimum was set explicitly.
  return {std::max(least.width, inner.width), std::max(least.height, inner.height)};
}

Placement place(std::span<const Item> items, Rect area) {
  Placement placement;
  placement.rects.resize(items.size());
  placement.room.resize(items.size());
  int band_height = 0;  // what the alRight and alClient items need between the edges
  int client_width = 0;
  int across_least = 0;  // the alTop and alBottom items' least heights
  int right_least = 0;
  for (const Item& item : items) {
    if (in_band(item.align)) band_height = std::max(band_height, item.least.height);
    if (item.align == TAlign::alClient) client_width = std::max(client_width, item.least.width);
    if (docks_across(item.align)) across_least += item.least.height;
    if (item.align == TAlign::alRight) right_least += item.least.width;
  }

  Rect free = area;
  for (const TAlign edge : {TAlign::alTop, TAlign::alBottom}) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Item& item = items[i];
      if (item.align != edge) continue;
      across_least -= item.least.height;
      // In a height of 100 with a band of 25, a top item (given 80, least 20) and a bottom item
      // (given 30, least 10), the top one has room for 100 - 25 - 10 = 65 and takes it. The bottom
      // one then has 35 - 25 = 10, and the band keeps its 25.
      const int room = free.height - band_height - across_least;
      placement.room[i] = std::max(item.least.height, room);
      const int height = docked_extent(item.given.height, item.least.height, room, free.height);
      const int top = edge == TAlign::alTop ? free.top : free.top + free.height - height;
      placement.rects[i] = {free.left, top, std::max(free.width, 0), height};
      if (edge == TAlign::alTop) free.top += height;
      free.height -= height;
    }
  }
  // Runs after the edge loop because these items span the height that loop leaves free.
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    if (item.align != TAlign::alRight) continue;
    right_least -= item.least.width;
    const int room = free.width - client_width - right_least;
    placement.room[i] = std::max(item.least.width, room);
    const int width = docked_extent(item.given.width, item.least.width, room, free.width);
    placement.rects[i] = {free.left + free.width - width, free.top, width,
                          std::max(free.height, 0)};
    free.width -= width;
  }
  const Rect client{free.left, free.top, std::max(free.width, 0), std::max(free.height, 0)};
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    if (item.align == TAlign::alClient) placement.rects[i] = client;
    if (item.align == TAlign::alNone) {
      // The item takes nothing from the free rectangle, and its size is not cut to the area.
      placement.rects[i] = {0, 0, item.given.width, item.given.height};
    }
  }
  return placement;
}

Size least_area(std::span<const Item> items) {
  int right = 0;
  int client = 0;
  int across = 0;
  int across_width = 0;
  int band = 0;
  for (const Item& item : items) {
    if (item.align == TAlign::alRight) right += item.least.width;
    if (item.align == TAlign::alClient) client = std::max(client, item.least.width);
    if (in_band(item.align)) band = std::max(band, item.least.height);
    if (docks_across(item.align)) {
      across += item.least.height;
      across_width = std::max(across_width, item.least.width);
    }
  }
  // Right items stand beside the clients, so their widths add up, while clients share one place
  // and count by the widest. Right 50, client 100 and a top item of 200 need a width of 200.
  return {std::max(right + client, across_width), across + band};
}

}  // namespace platform::docking
