// SPDX-License-Identifier: Apache-2.0
// zelta: the diagram editor.
#include <QApplication>
#include <QSettings>
#include <cstdio>
#include <cstring>

#include "editor/document/document.h"
#include "editor/document/project_types.h"
#include "editor/frame/frame_messages.h"
#include "editor/frame/main_frame.h"
#include "editor/frame/scope_library.h"
#include "platform/file_size_signal.h"
#include "platform/package_file.h"
#include "platform/program_path.h"
#include "platform/version.h"
#include "translations/program_language.h"
#include "translations/translators.h"

namespace {

constexpr char kUsage[] = "usage: zelta [--lang en|ru] [FILE.y7]\n";

}  // namespace

int main(int argc, char** argv) {
  zelta::platform::ignore_file_size_signal();
  // --version and --help are found at any position and answered before the QApplication is made.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("zelta %s\n", zelta::kVersion);
      return 0;
    }
    if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  namespace tr = zelta::translations;
  // A bad --lang option prints the usage to stderr and exits with code 2.
  const tr::LanguageOption language = tr::take_language_option(argc, argv);
  if (!language.ok) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
  QApplication::setApplicationName(QStringLiteral("Zelta"));
  const QStringList args = QApplication::arguments();
  // The first argument is the program, so more than one further argument prints the usage and
  // exits with code 2.
  if (args.size() > 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  using namespace zelta::editor;
  const std::string program_directory = zelta::platform::program_directory();
  // No parent is set until the frame exists, so boxes shown before that appear without a parent
  // window.
  BoxMessages messages;
  ScopeLibrary scope;
  Document doc(messages, &scope);
  // An installed editor keeps its configuration and scope.so in the package's
  // library folder; a build tree keeps them beside the program.
  tr::install_translations(app, tr::program_language(language.value, program_directory), program_directory, "zelta");
  const ConfigPlaces places = config_places(program_directory);
  doc.config = read_config(places, messages);
  const std::string project_scheme = args.size() == 2 ? args[1].toStdString() : std::string();
  // The file named on the command line, or an empty string, is handed to the block type build as
  // the project scheme.
  build_block_types(doc.prototypes, doc.config, program_directory, project_scheme, messages);

  // Without the scope library the editor shows the error and exits with code 1.
  if (!scope.load(zelta::platform::find_package_file(program_directory, kScopeFileName))) {
    messages.show(kScopeLoadError, MessageIcon::stop);
    return 1;
  }
  // The default QSettings constructor uses the organization and application names set above, so
  // those names must be set first.
  QSettings settings;
  FrameSetup setup;
  setup.program_directory = QString::fromStdString(program_directory);
  setup.settings = &settings;
  setup.messages = &messages;
  setup.scope = &scope;
  setup.config_places = places;
  setup.project_scheme = QString::fromStdString(project_scheme);
  CMainFrame frame(doc, setup);
  messages.set_parent(&frame);
  // A file named on the command line that fails to open ends the program with code 1 before any
  // window is shown.
  if (args.size() == 2 && !frame.openFile(args[1])) return 1;
  frame.showAsLeft();
  return QApplication::exec();
}
