// Room for a result that is about to be written once, front to back.
//
// On Linux each fresh 4 KiB page costs a fault on its first write, and under
// virtualisation that fault costs more than the bytes written into it: a 64 MiB
// paste spent most of its time there. Large buffers therefore ask for
// transparent huge pages before they are first touched.
#pragma once

#include <cstddef>

namespace corvalin {

// Advises the system to back the whole pages inside [data, data + bytes) with
// huge pages; does nothing for small ranges or where the system has no such
// advice. Never fails and changes no byte.
void advise_huge_pages(void* data, std::size_t bytes) noexcept;

// buffer.reserve(count), with the advice above for the reserved memory.
// Buffer is a std::string or std::vector.
template <typename Buffer>
void reserve_large(Buffer& buffer, std::size_t count) {
  buffer.reserve(count);
  advise_huge_pages(buffer.data(), buffer.capacity() * sizeof(*buffer.data()));
}

}  // namespace corvalin
