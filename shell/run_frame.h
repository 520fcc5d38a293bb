// One operation run, shared by the dialog and the command line: the banner,
// the operation, the completion line, and the names of its files.
#pragma once

#include <string>
#include <string_view>

namespace shell {

enum class Operation { fill, convert };

constexpr std::size_t input_name_length = 12;
constexpr std::size_t output_name_length = 40;

// The whole 12-character input name, padding included, then "f" or ".ldt",
// blank-padded to 40 characters.
std::string output_name_for(Operation operation, std::string_view input_name);

// The name line 11 of a converted file records for a file named by a path:
// its base name (after the last slash), blank-padded to 12 characters, a
// longer one whole up to 57 characters.
std::string original_name_of(std::string_view file);

// The eleven banner lines every run starts with.
void write_banner();

// Banner, the operation, "Computation completed". `original_name` is the
// name the converter records on line 11 of its file. Returns only when the
// operation succeeded; refusals and I/O failures propagate.
void run_operation(Operation operation, std::string_view output_name, std::string_view input_name,
                   std::string_view original_name);

}  // namespace shell
