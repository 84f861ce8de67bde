<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>Scope</name>
    <message>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>В начало</source>
        <translation>To Top</translation>
    </message>
    <message>
        <source>Вверх</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Вниз</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>В конец</source>
        <translation>To Bottom</translation>
    </message>
    <message>
        <source>Выбрать</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>Высота :</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>Верхняя граница :</source>
        <translation>Upper limit:</translation>
    </message>
    <message>
        <source>Нижняя граница :</source>
        <translation>Lower limit:</translation>
    </message>
    <message>
        <source>Не удалось создать окно осциллографа</source>
        <translation>Could not create the oscilloscope window</translation>
    </message>
    <message>
        <source>Фон</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Сетка</source>
        <translation>Grid</translation>
    </message>
    <message>
        <source>Ноль</source>
        <translation>Zero</translation>
    </message>
    <message>
        <source>График</source>
        <translation>Plot</translation>
    </message>
    <message>
        <source>Привышение границ</source>
        <translation>Out of limits</translation>
    </message>
    <message>
        <source>Имя канала</source>
        <translation>Channel name</translation>
    </message>
    <message>
        <source>Тип канала</source>
        <translation>Channel type</translation>
    </message>
    <message>
        <source>Курсор</source>
        <translation>Cursor</translation>
    </message>
    <message>
        <source>Значение курсора</source>
        <translation>Cursor value</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Чередование</source>
        <translation>Stripes</translation>
    </message>
    <message>
        <source>Лево</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Центр</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Право</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Назначение :</source>
        <translation>Item:</translation>
    </message>
    <message>
        <source>Тип :</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>Размер тика :</source>
        <translation>Tick size:</translation>
    </message>
    <message>
        <source>Положение :</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>Размер :</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>По умолчанию</source>
        <translation>Defaults</translation>
    </message>
    <message>
        <source>Старые</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Свойства</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>Каналы</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>Запись в файл</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>Общие</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Выбрать...</source>
        <translation>Choose...</translation>
    </message>
    <message>
        <source>Имя :</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Текст :</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>Файл сигналов (*.sg2)</source>
        <translation>Signal files (*.sg2)</translation>
    </message>
    <message>
        <source>Выводить курсор</source>
        <translation>Show Cursor</translation>
    </message>
    <message>
        <source>Записывать в файл</source>
        <translation>Record to File</translation>
    </message>
    <message>
        <source>Параметры каналов</source>
        <translation>Channel Settings...</translation>
    </message>
    <message>
        <source>Параметры записи в файл</source>
        <translation>Recording Settings...</translation>
    </message>
    <message>
        <source>Общие параметры</source>
        <translation>General Settings...</translation>
    </message>
</context>
</TS>
