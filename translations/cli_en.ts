<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>CheckCommands</name>
    <message>
        <source>Genau eine Layout-Datei erwartet</source>
        <translation>Exactly one layout file expected</translation>
    </message>
    <message>
        <source>Zeichnen fehlgeschlagen: </source>
        <translation>Drawing failed: </translation>
    </message>
    <message>
        <source>prüfen, ob die QR-Codes und Barcodes lesbar sind</source>
        <translation>check whether the QR codes and barcodes are readable</translation>
    </message>
    <message>
        <source>Geprüfte Zeilen: %1, keine Befunde.</source>
        <translation>Rows checked: %1, no findings.</translation>
    </message>
    <message>
        <source>Geprüfte Zeilen: %1, Befunde: %2, Zeilen mit Befunden: %3.</source>
        <translation>Rows checked: %1, findings: %2, rows with findings: %3.</translation>
    </message>
    <message>
        <source>--rows braucht --data DATEN.csv</source>
        <translation>--rows needs --data DATA.csv</translation>
    </message>
    <message>
        <source>Aufruf: lumeva-cli check LAYOUT [--data DATEN.csv [--rows ZEILEN]]
Liest jeden QR-Code und Barcode aus dem 1-Bit-Bild des Tags zurück, vierfach
vergrößert wie von einer Kamera gesehen, um seinen gezeichneten Rahmen und nach allen
Objekten davor, und gibt je Code eine Zeile aus:
{&quot;index&quot;: I, &quot;type&quot;: T, &quot;barcode_type&quot;: B, &quot;content&quot;: C, &quot;readable&quot;: true|false,
 &quot;reason&quot;: R, &quot;module_px&quot;: M}
I ist die Stelle des Eintrags im Array &quot;objects&quot; der Datei, B fehlt bei QR-Codes,
C ist, was ein Scanner lesen soll, M die Modulbreite in Pixeln. Lesbar ist ein Code,
dessen Module ganze Pixel breit sind, dessen Ruhezone ganz auf dem Tag und frei ist
und den der Decoder liest. R ist in jeder Sprache dasselbe englische Wort:
  readable           lesbar
  too_narrow         zu schmal: keine ganzen Pixel je Modul
  cut_off            Code oder Ruhezone ragt über den Rand
  quiet_zone         andere Objekte in der Ruhezone
  covered            allein lesbar, nicht unter den anderen Objekten
  undecodable        der Decoder liest ihn nicht
  invisible          umgekehrt ohne Schwarz dahinter: weiß auf weiß
  wrong_check_digit  EAN mit falscher letzter Ziffer (C ist die Eingabe,
                     gezeichnet wird ein Platzhalter)
  not_drawn          nicht gezeichnet
  not_checked        nicht geprüft (ohne Barcode-Decoder)
  fields             der Inhalt enthält Felder {{Name}}, die erst eine Serie je
                     Zeile füllt und prüft (C ist der Inhalt wie eingegeben, M ist 0)
LAYOUT - liest das Layout von der Standardeingabe.
Rückgabewert 1, wenn ein Code nicht lesbar ist, Felder enthält oder nicht geprüft
werden konnte, oder wenn sich ein Objekt nicht zeichnen lässt (&quot;Bild 2 kann nicht
gelesen werden: …&quot;; ein solcher Code ist not_drawn);
die Meldungen gehen auf die Standardfehlerausgabe.

  --data DATEN.csv  statt der Codes jede Zeile der Tabelle prüfen, wie lumeva-cli
                    series sie schreiben würde, ohne Reader: Felder ohne Spalte,
                    Werte, die nicht zu ihrem Format passen ({{Preis:0,00}} ohne
                    Zahl), Zahlen in wissenschaftlicher Schreibweise in Codes
                    (4,00699E+12), Codes ohne Inhalt, nicht lesbare Codes, falsche
                    Prüfziffern, Bilder, die sich nicht lesen lassen, und Texte,
                    die über den Rand oder über ihre feste Box ragen. Je Befund
                    eine Zeile auf der Standardausgabe (&quot;Zeile 7:
                    „Bio-Vollkornbrot …“ ragt 38 px über den Rand&quot;);
                    Rückgabewert 1, wenn es einen Befund gibt
  --rows ZEILEN     nur diese Zeilen prüfen, z. B. 3,7-9
</source>
        <translation>Usage: lumeva-cli check LAYOUT [--data DATA.csv [--rows ROWS]]
Reads every QR code and barcode back from the tag&apos;s 1-bit picture, enlarged four
times as a camera sees it, around its drawn box and beneath all objects in front
of it, and prints one line per code:
{&quot;index&quot;: I, &quot;type&quot;: T, &quot;barcode_type&quot;: B, &quot;content&quot;: C, &quot;readable&quot;: true|false,
 &quot;reason&quot;: R, &quot;module_px&quot;: M}
I is the position of the entry in the file&apos;s &quot;objects&quot; array, B is absent for QR codes,
C is what a scanner should read, M the module width in pixels. A code is readable
when its modules are whole pixels wide, its quiet zone lies wholly on the tag and
is clear, and the decoder reads it. R is the same English word in every language:
  readable           readable
  too_narrow         no whole pixels per module
  cut_off            the code or its quiet zone reaches over the edge
  quiet_zone         other objects in the quiet zone
  covered            readable alone, not beneath the other objects
  undecodable        the decoder does not read it
  invisible          inverted without black behind it: white on white
  wrong_check_digit  an EAN whose last digit is wrong (C is the input, a
                     placeholder is drawn)
  not_drawn          not drawn
  not_checked        not checked (no barcode decoder)
  fields             the content holds fields {{Name}} that only a series fills
                     and checks, per row (C is the content as typed, M is 0)
LAYOUT - reads the layout from standard input.
Exit code 1 when a code is not readable, holds fields or could not be checked, or
when an object cannot be drawn (&quot;Picture 2 cannot be read: …&quot;; such a code is
not_drawn);
the messages go to standard error.

  --data DATA.csv   instead of the codes, check every row of the table as
                    lumeva-cli series would write it, without a reader: fields
                    without a column, values that do not suit their format
                    ({{Preis:0,00}} without a number), numbers in scientific
                    notation in codes (4,00699E+12), codes without content,
                    unreadable codes, wrong check digits, pictures that cannot
                    be read and texts that run over the edge or over their fixed
                    box. One line per finding on standard output (&quot;Row 7:
                    “Bio-Vollkornbrot …” runs 38 px over the edge&quot;); exit code 1
                    when there is a finding
  --rows ROWS       check only these rows, e.g. 3,7-9
</translation>
    </message>
</context>
<context>
    <name>CodeReport</name>
    <message>
        <source>Der Barcode-Decoder ist nicht installiert: die Codes wurden nicht geprüft.</source>
        <translation>The barcode decoder is not installed: the codes were not checked.</translation>
    </message>
    <message>
        <source>lumeva-cli series LAYOUT DATEN.csv füllt die Felder je Zeile und schreibt die Tags.</source>
        <translation>lumeva-cli series LAYOUT DATA.csv fills the fields per row and writes the tags.</translation>
    </message>
    <message>
        <source>Statt dieser Barcodes steht ein Platzhalter auf dem Bild.</source>
        <translation>A placeholder stands in the picture instead of these barcodes.</translation>
    </message>
</context>
<context>
    <name>Command</name>
    <message>
        <source>Unbekannte Option: %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>Die Option %1 braucht einen Wert</source>
        <translation>The option %1 needs a value</translation>
    </message>
</context>
<context>
    <name>DataInput</name>
    <message>
        <source>Die Tabelle konnte nicht gelesen werden: %1</source>
        <translation>The table could not be read: %1</translation>
    </message>
</context>
<context>
    <name>DataTable</name>
    <message>
        <source>Die Tabelle hat zu viele Felder (mehr als %1)</source>
        <translation>The table has too many fields (more than %1)</translation>
    </message>
    <message>
        <source>Zeile %1 der Datei: Ein Anführungszeichen wird nicht geschlossen</source>
        <translation>Line %1 of the file: a quotation mark is never closed</translation>
    </message>
    <message>
        <source>Zeile %1 der Datei: Nach einem schließenden Anführungszeichen muss ein Trennzeichen oder das Zeilenende folgen</source>
        <translation>Line %1 of the file: a closing quotation mark must be followed by a separator or the end of the line</translation>
    </message>
    <message>
        <source>Zeile %1 der Datei: Die Kopfzeile mit den Spaltennamen ist leer</source>
        <translation>Line %1 of the file: the header line with the column names is empty</translation>
    </message>
    <message>
        <source>Zeile %1 der Datei: Spalte %2 hat keinen Namen</source>
        <translation>Line %1 of the file: column %2 has no name</translation>
    </message>
    <message>
        <source>Zeile %1 der Datei: Der Spaltenname „%2“ kommt mehrfach vor (Spalten %3 und %4)</source>
        <translation>Line %1 of the file: the column name “%2” occurs more than once (columns %3 and %4)</translation>
    </message>
    <message>
        <source>Die Tabelle ist leer: Es fehlt die Kopfzeile mit den Spaltennamen</source>
        <translation>The table is empty: the header line with the column names is missing</translation>
    </message>
    <message>
        <source>Die Tabelle hat keine Datenzeilen: Nach der Kopfzeile (Zeile %1 der Datei) folgt nichts</source>
        <translation>The table has no data rows: nothing follows the header line (line %1 of the file)</translation>
    </message>
    <message>
        <source>Zeile %1 der Datei: Anzahl der Felder %2, in der Kopfzeile %3</source>
        <translation>Line %1 of the file has %2 field(s); the header line has %3</translation>
    </message>
    <message>
        <source>Zeile %1 der Datei: Die Zeichenkodierung ist nicht lesbar (weder UTF-8 noch Windows-1252)</source>
        <translation>Line %1 of the file: the character encoding cannot be read (neither UTF-8 nor Windows-1252)</translation>
    </message>
</context>
<context>
    <name>LayoutCommands</name>
    <message>
        <source>Export Fehler: </source>
        <translation>Export error: </translation>
    </message>
    <message>
        <source>Genau eine Layout-Datei erwartet</source>
        <translation>Exactly one layout file expected</translation>
    </message>
    <message>
        <source>Die Ausgabe fehlt (-o DATEI, oder -o - für die Standardausgabe)</source>
        <translation>The output is missing (-o FILE, or -o - for standard output)</translation>
    </message>
    <message>
        <source>Mit --data entsteht eine Datei je Zeile: -o - ist nicht möglich</source>
        <translation>With --data each row gets a file of its own: -o - is not possible</translation>
    </message>
    <message>
        <source>Zeile %1: </source>
        <translation>Row %1: </translation>
    </message>
    <message>
        <source>Senden fehlgeschlagen: </source>
        <translation>Sending failed: </translation>
    </message>
    <message>
        <source>Zeichnen fehlgeschlagen: </source>
        <translation>Drawing failed: </translation>
    </message>
    <message>
        <source>Layout konnte nicht gespeichert werden: </source>
        <translation>The layout could not be saved: </translation>
    </message>
    <message>
        <source>die 4736 Byte des Tag-Bitmaps schreiben</source>
        <translation>write the 4736 bytes of the tag bitmap</translation>
    </message>
    <message>
        <source>die gezeichneten Rahmen der Objekte ausgeben</source>
        <translation>print the drawn boxes of the objects</translation>
    </message>
    <message>
        <source>ein Layout so zurückschreiben, wie der Editor speichert</source>
        <translation>write a layout back the way the editor saves it</translation>
    </message>
    <message>
        <source>Nicht gezeichnet; --force zeichnet einen Platzhalter statt des Barcodes.</source>
        <translation>Not drawn; --force draws a placeholder instead of the barcode.</translation>
    </message>
    <message>
        <source>Nichts geschrieben; --force zeichnet ohne diese Objekte.</source>
        <translation>Nothing written; --force draws without these objects.</translation>
    </message>
    <message>
        <source>Zeile %1 und Zeile %2 bekämen dieselbe Datei „%3“; nichts geschrieben</source>
        <translation>Row %1 and row %2 would get the same file “%3”; nothing written</translation>
    </message>
    <message>
        <source>%1 Zeilen: Der Name der Ausgabe braucht {row} oder eine {Spalte}, damit jede Zeile ihre Datei bekommt (-o &apos;tag-{row}.png&apos;)</source>
        <translation>%1 rows: the output name needs {row} or a {Column} so that each row gets its own file (-o &apos;tag-{row}.png&apos;)</translation>
    </message>
    <message>
        <source>--rows wählt Zeilen der Tabelle: nur mit --data</source>
        <translation>--rows chooses rows of the table: only with --data</translation>
    </message>
    <message>
        <source>das Tag-Bild eines Layouts als PNG oder PBM schreiben</source>
        <translation>write a layout&apos;s tag picture as PNG or PBM</translation>
    </message>
    <message>
        <source>Aufruf: lumeva-cli render LAYOUT -o AUSGABE.png|AUSGABE.pbm [--tag] [--format png|pbm]
                         [--data DATEN.csv [--rows ZEILEN]] [--force]
Zeichnet das Layout auf das weiße 296 × 128-Bild des Tags und schreibt es. Das
Format folgt aus der Endung von AUSGABE: .png schreibt ein PNG, .pbm das 1-Bit-Bild
des Tags als Netpbm-Bitmap (P4); jede andere Endung wird abgelehnt (Rückgabewert 2).
--format png|pbm wählt das Format statt der Endung.
--tag schreibt als PNG ein 1-Bit-Bild mit genau den Pixeln, die der Tag zeigt.
LAYOUT - liest das Layout von der Standardeingabe; -o - schreibt auf die
Standardausgabe (als PNG, mit --format pbm als PBM).
Lässt sich ein Objekt nicht zeichnen (ein Bild, das nicht gelesen werden kann, ein
zu langer QR-Code-Inhalt, …), wird nichts geschrieben: Die Meldung nennt das Objekt
(&quot;Bild 2 kann nicht gelesen werden: …&quot;), Rückgabewert 1. --force zeichnet ohne
diese Objekte und nennt sie auf der Standardfehlerausgabe.
--data DATEN.csv schreibt ein Bild je Datenzeile der Tabelle (--data - liest sie von
der Standardeingabe): Die Felder {{Name}} in Texten, QR-Codes und Barcodes werden
mit den Werten der Spalte Name gefüllt. Im Namen der Ausgabe wird {row} zur Nummer
der Zeile (die erste nach der Kopfzeile ist 1), {row:03} zur Nummer mit führenden
Nullen auf drei Stellen und {Spalte} zum Wert der Zeile in dieser Spalte, für einen
Dateinamen sicher gemacht (/, \, Steuerzeichen und .. werden zu _, ebenso ein - oder
ein . am Anfang; höchstens 80 Byte), z. B. -o &apos;tag-{row:03}-{Artikel}.png&apos;. Bei mehr
als einer Zeile ist ein Platzhalter Pflicht; zwei Zeilen mit demselben Namen brechen
ab, bevor etwas geschrieben ist.
--rows 7,12,30-35 schreibt nur diese Zeilen (einzelne Zeilen und Bereiche).
Ein Feld ohne Spalte bricht ab, bevor etwas geschrieben ist; eine Zeile, die sich
nicht zeichnen lässt, bricht vor ihrer Datei ab.
Ein EAN-Barcode mit 13 (EAN-8: 8) Ziffern, dessen letzte Ziffer nicht die richtige
Prüfziffer ist, bricht ab, bevor etwas geschrieben ist (die Prüfziffer wird nie
geändert: eine andere Ziffer könnte die falsche sein); --force zeichnet an seiner
Stelle einen Platzhalter.
</source>
        <translation>Usage: lumeva-cli render LAYOUT -o OUTPUT.png|OUTPUT.pbm [--tag] [--format png|pbm]
                         [--data DATA.csv [--rows ROWS]] [--force]
Draws the layout on the tag&apos;s white 296 × 128 picture and writes it. The format
follows from the extension of OUTPUT: .png writes a PNG, .pbm the tag&apos;s 1-bit
picture as a netpbm bitmap (P4); any other extension is refused (exit code 2).
--format png|pbm chooses the format instead of the extension.
--tag writes as PNG a 1-bit picture with exactly the pixels the tag shows.
LAYOUT - reads the layout from standard input; -o - writes to standard output
(as PNG, with --format pbm as PBM).
If an object cannot be drawn (a picture that cannot be read, a QR content that is
too long, …), nothing is written: the message names the object
(&quot;Picture 2 cannot be read: …&quot;), exit code 1. --force draws without these
objects and names them on standard error.
--data DATA.csv writes one picture per data row of the table (--data - reads it
from standard input): the fields {{Name}} in texts, QR codes and barcodes are
filled with the values of the column Name. In the output name {row} becomes the
row number (the first row after the header is 1), {row:03} the number with
leading zeros to three digits and {Column} the row&apos;s value in that column, made
safe for a file name (/, \, control characters and .. become _, as does a - or
a . at the start; at most 80 bytes), e.g. -o &apos;tag-{row:03}-{Artikel}.png&apos;. With
more than one row a placeholder is required; two rows with the same name stop
before anything is written.
--rows 7,12,30-35 writes only these rows (single rows and ranges).
A field without a column stops before anything is written; a row that cannot
be drawn stops before its file.
An EAN barcode with 13 (EAN-8: 8) digits whose last digit is not the right check
digit stops before anything is written (the check digit is never changed: another
digit may be the wrong one); --force draws a placeholder in its place.
</translation>
    </message>
    <message>
        <source>Aufruf: lumeva-cli bitmap LAYOUT -o AUSGABE.bin [--force]
Schreibt das 1-Bit-Bild, wie es an den Tag gesendet wird (4736 Byte).
LAYOUT - liest das Layout von der Standardeingabe, -o - schreibt auf die
Standardausgabe.
Ein EAN-Barcode mit falscher Prüfziffer bricht ab wie bei render; --force
zeichnet einen Platzhalter. Ebenso ein Objekt, das sich nicht zeichnen lässt;
--force schreibt das Bild ohne dieses Objekt.
</source>
        <translation>Usage: lumeva-cli bitmap LAYOUT -o OUTPUT.bin [--force]
Writes the 1-bit picture as it is sent to the tag (4736 bytes).
LAYOUT - reads the layout from standard input, -o - writes to standard
output.
An EAN barcode with a wrong check digit stops as with render; --force draws a
placeholder. So does an object that cannot be drawn; --force writes the picture
without that object.
</translation>
    </message>
    <message>
        <source>Aufruf: lumeva-cli boxes LAYOUT
Gibt für jedes gezeichnete Objekt, von hinten nach vorne, eine Zeile aus:
{&quot;index&quot;: I, &quot;type&quot;: T, &quot;box&quot;: [x1, y1, x2, y2]}
I ist die Stelle des Eintrags im Array &quot;objects&quot; der Datei. LAYOUT - liest
das Layout von der Standardeingabe.
Objekte, die sich nicht zeichnen lassen, fehlen in der Ausgabe und werden auf der
Standardfehlerausgabe genannt; dann ist der Rückgabewert 1.
</source>
        <translation>Usage: lumeva-cli boxes LAYOUT
Prints one line for every drawn object, from back to front:
{&quot;index&quot;: I, &quot;type&quot;: T, &quot;box&quot;: [x1, y1, x2, y2]}
I is the position of the entry in the file&apos;s &quot;objects&quot; array. LAYOUT - reads
the layout from standard input.
Objects that cannot be drawn are missing from the output and are named on
standard error; the exit code is then 1.
</translation>
    </message>
    <message>
        <source>Aufruf: lumeva-cli normalize LAYOUT -o AUSGABE.lumeva
Liest das Layout wie beim Laden (Formatprüfung, Umrechnung auf 296 × 128) und
schreibt es wie beim Speichern. LAYOUT - liest von der Standardeingabe, -o -
schreibt auf die Standardausgabe.
</source>
        <translation>Usage: lumeva-cli normalize LAYOUT -o OUTPUT.lumeva
Reads the layout as opening does (format check, conversion to 296 × 128) and
writes it as saving does. LAYOUT - reads from standard input, -o - writes to
standard output.
</translation>
    </message>
</context>
<context>
    <name>LayoutFields</name>
    <message>
        <source>Das Feld {{%1}} hat keine Spalte in der Tabelle (Spalten: %2)</source>
        <translation>The field {{%1}} has no column in the table (columns: %2)</translation>
    </message>
    <message>
        <source>Der ausgefüllte Text ist zu lang (mehr als %1 MB)</source>
        <translation>The filled-in text is too long (more than %1 MB)</translation>
    </message>
    <message>
        <source>Das Feld {{%1}} hat keine Spalte in der Tabelle</source>
        <translation>The field {{%1}} has no column in the table</translation>
    </message>
    <message>
        <source>Zeile %1 gibt es nicht: Die Tabelle hat %2 Zeilen</source>
        <translation>There is no row %1: the table has %2 rows</translation>
    </message>
    <message>
        <source>Zeile %1: %2</source>
        <translation>Row %1: %2</translation>
    </message>
    <message>
        <source>„%1“ in der Spalte „%2“ hat die Tabellenkalkulation als Zahl in wissenschaftlicher Schreibweise gespeichert: Die Ziffern der Nummer fehlen. Die Spalte vor dem Speichern als CSV als Text formatieren (Zellen formatieren → Text) und die Nummern neu eingeben.</source>
        <translation>“%1” in the column “%2” was saved by the spreadsheet as a number in scientific notation: the digits of the number are lost. Format the column as text before saving as CSV (Format Cells → Text) and enter the numbers again.</translation>
    </message>
    <message>
        <source>Das Format %1 passt nicht zum Datum {{%2}}</source>
        <translation>The format %1 does not suit the date {{%2}}</translation>
    </message>
    <message>
        <source>Das Datumsformat %1 gilt nur für {{%2}}, nicht für die Spalte „%3“</source>
        <translation>The date format %1 is only for {{%2}}, not for the column “%3”</translation>
    </message>
    <message>
        <source>Die Spalte „%1“ ist leer; das Format %2 braucht eine Zahl</source>
        <translation>The column “%1” is empty; the format %2 needs a number</translation>
    </message>
    <message>
        <source>„%1“ in der Spalte „%2“ ist keine Zahl (Format %3)</source>
        <translation>“%1” in the column “%2” is not a number (format %3)</translation>
    </message>
</context>
<context>
    <name>LayoutInput</name>
    <message>
        <source>Layout konnte nicht geladen werden: </source>
        <translation>The layout could not be loaded: </translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Unbekannter Befehl: %1</source>
        <translation>Unknown command: %1</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher</source>
        <translation>Not enough memory</translation>
    </message>
    <message>
        <source>Unerwarteter Fehler: </source>
        <translation>Unexpected error: </translation>
    </message>
    <message>
        <source>Unerwarteter Fehler</source>
        <translation>Unexpected error</translation>
    </message>
    <message>
        <source>Aufruf: lumeva-cli BEFEHL [ARGUMENTE]
       lumeva-cli help [BEFEHL]
       lumeva-cli --version

Befehle:
</source>
        <translation>Usage: lumeva-cli COMMAND [ARGUMENTS]
       lumeva-cli help [COMMAND]
       lumeva-cli --version

Commands:
</translation>
    </message>
    <message>
        <source>
lumeva-cli help BEFEHL oder lumeva-cli BEFEHL --help zeigt die Hilfe eines Befehls.
Eine Eingabe - liest von der Standardeingabe, -o - schreibt auf die Standardausgabe.
Fehler: Meldung auf der Standardfehlerausgabe, Rückgabewert 1; falscher Aufruf: 2.
</source>
        <translation>
lumeva-cli help COMMAND or lumeva-cli COMMAND --help shows the help of a command.
An input - reads from standard input, -o - writes to standard output.
Errors: a message on standard error, exit code 1; wrong usage: 2.
</translation>
    </message>
    <message>
        <source>Mehr dazu: %1</source>
        <translation>More: %1</translation>
    </message>
    <message>
        <source>Kein Befehl angegeben</source>
        <translation>No command given</translation>
    </message>
    <message>
        <source>help nimmt höchstens einen Befehl</source>
        <translation>help takes at most one command</translation>
    </message>
</context>
<context>
    <name>OutputNames</name>
    <message>
        <source>%1 im Namen der Ausgabe: Die Stellen der Nummer stehen als {row:03} (mit führender Null)</source>
        <translation>%1 in the output name: the digits of the number are written as {row:03} (with a leading zero)</translation>
    </message>
    <message>
        <source>%1 im Namen der Ausgabe ist weder {row} noch eine Spalte der Tabelle (Spalten: %2)</source>
        <translation>%1 in the output name is neither {row} nor a column of the table (columns: %2)</translation>
    </message>
</context>
<context>
    <name>PictureOutput</name>
    <message>
        <source>Unbekanntes Format „%1“: --format kennt png und pbm</source>
        <translation>Unknown format “%1”: --format knows png and pbm</translation>
    </message>
    <message>
        <source>„%1“: Das Format folgt aus der Endung des Namens, .png oder .pbm (oder --format png|pbm)</source>
        <translation>“%1”: the format follows from the name&apos;s extension, .png or .pbm (or --format png|pbm)</translation>
    </message>
</context>
<context>
    <name>RowSelection</name>
    <message>
        <source>--rows braucht Zeilen wie 7,12,30-35, nicht „%1“</source>
        <translation>--rows needs rows such as 7,12,30-35, not “%1”</translation>
    </message>
    <message>
        <source>--rows: Der Bereich %1 endet vor seinem Anfang</source>
        <translation>--rows: the range %1 ends before it begins</translation>
    </message>
    <message>
        <source>--rows: Die Tabelle hat keine Zeile %1 (Zeilen 1 bis %2)</source>
        <translation>--rows: the table has no row %1 (rows 1 to %2)</translation>
    </message>
</context>
<context>
    <name>StandardInput</name>
    <message>
        <source>Die Standardeingabe ist schon gelesen</source>
        <translation>Standard input has been read already</translation>
    </message>
    <message>
        <source>Die Standardeingabe konnte nicht gelesen werden: </source>
        <translation>Standard input could not be read: </translation>
    </message>
    <message>
        <source>Die Standardeingabe ist zu groß (mehr als %1 MB)</source>
        <translation>Standard input is too large (more than %1 MB)</translation>
    </message>
    <message>
        <source>Nur eine Eingabe kann die Standardeingabe (-) sein</source>
        <translation>Only one input can be standard input (-)</translation>
    </message>
</context>
<context>
    <name>StandardOutput</name>
    <message>
        <source>Die Standardausgabe konnte nicht geschrieben werden: </source>
        <translation>Standard output could not be written: </translation>
    </message>
</context>
</TS>
