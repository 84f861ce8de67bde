<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>Debug</name>
    <message>
        <source>Итерация</source>
        <translation>Iteration</translation>
    </message>
    <message>
        <source>Всего</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Параметры модуля отладки</source>
        <translation>Debug Module Settings</translation>
    </message>
    <message>
        <source>Отладка</source>
        <translation>Debug</translation>
    </message>
    <message>
        <source>Подгружаемый модуль</source>
        <translation>Plug-in module</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Дополнительные параметры</source>
        <translation>Extra parameters</translation>
    </message>
    <message>
        <source>Имя модуля и версия</source>
        <translation>Module name and version</translation>
    </message>
    <message>
        <source>Значение входа</source>
        <translation>Input Value</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Внешние программы обработки</source>
        <translation>External Programs</translation>
    </message>
    <message>
        <source>Выполнить</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Имя программы обработчика:</source>
        <translation>Program name:</translation>
    </message>
    <message>
        <source>Строка запуска:</source>
        <translation>Command line:</translation>
    </message>
    <message>
        <source>Вставить новый блок</source>
        <translation>Insert Block</translation>
    </message>
    <message>
        <source>Набор встроенных функций</source>
        <translation>Built-in functions</translation>
    </message>
    <message>
        <source>Библиотечные функциональные блоки</source>
        <translation>Library function blocks</translation>
    </message>
    <message>
        <source>Блоки текущего проекта</source>
        <translation>Project blocks</translation>
    </message>
    <message>
        <source>Список блоков</source>
        <translation>Blocks</translation>
    </message>
    <message>
        <source>Имя блока:</source>
        <translation>Block name:</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Вставить новый вход/выход/константу</source>
        <translation>Insert Input, Output or Constant</translation>
    </message>
    <message>
        <source>Вход</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Константа</source>
        <translation>Constant</translation>
    </message>
    <message>
        <source>Имя:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Тип:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>Зарезервированное слово: так называется тип данных или блока</source>
        <translation>Reserved word: the name of a data or block type</translation>
    </message>
    <message>
        <source>Такое имя в схеме уже есть</source>
        <translation>The diagram already has this name</translation>
    </message>
    <message>
        <source>Недопустимое имя: буквы, цифры и _, первой не цифра</source>
        <translation>Invalid name: letters, digits and _, not starting with a digit</translation>
    </message>
    <message>
        <source>Текущий проект</source>
        <translation>Current Project</translation>
    </message>
    <message>
        <source>Название проекта:</source>
        <translation>Project name:</translation>
    </message>
    <message>
        <source>Используемые библиотеки</source>
        <translation>Libraries used</translation>
    </message>
    <message>
        <source>Файлы проекта</source>
        <translation>Project files</translation>
    </message>
    <message>
        <source>Добавить ...</source>
        <translation>Add...</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>О программе Zelta</source>
        <translation>About Zelta</translation>
    </message>
    <message>
        <source>Редактор схем на языке FBD (IEC 61131-3)</source>
        <translation>FBD diagram editor (IEC 61131-3)</translation>
    </message>
    <message>
        <source>Координаты:</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>Тип блока:</source>
        <translation>Block type:</translation>
    </message>
    <message>
        <source>Инверсная связь</source>
        <translation>Inverted link</translation>
    </message>
    <message>
        <source>Имя входа:</source>
        <translation>Input name:</translation>
    </message>
    <message>
        <source>Тип входа:</source>
        <translation>Input type:</translation>
    </message>
    <message>
        <source>Всего входов:</source>
        <translation>Number of inputs:</translation>
    </message>
    <message>
        <source>Переменная</source>
        <translation>Variable</translation>
    </message>
    <message>
        <source>Имя выхода:</source>
        <translation>Output name:</translation>
    </message>
    <message>
        <source>Тип выхода:</source>
        <translation>Output type:</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Параметры блока</source>
        <translation>Block Properties</translation>
    </message>
    <message>
        <source>Основные</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Входы</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>Выходы</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <source>Параметры входа</source>
        <translation>Input Properties</translation>
    </message>
    <message>
        <source>Параметры константы</source>
        <translation>Constant Properties</translation>
    </message>
    <message>
        <source>Параметры выхода</source>
        <translation>Output Properties</translation>
    </message>
</context>
<context>
    <name>MainFrame</name>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Сохранить как</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Схема скопирована в папку обмена</source>
        <translation>Diagram copied to the clipboard</translation>
    </message>
    <message>
        <source>Найти</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Имя или тип блока:</source>
        <translation>Name or block type:</translation>
    </message>
    <message>
        <source>«%1» не найдено</source>
        <translation>&quot;%1&quot; not found</translation>
    </message>
    <message>
        <source>Сохранить изменения в %1?</source>
        <translation>Save changes to %1?</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Новый</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Открыть...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>&amp;Сохранить</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Сохранить &amp;как...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>Создать проект...</source>
        <translation>New Project...</translation>
    </message>
    <message>
        <source>Открыть проект...</source>
        <translation>Open Project...</translation>
    </message>
    <message>
        <source>Закрыть проект...</source>
        <translation>Close Project...</translation>
    </message>
    <message>
        <source>&amp;Печать...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>Предварительный просмотр</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>Настройка печати...</source>
        <translation>Print Setup...</translation>
    </message>
    <message>
        <source>В&amp;ыход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Правка</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Отменить</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Вернуть</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>&amp;Удалить</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>&amp;Свойства</source>
        <translation>P&amp;roperties</translation>
    </message>
    <message>
        <source>Скопировать в папку обмена</source>
        <translation>Copy Diagram to Clipboard</translation>
    </message>
    <message>
        <source>Выделить все</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Копировать элементы</source>
        <translation>Copy Elements</translation>
    </message>
    <message>
        <source>Вырезать элементы</source>
        <translation>Cut Elements</translation>
    </message>
    <message>
        <source>Вставить элементы</source>
        <translation>Paste Elements</translation>
    </message>
    <message>
        <source>&amp;Найти...</source>
        <translation>&amp;Find...</translation>
    </message>
    <message>
        <source>Найти &amp;далее</source>
        <translation>Find &amp;Next</translation>
    </message>
    <message>
        <source>&amp;Вставить</source>
        <translation>&amp;Insert</translation>
    </message>
    <message>
        <source>&amp;Блок</source>
        <translation>&amp;Block</translation>
    </message>
    <message>
        <source>&amp;Вход/Выход</source>
        <translation>&amp;Input/Output</translation>
    </message>
    <message>
        <source>В&amp;ид</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Панель инструментов</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>Панель статуса</source>
        <translation>Status Bar</translation>
    </message>
    <message>
        <source>Подписи под кнопками</source>
        <translation>Button Labels</translation>
    </message>
    <message>
        <source>Панель отладки</source>
        <translation>Debug Bar</translation>
    </message>
    <message>
        <source>Панель проекта</source>
        <translation>Project Bar</translation>
    </message>
    <message>
        <source>Панель консоли</source>
        <translation>Console Bar</translation>
    </message>
    <message>
        <source>Панель осциллографа</source>
        <translation>Oscilloscope Bar</translation>
    </message>
    <message>
        <source>Показать сетку</source>
        <translation>Show Grid</translation>
    </message>
    <message>
        <source>Значения на выходах блоков</source>
        <translation>Block Output Values</translation>
    </message>
    <message>
        <source>Увеличить</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>Уменьшить</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>П&amp;уск</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>Программы обработки...</source>
        <translation>External Programs...</translation>
    </message>
    <message>
        <source>&amp;Отладка</source>
        <translation>&amp;Debug</translation>
    </message>
    <message>
        <source>Отладка схемы</source>
        <translation>Debug Scheme</translation>
    </message>
    <message>
        <source>Шаг</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;О программе Zelta...</source>
        <translation>&amp;About Zelta...</translation>
    </message>
    <message>
        <source>Новый</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Блок</source>
        <translation>Block</translation>
    </message>
    <message>
        <source>Вход/Выход</source>
        <translation>Input/Output</translation>
    </message>
    <message>
        <source>Свойства</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Сетка</source>
        <translation>Grid</translation>
    </message>
    <message>
        <source>Пуск</source>
        <translation>Programs</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Готово</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>Фильтр</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Осциллограф</source>
        <translation>Oscilloscope</translation>
    </message>
    <message>
        <source>Библиотека</source>
        <translation>Library</translation>
    </message>
    <message>
        <source>Программа ещё выполняется: %1
</source>
        <translation>A program is still running: %1
</translation>
    </message>
    <message>
        <source>Импорт из PLCopen XML</source>
        <translation>Import PLCopen XML</translation>
    </message>
    <message>
        <source>Файл не импортирован:
%1</source>
        <translation>The file was not imported:
%1</translation>
    </message>
    <message>
        <source>Импорт заменит файлы:
%1
Продолжить?</source>
        <translation>The import replaces these files:
%1
Continue?</translation>
    </message>
    <message>
        <source>Импорт из %1:
%2</source>
        <translation>Import from %1:
%2</translation>
    </message>
    <message>
        <source>Экспорт в PLCopen XML</source>
        <translation>Export PLCopen XML</translation>
    </message>
    <message>
        <source>Схема не экспортирована:
%1</source>
        <translation>The diagram was not exported:
%1</translation>
    </message>
    <message>
        <source>Импорт из PLCopen XML...</source>
        <translation>Import PLCopen XML...</translation>
    </message>
    <message>
        <source>Экспорт в PLCopen XML...</source>
        <translation>Export PLCopen XML...</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>ВНИМАНИЕ!
Отсутствует конфигурационный файл &quot;Zelta.cfg&quot;.
Будут использоваться значения по умолчанию!</source>
        <translation>WARNING!
The configuration file &quot;Zelta.cfg&quot; is missing.
Default settings will be used!</translation>
    </message>
    <message>
        <source>ВНИМАНИЕ!
Ошибка в формате файла %s</source>
        <translation>WARNING!
The file %s is not in the expected format</translation>
    </message>
    <message>
        <source>ВНИМАНИЕ!
Неопределенный блок %s, не имеет прототипа в библиотеке!
Необходимо обновить библиотеку дополнительных блоков!
Блок будет удален из диаграммы на данный момент...</source>
        <translation>WARNING!
Block %s is undefined: the library has no type for it!
The block library needs updating!
The block is removed from the diagram for now...</translation>
    </message>
    <message>
        <source>ВНИМАНИЕ!
Обнаружено несоответствие блока %s и его прототипа в библиотеке!
Будет произведена попытка восстановления диаграммы...</source>
        <translation>WARNING!
Block %s does not match its type in the library!
The diagram will be repaired where possible...</translation>
    </message>
    <message>
        <source>ВНИМАНИЕ!
В переменной %s обнаружена ссылка на несуществующий блок!
Переменная будет удалена из диаграммы...</source>
        <translation>WARNING!
Variable %s refers to a block that does not exist!
The variable is removed from the diagram...</translation>
    </message>
    <message>
        <source>ВНИМАНИЕ!
Ошибка записи файла %s</source>
        <translation>WARNING!
Could not write the file %s</translation>
    </message>
    <message>
        <source>Файл %s поврежден!</source>
        <translation>The file %s is damaged!</translation>
    </message>
    <message>
        <source>ВНИМАНИЕ !

Имя %s уже существует или недопустимо!</source>
        <translation>WARNING!

The name %s already exists or is not allowed!</translation>
    </message>
    <message>
        <source>Невозможно добавить блок</source>
        <translation>Cannot add the block</translation>
    </message>
    <message>
        <source>Невозможно добавить вход</source>
        <translation>Cannot add the input</translation>
    </message>
    <message>
        <source>Невозможно добавить выход</source>
        <translation>Cannot add the output</translation>
    </message>
    <message>
        <source>Невозможно добавить константу</source>
        <translation>Cannot add the constant</translation>
    </message>
    <message>
        <source>Блок %s типа %s будет удалён из диаграммы!</source>
        <translation>Block %s of type %s will be deleted from the diagram!</translation>
    </message>
    <message>
        <source>Блок %s будет удалён из диаграммы!</source>
        <translation>Block %s will be deleted from the diagram!</translation>
    </message>
    <message>
        <source>Вход %s будет удалён из диаграммы!</source>
        <translation>Input %s will be deleted from the diagram!</translation>
    </message>
    <message>
        <source>Константа %s будет удалена из диаграммы!</source>
        <translation>Constant %s will be deleted from the diagram!</translation>
    </message>
    <message>
        <source>Выход %s будет удалён из диаграммы!</source>
        <translation>Output %s will be deleted from the diagram!</translation>
    </message>
    <message>
        <source>... и ещё %s элемент</source>
        <translation>... and %s more</translation>
    </message>
    <message>
        <source>... и ещё %s элемента</source>
        <translation>... and %s more</translation>
    </message>
    <message>
        <source>... и ещё %s элементов</source>
        <translation>... and %s more</translation>
    </message>
    <message>
        <source>ВНИМАНИЕ!
Неизвестные типы блоков: %s
Вставка невозможна.</source>
        <translation>WARNING!
Unknown block types: %s
Nothing can be pasted.</translation>
    </message>
    <message>
        <source>Критическая ошибка при загрузке модуля SCOPE.DLL</source>
        <translation>Fatal error loading the oscilloscope module SCOPE.DLL</translation>
    </message>
    <message>
        <source>Ошибка при загрузке модуля отладки
Код ошибки %s</source>
        <translation>Could not load the debug module
Error code %s</translation>
    </message>
    <message>
        <source>Ошибка при запуске модуля отладки
Код ошибки %s</source>
        <translation>Could not start the debug module
Error code %s</translation>
    </message>
    <message>
        <source>Нет связи с контроллером !</source>
        <translation>No connection to the controller!</translation>
    </message>
    <message>
        <source>Не указано расширение файла !</source>
        <translation>The file name has no extension!</translation>
    </message>
    <message>
        <source>Пустой *.VIS файл !</source>
        <translation>The *.VIS file is empty!</translation>
    </message>
    <message>
        <source>Ошибка формата *.VIS файла !</source>
        <translation>The *.VIS file is not in the expected format!</translation>
    </message>
    <message>
        <source>Ошибка при открытии файла !</source>
        <translation>Could not open the file!</translation>
    </message>
    <message>
        <source>Y7 файл не загружен !</source>
        <translation>No Y7 file is loaded!</translation>
    </message>
    <message>
        <source>Неправильный номер входа !</source>
        <translation>Wrong input number!</translation>
    </message>
    <message>
        <source>Неправильное значение BOOL !</source>
        <translation>Wrong BOOL value!</translation>
    </message>
    <message>
        <source>Неправильное значение INT !</source>
        <translation>Wrong INT value!</translation>
    </message>
    <message>
        <source>Неправильное значение LREAL !</source>
        <translation>Wrong LREAL value!</translation>
    </message>
    <message>
        <source>Неправильное значение TIME !</source>
        <translation>Wrong TIME value!</translation>
    </message>
</context>
</TS>
