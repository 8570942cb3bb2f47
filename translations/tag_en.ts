<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>CodeReport</name>
    <message>
        <source>Statt dieser Barcodes steht ein Platzhalter auf dem Bild.</source>
        <translation>A placeholder stands in the picture instead of these barcodes.</translation>
    </message>
</context>
<context>
    <name>PcscClient</name>
    <message>
        <source>Reader nicht gefunden</source>
        <translation>Reader not found</translation>
    </message>
    <message>
        <source>Verbunden</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>Keine Verbindung zum Tag</source>
        <translation>No connection to the tag</translation>
    </message>
    <message>
        <source>Der Tag antwortet %1 auf Rahmen %2 von %3</source>
        <translation>The tag answers %1 to frame %2 of %3</translation>
    </message>
    <message>
        <source>Der Kopftext des Tags ist kein ASCII-Text</source>
        <translation>The tag&apos;s header text is not ASCII text</translation>
    </message>
    <message>
        <source>Kein Reader gefunden</source>
        <translation>No reader found</translation>
    </message>
    <message>
        <source>Tag belegt: ein anderer Sendevorgang läuft gerade</source>
        <translation>Tag busy: another send is in progress</translation>
    </message>
</context>
<context>
    <name>PcscError</name>
    <message>
        <source>Kein Tag auf dem Reader</source>
        <translation>No tag on the reader</translation>
    </message>
    <message>
        <source>Der Tag wurde vom Reader genommen</source>
        <translation>The tag was taken off the reader</translation>
    </message>
    <message>
        <source>Die Übertragung zum Tag ist fehlgeschlagen</source>
        <translation>The transfer to the tag failed</translation>
    </message>
    <message>
        <source>Der Tag antwortet nicht</source>
        <translation>The tag does not respond</translation>
    </message>
    <message>
        <source>Der Tag wird nicht mit Strom versorgt</source>
        <translation>The tag is not powered</translation>
    </message>
    <message>
        <source>Der Tag wurde zurückgesetzt</source>
        <translation>The tag was reset</translation>
    </message>
    <message>
        <source>Dieser Tag wird vom Reader nicht unterstützt</source>
        <translation>The reader does not support this tag</translation>
    </message>
    <message>
        <source>Reader und Tag finden kein gemeinsames Protokoll</source>
        <translation>Reader and tag have no protocol in common</translation>
    </message>
    <message>
        <source>Der Reader ist nicht verfügbar</source>
        <translation>The reader is not available</translation>
    </message>
    <message>
        <source>Reader nicht gefunden</source>
        <translation>Reader not found</translation>
    </message>
    <message>
        <source>Kein Reader gefunden</source>
        <translation>No reader found</translation>
    </message>
    <message>
        <source>Der Tag wird gerade von einem anderen Programm benutzt</source>
        <translation>The tag is in use by another program</translation>
    </message>
    <message>
        <source>Der Reader hat nicht rechtzeitig geantwortet</source>
        <translation>The reader did not answer in time</translation>
    </message>
    <message>
        <source>Der PC/SC-Dienst läuft nicht (pcscd)</source>
        <translation>The PC/SC service is not running (pcscd)</translation>
    </message>
    <message>
        <source>Die Verbindung zum PC/SC-Dienst ist unterbrochen</source>
        <translation>The connection to the PC/SC service is broken</translation>
    </message>
    <message>
        <source>Die Verbindung zum Tag ist nicht mehr gültig</source>
        <translation>The connection to the tag is no longer valid</translation>
    </message>
    <message>
        <source>Abgebrochen</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher</source>
        <translation>Not enough memory</translation>
    </message>
    <message>
        <source>Fehler des PC/SC-Dienstes</source>
        <translation>PC/SC service failure</translation>
    </message>
</context>
<context>
    <name>Picksmart</name>
    <message>
        <source>Befehl zu lang: %1 Byte (höchstens 255)</source>
        <translation>Command too long: %1 bytes (at most 255)</translation>
    </message>
</context>
<context>
    <name>ReaderSelection</name>
    <message>
        <source>Kein Reader gefunden</source>
        <translation>No reader found</translation>
    </message>
    <message>
        <source>Nicht verbunden: %1</source>
        <translation>Not connected: %1</translation>
    </message>
    <message>
        <source>Tag zu früh abgenommen: %1 von %2 Rahmen übertragen</source>
        <translation>Tag taken off too early: %1 of %2 frames transferred</translation>
    </message>
    <message>
        <source>Nicht alle Rahmen wurden übertragen</source>
        <translation>Not all frames were transferred</translation>
    </message>
    <message>
        <source>Das Bild hat %1 statt %2 Byte</source>
        <translation>The picture has %1 instead of %2 bytes</translation>
    </message>
</context>
<context>
    <name>RegisterCommands</name>
    <message>
        <source>Eine Layout-Datei und eine Tabelle erwartet</source>
        <translation>Expected one layout file and one table</translation>
    </message>
    <message>
        <source>--reader und --all-readers schließen einander aus</source>
        <translation>--reader and --all-readers exclude each other</translation>
    </message>
    <message>
        <source>%1 wartet auf eine Zeile, die gerade eine andere Station schreibt …</source>
        <translation>%1 waits for a row another station is writing …</translation>
    </message>
    <message>
        <source>Tag auf %1 legen …</source>
        <translation>Place a tag on %1 …</translation>
    </message>
    <message>
        <source>Tag von %1 abnehmen …</source>
        <translation>Take the tag off %1 …</translation>
    </message>
    <message>
        <source>%1: Schlüssel %2 geschrieben (%3, %4 s)</source>
        <translation>%1: key %2 written (%3, %4 s)</translation>
    </message>
    <message>
        <source>%1: Schlüssel %2 fehlgeschlagen (%3: %4), bleibt veraltet</source>
        <translation>%1: key %2 failed (%3: %4), stays stale</translation>
    </message>
    <message>
        <source>%1 fällt aus: %2</source>
        <translation>%1 failed: %2</translation>
    </message>
    <message>
        <source>Angehalten: endet nach den Tags, die gerade geschrieben werden.</source>
        <translation>Stopped: ends after the tags being written now.</translation>
    </message>
    <message>
        <source>--stale braucht eine Layout-Datei und eine Tabelle</source>
        <translation>--stale needs a layout file and a table</translation>
    </message>
    <message>
        <source>Unerwartetes Argument: %1</source>
        <translation>Unexpected argument: %1</translation>
    </message>
    <message>
        <source>%1 Tags, %2 veraltet.</source>
        <translation>%1 tags, %2 stale.</translation>
    </message>
    <message>
        <source>jeden aufgelegten Tag mit dem aktuellen Bild seiner Zeile beschreiben</source>
        <translation>write every tag laid on with the current picture of its row</translation>
    </message>
    <message>
        <source>die Tags des Registers auflisten</source>
        <translation>list the tags of the register</translation>
    </message>
    <message>
        <source>Aufruf: lumeva-cli tags [--register REGISTER] [--stale LAYOUT DATEN.csv [--key SPALTE]]
                        [--json]
Gibt jeden Tag des Registers aus, einen je Zeile: UID, Layout, Schlüssel der Zeile,
Zeitpunkt des letzten Schreibens (UTC), Reader und Station, durch Tabulatoren
getrennt. Mit --stale steht dahinter, ob sein Bild gegen dieses Layout und diese
Tabelle &quot;aktuell&quot; oder &quot;veraltet&quot; ist (&quot;Zeile fehlt&quot;, &quot;anderes Layout&quot;); die
Standardfehlerausgabe nennt die Zahl der veralteten Tags. --json gibt eine Liste von
Objekten aus (uid, layout, key_column, key, written_at, reader, station und mit
--stale state: current, stale, row_missing oder other_layout).
</source>
        <translation>Usage: lumeva-cli tags [--register REGISTER] [--stale LAYOUT DATA.csv [--key COLUMN]]
                        [--json]
Prints every tag of the register, one per line: UID, layout, the row&apos;s key, when
it was last written (UTC), reader and station, separated by tabs. With --stale
it is followed by whether its picture is &quot;current&quot; or &quot;stale&quot; against this
layout and table (&quot;row missing&quot;, &quot;other layout&quot;); standard error gives the
number of stale tags. --json prints a list of objects (uid, layout, key_column,
key, written_at, reader, station and with --stale state: current, stale,
row_missing or other_layout).
</translation>
    </message>
    <message>
        <source>--claim-seconds braucht 1 bis 3600 Sekunden, nicht „%1“</source>
        <translation>--claim-seconds needs 1 to 3600 seconds, not “%1”</translation>
    </message>
    <message>
        <source>Tag %1</source>
        <translation>Tag %1</translation>
    </message>
    <message>
        <source>Tag ohne Kennung</source>
        <translation>Tag without identity</translation>
    </message>
    <message>
        <source>Das Register braucht eine Layout-Datei, nicht die Standardeingabe: es hält den Pfad des Layouts fest</source>
        <translation>The register needs a layout file, not standard input: it keeps the layout&apos;s path</translation>
    </message>
    <message>
        <source>Das Register %1 gibt es nicht; eine Serie mit --key legt es an</source>
        <translation>The register %1 does not exist; a series with --key creates it</translation>
    </message>
    <message>
        <source>Aufruf: lumeva-cli update LAYOUT DATEN.csv [--key SPALTE] [--register REGISTER]
                          [--reader NAME | --all-readers] [--bind-new] [--force]
                          [--claim-seconds N] [--quiet]
Vor dem ersten Tag wird jede Zeile geprüft wie bei lumeva-cli series: gezeichnet,
ihre Codes gelesen, ihre Werte gegen ihre Formate und ihre Texte gegen den Rand. Ein
Befund beendet das Update, bevor etwas geschrieben wird, und wird genannt (--force
schreibt trotzdem).
Die Tags werden in beliebiger Reihenfolge aufgelegt. Jeder wird an seiner UID erkannt
und bekommt das aktuelle Bild der Zeile, an die er im Register gebunden ist (eine
Serie mit --key bindet sie). Ist das Bild unverändert, heißt der Tag &quot;aktuell&quot; und
wird nicht beschrieben (--force schreibt ihn trotzdem). Ein unbekannter Tag wird
gemeldet und mit --bind-new an die nächste Zeile gebunden, an die noch kein Tag
gebunden ist; ein Tag, dessen Zeile aus der Tabelle verschwunden ist, wird gemeldet.
Das Update endet, wenn kein Tag mehr veraltet ist (und mit --bind-new jede Zeile
einen Tag hat, mit --force jeder Tag einer Zeile der Tabelle neu geschrieben ist),
oder mit Strg+C; die Zusammenfassung nennt, wie viele Tags noch veraltet sind.
Mehrere Stationen können zugleich aus einem Register arbeiten: eine
Station beansprucht eine Zeile, bevor sie sie schreibt, und nie schreiben zwei
dieselbe Zeile zugleich.

  --key SPALTE        die Spalte mit dem Schlüssel jeder Zeile, z. B. EAN (Vorgabe:
                      die Nummer der Zeile)
  --register REGISTER eine SQLite-Datei oder postgresql://BENUTZER@HOST/DATENBANK
                      (Vorgabe: register.sqlite im Datenordner des Benutzers)
  --reader NAME       auf diesem Reader (Vorgabe: der erste gemeldete Reader)
  --all-readers       auf allen Readern zugleich
  --bind-new          unbekannte Tags an die nächste freie Zeile binden
  --force             auch Tags mit unverändertem Bild schreiben, und Zeilen mit
                      Befunden
  --claim-seconds N   so lange gilt der Anspruch einer Station auf eine Zeile, die
                      sie schreibt (Vorgabe: 30); stirbt sie, übernimmt danach eine
                      andere die Zeile
  --quiet             keine Aufforderungen und keine Fortschrittszeile

Rückgabewert 0, wenn am Ende nichts mehr zu schreiben ist, sonst 1.
</source>
        <translation>Usage: lumeva-cli update LAYOUT DATA.csv [--key COLUMN] [--register REGISTER]
                          [--reader NAME | --all-readers] [--bind-new] [--force]
                          [--claim-seconds N] [--quiet]
Before the first tag every row is checked as with lumeva-cli series: drawn, its
codes read, its values against their formats and its texts against the edge. A
finding ends the update before anything is written, and is named (--force
writes anyway).
The tags are laid on in any order. Each is recognised by its UID and gets the
current picture of the row it is bound to in the register (a series with --key
binds them). When the picture is unchanged, the tag is reported &quot;current&quot; and
not written (--force writes it anyway). An unknown tag is reported and, with
--bind-new, bound to the next row no tag is bound to yet; a tag whose row has
vanished from the table is reported.
The update ends when no tag is stale any more (and with --bind-new every row has
a tag, with --force every tag of a row of the table has been written again), or
with Ctrl+C; the summary says how many tags are still stale. Several stations
can work from one register at once: a station claims a row before it writes it,
and no two write the same row at the same time.

  --key COLUMN        the column with each row&apos;s key, e.g. EAN (default: the
                      row&apos;s number)
  --register REGISTER a SQLite file or postgresql://USER@HOST/DATABASE
                      (default: register.sqlite in the user&apos;s data folder)
  --reader NAME       on this reader (default: the first reported reader)
  --all-readers       on all readers at once
  --bind-new          bind unknown tags to the next free row
  --force             write tags with an unchanged picture as well, and rows
                      with findings
  --claim-seconds N   how long a station&apos;s claim on a row it writes lasts
                      (default: 30); when the station dies, another one takes
                      the row over afterwards
  --quiet             no prompts and no progress line

Exit code 0 when nothing is left to write at the end, otherwise 1.
</translation>
    </message>
    <message>
        <source>1 Tag, %1 veraltet.</source>
        <translation>1 tag, %1 stale.</translation>
    </message>
</context>
<context>
    <name>ResultsLog</name>
    <message>
        <source>Das Protokoll %1 kann nicht geschrieben werden: %2</source>
        <translation>The log %1 cannot be written: %2</translation>
    </message>
    <message>
        <source>Das Protokoll %1 hat andere Spalten als %2: Es wird nicht ergänzt (ein neues Protokoll anlegen)</source>
        <translation>The log %1 has other columns than %2: it is not extended (start a new log)</translation>
    </message>
</context>
<context>
    <name>SendProgress</name>
    <message>
        <source>Übertrage %1 von %2</source>
        <translation>Transferring %1 of %2</translation>
    </message>
    <message>
        <source>Verbinde… (Versuch %1 von %2)</source>
        <translation>Connecting… (attempt %1 of %2)</translation>
    </message>
    <message>
        <source>Verbinde…</source>
        <translation>Connecting…</translation>
    </message>
    <message>
        <source>Gesendet an %1 (%2 s)</source>
        <translation>Sent to %1 (%2 s)</translation>
    </message>
    <message>
        <source>Gesendet an Tag %1 auf %2 (%3 s)</source>
        <translation>Sent to tag %1 on %2 (%3 s)</translation>
    </message>
</context>
<context>
    <name>SeriesCommand</name>
    <message>
        <source>--from braucht eine Zeile von 1 bis %1, nicht „%2“</source>
        <translation>--from needs a row from 1 to %1, not “%2”</translation>
    </message>
    <message>
        <source>Reader nicht gefunden: %1</source>
        <translation>Reader not found: %1</translation>
    </message>
    <message>
        <source>Tag auf %1 legen …</source>
        <translation>Place a tag on %1 …</translation>
    </message>
    <message>
        <source>Tag von %1 abnehmen …</source>
        <translation>Take the tag off %1 …</translation>
    </message>
    <message>
        <source>Zeile %1 von %2: geschrieben (%3, %4 s)</source>
        <translation>Row %1 of %2: written (%3, %4 s)</translation>
    </message>
    <message>
        <source>Zeile %1 von %2: fehlgeschlagen (%3: %4)</source>
        <translation>Row %1 of %2: failed (%3: %4)</translation>
    </message>
    <message>
        <source>Zeile %1 von %2: fehlgeschlagen (%3: %4): wird auf dem nächsten Tag wiederholt</source>
        <translation>Row %1 of %2: failed (%3: %4): will be repeated on the next tag</translation>
    </message>
    <message>
        <source>%1 fällt aus: %2</source>
        <translation>%1 failed: %2</translation>
    </message>
    <message>
        <source>Angehalten: die Serie endet nach den Tags, die gerade geschrieben werden.</source>
        <translation>Stopped: the series ends after the tags being written now.</translation>
    </message>
    <message>
        <source>Fortsetzen mit --from %1</source>
        <translation>Resume with --from %1</translation>
    </message>
    <message>
        <source> (die schon geschriebenen Zeilen %1 werden dabei wiederholt)</source>
        <translation> (rows %1, already written, will be written again)</translation>
    </message>
    <message>
        <source>Eine Layout-Datei und eine Tabelle erwartet</source>
        <translation>Expected one layout file and one table</translation>
    </message>
    <message>
        <source>--reader und --all-readers schließen einander aus</source>
        <translation>--reader and --all-readers exclude each other</translation>
    </message>
    <message>
        <source>Nichts geschrieben; --force schreibt trotzdem.</source>
        <translation>Nothing written; --force writes anyway.</translation>
    </message>
    <message>
        <source>%1 von %2 Zeilen geschrieben.</source>
        <translation>%1 of %2 rows written.</translation>
    </message>
    <message>
        <source>ein Layout mit den Zeilen einer Tabelle auf eine Reihe von Tags schreiben</source>
        <translation>write a layout with the rows of a table onto a run of tags</translation>
    </message>
    <message>
        <source>Nichts geschrieben; --force schreibt ohne diese Objekte.</source>
        <translation>Nothing written; --force writes without these objects.</translation>
    </message>
    <message>
        <source>Zeile %1 von %2: geschrieben (Tag %3, %4, %5 s)</source>
        <translation>Row %1 of %2: written (tag %3, %4, %5 s)</translation>
    </message>
    <message>
        <source>--log-columns braucht --log DATEI</source>
        <translation>--log-columns needs --log FILE</translation>
    </message>
    <message>
        <source>--log-columns: Die Tabelle hat keine Spalte „%1“ (Spalten: %2)</source>
        <translation>--log-columns: the table has no column “%1” (columns: %2)</translation>
    </message>
    <message>
        <source>Tag auflegen …</source>
        <translation>Place a tag …</translation>
    </message>
    <message>
        <source>Tag abnehmen …</source>
        <translation>Take the tag off …</translation>
    </message>
    <message>
        <source>Zeile %1 %2</source>
        <translation>Row %1 %2</translation>
    </message>
    <message>
        <source>fällt aus: %1</source>
        <translation>failed: %1</translation>
    </message>
    <message>
        <source>Fortsetzen mit --rows %1</source>
        <translation>Resume with --rows %1</translation>
    </message>
    <message>
        <source>--from und --rows schließen einander aus</source>
        <translation>--from and --rows exclude each other</translation>
    </message>
    <message>
        <source>--count braucht Nummern wie 1-500 (höchstens %1 Nummern), nicht „%2“</source>
        <translation>--count needs numbers such as 1-500 (at most %1 numbers), not “%2”</translation>
    </message>
    <message>
        <source>Mit --count eine Layout-Datei und keine Tabelle erwartet</source>
        <translation>With --count, expected one layout file and no table</translation>
    </message>
    <message>
        <source>Aufruf: lumeva-cli series LAYOUT (DATEN.csv | --count VON-BIS)
                         [--reader NAME | --all-readers]
                         [--from ZEILE | --rows ZEILEN] [--log ERGEBNISSE.csv
                         [--log-columns SPALTEN]] [--key SPALTE]
                         [--register REGISTER] [--force] [--quiet]
Schreibt je Datenzeile der Tabelle einen Tag: Die Felder {{Name}} des Layouts werden
mit der Zeile gefüllt (die erste Zeile nach der Kopfzeile ist 1). LAYOUT oder
DATEN.csv - liest von der Standardeingabe. Ein Feld darf ein Format haben:
{{Preis:0,00}} (zwei Nachkommastellen mit Komma), {{Preis:0.00}} (mit Punkt),
{{Nr:0000}} (mindestens vier Ziffern), {{Preis:€}} (&quot;1.299,00 €&quot;); die Zahl wird
aus &quot;1,99&quot;, &quot;1.99&quot;, &quot;1,99 €&quot; oder &quot;1.299,00&quot; gelesen (ein einzelner Punkt vor
genau drei Ziffern trennt Tausender: &quot;1.299&quot; ist 1299). {{heute}} ist das Datum
des Schreibens, {{heute:TT.MM.JJ}} oder {{heute:JJJJ-MM-TT}} in anderer Form.
Vor dem ersten Tag wird jedes Feld gegen die Spalten der Tabelle geprüft und jede
Zeile wie bei lumeva-cli check --data geprüft: gezeichnet, ihre Codes gelesen, ihre
Werte gegen ihre Formate und ihre Texte gegen den Rand. Gibt es einen Befund (ein
Code nicht lesbar, ohne Inhalt oder in wissenschaftlicher Schreibweise, ein Objekt,
das sich nicht zeichnen lässt, ein Text über dem Rand …), nennt die Serie jeden in
einer Zeile und endet, bevor etwas geschrieben wird (--force schreibt trotzdem, ohne
die Objekte, die sich nicht zeichnen lassen).
Dann wartet es, bis ein Tag auf dem Reader liegt, schreibt die nächste Zeile, meldet
&quot;Zeile 3 von 50: geschrieben (READER, 3,7 s)&quot; und wartet, bis der Tag abgenommen
ist. Eine Zeile gilt nur als geschrieben, wenn alle 75 Rahmen mit 90 00 beantwortet
wurden; eine fehlgeschlagene Zeile (Tag zu früh abgenommen, Fehlerstatus) wird auf
dem nächsten Tag wiederholt.

  --count VON-BIS   statt einer Tabelle die Nummern VON bis BIS, z. B. 1-500 (oder
                    nur BIS für 1 bis BIS): {{n}} ist die laufende Nummer, etwa
                    {{n:0000}} für Inventarnummern und Karten; Zeile 1 ist die
                    Nummer VON
  --reader NAME     auf diesem Reader (Vorgabe: der erste gemeldete Reader)
  --all-readers     auf allen Readern zugleich: jeder nimmt die nächste Zeile, sobald
                    ein Tag auf ihm liegt; keine Zeile wird doppelt geschrieben. Auf
                    einem Terminal zeigt je Reader eine Zeile, was er gerade tut
  --from ZEILE      mit dieser Zeile beginnen (zum Fortsetzen)
  --rows ZEILEN     nur diese Zeilen schreiben, z. B. 7,12,30-35
  --log DATEI       jedes Ergebnis als Zeile an diese CSV-Datei anhängen, mit der
                    Kopfzeile row,reader,result,time,seconds,message: result ist
                    written oder failed, time die UTC-Zeit nach ISO 8601
                    (2026-12-21T04:30:12Z), seconds die Dauer mit Dezimalpunkt,
                    auch bei einer fehlgeschlagenen Zeile. Eine Datei mit anderer
                    Kopfzeile wird nicht ergänzt
  --log-columns SPALTEN
                    diese Spalten der Tabelle (durch Kommas getrennt, z. B.
                    EAN,Artikel) mit den Werten der Zeile an jede Zeile des
                    Protokolls anhängen
  --key SPALTE      jeden geschriebenen Tag (an seiner UID) im Register an den
                    Schlüssel seiner Zeile in dieser Spalte binden, z. B. EAN;
                    lumeva-cli update schreibt die Tags später neu
  --register REG    das Register: eine SQLite-Datei oder postgresql://…
                    (Vorgabe mit --key: register.sqlite im Datenordner des
                    Benutzers; ohne --key bindet es an die Nummer der Zeile)
  --force           auch Zeilen mit Befunden schreiben
  --quiet           keine Aufforderungen und keine Fortschrittszeile

Die Ergebnisse gehen auf die Standardausgabe, Aufforderungen (&quot;Tag auf … legen …&quot;)
und der Fortschritt auf die Standardfehlerausgabe. Strg+C (oder SIGTERM) hält nach
den Tags an, die gerade geschrieben werden, und nennt, wie es weitergeht (--from,
oder --rows mit den übrigen Zeilen). Jedes Ergebnis steht im Protokoll (--log),
bevor es ausgegeben wird; lässt sich die Standardausgabe nicht mehr schreiben (etwa
hinter | head), endet die Serie ebenso nach den Tags, die gerade geschrieben werden.
Rückgabewert 0, wenn alle Zeilen geschrieben und ausgegeben sind, sonst 1.
</source>
        <translation>Usage: lumeva-cli series LAYOUT (DATA.csv | --count FROM-TO)
                         [--reader NAME | --all-readers]
                         [--from ROW | --rows ROWS] [--log RESULTS.csv
                         [--log-columns COLUMNS]] [--key COLUMN]
                         [--register REGISTER] [--force] [--quiet]
Writes one tag per data row of the table: the layout&apos;s fields {{Name}} are
filled with the row (the first row after the header is 1). LAYOUT or DATA.csv
- reads from standard input. A field may have a format:
{{Preis:0,00}} (two decimals with a comma), {{Preis:0.00}} (with a point),
{{Nr:0000}} (at least four digits), {{Preis:€}} (&quot;1.299,00 €&quot;); the number is
read from &quot;1,99&quot;, &quot;1.99&quot;, &quot;1,99 €&quot; or &quot;1.299,00&quot; (a single point before
exactly three digits separates thousands: &quot;1.299&quot; is 1299). {{heute}} is the
date of writing, {{heute:TT.MM.JJ}} or {{heute:JJJJ-MM-TT}} in another form.
Before the first tag every field is checked against the table&apos;s columns and
every row is checked as lumeva-cli check --data does: drawn, its codes read,
its values against their formats and its texts against the edge. When there is
a finding (a code unreadable, without content or in scientific notation, an
object that cannot be drawn, a text over the edge …), the series names each in
a line and ends before anything is written (--force writes anyway, without
the objects that cannot be drawn).
Then it waits until a tag lies on the reader, writes the next row, reports
&quot;Row 3 of 50: written (READER, 3.7 s)&quot; and waits until the tag is taken off.
A row only counts as written when all 75 frames were answered with 90 00; a
failed row (tag taken off too early, error status) is repeated on the next tag.

  --count FROM-TO   instead of a table the numbers FROM to TO, e.g. 1-500 (or
                    just TO for 1 to TO): {{n}} is the running number, say
                    {{n:0000}} for asset tags and tickets; row 1 is the
                    number FROM
  --reader NAME     on this reader (default: the first reported reader)
  --all-readers     on all readers at once: each takes the next row as soon as a
                    tag lies on it; no row is written twice. On a terminal one
                    line per reader shows what it is doing
  --from ROW        begin with this row (to resume)
  --rows ROWS       write only these rows, e.g. 7,12,30-35
  --log FILE        append every result as a line to this CSV file, with the
                    header row,reader,result,time,seconds,message: result is
                    written or failed, time the UTC time in ISO 8601
                    (2026-12-21T04:30:12Z), seconds the duration with a decimal
                    point, for a failed row too. A file with another header is
                    not extended
  --log-columns COLUMNS
                    append these columns of the table (separated by commas, e.g.
                    EAN,Artikel) with the row&apos;s values to each line of the log
  --key COLUMN      bind every tag written (by its UID) in the register to the
                    key of its row in this column, e.g. EAN; lumeva-cli update
                    rewrites the tags later
  --register REG    the register: a SQLite file or postgresql://…
                    (default with --key: register.sqlite in the user&apos;s data
                    folder; without --key it binds to the row&apos;s number)
  --force           write rows with findings as well
  --quiet           no prompts and no progress line

The results go to standard output, prompts (&quot;Place a tag on … …&quot;) and the
progress to standard error. Ctrl+C (or SIGTERM) stops after the tags being
written now and tells how to go on (--from, or --rows with the remaining rows).
Every result is in the log (--log) before it is printed; when standard output
can no longer be written (behind | head, say), the series ends the same way
after the tags being written.
Exit code 0 when all rows are written and printed, otherwise 1.
</translation>
    </message>
    <message>
        <source>%1 Tags ohne Kennung: das Register kennt sie nur nach Zeit und Reader, ein Update erkennt sie nicht.</source>
        <translation>%1 tags without identity: the register knows them only by time and reader, an update does not recognise them.</translation>
    </message>
    <message>
        <source>1 Tag ohne Kennung: das Register kennt ihn nur nach Zeit und Reader, ein Update erkennt ihn nicht.</source>
        <translation>1 tag without identity: the register knows it only by time and reader, an update does not recognise it.</translation>
    </message>
</context>
<context>
    <name>SeriesWriter</name>
    <message>
        <source>Das Bild der Zeile hat %1 statt %2 Byte</source>
        <translation>The row&apos;s picture has %1 instead of %2 bytes</translation>
    </message>
    <message>
        <source>Unbekannter Fehler</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>TagCommands</name>
    <message>
        <source>Der Befehl nimmt keine Argumente</source>
        <translation>The command takes no arguments</translation>
    </message>
    <message>
        <source>Genau eine Layout-Datei erwartet</source>
        <translation>Expected exactly one layout file</translation>
    </message>
    <message>
        <source>Nicht gesendet; --force sendet trotzdem.</source>
        <translation>Not sent; --force sends anyway.</translation>
    </message>
    <message>
        <source>die Reader des PC/SC-Dienstes auflisten</source>
        <translation>list the readers of the PC/SC service</translation>
    </message>
    <message>
        <source>ein Layout an den Tag senden</source>
        <translation>send a layout to the tag</translation>
    </message>
    <message>
        <source>Aufruf: lumeva-cli readers
Gibt die Namen der Reader aus, die der PC/SC-Dienst meldet, einen je Zeile und in
seiner Reihenfolge. Ohne Reader bleibt die Ausgabe leer, und die
Standardfehlerausgabe sagt &quot;Kein Reader gefunden&quot; (Rückgabewert 0). Läuft der
Dienst nicht, sagt sie &quot;Der PC/SC-Dienst läuft nicht (pcscd)&quot;, Rückgabewert 1.
</source>
        <translation>Usage: lumeva-cli readers
Prints the names of the readers the PC/SC service reports, one per line and in
its order. Without a reader the output is empty and standard error says &quot;No
reader found&quot; (exit code 0). When the service is not running, it says &quot;The
PC/SC service is not running (pcscd)&quot;, exit code 1.
</translation>
    </message>
    <message>
        <source>Nicht gesendet; --force sendet ohne diese Objekte.</source>
        <translation>Not sent; --force sends without these objects.</translation>
    </message>
    <message>
        <source>Aufruf: lumeva-cli send LAYOUT [--reader NAME] [--force] [--quiet]
Zeichnet das Layout und prüft seine Codes wie lumeva-cli check: lässt sich ein Objekt
nicht zeichnen (&quot;Bild 2 kann nicht gelesen werden: …&quot;), ist ein Code nicht lesbar
oder enthält er Felder {{Name}}, die nur eine Serie füllt, wird ohne --force nicht
gesendet (Meldung, Rückgabewert 1), und kein Reader wird angesprochen; --force sendet
ohne die Objekte, die sich nicht zeichnen lassen, und für einen EAN-Barcode mit
falscher Prüfziffer einen Platzhalter. Dann verbindet es sich mit dem Tag im Reader
NAME (ohne --reader mit dem ersten gemeldeten Reader; bis zu drei Versuche) und
sendet das Bild wie der Senden-Knopf des Editors. Dauert mindestens 3,65 Sekunden.
Gesendet ist erst, wenn der Tag alle 75 Rahmen mit 90 00 beantwortet hat: die erste
andere Antwort beendet die Übertragung (&quot;Der Tag antwortet 6A 82 auf Rahmen 3 von
75&quot;), ein zu früh abgenommener Tag ebenso (&quot;Tag zu früh abgenommen: 11 von 75
Rahmen übertragen&quot;).
Ist die Standardfehlerausgabe ein Terminal, zeigt dort eine Zeile den Fortschritt
(Verbindungsversuch, übertragene Rahmen, am Ende &quot;Gesendet an …&quot;); --quiet
schaltet sie ab.
Fehler wie &quot;Kein Reader gefunden&quot;, &quot;Der PC/SC-Dienst läuft nicht (pcscd)&quot; oder
&quot;Nicht verbunden: …&quot; gehen auf die Standardfehlerausgabe, Rückgabewert 1.
</source>
        <translation>Usage: lumeva-cli send LAYOUT [--reader NAME] [--force] [--quiet]
Draws the layout and checks its codes like lumeva-cli check: if an object cannot
be drawn (&quot;Picture 2 cannot be read: …&quot;), a code is not readable or holds fields
{{Name}} that only a series fills, nothing is sent without --force (message, exit
code 1), and no reader is contacted; --force sends without the objects that cannot
be drawn, and a placeholder for an EAN barcode with a wrong check digit. Then it
connects to the tag in the reader NAME (without --reader to the first reported
reader; up to three attempts) and sends the picture like the editor&apos;s Send button.
Takes at least 3.65 seconds. It is sent only when the tag has answered all 75
frames with 90 00: the first other answer ends the transfer (&quot;The tag answers 6A 82
to frame 3 of 75&quot;), and so does a tag taken off too early (&quot;Tag taken off too
early: 11 of 75 frames transferred&quot;).
If standard error is a terminal, a line there shows the progress (connection
attempt, frames transferred, at the end &quot;Sent to …&quot;); --quiet turns it off.
Errors such as &quot;No reader found&quot;, &quot;The PC/SC service is not running (pcscd)&quot; or
&quot;Not connected: …&quot; go to standard error, exit code 1.
</translation>
    </message>
</context>
<context>
    <name>TagRegister</name>
    <message>
        <source>Register %1 ist nicht erreichbar: %2</source>
        <translation>Register %1 cannot be reached: %2</translation>
    </message>
    <message>
        <source>Verbindung zum Register %1 verloren: %2</source>
        <translation>Connection to the register %1 lost: %2</translation>
    </message>
    <message>
        <source>Fehler im Register %1: %2</source>
        <translation>Error in the register %1: %2</translation>
    </message>
    <message>
        <source>Register %1 kann nicht geöffnet werden: %2</source>
        <translation>Register %1 cannot be opened: %2</translation>
    </message>
    <message>
        <source>Die Prüfsumme kann nicht berechnet werden</source>
        <translation>The checksum cannot be computed</translation>
    </message>
    <message>
        <source>Die Tabelle hat keine Spalte „%1“ für --key</source>
        <translation>The table has no column “%1” for --key</translation>
    </message>
    <message>
        <source>Zeile %1 hat keinen Schlüssel in der Spalte „%2“</source>
        <translation>Row %1 has no key in the column “%2”</translation>
    </message>
    <message>
        <source>Der Schlüssel „%1“ steht in Zeile %2 und in Zeile %3</source>
        <translation>The key “%1” is in row %2 and in row %3</translation>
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
        <source>Zeile fehlt</source>
        <translation>row missing</translation>
    </message>
    <message>
        <source>anderes Layout</source>
        <translation>other layout</translation>
    </message>
    <message>
        <source>%1 ist nicht installiert</source>
        <translation>%1 is not installed</translation>
    </message>
</context>
<context>
    <name>TagUid</name>
    <message>
        <source>ohne Kennung</source>
        <translation>without identity</translation>
    </message>
</context>
<context>
    <name>TagUpdate</name>
    <message>
        <source>Zeile %1 fehlt in der Tabelle</source>
        <translation>row %1 is missing from the table</translation>
    </message>
    <message>
        <source>gehört zum Layout %1 (Schlüssel %2)</source>
        <translation>belongs to the layout %1 (key %2)</translation>
    </message>
    <message>
        <source>aktuell (Schlüssel %1)</source>
        <translation>current (key %1)</translation>
    </message>
    <message>
        <source>Schlüssel %1 wird gerade von %2 geschrieben</source>
        <translation>key %1 is being written by %2</translation>
    </message>
    <message>
        <source>unbekannt (--bind-new bindet ihn an die nächste freie Zeile)</source>
        <translation>unknown (--bind-new binds it to the next free row)</translation>
    </message>
    <message>
        <source>unbekannt, und keine Zeile ist mehr frei</source>
        <translation>unknown, and no row is free any more</translation>
    </message>
    <message>
        <source>%1 geschrieben, %2 aktuell, %3 übersprungen, %4 fehlgeschlagen.</source>
        <translation>%1 written, %2 current, %3 skipped, %4 failed.</translation>
    </message>
    <message>
        <source>Noch veraltet: %1 Tags</source>
        <translation>Still stale: %1 tags</translation>
    </message>
    <message>
        <source>; %1 Tags zeigen Zeilen, die in der Tabelle fehlen</source>
        <translation>; %1 tags show rows missing from the table</translation>
    </message>
    <message>
        <source>; %1 Zeilen ohne Tag</source>
        <translation>; %1 rows without a tag</translation>
    </message>
    <message>
        <source>; %1 Tags noch nicht neu geschrieben</source>
        <translation>; %1 tags not yet written again</translation>
    </message>
    <message>
        <source>kann keiner Zeile zugeordnet werden</source>
        <translation>cannot be matched to a row</translation>
    </message>
    <message>
        <source>Noch veraltet: 1 Tag</source>
        <translation>Still stale: 1 tag</translation>
    </message>
    <message>
        <source>; 1 Tag zeigt eine Zeile, die in der Tabelle fehlt</source>
        <translation>; 1 tag shows a row missing from the table</translation>
    </message>
    <message>
        <source>; 1 Zeile ohne Tag</source>
        <translation>; 1 row without a tag</translation>
    </message>
    <message>
        <source>; 1 Tag noch nicht neu geschrieben</source>
        <translation>; 1 tag not yet written again</translation>
    </message>
</context>
<context>
    <name>VirtualTag</name>
    <message>
        <source>Unbekannte Option oder fehlender Wert: %1</source>
        <translation>Unknown option or missing value: %1</translation>
    </message>
    <message>
        <source>Ungültige Option: %1 %2</source>
        <translation>Invalid option: %1 %2</translation>
    </message>
    <message>
        <source>Mit --tags braucht --png ein {n} im Namen</source>
        <translation>With --tags, --png needs a {n} in the name</translation>
    </message>
    <message>
        <source>Bild empfangen: %1</source>
        <translation>Picture received: %1</translation>
    </message>
    <message>
        <source>Bild konnte nicht geschrieben werden: %1</source>
        <translation>Picture could not be written: %1</translation>
    </message>
    <message>
        <source>Verschwunden vor Bildrahmen %1</source>
        <translation>Vanished before image frame %1</translation>
    </message>
    <message>
        <source>Protokoll kann nicht geschrieben werden: %1: %2</source>
        <translation>Log cannot be written: %1: %2</translation>
    </message>
    <message>
        <source>Warte auf den virtuellen Reader %1:%2 (%3) ...</source>
        <translation>Waiting for the virtual reader %1:%2 (%3) ...</translation>
    </message>
    <message>
        <source>Verbunden mit %1:%2</source>
        <translation>Connected to %1:%2</translation>
    </message>
    <message>
        <source>Tag %1 von %2 aufgelegt</source>
        <translation>Tag %1 of %2 placed</translation>
    </message>
    <message>
        <source>Tag %1 abgenommen</source>
        <translation>Tag %1 taken off</translation>
    </message>
    <message>
        <source>Verbindung beendet</source>
        <translation>Connection ended</translation>
    </message>
    <message>
        <source>Aufruf: lumeva-virtual-tag [OPTIONEN]
Ein virtueller Tag für den virtuellen Reader von pcscd (vsmartcard-vpcd). Er verbindet
sich mit 127.0.0.1:35963 (Reader &quot;Virtual PCD 00 00&quot;), beantwortet jeden Befehl mit
90 00, setzt das gesendete Bild aus Kopf- und Bildrahmen zusammen und schreibt es als PNG.

  --png DATEI      das Bild, wie der Tag es zeigt (Vorgabe: virtual-tag.png; mit
                   --tags ein Muster mit {n} für die Nummer des Tags, Vorgabe:
                   tag-{n}.png)
  --bitmap DATEI   zusätzlich das empfangene Bitmap (4736 Byte; {n} wie bei --png)
  --log DATEI      jede empfangene APDU als Zeile in Hex (Vorgabe: virtual-tag.log)
  --host NAME      Adresse des virtuellen Readers (Vorgabe: 127.0.0.1)
  --port N         dessen Port (Vorgabe: 35963; 35964 ist &quot;Virtual PCD 00 01&quot;)
  --status XXYY    jede APDU mit diesem Status beantworten, z. B. 6A82
  --status-from N  den Status erst ab Rahmen N einer Übertragung (der Kopfrahmen
                   ist 1), die Rahmen davor mit 90 00
  --vanish-at K    nach der Antwort auf Bildrahmen K-1 (bei 0: auf den Kopfrahmen)
                   verschwinden, so dass Bildrahmen K (ab 0) scheitert, und enden
                   (mit --tags: nur der Tag --vanish-tag verschwindet so)
  --once           enden, wenn die Verbindung endet (sonst neu verbinden)
  --tags N         N Tags nacheinander auflegen: jeder wird nach einem vollständig
                   empfangenen Bild abgenommen, nach der Pause liegt der nächste auf;
                   nach dem N-ten enden
  --pause S        Sekunden zwischen zwei Tags (Vorgabe: 1; höchstens 60)
  --vanish-tag T   der Tag (ab 1), der bei --vanish-at verschwindet (Vorgabe: 1)
  --take-idle S    mit --tags: einen Tag, der S Sekunden lang keinen Befehl bekommen
                   hat, auch ohne Bild abnehmen (wie eine Hand, die einen Tag nach
                   der Meldung &quot;aktuell&quot; wieder wegnimmt)
  --uid HEX        GET DATA (FF CA 00 00 00) mit dieser UID beantworten, z. B.
                   04A1B2C3D4E5F6; mit --tags bekommt Tag n die UID um n-1
                   hochgezählt (Vorgabe: keine UID, Antwort 6A 81)
  --uid-list L     mit --tags die UIDs der Tags, durch Kommas getrennt (ein Tag
                   ohne Eintrag oder mit leerem Eintrag hat keine UID)
  --version        die Version ausgeben
</source>
        <translation>Usage: lumeva-virtual-tag [OPTIONS]
A virtual tag for the virtual reader of pcscd (vsmartcard-vpcd). It connects to
127.0.0.1:35963 (reader &quot;Virtual PCD 00 00&quot;), answers every command with 90 00,
puts the sent picture together from header and image frames and writes it as PNG.

  --png FILE       the picture as the tag shows it (default: virtual-tag.png; with
                   --tags a pattern with {n} for the tag&apos;s number, default:
                   tag-{n}.png)
  --bitmap FILE    also the received bitmap (4736 bytes; {n} as for --png)
  --log FILE       every APDU received as a line in hex (default: virtual-tag.log)
  --host NAME      address of the virtual reader (default: 127.0.0.1)
  --port N         its port (default: 35963; 35964 is &quot;Virtual PCD 00 01&quot;)
  --status XXYY    answer every APDU with this status, e.g. 6A82
  --status-from N  give the status only from frame N of a transfer on (the header
                   frame is 1), the frames before it 90 00
  --vanish-at K    vanish after the answer to image frame K-1 (for 0: to the header
                   frame), so that image frame K (from 0) fails, and end
                   (with --tags: only the tag --vanish-tag vanishes so)
  --once           end when the connection ends (otherwise reconnect)
  --tags N         place N tags one after the other: each is taken off after a
                   completely received picture, after the pause the next one lies
                   on the reader; end after the N-th
  --pause S        seconds between two tags (default: 1; at most 60)
  --vanish-tag T   the tag (from 1) that vanishes with --vanish-at (default: 1)
  --take-idle S    with --tags: take a tag that has had no command for S seconds
                   off without a picture as well (like a hand taking a tag away
                   again after the message &quot;current&quot;)
  --uid HEX        answer GET DATA (FF CA 00 00 00) with this UID, e.g.
                   04A1B2C3D4E5F6; with --tags tag n gets the UID counted up by
                   n-1 (default: no UID, answer 6A 81)
  --uid-list L     with --tags the UIDs of the tags, separated by commas (a tag
                   without an entry or with an empty one has no UID)
  --version        print the version
</translation>
    </message>
</context>
<context>
    <name>VpcdLink</name>
    <message>
        <source>keine Adresse</source>
        <translation>no address</translation>
    </message>
</context>
</TS>
