<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>Y7send</name>
    <message>
        <source>контроллер занят, повтор %s из %s</source>
        <translation>controller busy, retry %s of %s</translation>
    </message>
    <message>
        <source>нет ответа, повтор %s из %s</source>
        <translation>no answer, retry %s of %s</translation>
    </message>
    <message>
        <source>ОШИБКА соединения (%s)</source>
        <translation>CONNECTION ERROR (%s)</translation>
    </message>
    <message>
        <source>Анализ инициализации</source>
        <translation>Checking the initialisation</translation>
    </message>
    <message>
        <source>ОШИБКА открытия файла %s</source>
        <translation>ERROR opening the file %s</translation>
    </message>
    <message>
        <source>ОШИБКА типов %s</source>
        <translation>TYPE ERROR %s</translation>
    </message>
    <message>
        <source>Информация успешно добавлена</source>
        <translation>Information added</translation>
    </message>
    <message>
        <source>Передача файла инициализации MOX.INI</source>
        <translation>Sending the initialisation file MOX.INI</translation>
    </message>
    <message>
        <source>ОШИБКА передачи (код возврата %s)</source>
        <translation>SEND ERROR (return code %s)</translation>
    </message>
    <message>
        <source>Успешно передано %s байт</source>
        <translation>%s bytes sent</translation>
    </message>
    <message>
        <source>ЗАПУСТИТЕ Konfa ДЛЯ НАСТРОЙКИ !!!</source>
        <translation>RUN Konfa TO CONFIGURE !!!</translation>
    </message>
    <message>
        <source>Соединение %s</source>
        <translation>Connected to %s</translation>
    </message>
    <message>
        <source>Передача алгоритма</source>
        <translation>Sending the algorithm</translation>
    </message>
    <message>
        <source>Получение файла инициализации MOX.INI</source>
        <translation>Receiving the initialisation file MOX.INI</translation>
    </message>
    <message>
        <source>ОШИБКА получения (код возврата %s)</source>
        <translation>RECEIVE ERROR (return code %s)</translation>
    </message>
    <message>
        <source>Успешно получено %s байт</source>
        <translation>%s bytes received</translation>
    </message>
    <message>
        <source>192.168.0.10 или имя контроллера; другой порт через двоеточие: 192.168.0.10:1974</source>
        <translation>192.168.0.10 or the controller&apos;s name; another port after a colon: 192.168.0.10:1974</translation>
    </message>
    <message>
        <source>Отправить</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Вернуться</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Алгоритм:</source>
        <translation>Algorithm:</translation>
    </message>
    <message>
        <source>IP-адрес:</source>
        <translation>IP address:</translation>
    </message>
</context>
</TS>
