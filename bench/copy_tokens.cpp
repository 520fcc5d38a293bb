// The floor of a conversion: reads a file and writes each blank-separated
// token as its own CR LF record, with plain buffered C I/O and nothing of the
// program's record layer.
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: noctarix-copy-tokens INPUT OUTPUT\n", stderr);
    return 2;
  }
  std::FILE* in = std::fopen(argv[1], "rb");
  std::FILE* out = std::fopen(argv[2], "wb");
  if (in == nullptr || out == nullptr) return 1;
  std::vector<char> buffer(1 << 16);
  std::vector<char> token;
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
    for (std::size_t i = 0; i < n; ++i) {
      const char c = buffer[i];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        if (!token.empty()) {
          token.push_back('\r');
          token.push_back('\n');
          std::fwrite(token.data(), 1, token.size(), out);
          token.clear();
        }
      } else {
        token.push_back(c);
      }
    }
  }
  if (!token.empty()) {
    token.push_back('\r');
    token.push_back('\n');
    std::fwrite(token.data(), 1, token.size(), out);
  }
  return std::fclose(out) == 0 && std::fclose(in) == 0 ? 0 : 1;
}
