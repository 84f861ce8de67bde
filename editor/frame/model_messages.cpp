// SPDX-License-Identifier: Apache-2.0
#include "editor/frame/model_messages.h"

#include <QCoreApplication>
#include <array>

#include "translations/filled_text.h"

namespace zelta::editor {

namespace {

// Each %s stands for a name or number the model fills in.
constexpr std::array kTemplates = {
    // The configuration and the document.
    QT_TRANSLATE_NOOP("Messages",
                      "ВНИМАНИЕ!\nОтсутствует конфигурационный файл \"Zelta.cfg\".\n"
                      "Будут использоваться значения по умолчанию!"),
    QT_TRANSLATE_NOOP("Messages", "ВНИМАНИЕ!\nОшибка в формате файла %s"),
    QT_TRANSLATE_NOOP("Messages",
                      "ВНИМАНИЕ!\nНеопределенный блок %s, не имеет прототипа в библиотеке!\n"
                      "Необходимо обновить библиотеку дополнительных блоков!\n"
                      "Блок будет удален из диаграммы на данный момент..."),
    QT_TRANSLATE_NOOP("Messages",
                      "ВНИМАНИЕ!\nОбнаружено несоответствие блока %s и его прототипа в библиотеке!\n"
                      "Будет произведена попытка восстановления диаграммы..."),
    QT_TRANSLATE_NOOP("Messages",
                      "ВНИМАНИЕ!\nВ переменной %s обнаружена ссылка на несуществующий блок!\n"
                      "Переменная будет удалена из диаграммы..."),
    QT_TRANSLATE_NOOP("Messages", "ВНИМАНИЕ!\nОшибка записи файла %s"),
    QT_TRANSLATE_NOOP("Messages", "Файл %s поврежден!"),
    // Editing.
    QT_TRANSLATE_NOOP("Messages", "ВНИМАНИЕ !\n\nИмя %s уже существует или недопустимо!"),
    QT_TRANSLATE_NOOP("Messages", "Невозможно добавить блок"),
    QT_TRANSLATE_NOOP("Messages", "Невозможно добавить вход"),
    QT_TRANSLATE_NOOP("Messages", "Невозможно добавить выход"),
    QT_TRANSLATE_NOOP("Messages", "Невозможно добавить константу"),
    QT_TRANSLATE_NOOP("Messages", "Блок %s типа %s будет удалён из диаграммы!"),
    QT_TRANSLATE_NOOP("Messages", "Блок %s будет удалён из диаграммы!"),
    QT_TRANSLATE_NOOP("Messages", "Вход %s будет удалён из диаграммы!"),
    QT_TRANSLATE_NOOP("Messages", "Константа %s будет удалена из диаграммы!"),
    QT_TRANSLATE_NOOP("Messages", "Выход %s будет удалён из диаграммы!"),
    QT_TRANSLATE_NOOP("Messages", "... и ещё %s элемент"),
    QT_TRANSLATE_NOOP("Messages", "... и ещё %s элемента"),
    QT_TRANSLATE_NOOP("Messages", "... и ещё %s элементов"),
    QT_TRANSLATE_NOOP("Messages", "ВНИМАНИЕ!\nНеизвестные типы блоков: %s\nВставка невозможна."),
    // The oscillograph and the debug plug-ins' results.
    QT_TRANSLATE_NOOP("Messages", "Критическая ошибка при загрузке модуля SCOPE.DLL"),
    QT_TRANSLATE_NOOP("Messages", "Ошибка при загрузке модуля отладки\nКод ошибки %s"),
    QT_TRANSLATE_NOOP("Messages", "Ошибка при запуске модуля отладки\nКод ошибки %s"),
    QT_TRANSLATE_NOOP("Messages", "Нет связи с контроллером !"),
    QT_TRANSLATE_NOOP("Messages", "Не указано расширение файла !"),
    QT_TRANSLATE_NOOP("Messages", "Пустой *.VIS файл !"),
    QT_TRANSLATE_NOOP("Messages", "Ошибка формата *.VIS файла !"),
    QT_TRANSLATE_NOOP("Messages", "Ошибка при открытии файла !"),
    QT_TRANSLATE_NOOP("Messages", "Y7 файл не загружен !"),
    QT_TRANSLATE_NOOP("Messages", "Неправильный номер входа !"),
    QT_TRANSLATE_NOOP("Messages", "Неправильное значение BOOL !"),
    QT_TRANSLATE_NOOP("Messages", "Неправильное значение INT !"),
    QT_TRANSLATE_NOOP("Messages", "Неправильное значение LREAL !"),
    QT_TRANSLATE_NOOP("Messages", "Неправильное значение TIME !"),
};

}  // namespace

// The model's text arrives as UTF-8 and is converted with fromStdString before lookup. It is
// matched against kTemplates, where each %s stands for the part the model filled in. A model text
// that changes wording in any other place is no longer covered by its template.
QString translated_message(const std::string& text) {
  // The context "Messages" must be the same as in every QT_TRANSLATE_NOOP mark above, or the
  // lookup misses the translations extracted from kTemplates.
  return translations::translated_filled("Messages", kTemplates, QString::fromStdString(text));
}

}  // namespace zelta::editor
