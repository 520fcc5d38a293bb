// The floor of a conversion: the least work a program that turns a file's
// blank-separated tokens into CR LF records can do. It reads the file in
// 1 MiB blocks, finds each token's end with one comparison per character,
// collects the records in a 64 KiB buffer and writes whole blocks, with plain
// POSIX calls and nothing of the program's own layers.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "block_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: noctarix-copy-tokens INPUT OUTPUT\n", stderr);
    return 2;
  }
  const int in = ::open(argv[1], O_RDONLY);
  const int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0) return 1;
  std::vector<char> block(1 << 20);
  BlockWriter writer(out);
  bool in_token = false;
  ssize_t n = 0;
  while ((n = ::read(in, block.data(), block.size())) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      const char c = block[static_cast<std::size_t>(i)];
      const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
      if (!blank) {
        writer.put(c);
        in_token = true;
      } else if (in_token) {
        writer.put('\r');
        writer.put('\n');
        in_token = false;
      }
    }
  }
  if (in_token) {
    writer.put('\r');
    writer.put('\n');
  }
  const bool ok = n == 0 && writer.flush();
  return ::close(out) == 0 && ::close(in) == 0 && ok ? 0 : 1;
}
