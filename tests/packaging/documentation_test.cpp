// SPDX-License-Identifier: Apache-2.0
// The documentation as installed: a manual page for every program, gzipped as
// Debian wants it, formatting cleanly and pointing only at installed pages,
// and the copyright file in Debian's machine-readable format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tests/packaging/installed_tree.h"

namespace zelta::packaging {
namespace {

namespace fs = std::filesystem;

class InstalledDocumentation : public InstalledTreeTest {
 protected:
  // The page's roff source, as man reads it.
  std::string source(const fs::path& page) const { return run_clean(tree_.root(), "zcat '" + page.string() + "'").out; }
};

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

TEST_F(InstalledDocumentation, EveryProgramHasAPageGzippedReproduciblyThatFormatsCleanly) {
  for (const std::string& program : built_programs()) {
    SCOPED_TRACE(program);
    const fs::path page = tree_.manual_page(program);
    if (!fs::is_regular_file(page)) {
      ADD_FAILURE() << "no " << page;
      continue;
    }
    // gzip -9n: the gzip magic with deflate, neither file name (flag 0x08)
    // nor time stored, and the mark of the best compression.
    const std::string bytes = read_text(page);
    ASSERT_GE(bytes.size(), 10u);
    EXPECT_EQ(bytes.substr(0, 3), std::string("\x1f\x8b\x08", 3));
    EXPECT_EQ(bytes[3] & 0x08, 0) << "the file name is stored";
    EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << "a time is stored";
    EXPECT_EQ(bytes[8], 2) << "not compressed with -9";
    EXPECT_EQ(run_clean(tree_.root(), "gzip -t '" + page.string() + "'").exit_code, 0);

    const Outcome format = run_clean(tree_.root(), "zcat '" + page.string() + "' | groff -t -man -Tutf8 -ww -z");
    EXPECT_EQ(format.exit_code, 0);
    EXPECT_EQ(format.err, "");
    std::string text = source(page);
    // A first line '\" t asks man to run a preprocessor (tbl) before the title.
    if (text.starts_with("'\\\" ")) text.erase(0, text.find('\n') + 1);
    EXPECT_EQ(text.rfind(".TH " + upper(program) + " 1 ", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("\n.SH NAME\n" + program + " \\- "), std::string::npos);
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(tree_.manual_folder())) {
    EXPECT_EQ(entry.path().extension().string(), ".gz") << entry.path();
  }
}

// The options a text names: "-x" for a short option, "--word" for a long one.
std::set<std::string> options_named(const std::string& text) {
  static const std::regex option(R"((^|[\s\[|,(])(--[a-z][a-z0-9-]*|-[A-Za-z]))");
  std::set<std::string> out;
  for (std::sregex_iterator i(text.begin(), text.end(), option), end; i != end; ++i) out.insert((*i)[2]);
  return out;
}

// A manual page's source as text: escapes of dashes and fonts removed.
std::string page_text(const std::string& source) {
  return std::regex_replace(std::regex_replace(source, std::regex(R"(\\f[BIRP])"), ""), std::regex(R"(\\-)"), "-");
}

TEST_F(InstalledDocumentation, PagesNameEveryOptionOfTheUsage) {
  struct Case {
    const char* program;
    const char* usage_arguments;  // what makes the program print its usage
    bool has_options;
  } cases[] = {
      {"y7dump", "-h", true},  {"y7sim", "-h", true},  {"y7comp", "", true},      {"y7make", "", false},
      {"sg2conv", "-h", true}, {"y7ctl", "-h", true},  {"zelta-cli", "-h", true}, {"zelta", "-h", true},
      {"bxewin", "-h", true},  {"y7send", "-h", true}, {"y7test", "-h", true},
  };
  for (const std::string& program : built_programs()) {
    EXPECT_TRUE(std::any_of(std::begin(cases), std::end(cases), [&](const Case& c) { return c.program == program; }))
        << program << " has no case here";
  }
  for (const Case& c : cases) {
    if (!is_built(built_programs(), c.program)) continue;
    SCOPED_TRACE(c.program);
    const Outcome usage = run_clean(tree_.root(), tree_.program(c.program).string() + " " + c.usage_arguments);
    const std::set<std::string> in_usage = options_named(usage.out + usage.err);
    EXPECT_EQ(!in_usage.empty(), c.has_options) << usage.out << usage.err;
    const std::set<std::string> in_page = options_named(page_text(source(tree_.manual_page(c.program))));
    for (const std::string& option : in_usage) EXPECT_TRUE(in_page.count(option)) << option;
  }
}

TEST_F(InstalledDocumentation, SeeAlsoNamesOnlyInstalledPages) {
  static const std::regex see_also(R"(\n\.SH "?SEE ALSO"?\n)");
  static const std::regex reference(R"(([A-Za-z0-9_.+-]+) ?\(([1-9])\))");
  int references = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(tree_.manual_folder())) {
    SCOPED_TRACE(entry.path().filename().string());
    const std::string text = page_text(source(entry.path()));
    std::smatch section;
    if (!std::regex_search(text, section, see_also)) continue;
    const std::string rest = section.suffix().str();
    const std::string list = rest.substr(0, rest.find("\n.SH"));
    for (std::sregex_iterator i(list.begin(), list.end(), reference), end; i != end; ++i, ++references) {
      const std::string name = (*i)[1];
      const std::string number = (*i)[2];
      const fs::path page = tree_.usr() / "share/man" / ("man" + number) / (name + "." + number + ".gz");
      EXPECT_TRUE(fs::is_regular_file(page)) << name << "(" << number << ") is not installed";
    }
  }
  EXPECT_GT(references, 0);
}

// A control file paragraph: field name to value, continuation lines joined
// with line feeds (a line of "." stands for an empty one).
using Paragraph = std::map<std::string, std::string>;

std::vector<Paragraph> paragraphs(const std::string& text) {
  std::vector<Paragraph> out;
  std::istringstream lines(text);
  std::string field;
  bool in_paragraph = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) {
      in_paragraph = false;
      field.clear();
      continue;
    }
    if (!in_paragraph) out.emplace_back();
    in_paragraph = true;
    if (line[0] == ' ' || line[0] == '\t') {
      if (field.empty()) {
        ADD_FAILURE() << "a continuation line opens a paragraph: " << line;
        continue;
      }
      const std::size_t start = line.find_first_not_of(" \t");
      const std::string more = start == std::string::npos ? std::string() : line.substr(start);
      out.back()[field] += "\n" + (more == "." ? std::string() : more);
      continue;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) {
      ADD_FAILURE() << "not a field: " << line;
      continue;
    }
    field = line.substr(0, colon);
    const std::size_t value = line.find_first_not_of(" \t", colon + 1);
    EXPECT_EQ(out.back().count(field), 0u) << field << " twice in a paragraph";
    out.back()[field] = value == std::string::npos ? std::string() : line.substr(value);
  }
  return out;
}

std::string first_line(const std::string& value) { return value.substr(0, value.find('\n')); }

TEST_F(InstalledDocumentation, CopyrightIsInDebiansMachineReadableFormat) {
  const fs::path file = tree_.documentation() / "copyright";
  ASSERT_TRUE(fs::is_regular_file(file));
  const std::vector<Paragraph> all = paragraphs(read_text(file));
  ASSERT_GE(all.size(), 2u);
  const Paragraph& header = all.front();
  EXPECT_EQ(header.count("Format") ? header.at("Format") : "",
            "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");
  EXPECT_EQ(header.count("Upstream-Name") ? header.at("Upstream-Name") : "", "zelta");

  // Standalone licence paragraphs: short name to text.
  std::map<std::string, std::string> licence_texts;
  for (const Paragraph& paragraph : all) {
    if (!paragraph.count("Files") && paragraph.count("License")) {
      const std::string& licence = paragraph.at("License");
      licence_texts[first_line(licence)] = licence.substr(first_line(licence).size());
    }
  }
  bool covers_all = false;
  for (const Paragraph& paragraph : all) {
    if (!paragraph.count("Files")) continue;
    SCOPED_TRACE(paragraph.at("Files"));
    covers_all |= paragraph.at("Files") == "*";
    EXPECT_NE(paragraph.count("Copyright") ? paragraph.at("Copyright") : "", "");
    ASSERT_TRUE(paragraph.count("License"));
    const std::string& licence = paragraph.at("License");
    const std::string name = first_line(licence);
    EXPECT_NE(name, "");
    // The licence's text follows its name, here or in a paragraph of its own.
    const std::string text = licence.size() > name.size() ? licence.substr(name.size()) : licence_texts[name];
    EXPECT_NE(text.find_first_not_of("\n"), std::string::npos) << "no text for the licence " << name;
  }
  EXPECT_TRUE(covers_all) << "no paragraph for Files: *";
}

}  // namespace
}  // namespace zelta::packaging
