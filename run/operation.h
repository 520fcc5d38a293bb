// One operation run, shared by the dialog and the command line: the banner,
// the operation, the completion line, and the names of its files. Neither
// front end's own code is here, so the command line links no dialog.
#pragma once

#include <string>
#include <string_view>

namespace run {

enum class Operation { fill, convert };

constexpr std::size_t input_name_length = 12;
constexpr std::size_t output_name_length = 40;

// What follows the input name in the output name: "f" or ".ldt".
constexpr std::string_view output_suffix(Operation operation) {
  return operation == Operation::fill ? "f" : ".ldt";
}

// The dialog's output name: the whole 12-character input name, padding
// included, then the suffix, blank-padded to 40 characters.
std::string output_name_for(Operation operation, std::string_view input_name);

// The command line's output file: the file name exactly as given, then the
// suffix.
std::string output_file_for(Operation operation, std::string_view file);

// What ends the folder part of a path: the separator characters, and whether
// a drive prefix "X:" does too.
struct FolderSeparators {
  std::string_view characters;
  bool drive_prefix;
};
constexpr FolderSeparators posix_separators{"/", false};
constexpr FolderSeparators windows_separators{"\\/", true};
// The separators of the system the program is built for.
extern const FolderSeparators platform_separators;

// The name without its folder part.
std::string_view base_name(std::string_view file, FolderSeparators separators);

// FILE's output in another folder: the folder, a separator unless it ends
// in one (or is a drive "X:" alone), then FILE's base name and the suffix.
// An empty folder is the working directory.
std::string output_file_in(std::string_view folder, std::string_view file, std::string_view suffix,
                           FolderSeparators separators = platform_separators);

// The name line 11 of a converted file records for a file named by a path:
// its base name, blank-padded to 12 characters, a longer one whole up to 57
// characters.
std::string original_name_of(std::string_view file,
                             FolderSeparators separators = platform_separators);

// The eleven banner lines every run starts with.
void write_banner();

// Banner, the operation, "Computation completed". `original_name` is the
// name the converter records on line 11 of its file. Returns only when the
// operation succeeded; refusals and I/O failures propagate.
void run_operation(Operation operation, std::string_view output_name, std::string_view input_name,
                   std::string_view original_name);

}  // namespace run
