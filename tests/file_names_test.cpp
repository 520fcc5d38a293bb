// Names outside the ANSI code page: each command reads the file it is given
// and writes the output of that name, never a look-alike that the code page
// would map the name to ("Ωmega.ldt" to "Omega.ldt"), and its console names
// the file in UTF-8. The oracle is the same run on a stand-in name, ASCII and
// of the same length in bytes, in a folder of its own: with the stand-in
// replaced by the name, the files, console and status must be the same.
//
// With NOCTARIX_WINDOWS_CLI naming noctarix-cli.exe, the runs are those of the
// Windows program under Wine (the folder on drive Z:).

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
using testing_support::write_file;

const std::string fixtures = NOCTARIX_FIXTURES;

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The files of a folder by name (UTF-8 bytes), with their bytes.
std::map<std::string, std::string> files_in(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = read_file(entry.path().string());
  }
  return files;
}

struct FolderRun {
  testing_support::ProgramResult result;
  std::map<std::string, std::string> files;
};

// Runs the command line on FILE in a new folder holding `files`.
FolderRun run_in_folder(const ScratchFolder& folder,
                        const std::map<std::string, std::string>& files,
                        std::vector<std::string> args) {
  for (const auto& [name, bytes] : files) write_file(folder.file(name), bytes);
  std::string program = testing_support::build_program("noctarix-cli");
  if (const char* windows_cli = std::getenv("NOCTARIX_WINDOWS_CLI")) {
    program = "/usr/bin/wine";
    args.insert(args.begin(), windows_cli);
  }
  FolderRun run{testing_support::run_program(program, args, folder.path().string()), {}};
  run.files = files_in(folder.path());
  return run;
}

// The folder as the program names it: on Windows its Z: path.
std::string shown_folder(const ScratchFolder& folder) {
  std::string path = folder.path().string();
  if (std::getenv("NOCTARIX_WINDOWS_CLI") == nullptr) return path;
  std::replace(path.begin(), path.end(), '/', '\\');
  return "Z:" + path;
}

struct NameRow {
  std::string stem;        // outside code page 1252
  std::string look_alike;  // what that code page makes of it; empty for none
};

struct CommandRow {
  std::vector<std::string> options;
  std::string extension;
  bool input_present;  // false: only the look-alike is there
};

TEST(FileNames, UnicodeNamesReadAndWriteTheirOwnFiles) {
  const NameRow names[] = {
      {"\xCE\xA9mega", "Omega"},  // Ωmega
      {"\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "Lodz"},              // Łódź
      {"\xE7\x81\xAF", ""},  // 灯
  };
  const CommandRow commands[] = {
      {{"fill"}, ".ldt", true},   {{"convert"}, ".ies", true},
      {{"report"}, ".ldt", true}, {{"report", "--json"}, ".ies", true},
      {{"plot"}, ".ldt", true},   {{"check"}, ".ldt", true},
      {{"fill"}, ".ldt", false},
  };
  const std::map<std::string, std::string> own = {{".ldt", read_file(fixtures + "/small.ldt")},
                                                  {".ies", read_file(fixtures + "/small.ies")}};
  const std::map<std::string, std::string> other = {
      {".ldt", read_file(fixtures + "/plot/peak.ldt")},
      {".ies", read_file(fixtures + "/plot/absolute.ies")}};
  for (const NameRow& row : names) {
    for (const CommandRow& command : commands) {
      const std::string name = row.stem + command.extension;
      const std::string stand_in = std::string(row.stem.size(), 'q') + command.extension;
      std::string trace = name;
      for (const std::string& option : command.options) trace += " " + option;
      SCOPED_TRACE(trace + (command.input_present ? "" : " (missing)"));

      std::map<std::string, std::string> files;
      std::map<std::string, std::string> stand_in_files;
      if (command.input_present) {
        files[name] = own.at(command.extension);
        stand_in_files[stand_in] = own.at(command.extension);
      }
      if (!row.look_alike.empty()) {
        const std::string look_alike = row.look_alike + command.extension;
        files[look_alike] = stand_in_files[look_alike] = other.at(command.extension);
      }
      std::vector<std::string> args = command.options;
      std::vector<std::string> stand_in_args = command.options;
      args.push_back(name);
      stand_in_args.push_back(stand_in);

      ScratchFolder folder;
      ScratchFolder stand_in_folder;
      const FolderRun run = run_in_folder(folder, files, args);
      const FolderRun expected = run_in_folder(stand_in_folder, stand_in_files, stand_in_args);
      const auto as_named = [&](const std::string& text) {
        return replace_all(replace_all(text, shown_folder(stand_in_folder), shown_folder(folder)),
                           stand_in, name);
      };

      EXPECT_EQ(run.result.status, expected.result.status);
      EXPECT_EQ(run.result.out, as_named(expected.result.out));
      EXPECT_EQ(run.result.err, as_named(expected.result.err));
      std::map<std::string, std::string> expected_files;
      for (const auto& [file, bytes] : expected.files)
        expected_files[as_named(file)] = as_named(bytes);
      EXPECT_EQ(run.files, expected_files);
      // The run did something to show: an output written or a file named.
      EXPECT_TRUE(run.files.size() > files.size() ||
                  (run.result.out + run.result.err).find(name) != std::string::npos);
    }
  }
}

}  // namespace
