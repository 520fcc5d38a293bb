/*
 * Carries out one fill or conversion for either front end. It prints the banner, checks the input,
 * runs the operation and prints the completion line. Around that it derives names: the dialog's
 * fixed-width output names, output paths built from a given file and folder, and the recorded
 * original name. The path helpers take FolderSeparators, whose platform value is chosen at build
 * time.
 */
#include "run/operation.h"

#include "eulumdat/gamma_completion.h"
#include "ies/conversion.h"
#include "textio/console.h"
#include "textio/run_end.h"
#include "textio/text_unit.h"

namespace run {
namespace {

constexpr std::size_t longest_original_name = 57;
constexpr std::size_t banner_width = 54;

// Frames the text with '@' in a line of exactly 54 characters. The resize pads with blanks, or
// cuts text longer than 52 characters.
std::string box_line(std::string_view inner) {
  std::string line = "@";
  line += inner;
  line.resize(banner_width - 1, ' ');
  line += '@';
  return line;
}

}  // namespace

#ifdef _WIN32
const FolderSeparators platform_separators = windows_separators;
#else
const FolderSeparators platform_separators = posix_separators;
#endif

std::string output_name_for(Operation operation, std::string_view input_name) {
  std::string name(input_name);
  // Padding or cutting to 12 first keeps the suffix right after column 12. "LAMP.IES" with ".ldt"
  // gives "LAMP.IES    .ldt", then blanks up to 40.
  name.resize(input_name_length, ' ');
  name += output_suffix(operation);
  name.resize(output_name_length, ' ');
  return name;
}

std::string output_file_for(Operation operation, std::string_view file) {
  return std::string(file) + std::string(output_suffix(operation));
}

std::string_view base_name(std::string_view file, FolderSeparators separators) {
  // A leading letter and colon is dropped first, so "C:lamp.ldt" gives "lamp.ldt" even without a
  // separator.
  if (separators.drive_prefix && file.size() >= 2 && file[1] == ':' &&
      ((file[0] >= 'A' && file[0] <= 'Z') || (file[0] >= 'a' && file[0] <= 'z'))) {
    file.remove_prefix(2);
  }
  // The base is everything after the last separator, so a path ending in one gives an empty base.
  const std::size_t last = file.find_last_of(separators.characters);
  return last == std::string_view::npos ? file : file.substr(last + 1);
}

std::string output_file_in(std::string_view folder, std::string_view file, std::string_view suffix,
                           FolderSeparators separators) {
  std::string name(folder);
  // The added separator is the first of the set, '\' on Windows and '/' otherwise. A lone drive
  // gets none: "D:" with "a/lamp.ies" and ".ldt" gives "D:lamp.ies.ldt".
  const bool drive_alone = separators.drive_prefix && folder.size() == 2 && folder[1] == ':';
  if (!name.empty() && !drive_alone &&
      separators.characters.find(name.back()) == std::string_view::npos) {
    name += separators.characters.front();
  }
  return name + std::string(base_name(file, separators)) + std::string(suffix);
}

std::string original_name_of(std::string_view file, FolderSeparators separators) {
  std::string base(base_name(file, separators));
  // Short names are blank-padded to 12, and only names over 57 characters are cut.
  if (base.size() < input_name_length) base.resize(input_name_length, ' ');
  if (base.size() > longest_original_name) base.resize(longest_original_name);
  return base;
}

void write_banner() {
  const std::string frame(banner_width, '@');
  const std::string empty = box_line("");
  const std::string lines[] = {
      std::string(4, ' '),
      std::string(4, ' '),
      frame,
      empty,
      box_line(std::string(18, ' ') + "Kelvark"),
      empty,
      box_line(" Fills EULUMDAT files to gamma 180 with zero values"),
      box_line(" and converts IES type C files to EULUMDAT format"),
      empty,
      frame,
      std::string(),
  };
  for (const std::string& line : lines) textio::write_console_info({textio::TextItem{line}});
}

void run_operation(Operation operation, std::string_view output_name, std::string_view input_name,
                   std::string_view original_name) {
  // Not one console line may reach an output that is the console's own.
  textio::refuse_if_console_output(output_name);
  write_banner();
  // A batch's FILE is checked before the fill opens its output.
  textio::check_input_file(input_name);
  // Any operation other than fill converts. original_name reaches only the converter.
  if (operation == Operation::fill) {
    eulumdat::fill_with_zeros(output_name, input_name);
  } else {
    ies::convert_ies_to_eulumdat(output_name, input_name, original_name);
  }
  // Reached only when the operation returned normally.
  textio::write_console_info({textio::TextItem{"Computation completed"}});
}

}  // namespace run
