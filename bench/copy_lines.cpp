// The floor of a fill: the least work a program that rewrites a file line by
// line can do. It reads the file in 1 MiB blocks, finds each line's end
// (LF, a CR before it dropped) with memchr, collects the lines with CR LF in
// a 64 KiB buffer and writes whole blocks, with plain POSIX calls and nothing
// of the program's own layers.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "block_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: noctarix-copy-lines INPUT OUTPUT\n", stderr);
    return 2;
  }
  const int in = ::open(argv[1], O_RDONLY);
  const int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0) return 1;
  std::vector<char> block(1 << 20);
  BlockWriter writer(out);
  // A line that runs over the end of a block, kept until its end is read.
  std::vector<char> pending;
  const auto line = [&](const char* first, const char* last) {
    if (last > first && last[-1] == '\r') --last;
    writer.put(first, static_cast<std::size_t>(last - first));
    writer.put("\r\n", 2);
  };
  ssize_t n = 0;
  while ((n = ::read(in, block.data(), block.size())) > 0) {
    const char* p = block.data();
    const char* const end = p + n;
    while (p < end) {
      const auto* lf =
          static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (lf == nullptr) {
        pending.insert(pending.end(), p, end);
        break;
      }
      if (pending.empty()) {
        line(p, lf);
      } else {
        pending.insert(pending.end(), p, lf);
        line(pending.data(), pending.data() + pending.size());
        pending.clear();
      }
      p = lf + 1;
    }
  }
  if (!pending.empty()) line(pending.data(), pending.data() + pending.size());
  const bool ok = n == 0 && writer.flush();
  return ::close(out) == 0 && ::close(in) == 0 && ok ? 0 : 1;
}
