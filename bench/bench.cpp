// Wall time and peak memory of noctarix-cli fill, convert, report and plot on
// large generated inputs (and report and plot on the real catalogue), each as
// a ratio to a floor on the same input measured in the same run; medians of
// several runs, each run of the program right after a run of its floor, so
// that the ratio of each pair is taken under the same load; the table gives
// the median ratio and the lowest and highest of the pairs. The floors:
// noctarix-copy writes every record back through the program's record layer
// (a line copy); noctarix-copy-lines and noctarix-copy-tokens do the least a
// line copy and a token copy can (large reads, a 64 KiB output buffer, whole
// blocks written, nothing of the program's layers); a plot's floor is the
// report of the same files (both read the file whole into the light
// distribution).
//
//   noctarix-bench [--quick] [--check] [--runs N] [--realdata DIR]
//
// --quick uses the smaller inputs and fewer runs; --check fails (status 1)
// when a target is missed: in the full mode the targets themselves, in the
// quick mode (CI) with a generous margin for noisy machines.
// --realdata names the folder of real files (ldt/ and ies/); without it the
// build's default, and the catalogue rows are left out where it is missing.

#include <fcntl.h>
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

// Runs a program of the build folder, its standard output discarded, and
// waits for it. A status above `accepted` (a refusal is 1) ends the benchmark.
Measure run(const std::string& program, const std::vector<std::string>& args, int accepted = 0) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDOUT_FILENO);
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
  if (!WIFEXITED(status) || WEXITSTATUS(status) > accepted) {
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

// A command: a program and its arguments.
struct Command {
  std::string program;
  std::vector<std::string> args;
};

struct Case {
  std::string name;
  std::string operation;
  std::int64_t values;         // intensities or candela values; 0 for a catalogue
  Command command;             // the measured run
  std::string floor_name;      // what the floor is, for the table
  Command floor;               // the floor on the same input; no program for none
  double limit;                // the target: at most this many times the floor; 0 for none
  double bytes_per_value = 0;  // convert: peak memory target per value, 0 for none
  int accepted_status = 0;     // 1 where some files of a catalogue are refused
  // A plot: its folder emptied before each run, so that every diagram is a
  // new file; else each run replaces the diagrams of the run before.
  bool new_diagrams = true;
};

struct Result {
  Case c;
  double ratio = 0;  // the median of the pairs' ratios
  double lowest = 0;
  double highest = 0;
  double seconds = 0;
  long peak_kib = 0;
  long floor_peak_kib = 0;
};

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  bool check = false;
  int runs = 7;
  fs::path realdata = NOCTARIX_REALDATA;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--quick") {
      quick = true;
      runs = 5;
    } else if (a == "--check") {
      check = true;
    } else if (a == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--realdata" && i + 1 < argc) {
      realdata = argv[++i];
    } else {
      std::fputs("usage: noctarix-bench [--quick] [--check] [--runs N] [--realdata DIR]\n", stderr);
      return 2;
    }
  }
  const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
  const std::string cli = (bin / "noctarix-cli").string();
  const std::string copy = (bin / "noctarix-copy").string();
  const std::string lines = (bin / "noctarix-copy-lines").string();
  const std::string tokens = (bin / "noctarix-copy-tokens").string();
  char pattern[] = "/tmp/noctarix-bench-XXXXXX";
  const fs::path dir = ::mkdtemp(pattern);
  const std::string copy_out = (dir / "copy.out").string();
  const std::string plots = (dir / "plots").string();
  fs::create_directory(plots);

  // The operation on a generated input, beside its floor.
  const auto on = [&](const std::string& name, const std::string& operation, const fs::path& input,
                      std::int64_t values, const std::string& floor, double limit) {
    std::vector<std::string> args{operation, "--quiet", input.string()};
    if (operation == "report") args = {operation, input.string()};
    if (operation == "plot") args = {operation, "--output-dir", plots, input.string()};
    return Case{name,
                operation,
                values,
                {cli, args},
                fs::path(floor).filename().string(),
                {floor, {input.string(), copy_out}},
                limit};
  };
  // The plot of the same files as a report case, the report its floor.
  const auto plot_beside = [&](const Case& report, double limit) {
    std::vector<std::string> args{"plot", "--output-dir", plots};
    args.insert(args.end(), report.command.args.begin() + 1, report.command.args.end());
    return Case{report.name,    "plot", report.values, {cli, args},           "report",
                report.command, limit,  0.0,           report.accepted_status};
  };

  const fs::path small_ldt = dir / "a.ldt";
  const fs::path small_ies = dir / "c.ies";
  const std::int64_t small_ldt_values = write_eulumdat(small_ldt, 360, 1.0);
  const std::int64_t small_ies_values = write_ies(small_ies, 361, 181);
  std::vector<Case> cases = {
      on("EULUMDAT 360 planes x 91 gammas (1 deg)", "fill", small_ldt, small_ldt_values, copy, 3.0),
  };
  if (!quick) {
    const fs::path b = dir / "b.ldt";
    const fs::path e = dir / "e.ldt";
    cases.push_back(on("EULUMDAT 720 planes x 361 gammas (0.25 deg)", "fill", b,
                       write_eulumdat(b, 720, 0.25), copy, 3.0));
    const std::int64_t e_values = write_eulumdat(e, 36000, 1.0);
    cases.push_back(
        on("EULUMDAT 36000 planes x 91 gammas (0.01 x 1 deg)", "fill", e, e_values, lines, 2.0));
    cases.push_back(
        on("EULUMDAT 36000 planes x 91 gammas (0.01 x 1 deg)", "report", e, e_values, copy, 0.0));
    cases.push_back(plot_beside(cases.back(), 1.5));
  }
  cases.push_back(on("IES 361 x 181", "convert", small_ies, small_ies_values, copy, 4.0));
  if (quick) {
    cases.push_back(on("IES 361 x 181", "report", small_ies, small_ies_values, copy, 0.0));
    cases.push_back(plot_beside(cases.back(), 1.5));
  } else {
    const fs::path d = dir / "d.ies";
    const fs::path f = dir / "f.ies";
    cases.push_back(on("IES 721 x 361", "convert", d, write_ies(d, 721, 361), copy, 4.0));
    const std::int64_t f_values = write_ies(f, 3601, 1801);
    Case convert = on("IES 3601 x 1801 (0.1 x 0.1 deg)", "convert", f, f_values, tokens, 2.5);
    convert.bytes_per_value = 10.0;
    cases.push_back(convert);
    cases.push_back(on("IES 3601 x 1801 (0.1 x 0.1 deg)", "report", f, f_values, tokens, 0.0));
    cases.push_back(plot_beside(cases.back(), 1.5));
  }

  // The real catalogue: every file in one call; its report has no floor.
  std::vector<std::string> real_files;
  for (const char* kind : {"ldt", "ies"}) {
    if (!fs::is_directory(realdata / kind)) continue;
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(realdata / kind)) {
      found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    real_files.insert(real_files.end(), found.begin(), found.end());
  }
  if (!real_files.empty()) {
    std::vector<std::string> args{"report"};
    args.insert(args.end(), real_files.begin(), real_files.end());
    const std::string name =
        "real catalogue, " + std::to_string(real_files.size()) + " files in one call";
    const Case report{name, "report", 0, {cli, args}, "-", {}, 0.0, 0.0, 1};
    cases.push_back(report);
    // Each of its diagrams is a new file on disk, where the report writes
    // nothing.
    cases.push_back(plot_beside(report, 2.0));
    Case replacing = plot_beside(report, 0.0);
    replacing.name += ", replacing its diagrams";
    replacing.new_diagrams = false;
    cases.push_back(replacing);
  }

  std::vector<Result> results;
  for (const Case& c : cases) {
    std::vector<double> ratios, times;
    long peak = 0, floor_peak = 0;
    for (int r = 0; r < runs; ++r) {
      const Measure floor =
          c.floor.program.empty() ? Measure{} : run(c.floor.program, c.floor.args, 1);
      if (c.operation == "plot" && c.new_diagrams) {
        fs::remove_all(plots);
        fs::create_directory(plots);
      }
      const Measure real = run(c.command.program, c.command.args, c.accepted_status);
      ratios.push_back(real.seconds / floor.seconds);
      times.push_back(real.seconds);
      peak = std::max(peak, real.peak_kib);
      floor_peak = std::max(floor_peak, floor.peak_kib);
    }
    results.push_back({c, median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                       *std::max_element(ratios.begin(), ratios.end()), median(times), peak,
                       floor_peak});
  }
  fs::remove_all(dir);

  std::printf(
      "| input | operation | values | time (s) | floor | ratio to floor | pairs (min-max) | "
      "target | peak memory (KiB) | floor peak (KiB) |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  for (const Result& r : results) {
    const std::string values = r.c.values > 0 ? std::to_string(r.c.values) : "-";
    const std::string ratio = r.c.floor.program.empty() ? "-" : fixed2(r.ratio);
    const std::string spread =
        r.c.floor.program.empty() ? "-" : fixed2(r.lowest) + "-" + fixed2(r.highest);
    const std::string limit = r.c.limit > 0 ? fixed2(r.c.limit) : "-";
    const std::string floor_peak =
        r.c.floor.program.empty() ? "-" : std::to_string(r.floor_peak_kib);
    std::printf("| %s | %s | %s | %.3f | %s | %s | %s | %s | %ld | %s |\n", r.c.name.c_str(),
                r.c.operation.c_str(), values.c_str(), r.seconds, r.c.floor_name.c_str(),
                ratio.c_str(), spread.c_str(), limit.c_str(), r.peak_kib, floor_peak.c_str());
  }
  if (!check) return 0;

  // The targets; in the quick mode with room for shared, noisy machines.
  const double margin = quick ? 1.5 : 1.0;
  // A diagram holds no more than the report does, but its few curves and
  // its text.
  constexpr long plot_extra_kib = 4096;
  bool ok = true;
  long fill_min = 0, fill_max = 0;
  for (const Result& r : results) {
    const double limit = r.c.limit * margin;
    if (r.c.limit > 0 && r.ratio > limit) {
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
    } else if (r.c.operation == "fill") {
      fill_min = fill_min == 0 ? r.peak_kib : std::min(fill_min, r.peak_kib);
      fill_max = std::max(fill_max, r.peak_kib);
    } else if (r.c.operation == "plot" && r.peak_kib > r.floor_peak_kib + plot_extra_kib) {
      std::printf("MISSED: plot %s peaks at %ld KiB, the report at %ld KiB\n", r.c.name.c_str(),
                  r.peak_kib, r.floor_peak_kib);
      ok = false;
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
