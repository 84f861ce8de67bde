// SPDX-License-Identifier: Apache-2.0
#include "translations/filled_text.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace zelta::translations {

namespace {

const QString kHole = QStringLiteral("%s");

// The template as a pattern: its text literally, each hole a group that
// stays within one line.
QRegularExpression pattern_of(const QString& text) {
  // Splitting "Блок %s типа %s" on the hole gives "Блок ", " типа " and "". Each piece is escaped
  // so that regex characters in the text match literally, and the anchored pattern must cover the
  // whole text.
  QStringList pieces = text.split(kHole);
  for (QString& piece : pieces) piece = QRegularExpression::escape(piece);
  return QRegularExpression(QRegularExpression::anchoredPattern(pieces.join(QStringLiteral("(.*)"))));
}

QString filled(QString text, const QStringList& pieces) {
  qsizetype from = 0;
  for (const QString& piece : pieces) {
    // The search resumes after the piece just inserted, so a piece that itself contains "%s" is
    // not filled again. Surplus pieces are dropped, and holes left without a piece keep "%s".
    const qsizetype at = text.indexOf(kHole, from);
    if (at < 0) break;
    text.replace(at, kHole.size(), piece);
    from = at + piece.size();
  }
  return text;
}

// Templates with the most fixed text first, so that "Блок %s типа %s" is
// tried before "Блок %s" would swallow it.
std::vector<const char*> by_fixed_text(std::span<const char* const> templates) {
  std::vector<const char*> sorted(templates.begin(), templates.end());
  // Fixed text is what remains once the holes are removed: "Блок %s типа %s" keeps 11 characters
  // and "Блок %s" keeps 5, so the longer template sorts first. The stable sort keeps the given
  // order among ties.
  const auto fixed = [](const char* t) { return QString::fromUtf8(t).remove(kHole).size(); };
  std::stable_sort(sorted.begin(), sorted.end(), [&](const char* a, const char* b) { return fixed(a) > fixed(b); });
  return sorted;
}

bool translate_whole(const char* context, const std::vector<const char*>& templates, const QString& text,
                     QString& out) {
  for (const char* source : templates) {
    // The first template in sorted order whose pattern matches wins, and the pattern is rebuilt
    // for each template on each call.
    const QRegularExpressionMatch match = pattern_of(QString::fromUtf8(source)).match(text);
    if (!match.hasMatch()) continue;
    // Capture 0 is the whole match, so it is removed; what remains are the hole texts in template
    // order.
    QStringList pieces = match.capturedTexts();
    pieces.removeFirst();
    // The untranslated template is the lookup key. With no translation loaded it comes back
    // unchanged, so the text is rebuilt as it was.
    out = filled(QCoreApplication::translate(context, source), pieces);
    return true;
  }
  return false;
}

}  // namespace

QString translated_filled(const char* context, std::span<const char* const> templates, const QString& text) {
  const std::vector<const char*> sorted = by_fixed_text(templates);
  QString out;
  if (translate_whole(context, sorted, text, out)) return out;
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines) {
    QString translated;
    if (translate_whole(context, sorted, line, translated)) line = translated;
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace zelta::translations
