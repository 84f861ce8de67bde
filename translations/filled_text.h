// SPDX-License-Identifier: Apache-2.0
// Texts a model composes from a template and names, translated in the window:
// the model stays free of Qt and keeps handing out its own texts.
#pragma once

#include <QString>
#include <span>

namespace zelta::translations {

// TEXT translated in CONTEXT when it is one of TEMPLATES with each %s filled
// in: the template's translation with the same pieces filled in, in order.
// A text no template covers whole is taken line by line; a line no template
// covers stays as it is, so that with no translation loaded nothing changes.
QString translated_filled(const char* context, std::span<const char* const> templates, const QString& text);

}  // namespace zelta::translations
