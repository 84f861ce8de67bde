// SPDX-License-Identifier: Apache-2.0
// The English catalogues are complete: lupdate, run over the sources into a
// copy of each, finds no text without its English, and every translation
// keeps the placeholders its source fills in.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One translatable text from a .ts catalogue, with the context it sits in.
struct Message {
  QString context;
  QString source;
  QString translation;
  QString type;  // "", "unfinished", "vanished" or "obsolete"
};

// Reads the catalogue as a stream. Each <name> sets the context for the messages after it, and
// each <message> starts a fresh entry. The entry is stored when its <translation> is read, so a
// message without one is dropped. A file that cannot be opened gives an empty list, which
// expect_complete then fails as holding no texts.
std::vector<Message> read_catalogue(const QString& path) {
  std::vector<Message> messages;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return messages;
  QXmlStreamReader xml(&file);
  QString context;
  Message message;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const auto name = xml.name();
    if (name == QLatin1String("name")) {
      context = xml.readElementText();
    } else if (name == QLatin1String("message")) {
      message = Message{context, {}, {}, {}};
    } else if (name == QLatin1String("source")) {
      message.source = xml.readElementText();
    } else if (name == QLatin1String("translation")) {
      message.type = xml.attributes().value(QLatin1String("type")).toString();
      message.translation = xml.readElementText();
      messages.push_back(message);
    }
  }
  // This records a test failure but still returns what was read, so the caller's checks run on it
  // too.
  EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
  return messages;
}

// "%1", "%s" and the like, sorted, as the code fills them in.
QStringList placeholders(const QString& text) {
  // Only one digit is taken after "%", so "%10" counts as "%1". Sorting lets a translation reorder
  // pieces: "%2 of %1" and "%1 ... %2" give the same list.
  static const QRegularExpression pattern(QStringLiteral("%(\\d|s)"));
  QStringList found;
  for (const QRegularExpressionMatch& match : pattern.globalMatch(text)) found << match.captured();
  found.sort();
  return found;
}

struct Catalogue {
  QString name;
  QStringList folders;
};

std::vector<Catalogue> catalogues() {
  std::vector<Catalogue> list;
  // ZELTA_CATALOGUES holds entries such as "name:folder,folder" joined by "|". Each name becomes a
  // catalogue, and its folders are the ones handed to lupdate.
  for (const QString& entry : QString::fromUtf8(ZELTA_CATALOGUES).split(QLatin1Char('|'))) {
    const QStringList parts = entry.split(QLatin1Char(':'));
    list.push_back({parts[0], parts[1].split(QLatin1Char(','))});
  }
  return list;
}

QString source_dir() {
  const char* dir = std::getenv("ZELTA_SOURCE_DIR");
  // An unset variable gives an empty string, which both tests refuse before they build any paths.
  return QString::fromUtf8(dir ? dir : "");
}

// Texts that are vanished or obsolete are skipped. Every other text needs a finished, non-empty
// translation with the same placeholders, and at least one such text must exist.
void expect_complete(const std::vector<Message>& messages, const QString& what) {
  int live = 0;
  for (const Message& m : messages) {
    if (m.type == QLatin1String("vanished") || m.type == QLatin1String("obsolete")) continue;
    ++live;
    const std::string where = what.toStdString() + " [" + m.context.toStdString() + "] " + m.source.toStdString();
    EXPECT_NE(m.type, QLatin1String("unfinished")) << where;
    EXPECT_FALSE(m.translation.isEmpty()) << where;
    EXPECT_EQ(placeholders(m.translation), placeholders(m.source)) << where;
  }
  EXPECT_GT(live, 0) << what.toStdString() << " holds no texts";
}

TEST(Catalogues, EveryTextInTheTreeHasItsEnglish) {
  ASSERT_FALSE(source_dir().isEmpty());
  for (const Catalogue& catalogue : catalogues()) {
    expect_complete(read_catalogue(source_dir() + "/translations/" + catalogue.name + "_en.ts"),
                    catalogue.name + "_en.ts");
  }
}

TEST(Catalogues, LupdateFindsNoTextMissingFromThem) {
  ASSERT_FALSE(source_dir().isEmpty());
  for (const Catalogue& catalogue : catalogues()) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString copy = temp.filePath(catalogue.name + "_en.ts");
    ASSERT_TRUE(QFile::copy(source_dir() + "/translations/" + catalogue.name + "_en.ts", copy));
    // The copy is made readable and writable by its owner, whatever permissions it came with, so
    // that lupdate can rewrite it.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QProcess lupdate;
    lupdate.setWorkingDirectory(source_dir());
    // lupdate scans the catalogue's folders from the source tree into the copy. A text it finds
    // that the catalogue lacks is added as unfinished, with no translation, and expect_complete
    // then fails on it.
    lupdate.start(QString::fromUtf8(LUPDATE),
                  QStringList{"-silent", "-locations", "none", "-source-language", "ru", "-target-language", "en"} +
                      catalogue.folders + QStringList{"-ts", copy});
    // -1 waits with no time limit.
    ASSERT_TRUE(lupdate.waitForFinished(-1));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    expect_complete(read_catalogue(copy), catalogue.name + "_en.ts after lupdate");
  }
}

}  // namespace
