/*
 * Pins the command-line text and parsing. The usage and the full help must match, character for
 * character, what cli generates from its command table. parse_arguments is run over a table of
 * argument lists, each expecting either a usage error or a command with its options, files and
 * option values. Any change to help wording or to the command table must be mirrored here.
 */
#include "cli/commands.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The whole help, written out: the usage line and help of each row, each
// option once, and every exit status, the I/O conditions from their table.
TEST(Help, GeneratedFromTheCommandTable) {
  // One usage line per command, listing only the options that command accepts; the continuation
  // lines are indented to sit under the first command name.
  const std::string usage =
      "usage: noctarix-cli fill [--quiet] [--] FILE...\n"
      "       noctarix-cli convert [--quiet] [--] FILE...\n"
      "       noctarix-cli report [--json | --csv] [--front DEG] [--] FILE...\n"
      "       noctarix-cli check [--json] [--] FILE...\n"
      "       noctarix-cli plot [--output-dir DIR] [--] FILE...\n"
      "       noctarix-cli --help | --version\n";
  EXPECT_EQ(cli::usage_text(), usage);
  // The help is the usage, a blank line, then one entry per command and per option; an option
  // shared by report and check, such as --json, appears once. The exit statuses list the I/O
  // condition numbers that pass through as statuses, and the signal statuses, each 128 plus the
  // signal's number.
  EXPECT_EQ(cli::help_text(),
            usage +
                "\n"
                "  fill          complete each EULUMDAT file to gamma 180 with zero intensities;\n"
                "                the output is FILE followed by \"f\"\n"
                "  convert       convert each IES file with type C photometry to EULUMDAT;\n"
                "                the output is FILE followed by \".ldt\"\n"
                "  report        state the light each EULUMDAT or IES file describes: the flux\n"
                "                and where it goes (TM-15-11 zones and BUG rating, cutoff and\n"
                "                EN 13201-2 intensity class, CIE flux code), the light output\n"
                "                ratios, the efficacy and the largest intensity; writes no file\n"
                "  check         say what is wrong in each EULUMDAT or IES file and on which line:\n"
                "                FILE:LINE: error|warning|note: text [code] for each finding, then\n"
                "                the file's count of errors and warnings; writes no file\n"
                "  plot          draw the polar intensity diagram of each EULUMDAT or IES file\n"
                "                as SVG, replacing an existing diagram only by a whole new one;\n"
                "                the output is FILE followed by \".svg\"\n"
                "  --json        the reports or the findings as one JSON array, an object per\n"
                "                FILE\n"
                "  --csv         the reports as one table (RFC 4180), a row per FILE\n"
                "  --front DEG   the C-angle the front half of the TM-15-11 zones lies around\n"
                "                (default 90)\n"
                "  --output-dir DIR\n"
                "                write each diagram into the folder DIR instead of beside FILE,\n"
                "                named by FILE's base name followed by \".svg\"\n"
                "  --quiet       drop the banner, the completion line, the converter's echo and\n"
                "                factor lines, and the \"==> FILE <==\" headers; the lines that\n"
                "                remain start with \"FILE: \"\n"
                "  --            every argument after it is a FILE\n"
                "\n"
                "A FILE that is missing or not a regular file is reported before any file\n"
                "is opened, and nothing is created; a run that does not succeed removes an\n"
                "empty output it created.\n"
                "\n"
                "Exit status:\n"
                "  0    every file succeeded (check: no file has an error); a fill\n"
                "       refused with \"no need to fill, file already complete to gamma=180\"\n"
                "       counts as success\n"
                "  1    a file was refused (its message says why); check: a file has\n"
                "       an error\n"
                "  2    usage error\n"
                "  9, 24, 29, 30, 38, 39, 41, 42, 43, 47, 59, 64\n"
                "       the I/O condition of the first file that failed (see the report\n"
                "       line on standard error)\n"
                "  129, 130, 131, 143\n"
                "       ended by SIGHUP, SIGINT, SIGQUIT or SIGTERM; later files not run\n"
                "Otherwise the status is that of the first file that did not succeed.\n");
}

TEST(ParseArguments, CommandOptionsAndFiles) {
  struct Row {
    std::vector<std::string> args;
    const char* command;  // null: a usage error
    std::vector<std::string> options;
    std::vector<std::string> files;
    // Expected value_of results; rows that leave them out expect nullopt, which is what an option
    // that was not given yields.
    std::optional<std::string> front = std::nullopt;
    std::optional<std::string> output_dir = std::nullopt;
  };
  // Traced cases: a repeated --front keeps both occurrences in options, but value_of gives the
  // last one, 270; --json with --csv fails in either order; --front needs a finite number, so
  // -22.5 passes while x, 90deg and inf fail; options may follow the files.
  const Row rows[] = {
      {{"report", "--csv", "--front", "0", "a"}, "report", {"--csv", "--front"}, {"a"}, "0"},
      {{"report", "a", "--front", "-22.5"}, "report", {"--front"}, {"a"}, "-22.5"},
      {{"report", "--front", "0", "--front", "270", "a"},
       "report",
       {"--front", "--front"},
       {"a"},
       "270"},
      {{"report", "--json", "--csv", "a"}, nullptr, {}, {}},
      {{"report", "--csv", "a", "--json"}, nullptr, {}, {}},
      {{"report", "--front", "a"}, nullptr, {}, {}},
      {{"report", "--front", "x", "a"}, nullptr, {}, {}},
      {{"report", "--front", "90deg", "a"}, nullptr, {}, {}},
      {{"report", "--front", "inf", "a"}, nullptr, {}, {}},
      {{"report", "a", "--front"}, nullptr, {}, {}},
      {{"fill", "--front", "0", "a"}, nullptr, {}, {}},
      {{"convert", "--csv", "a"}, nullptr, {}, {}},
      {{"fill", "a.ldt"}, "fill", {}, {"a.ldt"}},
      {{"convert", "--quiet", "a.ies", "b.ies"}, "convert", {"--quiet"}, {"a.ies", "b.ies"}},
      {{"report", "--json", "--", "--quiet", "-"}, "report", {"--json"}, {"--quiet", "-"}},
      {{"report", "a", "--json"}, "report", {"--json"}, {"a"}},
      {{"report", "--quiet", "a"}, nullptr, {}, {}},
      {{"check", "--json", "a.ldt", "b.ies"}, "check", {"--json"}, {"a.ldt", "b.ies"}},
      {{"check", "--csv", "a"}, nullptr, {}, {}},
      {{"fill", "--json", "a"}, nullptr, {}, {}},
      {{"fill"}, nullptr, {}, {}},
      {{"fill", "--"}, nullptr, {}, {}},
      {{"plot", "a"}, "plot", {}, {"a"}},
      {{"plot", "--output-dir", "d", "a"}, "plot", {"--output-dir"}, {"a"}, {}, "d"},
      {{"plot", "--output-dir", "--", "a"}, "plot", {"--output-dir"}, {"a"}, {}, "--"},
      {{"plot", "--output-dir", "d", "--output-dir", "e", "a", "b"},
       "plot",
       {"--output-dir", "--output-dir"},
       {"a", "b"},
       {},
       "e"},
      {{"plot", "--output-dir"}, nullptr, {}, {}},
      {{"plot", "--output-dir", "", "a"}, nullptr, {}, {}},
      {{"plot", "--output-dir", "d"}, nullptr, {}, {}},
      {{"plot", "--front", "0", "a"}, nullptr, {}, {}},
      {{"report", "--output-dir", "d", "a"}, nullptr, {}, {}},
      {{"--quiet", "fill", "a"}, nullptr, {}, {}},
      {{}, nullptr, {}, {}},
  };
  // Further rules the rows fix: -- ends the options, so --quiet and - become files, yet right
  // after --output-dir the -- is taken as its value; an empty directory, an option the command
  // does not list, no file, or anything before the command is a usage error.
  for (const Row& row : rows) {
    // Labels a failure by the first argument, which is the command in most rows; the empty
    // argument list gets a label of its own.
    SCOPED_TRACE(row.args.empty() ? "no arguments" : row.args.front());
    const std::optional<cli::Parsed> parsed = cli::parse_arguments(row.args);
    // A usage-error row checks only that nothing was parsed.
    if (row.command == nullptr) {
      EXPECT_FALSE(parsed);
      continue;
    }
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->command->name, row.command);
    // options keeps each option as given, in order and with repeats, without its value.
    EXPECT_EQ(parsed->invocation.options, row.options);
    EXPECT_EQ(parsed->invocation.files, row.files);
    // Both values are checked on every row, so a row for a command without the option also shows
    // that value_of returns nullopt for it.
    EXPECT_EQ(parsed->invocation.value_of("--front"), row.front);
    EXPECT_EQ(parsed->invocation.value_of("--output-dir"), row.output_dir);
  }
}

}  // namespace
