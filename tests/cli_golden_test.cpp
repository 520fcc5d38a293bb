// Whole runs of noctarix-cli against the golden cases in tests/golden/cases:
// the files before (in the run's folder and the folders a case makes), the
// arguments, and the exact files, console, report and exit status after. The
// report's text and JSON lines end as the system's text lines do (a case's
// `native-line-ends` says so), LF on Linux and CR LF on Windows; everything
// else is byte for byte the same on both.
//
// With NOCTARIX_WINDOWS_CLI naming noctarix-cli.exe, the same cases run the
// Windows program under Wine; the absolute names in its reports are those of
// drive Z:, where Wine shows the same folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::ScratchFolder;

const fs::path cases_folder = fs::path(NOCTARIX_FIXTURES).parent_path() / "golden" / "cases";

std::vector<std::string> case_names() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(cases_folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The files under a folder and in its folders, by their relative names
// ("cat/a.ies"); a folder itself as "(a folder)".
std::map<std::string, std::string> files_in(const fs::path& folder) {
  std::map<std::string, std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    files[entry.path().lexically_relative(folder).generic_string()] =
        entry.is_directory() ? "(a folder)" : read_file(entry.path().string());
  }
  return files;
}

// The lines of a file, or none when it does not exist.
std::vector<std::string> lines_of(const fs::path& file) {
  std::vector<std::string> lines;
  if (!fs::exists(file)) return lines;
  const std::string text = read_file(file.string());
  for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The expected text with @DIR@/NAME as the program names the file: the run's
// folder, or on Windows its Z: path with backslashes; @JSONDIR@/NAME the same
// inside a JSON string, its backslashes escaped.
std::string with_folder(const std::string& text, const fs::path& folder, bool windows) {
  std::string out;
  for (std::size_t at = 0;;) {
    const std::size_t mark = text.find('@', at);
    const bool json = mark != std::string::npos && text.compare(mark, 9, "@JSONDIR@") == 0;
    if (mark == std::string::npos || !(json || text.compare(mark, 5, "@DIR@") == 0)) {
      if (mark == std::string::npos) return out + text.substr(at);
      out += text.substr(at, mark + 1 - at);
      at = mark + 1;
      continue;
    }
    out += text.substr(at, mark - at);
    const std::size_t name = mark + (json ? 9 : 5);
    std::size_t end = text.find_first_of("\r\n\"", name);
    if (end == std::string::npos) end = text.size();
    std::string path = folder.string() + text.substr(name, end - name);
    if (windows) {
      path = "Z:" + path;
      std::replace(path.begin(), path.end(), '/', '\\');
      if (json) path = replace_all(path, "\\", "\\\\");
    }
    out += path;
    at = end;
  }
}

// The expected standard output with the system's text line ends: each LF
// that does not end a CR LF record becomes CR LF on Windows.
std::string with_native_line_ends(const std::string& text, bool windows) {
  if (!windows) return text;
  std::string out;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r')) out += '\r';
    out += text[k];
  }
  return out;
}

class GoldenRun : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenRun, MatchesExpectedFilesConsoleAndStatus) {
  const fs::path golden = cases_folder / GetParam();
  ScratchFolder scratch;
  const std::vector<std::string> folders = lines_of(golden / "folders");
  for (const std::string& folder : folders) fs::create_directory(scratch.path() / folder);
  for (const auto& [name, bytes] : files_in(golden / "in")) {
    testing_support::write_file(scratch.file(name), bytes);
  }
  std::vector<std::string> args = lines_of(golden / "cmd");

  const char* windows_cli = std::getenv("NOCTARIX_WINDOWS_CLI");
  std::string program = testing_support::build_program("noctarix-cli");
  if (windows_cli != nullptr) {
    program = "/usr/bin/wine";
    args.insert(args.begin(), windows_cli);
  }
  auto result = testing_support::run_program(program, args, scratch.path().string());

  const bool windows = windows_cli != nullptr;
  EXPECT_EQ(result.status, std::stoi(read_file((golden / "status").string())));
  std::string expected_out = read_file((golden / "stdout").string());
  if (fs::exists(golden / "native-line-ends")) {
    expected_out = with_native_line_ends(expected_out, windows);
  }
  EXPECT_EQ(result.out, with_folder(expected_out, scratch.path(), windows));
  EXPECT_EQ(result.err,
            with_folder(read_file((golden / "stderr").string()), scratch.path(), windows));
  auto expected = files_in(golden / "out");
  auto actual = files_in(scratch.path());
  for (const std::string& folder : folders) {
    EXPECT_TRUE(fs::is_directory(scratch.path() / folder)) << folder;
    expected.erase(folder);
    actual.erase(folder);
  }
  for (const auto& [name, bytes] : expected) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(actual.count(name)) << "missing file";
    EXPECT_EQ(actual.at(name), bytes);
  }
  for (const auto& [name, bytes] : actual)
    EXPECT_TRUE(expected.count(name)) << "unexpected file " << name;
}

std::string test_name(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
      '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cli, GoldenRun, ::testing::ValuesIn(case_names()), test_name);

}  // namespace
