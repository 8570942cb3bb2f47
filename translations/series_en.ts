<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>LayoutFields</name>
    <message>
        <source>Zeile %1: %2</source>
        <translation>Row %1: %2</translation>
    </message>
</context>
<context>
    <name>lumeva::App</name>
    <message>
        <source>Datentabelle der Serie öffnen</source>
        <translation>Open the series data table</translation>
    </message>
    <message>
        <source>CSV-Tabellen</source>
        <translation>CSV tables</translation>
    </message>
    <message>
        <source>Alle Dateien</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>Die Tabelle konnte nicht gelesen werden: %1</source>
        <translation>The table could not be read: %1</translation>
    </message>
    <message>
        <source>Es läuft gerade ein Sendevorgang.</source>
        <translation>A send is in progress.</translation>
    </message>
    <message>
        <source>Kein Reader gefunden</source>
        <translation>No reader found</translation>
    </message>
    <message>
        <source>Alle Zeilen sind geschrieben.</source>
        <translation>All rows have been written.</translation>
    </message>
    <message>
        <source>Serie läuft</source>
        <translation>Series running</translation>
    </message>
    <message>
        <source>Die Serie schreibt gerade. Nach dem aktuellen Tag anhalten und schließen?</source>
        <translation>The series is writing. Stop after the current tag and close?</translation>
    </message>
    <message>
        <source>Ohne Spalte in der Tabelle, nicht ausgefüllt: %1</source>
        <translation>No column in the table, not filled: %1</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Register wählen</source>
        <translation>Choose register</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>Das Register braucht das gespeicherte Layout: bitte zuerst speichern.</source>
        <translation>The register needs the saved layout: please save it first.</translation>
    </message>
    <message>
        <source>Serie</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Die Beispieltabelle „%1“ der Vorlage verwenden?

Nein wählt eine andere Tabelle.</source>
        <translation>Use the template’s example table “%1”?

No chooses another table.</translation>
    </message>
    <message>
        <source>Nummern 1 bis %1</source>
        <translation>Numbers 1 to %1</translation>
    </message>
</context>
<context>
    <name>lumeva::SeriesDialog</name>
    <message>
        <source>Serie</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Reader:</source>
        <translation>Reader:</translation>
    </message>
    <message>
        <source>Lesegerät der Serie</source>
        <translation>Reader of the series</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Schreibt die noch nicht geschriebenen Zeilen, bei mehreren ausgewählten Zeilen diese</source>
        <translation>Writes the rows not yet written, or the selected rows when several are selected</translation>
    </message>
    <message>
        <source>Stopp</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Hält die Serie nach dem aktuellen Tag an</source>
        <translation>Stops the series after the current tag</translation>
    </message>
    <message>
        <source>%1: 1 Zeile</source>
        <translation>%1: 1 row</translation>
    </message>
    <message>
        <source>%1: %2 Zeilen</source>
        <translation>%1: %2 rows</translation>
    </message>
    <message>
        <source>Alle Reader</source>
        <translation>All readers</translation>
    </message>
    <message>
        <source>Die Serie hält nach dem aktuellen Tag an.</source>
        <translation>The series stops after the current tag.</translation>
    </message>
    <message>
        <source>wird geschrieben (%1)</source>
        <translation>writing (%1)</translation>
    </message>
    <message>
        <source>Zeile %1: Verbinde…</source>
        <translation>Row %1: connecting…</translation>
    </message>
    <message>
        <source>Zeile %1: %2</source>
        <translation>Row %1: %2</translation>
    </message>
    <message>
        <source>geschrieben (%1, %2 s)</source>
        <translation>written (%1, %2 s)</translation>
    </message>
    <message>
        <source>Zeile %1: geschrieben</source>
        <translation>Row %1: written</translation>
    </message>
    <message>
        <source>fehlgeschlagen: %1</source>
        <translation>failed: %1</translation>
    </message>
    <message>
        <source>Zeile %1: fehlgeschlagen</source>
        <translation>Row %1: failed</translation>
    </message>
    <message>
        <source>Tag abnehmen</source>
        <translation>Remove the tag</translation>
    </message>
    <message>
        <source>Tag auflegen</source>
        <translation>Place a tag</translation>
    </message>
    <message>
        <source>ausgefallen</source>
        <translation>out of action</translation>
    </message>
    <message>
        <source>%1 von %2 geschrieben</source>
        <translation>%1 of %2 written</translation>
    </message>
    <message>
        <source>, %1 fehlgeschlagen</source>
        <translation>, %1 failed</translation>
    </message>
    <message>
        <source>Prüfe die Zeilen: %1 von %2</source>
        <translation>Checking the rows: %1 of %2</translation>
    </message>
    <message>
        <source>geschrieben (Tag %1, %2, %3 s)</source>
        <translation>written (tag %1, %2, %3 s)</translation>
    </message>
    <message>
        <source>Tags, die beim Aktualisieren keine Zeile bekamen</source>
        <translation>Tags that got no row in the update</translation>
    </message>
    <message>
        <source>aktuell</source>
        <translation>current</translation>
    </message>
    <message>
        <source>veraltet</source>
        <translation>stale</translation>
    </message>
    <message>
        <source>aktuell, nicht geschrieben</source>
        <translation>current, not written</translation>
    </message>
    <message>
        <source>Tag %1 (%2): %3</source>
        <translation>Tag %1 (%2): %3</translation>
    </message>
    <message>
        <source>Aktualisieren: %1 geschrieben, %2 aktuell, %3 ohne Zeile</source>
        <translation>Update: %1 written, %2 current, %3 without a row</translation>
    </message>
    <message>
        <source>Tabelle…</source>
        <translation>Table…</translation>
    </message>
    <message>
        <source>Eine andere Datentabelle öffnen</source>
        <translation>Open another data table</translation>
    </message>
    <message>
        <source>Nummern 1 bis</source>
        <translation>Numbers 1 to</translation>
    </message>
    <message>
        <source>Wie viele Tags: {{n}} ist die laufende Nummer, {{n:0000}} mit vier Ziffern</source>
        <translation>How many tags: {{n}} is the running number, {{n:0000}} with four digits</translation>
    </message>
    <message>
        <source>Nummern verwenden</source>
        <translation>Use numbers</translation>
    </message>
    <message>
        <source>Statt einer Tabelle die Nummern 1 bis N schreiben</source>
        <translation>Write the numbers 1 to N instead of a table</translation>
    </message>
    <message>
        <source>, %1 mit Befunden</source>
        <translation>, %1 with findings</translation>
    </message>
</context>
<context>
    <name>lumeva::SeriesRegisterBox</name>
    <message>
        <source>Schlüssel:</source>
        <translation>Key:</translation>
    </message>
    <message>
        <source>Die Spalte, an deren Wert jeder Tag im Register seiner Zeile zugeordnet wird, z. B. EAN</source>
        <translation>The column by whose value the register ties each tag to its row, e.g. EAN</translation>
    </message>
    <message>
        <source>Register:</source>
        <translation>Register:</translation>
    </message>
    <message>
        <source>Eine SQLite-Datei oder postgresql://BENUTZER@HOST/DATENBANK; leer: die Datei im Datenordner des Benutzers</source>
        <translation>A SQLite file or postgresql://USER@HOST/DATABASE; empty: the file in the user&apos;s data folder</translation>
    </message>
    <message>
        <source>Datei…</source>
        <translation>File…</translation>
    </message>
    <message>
        <source>Passwort:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Das Passwort der Datenbank; es wird nirgends angezeigt</source>
        <translation>The database&apos;s password; it is shown nowhere</translation>
    </message>
    <message>
        <source>Neue Tags binden</source>
        <translation>Bind new tags</translation>
    </message>
    <message>
        <source>Ein unbekannter Tag bekommt die nächste Zeile, an die noch kein Tag gebunden ist</source>
        <translation>An unknown tag gets the next row no tag is bound to yet</translation>
    </message>
    <message>
        <source>Trotzdem schreiben</source>
        <translation>Write anyway</translation>
    </message>
    <message>
        <source>Auch Tags schreiben, deren Bild schon aktuell ist</source>
        <translation>Write tags whose picture is current as well</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Jeder aufgelegte Tag wird an seiner UID erkannt und bekommt das aktuelle Bild seiner Zeile; aktuelle Tags werden nicht geschrieben</source>
        <translation>Each tag laid on is recognised by its UID and gets the current picture of its row; current tags are not written</translation>
    </message>
    <message>
        <source>keiner</source>
        <translation>none</translation>
    </message>
    <message>
        <source>„%1“ taugt nicht als Schlüssel: %2</source>
        <translation>“%1” cannot be the key: %2</translation>
    </message>
    <message>
        <source>Mit einer Schlüsselspalte bindet Start jeden Tag im Register an seine Zeile, und Aktualisieren schreibt später jeden aufgelegten Tag mit dem Bild seiner Zeile.</source>
        <translation>With a key column, Start binds each tag to its row in the register, and Update later writes each tag laid on with the picture of its row.</translation>
    </message>
    <message>
        <source>Start bindet jeden geschriebenen Tag an den Wert seiner Zeile in „%1“.</source>
        <translation>Start binds each written tag to the value of its row in “%1”.</translation>
    </message>
</context>
<context>
    <name>lumeva::SeriesRun</name>
    <message>
        <source>Die Serie wurde abgebrochen</source>
        <translation>The series was cancelled</translation>
    </message>
    <message>
        <source>Die Serie konnte nicht gestartet werden</source>
        <translation>The series could not be started</translation>
    </message>
    <message>
        <source>Unerwarteter Fehler</source>
        <translation>Unexpected error</translation>
    </message>
    <message>
        <source>Zeile %1: %2 Nichts wurde geschrieben.</source>
        <translation>Row %1: %2 Nothing was written.</translation>
    </message>
    <message>
        <source>unbekannt („Neue Tags binden“ bindet ihn an die nächste freie Zeile)</source>
        <translation>unknown (“Bind new tags” binds it to the next free row)</translation>
    </message>
    <message>
        <source>Zeile %1 wurde nicht geprüft</source>
        <translation>Row %1 was not checked</translation>
    </message>
</context>
<context>
    <name>lumeva::SeriesTableModel</name>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
</context>
</TS>
