<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>Bxewin</name>
    <message>
        <source>Отладка</source>
        <translation>Debug</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Вид</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>BXE %1 — булевы уравнения для контроллера

Клавиши редактора:
  Shift-минус — поставить инверсию
  минус — снять инверсию
  Shift-&gt; — поставить или сменить стрелку
  плюс — логическое ИЛИ
  Shift-&amp; — логическое И

В отладчике левая кнопка мыши уменьшает значение входа, правая — увеличивает.</source>
        <translation>BXE %1 — boolean equations for the controller

Editor keys:
  Shift+minus — set an inversion
  minus — clear an inversion
  Shift+&gt; — set or change an arrow
  plus — logical OR
  Shift+&amp; — logical AND

In the debugger the left mouse button lowers an input&apos;s value, the right one raises it.</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Новый</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Переменные</source>
        <translation>Variables</translation>
    </message>
    <message>
        <source>Переслать!</source>
        <translation>Send!</translation>
    </message>
    <message>
        <source>Помощь</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Файлы алгоритмов (*.a1)</source>
        <translation>Algorithm files (*.a1)</translation>
    </message>
    <message>
        <source>Схема не запускается</source>
        <translation>The scheme does not start</translation>
    </message>
    <message>
        <source>Не удаётся записать файл %s</source>
        <translation>Cannot write the file %s</translation>
    </message>
    <message>
        <source>%s: нет части после &quot;=&gt;&quot;, цель не управляется</source>
        <translation>%s: nothing after &quot;=&gt;&quot;, the target is not driven</translation>
    </message>
    <message>
        <source>Алгоритм не помещается в схему</source>
        <translation>The algorithm does not fit into a scheme</translation>
    </message>
    <message>
        <source>ОШИБКА %s:%s</source>
        <translation>ERROR %s:%s</translation>
    </message>
    <message>
        <source>Не удаётся запустить %s</source>
        <translation>Cannot start %s</translation>
    </message>
    <message>
        <source>Загрузить алгоритм</source>
        <translation>Open Algorithm</translation>
    </message>
    <message>
        <source>Сохранить алгоритм</source>
        <translation>Save Algorithm</translation>
    </message>
    <message>
        <source>Новая</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Порог</source>
        <translation>Threshold</translation>
    </message>
</context>
<context>
    <name>Variables</name>
    <message>
        <source>Вход</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Переменная</source>
        <translation>Variable</translation>
    </message>
</context>
</TS>
