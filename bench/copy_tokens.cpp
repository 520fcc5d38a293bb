// The floor of a conversion: the least work a program that turns a file's
// blank-separated tokens into CR LF records can do. It reads the file in
// 1 MiB blocks, finds each token's end with one comparison per character,
// collects the records in a 64 KiB buffer and writes whole blocks, with plain
// POSIX calls and nothing of the program's own layers.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

// The output buffer, written out whenever it fills.
class BlockWriter {
 public:
  explicit BlockWriter(int fd) : fd_(fd), buffer_(1 << 16) {}
  bool put(char c) {
    if (used_ == buffer_.size() && !flush()) return false;
    buffer_[used_++] = c;
    return true;
  }
  bool flush() {
    std::size_t done = 0;
    while (done < used_) {
      const ssize_t n = ::write(fd_, buffer_.data() + done, used_ - done);
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    used_ = 0;
    return true;
  }

 private:
  int fd_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

}  // namespace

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
