#include "cli/commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The whole help, written out: the usage line and help of each row, each
// option once, and every exit status, the I/O conditions from their table.
TEST(Help, GeneratedFromTheCommandTable) {
  const std::string usage =
      "usage: noctarix-cli fill [--quiet] [--] FILE...\n"
      "       noctarix-cli convert [--quiet] [--] FILE...\n"
      "       noctarix-cli report [--json] [--] FILE...\n"
      "       noctarix-cli --help | --version\n";
  EXPECT_EQ(cli::usage_text(), usage);
  EXPECT_EQ(cli::help_text(),
            usage +
                "\n"
                "  fill     complete each EULUMDAT file to gamma 180 with zero intensities;\n"
                "           the output is FILE followed by \"f\"\n"
                "  convert  convert each IES file with type C photometry to EULUMDAT;\n"
                "           the output is FILE followed by \".ldt\"\n"
                "  report   state the light each EULUMDAT or IES file describes: the flux,\n"
                "           how much of it goes up (UL, UH, the uplight rating), the light\n"
                "           output ratios and the largest intensity; writes no file\n"
                "  --json   the reports as one JSON array, an object per FILE\n"
                "  --quiet  drop the banner, the completion line, the converter's echo and\n"
                "           factor lines, and the \"==> FILE <==\" headers; the lines that\n"
                "           remain start with \"FILE: \"\n"
                "  --       every argument after it is a FILE\n"
                "\n"
                "A FILE that is missing or not a regular file is reported and nothing is\n"
                "created; a run that does not succeed removes an empty output it created.\n"
                "\n"
                "Exit status:\n"
                "  0    every file succeeded\n"
                "  1    a file was refused (its message says why)\n"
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
  };
  const Row rows[] = {
      {{"fill", "a.ldt"}, "fill", {}, {"a.ldt"}},
      {{"convert", "--quiet", "a.ies", "b.ies"}, "convert", {"--quiet"}, {"a.ies", "b.ies"}},
      {{"report", "--json", "--", "--quiet", "-"}, "report", {"--json"}, {"--quiet", "-"}},
      {{"report", "a", "--json"}, "report", {"--json"}, {"a"}},
      {{"report", "--quiet", "a"}, nullptr, {}, {}},
      {{"fill", "--json", "a"}, nullptr, {}, {}},
      {{"fill"}, nullptr, {}, {}},
      {{"fill", "--"}, nullptr, {}, {}},
      {{"plot", "a"}, nullptr, {}, {}},
      {{"--quiet", "fill", "a"}, nullptr, {}, {}},
      {{}, nullptr, {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.empty() ? "no arguments" : row.args.front());
    const std::optional<cli::Parsed> parsed = cli::parse_arguments(row.args);
    if (row.command == nullptr) {
      EXPECT_FALSE(parsed);
      continue;
    }
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->command->name, row.command);
    EXPECT_EQ(parsed->invocation.options, row.options);
    EXPECT_EQ(parsed->invocation.files, row.files);
  }
}

}  // namespace
