// Process start-up tuning for large texts on Linux.
#pragma once

namespace platform::qt {

// Laying out a settings text of megabytes makes Qt allocate and clear tens of
// MiB, and on virtual machines the first write to every fresh 4 KiB page costs
// more than the layout itself (a 100,000-parameter paste: 0.7 s, with huge
// pages 0.15 s). glibc backs large allocations with transparent huge pages only
// when its tunable says so at process start, so a process started without that
// tunable runs itself again once with it. A process whose environment already
// names GLIBC_TUNABLES is left as it is, and a failed exec changes nothing.
void run_with_huge_page_allocations(char** argv);

}  // namespace platform::qt
