// Wall time and peak memory of noctarix-cli fill and convert on large
// generated inputs, each as a ratio to a floor on the same input measured in
// the same run; medians of several runs. The floors: noctarix-copy writes
// every record back through the program's record layer (a line copy), and
// noctarix-copy-tokens writes each blank-separated token as its own CR LF
// record with plain C I/O (what a conversion must at least do).
//
//   noctarix-bench [--quick] [--check] [--runs N]
//
// --quick uses the smaller inputs and fewer runs; --check fails (status 1)
// when a target is missed, with a generous margin for noisy machines.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Measure {
  double seconds = 0;
  long peak_kib = 0;
};

// Runs a program of the build folder and waits for it.
Measure run(const std::string& program, const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed with status %d\n", program.c_str(), status);
    std::exit(2);
  }
  return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string fixed2(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return buffer;
}

// A EULUMDAT file with symmetry 0, `planes` C-planes and gamma 0 to 90.
std::int64_t write_eulumdat(const fs::path& path, int planes, double gamma_step) {
  std::ofstream out(path, std::ios::binary);
  const int gammas = static_cast<int>(90.0 / gamma_step) + 1;
  out << "Benchmark lab\r\n1\r\n0\r\n"
      << planes << "\r\n"
      << 360.0 / planes << "\r\n"
      << gammas << "\r\n"
      << gamma_step << "\r\n";
  for (int i = 8; i <= 25; ++i) out << "head line " << i << "\r\n";
  out << "1\r\n1\r\nLED\r\n10000\r\n4000\r\n80\r\n100\r\n";
  for (int i = 0; i < 10; ++i) out << i * 10 << "\r\n";
  for (int c = 0; c < planes; ++c) out << fixed2(c * 360.0 / planes) << "\r\n";
  for (int g = 0; g < gammas; ++g) out << fixed2(g * gamma_step) << "\r\n";
  for (int c = 0; c < planes; ++c) {
    for (int g = 0; g < gammas; ++g) out << fixed2(500.0 - 5.0 * g * gamma_step + c % 7) << "\r\n";
  }
  return std::int64_t{planes} * gammas;
}

// An IES type C file with nh horizontal (0 to 360) and nv vertical (0 to 180)
// angles, ten values to a line.
std::int64_t write_ies(const fs::path& path, int nh, int nv) {
  std::ofstream out(path, std::ios::binary);
  out << "IESNA:LM-63-2002\r\n[TEST] benchmark\r\n[LUMINAIRE] generated\r\n[LAMP] LED\r\n"
      << "TILT=NONE\r\n1 -1 1 " << nv << " " << nh << " 1 2 0.5 0.6 0.1\r\n1 1 120\r\n";
  auto list = [&](int n, double last) {
    for (int k = 0; k < n; ++k) out << fixed2(k * last / (n - 1)) << (k % 10 == 9 ? "\r\n" : " ");
    out << "\r\n";
  };
  list(nv, 180.0);
  list(nh, 360.0);
  for (int h = 0; h < nh; ++h) {
    for (int v = 0; v < nv; ++v) {
      out << fixed2(1000.0 - 5.0 * v * 180.0 / nv + h % 11) << (v % 10 == 9 ? "\r\n" : " ");
    }
    out << "\r\n";
  }
  return std::int64_t{nh} * nv;
}

struct Case {
  std::string name;
  std::string operation;
  fs::path input;
  std::int64_t values;         // intensities or candela values
  std::string floor;           // the floor program
  double limit;                // the target: at most this many times the floor
  double bytes_per_value = 0;  // convert: peak memory target per value, 0 for none
};

struct Result {
  Case c;
  double ratio = 0;
  double seconds = 0;
  long peak_kib = 0;
  long floor_peak_kib = 0;
};

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  bool check = false;
  int runs = 7;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--quick") {
      quick = true;
      runs = 5;
    } else if (a == "--check") {
      check = true;
    } else if (a == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fputs("usage: noctarix-bench [--quick] [--check] [--runs N]\n", stderr);
      return 2;
    }
  }
  const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
  const std::string cli = (bin / "noctarix-cli").string();
  const std::string copy = (bin / "noctarix-copy").string();
  const std::string tokens = (bin / "noctarix-copy-tokens").string();
  char pattern[] = "/tmp/noctarix-bench-XXXXXX";
  const fs::path dir = ::mkdtemp(pattern);

  std::vector<Case> cases = {
      {"EULUMDAT 360 planes x 91 gammas (1 deg)", "fill", dir / "a.ldt",
       write_eulumdat(dir / "a.ldt", 360, 1.0), copy, 3.0},
      {"IES 361 x 181", "convert", dir / "c.ies", write_ies(dir / "c.ies", 361, 181), copy, 4.0},
  };
  if (!quick) {
    cases.insert(cases.begin() + 1,
                 {"EULUMDAT 720 planes x 361 gammas (0.25 deg)", "fill", dir / "b.ldt",
                  write_eulumdat(dir / "b.ldt", 720, 0.25), copy, 3.0});
    cases.insert(cases.begin() + 2,
                 {"EULUMDAT 36000 planes x 91 gammas (0.01 x 1 deg)", "fill", dir / "e.ldt",
                  write_eulumdat(dir / "e.ldt", 36000, 1.0), copy, 2.0});
    cases.push_back(
        {"IES 721 x 361", "convert", dir / "d.ies", write_ies(dir / "d.ies", 721, 361), copy, 4.0});
    cases.push_back({"IES 3601 x 1801 (0.1 x 0.1 deg)", "convert", dir / "f.ies",
                     write_ies(dir / "f.ies", 3601, 1801), tokens, 2.5, 10.0});
  }

  std::vector<Result> results;
  for (const Case& c : cases) {
    std::vector<double> ratios, times;
    long peak = 0, floor_peak = 0;
    const std::string output = c.input.string() + (c.operation == "fill" ? "f" : ".ldt");
    for (int r = 0; r < runs; ++r) {
      const Measure floor = run(c.floor, {c.input.string(), (dir / "copy.out").string()});
      const Measure real = run(cli, {c.operation, "--quiet", c.input.string()});
      ratios.push_back(real.seconds / floor.seconds);
      times.push_back(real.seconds);
      peak = std::max(peak, real.peak_kib);
      floor_peak = std::max(floor_peak, floor.peak_kib);
    }
    results.push_back({c, median(ratios), median(times), peak, floor_peak});
  }
  fs::remove_all(dir);

  std::printf(
      "| input | operation | values | time (s) | floor | ratio to floor | target | peak memory "
      "(KiB) | floor peak (KiB) |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|\n");
  for (const Result& r : results) {
    std::printf("| %s | %s | %lld | %.3f | %s | %.2f | %.1f | %ld | %ld |\n", r.c.name.c_str(),
                r.c.operation.c_str(), static_cast<long long>(r.c.values), r.seconds,
                fs::path(r.c.floor).filename().c_str(), r.ratio, r.c.limit, r.peak_kib,
                r.floor_peak_kib);
  }
  if (!check) return 0;

  // Targets, with room for shared, noisy machines.
  constexpr double margin = 1.5;
  bool ok = true;
  long fill_min = 0, fill_max = 0;
  for (const Result& r : results) {
    const double limit = r.c.limit * margin;
    if (r.ratio > limit) {
      std::printf("MISSED: %s %s takes %.2f x the floor (limit %.2f)\n", r.c.operation.c_str(),
                  r.c.name.c_str(), r.ratio, limit);
      ok = false;
    }
    if (r.c.operation == "convert") {
      const double limit_kib =
          r.c.bytes_per_value > 0
              ? r.c.bytes_per_value * static_cast<double>(r.c.values) / 1024
              : (16.0 * static_cast<double>(r.c.values) + 8.0 * 1024 * 1024) / 1024;
      if (static_cast<double>(r.peak_kib) > limit_kib) {
        std::printf("MISSED: convert %s peaks at %ld KiB (limit %.0f)\n", r.c.name.c_str(),
                    r.peak_kib, limit_kib);
        ok = false;
      }
    } else {
      fill_min = fill_min == 0 ? r.peak_kib : std::min(fill_min, r.peak_kib);
      fill_max = std::max(fill_max, r.peak_kib);
    }
  }
  if (fill_max - fill_min > 1024) {
    std::printf("MISSED: fill's peak memory grows by %ld KiB with the input\n",
                fill_max - fill_min);
    ok = false;
  }
  std::printf(ok ? "benchmark targets held\n" : "benchmark targets missed\n");
  return ok ? 0 : 1;
}
