// SPDX-License-Identifier: Apache-2.0
// bxewin: the window, or with --translate the translation alone.
#include <QApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "boolexpr/app/main_window.h"
#include "boolexpr/model/editor_view.h"
#include "boolexpr/model/translate_command.h"
#include "editor/view/font.h"
#include "platform/file_size_signal.h"
#include "platform/program_path.h"
#include "platform/version.h"
#include "translations/program_language.h"
#include "translations/translators.h"

namespace {

constexpr char kUsage[] =
    "usage: bxewin [--lang en|ru] [FILE.a1]        the window, with FILE.a1 open\n"
    "       bxewin --translate FILE.a1 [-o DIR]    write NAME.y7 into DIR (default: the current folder)\n"
    "       bxewin -h | --help | --version\n";

// A console run prints only what is its own: Qt's remarks about the
// missing desktop are dropped, its errors kept.
void qt_errors_only(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << "bxewin: " << text.toStdString() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  zelta::platform::ignore_file_size_signal();
  namespace tr = zelta::translations;
  const tr::LanguageOption language = tr::take_language_option(argc, argv);
  if (!language.ok) {
    std::cerr << kUsage;
    return 2;
  }
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (!arguments.empty() && arguments[0] == "--translate") {
    // Texts are measured with the editor's font, which needs an application
    // object; a console run has no display, the offscreen platform serves.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qInstallMessageHandler(qt_errors_only);
    QGuiApplication application(argc, argv);
    return zelta::bxe::run_translate_command({arguments.begin() + 1, arguments.end()},
                                             zelta::view::FontMeasure(zelta::bxe::kViewCell), std::cout, std::cerr);
  }
  if (!arguments.empty() && (arguments[0] == "-h" || arguments[0] == "--help")) {
    std::cout << kUsage;
    return 0;
  }
  if (!arguments.empty() && arguments[0] == "--version") {
    std::cout << "bxewin " << zelta::kVersion << "\n";
    return 0;
  }
  QApplication application(argc, argv);
  const std::string program_directory = zelta::platform::program_directory();
  tr::install_translations(application, tr::program_language(language.value, program_directory), program_directory,
                           "bxewin");
  zelta::bxe::QtUser user;
  zelta::bxe::MainWindow window(user, QApplication::applicationDirPath() + "/y7send");
  user.set_parent(&window);
  window.resize(640, 420);
  window.show();
  if (arguments.size() == 1) window.open(QString::fromStdString(arguments[0]));
  return application.exec();
}
