<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>Barcode</name>
    <message>
        <source>%1 fehlend</source>
        <translation>%1 missing</translation>
    </message>
    <message>
        <source>Der Barcode-Inhalt ist für diesen Barcode-Typ zu lang (%1).</source>
        <translation>The barcode content is too long for this barcode type (%1).</translation>
    </message>
    <message>
        <source>Der Barcode-Inhalt ist für diesen Barcode-Typ zu lang.</source>
        <translation>The barcode content is too long for this barcode type.</translation>
    </message>
    <message>
        <source>Der Barcode-Inhalt enthält Zeichen, die dieser Barcode-Typ nicht darstellen kann (%1).</source>
        <translation>The barcode content contains characters that this barcode type cannot represent (%1).</translation>
    </message>
    <message>
        <source>Der Barcode-Inhalt enthält Zeichen, die dieser Barcode-Typ nicht darstellen kann.</source>
        <translation>The barcode content contains characters that this barcode type cannot represent.</translation>
    </message>
    <message>
        <source>Die Prüfziffer des Barcode-Inhalts ist falsch (%1).</source>
        <translation>The check digit of the barcode content is wrong (%1).</translation>
    </message>
    <message>
        <source>Die Prüfziffer des Barcode-Inhalts ist falsch.</source>
        <translation>The check digit of the barcode content is wrong.</translation>
    </message>
    <message>
        <source>Der Barcode konnte nicht erzeugt werden (%1).</source>
        <translation>The barcode could not be created (%1).</translation>
    </message>
    <message>
        <source>Der Barcode konnte nicht erzeugt werden.</source>
        <translation>The barcode could not be created.</translation>
    </message>
    <message>
        <source>Der Barcode konnte nicht erzeugt werden (kein Speicher).</source>
        <translation>The barcode could not be created (out of memory).</translation>
    </message>
    <message>
        <source>Der Barcode-Encoder ist nicht installiert.</source>
        <translation>The barcode encoder is not installed.</translation>
    </message>
    <message>
        <source>je Zeile gefüllt</source>
        <translation>filled per row</translation>
    </message>
    <message>
        <source>Prüfziffer falsch: %1, richtig wäre %2.</source>
        <translation>Wrong check digit: %1, the right code would be %2.</translation>
    </message>
</context>
<context>
    <name>CodeCheck</name>
    <message>
        <source>lesbar</source>
        <translation>readable</translation>
    </message>
    <message>
        <source>zu schmal</source>
        <translation>too narrow</translation>
    </message>
    <message>
        <source>verdeckt</source>
        <translation>covered</translation>
    </message>
    <message>
        <source>abgeschnitten</source>
        <translation>cut off</translation>
    </message>
    <message>
        <source>nicht gezeichnet</source>
        <translation>not drawn</translation>
    </message>
    <message>
        <source>nicht geprüft</source>
        <translation>not checked</translation>
    </message>
    <message>
        <source>Der QR-Code „%1“ ist so nicht lesbar (%2).</source>
        <translation>The QR code “%1” cannot be read like this (%2).</translation>
    </message>
    <message>
        <source>Der Barcode „%1“ ist so nicht lesbar (%2).</source>
        <translation>The barcode “%1” cannot be read like this (%2).</translation>
    </message>
    <message>
        <source>enthält Felder: wird je Zeile geprüft</source>
        <translation>holds fields: checked per row</translation>
    </message>
    <message>
        <source>Der QR-Code „%1“ enthält Felder, die nicht gefüllt sind; eine Serie füllt sie je Zeile.</source>
        <translation>The QR code “%1” holds fields that are not filled; a series fills them per row.</translation>
    </message>
    <message>
        <source>Der Barcode „%1“ enthält Felder, die nicht gefüllt sind; eine Serie füllt sie je Zeile.</source>
        <translation>The barcode “%1” holds fields that are not filled; a series fills them per row.</translation>
    </message>
    <message>
        <source>Ruhezone nicht frei</source>
        <translation>quiet zone not clear</translation>
    </message>
    <message>
        <source>nicht dekodierbar</source>
        <translation>not decodable</translation>
    </message>
    <message>
        <source>unsichtbar: weiß auf weiß</source>
        <translation>invisible: white on white</translation>
    </message>
    <message>
        <source>Prüfziffer falsch</source>
        <translation>wrong check digit</translation>
    </message>
</context>
<context>
    <name>Drawing</name>
    <message>
        <source>Das Bild ist zu groß (%1 × %2 Pixel, höchstens %3 Megapixel bei einem JPEG in mehreren Durchgängen)</source>
        <translation>The picture is too large (%1 × %2 pixels, at most %3 megapixels for a progressive JPEG)</translation>
    </message>
    <message>
        <source>Das Bild ist zu groß (%1 × %2 Pixel, höchstens %3 Megapixel)</source>
        <translation>The picture is too large (%1 × %2 pixels, at most %3 megapixels)</translation>
    </message>
    <message>
        <source>Ungültige Bildgröße %1 × %2</source>
        <translation>Invalid picture size %1 × %2</translation>
    </message>
    <message>
        <source>Das Objekt ist zu groß zum Zeichnen (%1 × %2 Pixel, höchstens %3 Megapixel)</source>
        <translation>The object is too large to draw (%1 × %2 pixels, at most %3 megapixels)</translation>
    </message>
    <message>
        <source>Das PNG-Bild konnte nicht erzeugt werden</source>
        <translation>The PNG image could not be created</translation>
    </message>
    <message>
        <source>Das Layout ist zu aufwendig zum Zeichnen: seine Objekte ergeben zusammen mehr als %1 Megapixel</source>
        <translation>The layout is too complex to draw: its objects add up to more than %1 megapixels</translation>
    </message>
    <message>
        <source>Der Text ist zu lang zum Zeichnen (%1 Byte, höchstens %2 Byte).</source>
        <translation>The text is too long to draw (%1 bytes, at most %2 bytes).</translation>
    </message>
    <message>
        <source>die Base64-Daten sind ungültig</source>
        <translation>the Base64 data is invalid</translation>
    </message>
    <message>
        <source>die Bilder des Layouts haben zusammen mehr als %1 Megapixel</source>
        <translation>the layout&apos;s pictures have more than %1 megapixels in all</translation>
    </message>
    <message>
        <source>die %1-Daten sind beschädigt</source>
        <translation>the %1 data is damaged</translation>
    </message>
    <message>
        <source>die Bilddaten sind größer als 2 GB</source>
        <translation>the picture data is larger than 2 GB</translation>
    </message>
    <message>
        <source>die Bilddaten fehlen</source>
        <translation>the picture data is missing</translation>
    </message>
    <message>
        <source>%1 wird nicht unterstützt (nur PNG, JPEG, GIF, BMP, WebP oder ICO)</source>
        <translation>%1 is not supported (only PNG, JPEG, GIF, BMP, WebP or ICO)</translation>
    </message>
    <message>
        <source>unbekanntes Format (nur PNG, JPEG, GIF, BMP, WebP oder ICO)</source>
        <translation>unknown format (only PNG, JPEG, GIF, BMP, WebP or ICO)</translation>
    </message>
    <message>
        <source>die Texte des Layouts haben zusammen mehr als %1 Byte</source>
        <translation>the layout&apos;s texts have more than %1 bytes in all</translation>
    </message>
    <message>
        <source>Der Text ist zu lang zum Umbrechen (%1 Byte, höchstens %2 Byte).</source>
        <translation>The text is too long to wrap (%1 bytes, at most %2 bytes).</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>Datei oder Ordner nicht gefunden</source>
        <translation>file or folder not found</translation>
    </message>
    <message>
        <source>Keine Berechtigung</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>Der Pfad ist ein Ordner</source>
        <translation>the path is a folder</translation>
    </message>
    <message>
        <source>Ein Teil des Pfads ist kein Ordner</source>
        <translation>part of the path is not a folder</translation>
    </message>
    <message>
        <source>Kein Speicherplatz mehr frei</source>
        <translation>no space left on the device</translation>
    </message>
    <message>
        <source>Das Dateisystem ist schreibgeschützt</source>
        <translation>the file system is read-only</translation>
    </message>
    <message>
        <source>Der Dateiname ist zu lang</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>Das Speicherkontingent ist erschöpft</source>
        <translation>the disk quota is exceeded</translation>
    </message>
    <message>
        <source>Ein-/Ausgabefehler</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>Zu viele symbolische Verknüpfungen</source>
        <translation>too many symbolic links</translation>
    </message>
    <message>
        <source>Die Datei ist zu groß für das Dateisystem</source>
        <translation>the file is too large for the file system</translation>
    </message>
    <message>
        <source>Die Ausgabe ist geschlossen</source>
        <translation>the output is closed</translation>
    </message>
    <message>
        <source>Die Gegenseite der Ausgabe ist geschlossen</source>
        <translation>the other end of the output is closed</translation>
    </message>
    <message>
        <source>Systemfehler %1 (%2)</source>
        <translation>system error %1 (%2)</translation>
    </message>
    <message>
        <source>Die Datei konnte nicht geöffnet werden: %1</source>
        <translation>The file could not be opened: %1</translation>
    </message>
    <message>
        <source>Die Datei konnte nicht gelesen werden: %1</source>
        <translation>The file could not be read: %1</translation>
    </message>
    <message>
        <source>Die Datei ist zu groß (mehr als %1 MB)</source>
        <translation>The file is too large (more than %1 MB)</translation>
    </message>
    <message>
        <source>„%1“ konnte nicht geschrieben werden: %2</source>
        <translation>“%1” could not be written: %2</translation>
    </message>
    <message>
        <source>„%1“ kann nicht gespeichert werden: %2</source>
        <translation>“%1” cannot be saved: %2</translation>
    </message>
    <message>
        <source>Im Arbeitsordner kann keine Datei angelegt werden: %1</source>
        <translation>No file can be created in the working folder: %1</translation>
    </message>
    <message>
        <source>Im Ordner „%1“ kann keine Datei angelegt werden: %2</source>
        <translation>No file can be created in the folder “%1”: %2</translation>
    </message>
    <message>
        <source>„%1“ ist gespeichert, aber der Ordner „%2“ konnte nicht auf den Datenträger geschrieben werden: %3</source>
        <translation>“%1” is saved, but the folder “%2” could not be written to the disk: %3</translation>
    </message>
    <message>
        <source>„%1“ konnte nicht geschrieben werden: %2; der frühere Inhalt ist wiederhergestellt</source>
        <translation>“%1” could not be written: %2; the earlier content has been restored</translation>
    </message>
    <message>
        <source>„%1“ konnte nicht geschrieben werden: %2; der frühere Inhalt liegt in „%3“</source>
        <translation>“%1” could not be written: %2; the earlier content is kept in “%3”</translation>
    </message>
    <message>
        <source>Kein Dateiname angegeben</source>
        <translation>No file name given</translation>
    </message>
    <message>
        <source>„%1“ ist ein Ordner</source>
        <translation>“%1” is a folder</translation>
    </message>
    <message>
        <source>„%1“ ist keine gewöhnliche Datei (Gerät, FIFO oder Socket) und wird nicht ersetzt</source>
        <translation>“%1” is not a regular file (device, FIFO or socket) and is not replaced</translation>
    </message>
    <message>
        <source>„%1“ nennt keine Datei</source>
        <translation>“%1” does not name a file</translation>
    </message>
    <message>
        <source>„%1“ kann nicht gespeichert werden: Die symbolische Verknüpfung liegt in einem Ordner, in dem alle Dateien anlegen dürfen, und gehört weder dem Besitzer des Ordners noch Ihnen</source>
        <translation>“%1” cannot be saved: the symbolic link lies in a folder where anyone may create files and belongs neither to the owner of the folder nor to you</translation>
    </message>
</context>
<context>
    <name>Fonts</name>
    <message>
        <source>Die Schriftbibliothek konnte nicht gestartet werden.</source>
        <translation>The font library could not be started.</translation>
    </message>
</context>
<context>
    <name>Json</name>
    <message>
        <source>Kein gültiges Layout: die Daten sind zu tief verschachtelt</source>
        <translation>Not a valid layout: the data is nested too deeply</translation>
    </message>
    <message>
        <source>Kein gültiges Layout: die Datei enthält zu viele Werte</source>
        <translation>Not a valid layout: the file contains too many values</translation>
    </message>
    <message>
        <source>Kein gültiges JSON (Fehler in Zeile %1, Spalte %2)</source>
        <translation>Not valid JSON (error in line %1, column %2)</translation>
    </message>
    <message>
        <source>Kein gültiges JSON: die Datei beginnt mit einer UTF-8-Byte-Order-Mark</source>
        <translation>Not valid JSON: the file starts with a UTF-8 byte order mark</translation>
    </message>
    <message>
        <source>Kein gültiges JSON</source>
        <translation>Not valid JSON</translation>
    </message>
    <message>
        <source>Kein gültiges JSON: eine Zahl ist zu groß</source>
        <translation>Not valid JSON: a number is too large</translation>
    </message>
    <message>
        <source>Kein gültiges JSON: die Datei endet vorzeitig</source>
        <translation>Not valid JSON: the file ends too early</translation>
    </message>
</context>
<context>
    <name>Layout</name>
    <message>
        <source>Kein gültiges Layout: die Datei enthält kein JSON-Objekt</source>
        <translation>Not a valid layout: the file contains no JSON object</translation>
    </message>
    <message>
        <source>Ungültiges Format</source>
        <translation>Invalid format</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Abbruch durch einen Fehler der Bibliothek Qt: %1</source>
        <translation>Stopped by an error of the Qt library: %1</translation>
    </message>
</context>
<context>
    <name>Number</name>
    <message>
        <source>,</source>
        <translation>.</translation>
    </message>
</context>
<context>
    <name>ObjectNames</name>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Bild</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>QR-Code</source>
        <translation>QR code</translation>
    </message>
    <message>
        <source>Barcode</source>
        <translation>Barcode</translation>
    </message>
    <message>
        <source>Objekt</source>
        <translation>Object</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1 kann nicht gelesen werden: %2</source>
        <translation>%1 cannot be read: %2</translation>
    </message>
    <message>
        <source>%1 kann nicht gezeichnet werden: %2</source>
        <translation>%1 cannot be drawn: %2</translation>
    </message>
</context>
<context>
    <name>QrCode</name>
    <message>
        <source>Der QR-Code-Inhalt ist zu lang: %1 Byte passen in keine QR-Code-Version (höchstens Version 40, Fehlerkorrektur M).</source>
        <translation>The QR code content is too long: %1 bytes fit in no QR code version (at most version 40, error correction M).</translation>
    </message>
    <message>
        <source>Der QR-Code konnte nicht erzeugt werden.</source>
        <translation>The QR code could not be created.</translation>
    </message>
    <message>
        <source>Der QR-Code-Encoder ist nicht installiert.</source>
        <translation>The QR code encoder is not installed.</translation>
    </message>
</context>
<context>
    <name>RowCheck</name>
    <message>
        <source>%1 hat keinen Inhalt</source>
        <translation>%1 has no content</translation>
    </message>
    <message>
        <source>%1 hat keinen Inhalt: die Spalte %2 ist leer</source>
        <translation>%1 has no content: the column %2 is empty</translation>
    </message>
    <message>
        <source>„%1“ ragt %2 px über den Rand</source>
        <translation>“%1” runs %2 px over the edge</translation>
    </message>
    <message>
        <source>Zeile %1: %2</source>
        <translation>Row %1: %2</translation>
    </message>
    <message>
        <source>„%1“ ragt %2 px über seine Box</source>
        <translation>“%1” runs %2 px over its box</translation>
    </message>
</context>
<context>
    <name>Steps</name>
    <message>
        <source>Text einfügen</source>
        <translation>Insert text</translation>
    </message>
    <message>
        <source>Bild einfügen</source>
        <translation>Insert picture</translation>
    </message>
    <message>
        <source>Rechteck einfügen</source>
        <translation>Insert rectangle</translation>
    </message>
    <message>
        <source>QR-Code einfügen</source>
        <translation>Insert QR code</translation>
    </message>
    <message>
        <source>Barcode einfügen</source>
        <translation>Insert barcode</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Duplizieren</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>Verschieben</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Drehen</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>Größe ändern</source>
        <translation>Resize</translation>
    </message>
    <message>
        <source>Ausrichten</source>
        <translation>Align</translation>
    </message>
    <message>
        <source>Ganz nach vorne</source>
        <translation>Bring to front</translation>
    </message>
    <message>
        <source>Nach vorne</source>
        <translation>Bring forward</translation>
    </message>
    <message>
        <source>Nach hinten</source>
        <translation>Send backward</translation>
    </message>
    <message>
        <source>Ganz nach hinten</source>
        <translation>Send to back</translation>
    </message>
    <message>
        <source>Text ändern</source>
        <translation>Change text</translation>
    </message>
    <message>
        <source>Schriftgröße ändern</source>
        <translation>Change font size</translation>
    </message>
    <message>
        <source>Zeilenabstand ändern</source>
        <translation>Change line spacing</translation>
    </message>
    <message>
        <source>Schriftart ändern</source>
        <translation>Change font</translation>
    </message>
    <message>
        <source>Fett</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>Kursiv</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>Unterstrichen</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>Durchgestrichen</source>
        <translation>Strikethrough</translation>
    </message>
    <message>
        <source>Textausrichtung ändern</source>
        <translation>Change text alignment</translation>
    </message>
    <message>
        <source>Textfarbe ändern</source>
        <translation>Change text colour</translation>
    </message>
    <message>
        <source>Hintergrund ändern</source>
        <translation>Change background</translation>
    </message>
    <message>
        <source>Invertieren</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>Füllung ändern</source>
        <translation>Change fill</translation>
    </message>
    <message>
        <source>Rahmenfarbe ändern</source>
        <translation>Change outline colour</translation>
    </message>
    <message>
        <source>Rahmenbreite ändern</source>
        <translation>Change outline width</translation>
    </message>
    <message>
        <source>Horizontal spiegeln</source>
        <translation>Flip horizontally</translation>
    </message>
    <message>
        <source>Vertikal spiegeln</source>
        <translation>Flip vertically</translation>
    </message>
    <message>
        <source>Rasterung ändern</source>
        <translation>Change shading</translation>
    </message>
    <message>
        <source>Schwelle ändern</source>
        <translation>Change threshold</translation>
    </message>
    <message>
        <source>Inhalt ändern</source>
        <translation>Change content</translation>
    </message>
    <message>
        <source>Barcode-Typ ändern</source>
        <translation>Change barcode type</translation>
    </message>
    <message>
        <source>Code einlesen</source>
        <translation>Scan code</translation>
    </message>
    <message>
        <source>Klartext ein/aus</source>
        <translation>Show or hide text</translation>
    </message>
    <message>
        <source>Textgröße ändern</source>
        <translation>Change text size</translation>
    </message>
    <message>
        <source>Ausschneiden</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Einfügen</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Feste Box ein/aus</source>
        <translation>Fixed box on/off</translation>
    </message>
    <message>
        <source>Boxgröße ändern</source>
        <translation>Change box size</translation>
    </message>
    <message>
        <source>Einpassen ändern</source>
        <translation>Change fit</translation>
    </message>
    <message>
        <source>Vertikal ausrichten</source>
        <translation>Align vertically</translation>
    </message>
    <message>
        <source>Verteilen</source>
        <translation>Distribute</translation>
    </message>
</context>
<context>
    <name>Version</name>
    <message>
        <source>Lizenz GPLv3+: GNU GPL Version 3 oder neuer &lt;https://gnu.org/licenses/gpl.html&gt;.
Dies ist freie Software: Sie dürfen sie ändern und weitergeben.
Es gibt KEINE GARANTIE, soweit gesetzlich zulässig.
</source>
        <translation>License GPLv3+: GNU GPL version 3 or later &lt;https://gnu.org/licenses/gpl.html&gt;.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
</translation>
    </message>
</context>
</TS>
