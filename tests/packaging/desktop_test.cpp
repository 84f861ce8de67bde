// SPDX-License-Identifier: Apache-2.0
// Desktop integration as installed: valid desktop entries whose programs and
// icons are there, icons that draw, and file types that the desktop's own
// tools register, so that a double click on a scheme opens the editor.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdlib>
#include <set>

#include "tests/packaging/installed_tree.h"

namespace zelta::packaging {
namespace {

namespace fs = std::filesystem;

// Installed paths under the tree's usr folder.
class InstalledDesktop : public InstalledTreeTest {
 protected:
  fs::path applications() const { return tree_.usr() / "share/applications"; }
  fs::path icons(const char* context) const { return tree_.usr() / "share/icons/hicolor/scalable" / context; }
};

// The value of KEY= in the desktop entry's text.
std::string entry_value(const std::string& text, const std::string& key) {
  const std::size_t at = text.find("\n" + key + "=");
  if (at == std::string::npos) return {};
  const std::size_t start = at + key.size() + 2;
  return text.substr(start, text.find('\n', start) - start);
}

TEST_F(InstalledDesktop, EntriesAreValidAndNameInstalledProgramsAndIcons) {
  for (const std::string& program : built_desktop_programs()) {
    SCOPED_TRACE(program);
    const fs::path entry = applications() / (program + ".desktop");
    // The validator must exit 0 and print nothing on stdout, so any message it writes there fails
    // the test.
    const Outcome validate = run_clean(tree_.root(), "desktop-file-validate '" + entry.string() + "'");
    EXPECT_EQ(validate.exit_code, 0) << validate.out << validate.err;
    EXPECT_EQ(validate.out, "");
    const std::string text = read_text(entry);
    // Exec must be the program followed by %f, so the program is given the one file that was
    // opened.
    EXPECT_EQ(entry_value(text, "Exec"), program + " %f");
    EXPECT_TRUE(fs::is_regular_file(tree_.program(program)));
    // The Icon key names an svg under the apps icons.
    EXPECT_TRUE(fs::is_regular_file(icons("apps") / (entry_value(text, "Icon") + ".svg")));
    // Russian and English texts.
    EXPECT_NE(entry_value(text, "GenericName"), "");
    EXPECT_NE(entry_value(text, "GenericName[ru]"), "");
    EXPECT_NE(entry_value(text, "Comment[ru]"), "");
  }
}

TEST_F(InstalledDesktop, FileTypesAreRegisteredAndOpenInTheirPrograms) {
  const fs::path mime = tree_.usr() / "share/mime";
  // Builds globs2 from the installed type definitions; any "Error" or "error" on stderr fails the
  // test even when the exit code is 0.
  const Outcome database = run_clean(tree_.root(), "update-mime-database -V '" + mime.string() + "'");
  ASSERT_EQ(database.exit_code, 0) << database.err;
  EXPECT_EQ(database.err.find("rror"), std::string::npos) << database.err;
  const std::string globs = read_text(mime / "globs2");
  // globs2 lines have the form weight:type:glob, so the search starts at the colon and leaves the
  // weight free.
  EXPECT_NE(globs.find(":application/x-zelta-scheme:*.y7\n"), std::string::npos) << globs;
  EXPECT_NE(globs.find(":text/x-zelta-algorithm:*.a1\n"), std::string::npos) << globs;
  for (const char* type : {"application-x-zelta-scheme", "text-x-zelta-algorithm"}) {
    EXPECT_TRUE(fs::is_regular_file(icons("mimetypes") / (std::string(type) + ".svg"))) << type;
  }

  // Builds mimeinfo.cache from the MimeType keys of the installed entries.
  const Outcome desktop = run_clean(tree_.root(), "update-desktop-database '" + applications().string() + "'");
  ASSERT_EQ(desktop.exit_code, 0) << desktop.err;
  const std::string cache = read_text(applications() / "mimeinfo.cache");
  struct Case {
    const char* program;
    const char* line;
  } cases[] = {
      {"zelta", "\napplication/x-zelta-scheme=zelta.desktop;\n"},
      {"bxewin", "\ntext/x-zelta-algorithm=bxewin.desktop;\n"},
  };
  for (const Case& c : cases) {
    // Only programs that were built are checked.
    if (!is_built(built_desktop_programs(), c.program)) continue;
    EXPECT_NE(cache.find(c.line), std::string::npos) << cache;
  }
}

TEST_F(InstalledDesktop, IconsDrawAtMenuAndListSizes) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // argc and argv must outlive the application; the name sits in a writable array because argv
  // holds char pointers.
  int argc = 1;
  char name[] = "packaging_test";
  char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);
  std::vector<fs::path> files;
  for (const std::string& program : built_desktop_programs()) files.push_back(icons("apps") / (program + ".svg"));
  files.push_back(icons("mimetypes") / "application-x-zelta-scheme.svg");
  files.push_back(icons("mimetypes") / "text-x-zelta-algorithm.svg");
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    QSvgRenderer renderer(QString::fromStdString(file.string()));
    ASSERT_TRUE(renderer.isValid());
    // Every icon is drawn on a 48 by 48 canvas, whatever size it is rendered at.
    EXPECT_EQ(renderer.defaultSize(), QSize(48, 48));
    for (const int size : {16, 48, 128}) {
      QImage image(size, size, QImage::Format_ARGB32);
      // The image starts transparent, so only painted pixels become opaque; render scales the icon
      // to fill the whole image.
      image.fill(Qt::transparent);
      QPainter painter(&image);
      renderer.render(&painter);
      painter.end();
      // At least a third of the square is covered, in more than one colour.
      int covered = 0;
      std::set<QRgb> colours;
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
          // Only fully opaque pixels count, so half-covered edge pixels are ignored.
          if (qAlpha(image.pixel(x, y)) == 255) {
            ++covered;
            colours.insert(image.pixel(x, y));
          }
        }
      }
      // Integer division: at 16 pixels the limit is 256 / 3 = 85, so at least 86 pixels must be
      // opaque.
      EXPECT_GT(covered, size * size / 3) << size;
      // At least two distinct opaque colours, so a single flat shape fails.
      EXPECT_GE(colours.size(), 2u) << size;
    }
  }
}

}  // namespace
}  // namespace zelta::packaging
