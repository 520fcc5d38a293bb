// Every real EULUMDAT and IES file of the shared test data through the command
// line: no crash, no hang, and each run ends in one of the defined ways with a
// file of the line count its own head implies.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramResult;
using testing_support::ScratchFolder;

const fs::path realdata(NOCTARIX_REALDATA);

std::vector<fs::path> files_of(const std::string& kind) {
  std::vector<fs::path> files;
  if (!fs::is_directory(realdata / kind)) return files;
  for (const auto& entry : fs::directory_iterator(realdata / kind)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> records_of(const std::string& bytes) {
  std::vector<std::string> records;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a record without CR LF";
      break;
    }
    records.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return records;
}

long long planes_for(long long symmetry, long long mc) {
  switch (symmetry) {
    case 0:
      return mc;
    case 1:
      return 1;
    case 2:
    case 3:
      return mc / 2 + 1;
    default:
      return mc / 4 + 1;
  }
}

// The line count a EULUMDAT file's own head gives: 26 + 6n + 10 + Mc + Ng + P x Ng.
void expect_consistent_eulumdat(const std::string& bytes) {
  const auto records = records_of(bytes);
  ASSERT_GT(records.size(), 26U);
  const long long symmetry = std::stoll(records[2]);
  const long long mc = std::stoll(records[3]);
  const long long ng = std::stoll(records[5]);
  const long long lamp_sets = std::stoll(records[25]);
  const long long expected = 26 + 6 * lamp_sets + 10 + mc + ng + planes_for(symmetry, mc) * ng;
  EXPECT_EQ(static_cast<long long>(records.size()), expected);
  EXPECT_EQ(bytes.find('*'), std::string::npos) << "asterisks in a number field";
}

ProgramResult run_cli(const std::vector<std::string>& args, const ScratchFolder& folder) {
  return testing_support::run_program(testing_support::build_program("noctarix-cli"), args,
                                      folder.path().string());
}

bool is_report(const std::string& err) {
  return err.rfind("severe (", 0) == 0 && std::count(err.begin(), err.end(), '\n') == 1;
}

TEST(RealData, EveryEulumdatFileFillsOrEndsClearly) {
  const auto files = files_of("ldt");
  if (files.empty()) GTEST_SKIP() << "skipped: no real data at " << realdata;
  int filled = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    ScratchFolder scratch;
    fs::copy_file(file, scratch.path() / "in.ldt");
    const ProgramResult result = run_cli({"fill", "--quiet", "in.ldt"}, scratch);
    if (result.status == 0 && result.out.empty()) {
      ++filled;
      expect_consistent_eulumdat(testing_support::read_file(scratch.file("in.ldtf")));
    } else if (result.status == 0) {
      // Already complete: a success that leaves no output.
      EXPECT_EQ(result.out, "in.ldt:  no need to fill, file already complete to gamma=180\r\n");
      EXPECT_FALSE(fs::exists(scratch.file("in.ldtf")));
    } else if (result.status == 1) {
      EXPECT_EQ(result.out, "in.ldt:  not allowed input file\r\n");
    } else {
      EXPECT_TRUE(is_report(result.err)) << result.status << " " << result.err;
    }
  }
  EXPECT_GT(filled, 0);
}

TEST(RealData, EveryIesFileConvertsAndTheResultFills) {
  const auto files = files_of("ies");
  if (files.empty()) GTEST_SKIP() << "skipped: no real data at " << realdata;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    ScratchFolder scratch;
    fs::copy_file(file, scratch.path() / "in.ies");
    const ProgramResult result = run_cli({"convert", "--quiet", "in.ies"}, scratch);
    if (result.status == 1) {
      EXPECT_EQ(result.out, "in.ies:   IES file should be type C photometry\r\n");
      EXPECT_FALSE(fs::exists(scratch.file("in.ies.ldt")));
      continue;
    }
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const std::string converted = testing_support::read_file(scratch.file("in.ies.ldt"));
    expect_consistent_eulumdat(converted);

    const ProgramResult fill = run_cli({"fill", "--quiet", "in.ies.ldt"}, scratch);
    ASSERT_EQ(fill.status, 0) << fill.out << fill.err;
    if (fill.out.empty()) {
      expect_consistent_eulumdat(testing_support::read_file(scratch.file("in.ies.ldtf")));
    } else {
      EXPECT_EQ(fill.out, "in.ies.ldt:  no need to fill, file already complete to gamma=180\r\n");
    }
  }
}

// The number of horizontal angles an IES file declares (the fifth value of
// the line after TILT=NONE).
long long declared_horizontal_count(const std::string& ies) {
  const std::size_t tilt = ies.find("TILT=NONE");
  std::istringstream numeric(ies.substr(ies.find('\n', tilt) + 1));
  double value = 0.0;
  for (int k = 0; k < 5; ++k) numeric >> value;
  return static_cast<long long>(value);
}

// These files give horizontal angles 90 ... 270 and convert to the whole
// circle: every C-plane holds the values of its mirror image 180 - C.
TEST(RealData, HalfCircleIesFilesConvertToTheWholeCircle) {
  if (!fs::is_directory(realdata / "ies")) GTEST_SKIP() << "skipped: no real data at " << realdata;
  for (const char* name : {"i026.ies", "i031.ies", "i037.ies", "i039.ies"}) {
    SCOPED_TRACE(name);
    ScratchFolder scratch;
    fs::copy_file(realdata / "ies" / name, scratch.path() / "in.ies");
    ASSERT_EQ(run_cli({"convert", "--quiet", "in.ies"}, scratch).status, 0);
    const auto records = records_of(testing_support::read_file(scratch.file("in.ies.ldt")));
    ASSERT_GT(records.size(), 42U);
    const long long nh =
        declared_horizontal_count(testing_support::read_file(scratch.file("in.ies")));
    const long long mc = std::stoll(records[3]);
    const long long ng = std::stoll(records[5]);
    EXPECT_EQ(std::stoll(records[2]), 0);
    EXPECT_EQ(mc, 2 * (nh - 1));
    std::vector<double> c;
    for (long long k = 0; k < mc; ++k) c.push_back(std::stod(records[42 + k]));
    EXPECT_LT(c.front(), 90.0);
    EXPECT_LT(c.back(), 360.0);
    EXPECT_TRUE(std::is_sorted(c.begin(), c.end()));
    EXPECT_EQ(std::adjacent_find(c.begin(), c.end()), c.end());
    const auto plane = [&](long long k) {
      const auto first = records.begin() + 42 + mc + ng + k * ng;
      return std::vector<std::string>(first, first + ng);
    };
    for (long long k = 0; k < mc; ++k) {
      double mirror = 180.0 - c[k];
      if (mirror < 0.0) mirror += 360.0;
      const auto at =
          std::find_if(c.begin(), c.end(), [&](double a) { return std::abs(a - mirror) < 0.006; });
      ASSERT_NE(at, c.end()) << "no mirror image of " << c[k];
      EXPECT_EQ(plane(k), plane(at - c.begin())) << "C" << c[k];
    }
  }
}

// A number member of a report's JSON object; empty for null.
std::optional<double> member(const std::string& json, const std::string& name) {
  const std::size_t at = json.find("\"" + name + "\": ");
  if (at == std::string::npos) {
    ADD_FAILURE() << "no member " << name;
    return std::nullopt;
  }
  const std::string value = json.substr(at + name.size() + 4, 24);
  if (value.rfind("null", 0) == 0) return std::nullopt;
  return std::stod(value);
}

// A report with a luminaire flux and every rating and class: files that end
// at gamma 90 are counted as the fill completes them.
void expect_flux_and_ratings(const std::string& json) {
  EXPECT_TRUE(member(json, "flux_lm").has_value());
  for (const char* rating : {"\"bug\": \"B", "\"cutoff\": \"", "\"intensity_class\": \""}) {
    EXPECT_NE(json.find(rating), std::string::npos) << rating;
  }
}

// Every real file reports (the two type B IES files as not type C), and a
// converted file says what its data says: its report has no note on its
// DFF (line 22) or LORL (line 23), and its luminaire flux is the IES file's
// within the rounding of the intensities to 0.01 cd/klm of line 26c (at
// most 0.005 cd/klm in any direction: 4 pi x 0.005 x 26c / 1000 lm) and of
// line 26c itself to 0.01 lm.
TEST(RealData, EveryFileReportsAndAConversionSaysWhatItsDataSays) {
  const auto ldt = files_of("ldt");
  const auto ies = files_of("ies");
  if (ldt.empty() || ies.empty()) GTEST_SKIP() << "skipped: no real data at " << realdata;
  for (const fs::path& file : ldt) {
    SCOPED_TRACE(file.filename().string());
    ScratchFolder scratch;
    const ProgramResult result = run_cli({"report", "--json", file.string()}, scratch);
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("\"error\": null"), std::string::npos);
    expect_flux_and_ratings(result.out);
  }
  int not_type_c = 0;
  for (const fs::path& file : ies) {
    SCOPED_TRACE(file.filename().string());
    ScratchFolder scratch;
    fs::copy_file(file, scratch.path() / "in.ies");
    const ProgramResult original = run_cli({"report", "--json", "in.ies"}, scratch);
    if (original.status == 1) {
      ++not_type_c;
      EXPECT_NE(original.out.find("\"error\": \"IES file should be type C photometry\""),
                std::string::npos);
      continue;
    }
    ASSERT_EQ(original.status, 0) << original.out << original.err;
    expect_flux_and_ratings(original.out);
    ASSERT_EQ(run_cli({"convert", "--quiet", "in.ies"}, scratch).status, 0);
    const ProgramResult converted = run_cli({"report", "--json", "in.ies.ldt"}, scratch);
    ASSERT_EQ(converted.status, 0) << converted.out << converted.err;
    EXPECT_EQ(converted.out.find("DFF (line 22)"), std::string::npos) << converted.out;
    EXPECT_EQ(converted.out.find("LORL (line 23)"), std::string::npos) << converted.out;
    const auto flux = member(original.out, "flux_lm");
    const auto converted_flux = member(converted.out, "flux_lm");
    const auto lamp_flux = member(converted.out, "lamp_flux_lm");
    ASSERT_TRUE(flux && converted_flux && lamp_flux);
    const double rounding =
        4 * std::numbers::pi * 0.005 * *lamp_flux / 1000.0 + std::abs(*flux) * 0.005 / *lamp_flux;
    EXPECT_NEAR(*converted_flux, *flux, rounding);
  }
  EXPECT_EQ(not_type_c, 2);
}

// The fields of RFC 4180 rows: quoted fields may hold commas, doubled
// quotes and line ends; each row ends CR LF.
std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (quoted) {
      if (c == '"' && k + 1 < text.size() && text[k + 1] == '"') {
        rows.back().back() += '"';
        ++k;
      } else if (c == '"') {
        quoted = false;
      } else {
        rows.back().back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') {
      rows.emplace_back(1);
      ++k;
    } else {
      rows.back().back() += c;
    }
  }
  if (rows.back() == std::vector<std::string>(1)) rows.pop_back();
  return rows;
}

// The whole real catalogue as one table in one call: a row per file, every
// type C and EULUMDAT file with a flux, a BUG rating and its classes.
TEST(RealData, TheWholeCatalogueAsCsvInOneCall) {
  std::vector<std::string> args{"report", "--csv"};
  for (const char* kind : {"ldt", "ies"}) {
    for (const fs::path& file : files_of(kind)) args.push_back(file.string());
  }
  if (args.size() == 2) GTEST_SKIP() << "skipped: no real data at " << realdata;
  ScratchFolder scratch;
  const ProgramResult result = run_cli(args, scratch);
  EXPECT_EQ(result.status, 1);  // the two type B files
  const auto rows = csv_rows(result.out);
  ASSERT_EQ(rows.size(), args.size() - 1);
  const std::vector<std::string>& header = rows.front();
  const auto column = [&](const std::string& name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  int refused = 0;
  for (std::size_t k = 1; k < rows.size(); ++k) {
    const std::vector<std::string>& row = rows[k];
    SCOPED_TRACE(row.front());
    ASSERT_EQ(row.size(), header.size());
    EXPECT_EQ(row.front(), args[k + 1]);
    if (!row[column("error")].empty()) {
      ++refused;
      EXPECT_EQ(row[column("error")], "IES file should be type C photometry");
      continue;
    }
    EXPECT_FALSE(row[column("flux_lm")].empty());
    EXPECT_EQ(row[column("bug")].size(), 8U) << row[column("bug")];
    EXPECT_FALSE(row[column("cutoff")].empty());
    EXPECT_FALSE(row[column("intensity_class")].empty());
    EXPECT_FALSE(row[column("cie_flux_code")].empty());
  }
  EXPECT_EQ(refused, 2);
}

// The codes of the findings in a check's JSON output, in order.
std::vector<std::string> codes_in(const std::string& json) {
  std::vector<std::string> codes;
  const std::string key = "\"code\": \"";
  for (std::size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1)) {
    const std::size_t start = at + key.size();
    codes.push_back(json.substr(start, json.find('"', start) - start));
  }
  return codes;
}

// Every real file is checked without a failure of the program, and the
// faults known in some of them are the findings.
TEST(RealData, EveryFileIsCheckedAndTheKnownFaultsAreFound) {
  const auto ldt = files_of("ldt");
  const auto ies = files_of("ies");
  if (ldt.empty() || ies.empty()) GTEST_SKIP() << "skipped: no real data at " << realdata;
  std::vector<fs::path> files = ldt;
  files.insert(files.end(), ies.begin(), ies.end());
  std::map<std::string, std::vector<std::string>> found;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    ScratchFolder scratch;
    const ProgramResult result = run_cli({"check", "--json", file.string()}, scratch);
    EXPECT_TRUE(result.status == 0 || result.status == 1) << result.status << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find("\"error\": null"), std::string::npos);
    found[file.filename().string()] = codes_in(result.out);
  }
  using Codes = std::vector<std::string>;
  // Values after the last intensity.
  EXPECT_EQ(found["l011.ldt"], Codes{"extra-values"});
  EXPECT_EQ(found["l017.ldt"], Codes{"extra-values"});
  // Heads whose DFF and LORL the intensities do not bear out.
  EXPECT_EQ(found["l013.ldt"], (Codes{"header-dff", "header-lorl"}));
  EXPECT_EQ(found["l046.ldt"], Codes{"header-dff"});
  // Type B: a note that the conversion needs type C, and nothing else.
  EXPECT_EQ(found["i015.ies"], Codes{"not-type-c"});
  EXPECT_EQ(found["i016.ies"], Codes{"not-type-c"});
}

}  // namespace
