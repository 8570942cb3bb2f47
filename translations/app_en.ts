<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>LayoutClipboard</name>
    <message>
        <source>Die kopierten Objekte sind zu groß</source>
        <translation>The copied objects are too large</translation>
    </message>
</context>
<context>
    <name>LayoutTemplates</name>
    <message>
        <source>Preisschild (Artikel, Preis, Streichpreis, EAN-13)</source>
        <translation>Price tag (article, price, old price, EAN-13)</translation>
    </message>
    <message>
        <source>Namensschild (Name, Funktion, Firma, QR-Code)</source>
        <translation>Name badge (name, role, company, QR code)</translation>
    </message>
    <message>
        <source>Regaletikett (Lagerplatz, Artikel, QR-Code)</source>
        <translation>Shelf label (storage place, article, QR code)</translation>
    </message>
</context>
<context>
    <name>SvgImport</name>
    <message>
        <source>Das SVG verweist auf %1; nur SVG-Dateien, die alles in sich tragen, lassen sich einfügen</source>
        <translation>The SVG refers to %1; only SVG files that hold everything themselves can be inserted</translation>
    </message>
    <message>
        <source>Ein eingebettetes Bild des SVG wird nicht gelesen: %1</source>
        <translation>A picture embedded in the SVG is not read: %1</translation>
    </message>
    <message>
        <source>Das SVG deklariert Entitäten, die nicht gelesen werden</source>
        <translation>The SVG declares entities, which are not read</translation>
    </message>
    <message>
        <source>Das SVG ist fehlerhaft: %1</source>
        <translation>The SVG is malformed: %1</translation>
    </message>
    <message>
        <source>Der SVG-Umwandler lässt sich nicht starten (%1)</source>
        <translation>The SVG converter cannot be started (%1)</translation>
    </message>
    <message>
        <source>Das Umwandeln des SVG dauerte länger als %1 s und wurde abgebrochen</source>
        <translation>Converting the SVG took longer than %1 s and was stopped</translation>
    </message>
    <message>
        <source>Das SVG lässt sich nicht umwandeln</source>
        <translation>The SVG cannot be converted</translation>
    </message>
</context>
<context>
    <name>lumeva::App</name>
    <message>
        <source>Lumeva by Orvanto</source>
        <translation>Lumeva by Orvanto</translation>
    </message>
    <message>
        <source>Die Codes konnten nicht geprüft werden: %1</source>
        <translation>The codes could not be checked: %1</translation>
    </message>
    <message>
        <source>Code nicht lesbar</source>
        <translation>Code not readable</translation>
    </message>
    <message>
        <source>Der QR-Code-Encoder (Paket libqrencode) ist nicht installiert.</source>
        <translation>The QR code encoder (package libqrencode) is not installed.</translation>
    </message>
    <message>
        <source>Der Barcode-Encoder (Paket libzint) ist nicht installiert.</source>
        <translation>The barcode encoder (package libzint) is not installed.</translation>
    </message>
    <message>
        <source>Bild auswählen</source>
        <translation>Choose picture</translation>
    </message>
    <message>
        <source>Bilder</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>Alle Dateien</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>Bild konnte nicht geladen werden: %1</source>
        <translation>The picture could not be loaded: %1</translation>
    </message>
    <message>
        <source>Änderungen speichern?</source>
        <translation>Save changes?</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Unbekannter Fehler</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Lumeva Layout</source>
        <translation>Lumeva layout</translation>
    </message>
    <message>
        <source>Neu</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Export Fehler: %1</source>
        <translation>Export error: %1</translation>
    </message>
    <message>
        <source>Trotzdem exportieren?</source>
        <translation>Export anyway?</translation>
    </message>
    <message>
        <source>Bild exportieren</source>
        <translation>Export picture</translation>
    </message>
    <message>
        <source>PNG (1 Bit, wie der Tag)</source>
        <translation>PNG (1 bit, as on the tag)</translation>
    </message>
    <message>
        <source>Laden</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Layout laden</source>
        <translation>Load layout</translation>
    </message>
    <message>
        <source>Trotzdem senden?</source>
        <translation>Send anyway?</translation>
    </message>
    <message>
        <source>Unerwarteter Fehler</source>
        <translation>Unexpected error</translation>
    </message>
    <message>
        <source>Der Sendevorgang konnte nicht gestartet werden</source>
        <translation>The send could not be started</translation>
    </message>
    <message>
        <source>Einpassen</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>Zoom (Strg + Mausrad, Strg++, Strg+-, Strg+0)</source>
        <translation>Zoom (Ctrl + mouse wheel, Ctrl++, Ctrl+-, Ctrl+0)</translation>
    </message>
    <message>
        <source>Tag-Ansicht</source>
        <translation>Tag view</translation>
    </message>
    <message>
        <source>Lesegerät</source>
        <translation>Reader</translation>
    </message>
    <message>
        <source>Layout an das Tag senden</source>
        <translation>Send the layout to the tag</translation>
    </message>
    <message>
        <source>Als Bild exportieren</source>
        <translation>Export as picture</translation>
    </message>
    <message>
        <source>Rückgängig (Strg+Z)</source>
        <translation>Undo (Ctrl+Z)</translation>
    </message>
    <message>
        <source>Wiederholen (Strg+Umschalt+Z oder Strg+Y)</source>
        <translation>Redo (Ctrl+Shift+Z or Ctrl+Y)</translation>
    </message>
    <message>
        <source>Objekt löschen (Entf)</source>
        <translation>Delete object (Del)</translation>
    </message>
    <message>
        <source>Objekt duplizieren (Strg+D)</source>
        <translation>Duplicate object (Ctrl+D)</translation>
    </message>
    <message>
        <source>Text hinzufügen</source>
        <translation>Add text</translation>
    </message>
    <message>
        <source>Bild importieren</source>
        <translation>Import picture</translation>
    </message>
    <message>
        <source>Rechteck hinzufügen</source>
        <translation>Add rectangle</translation>
    </message>
    <message>
        <source>QR-Code hinzufügen</source>
        <translation>Add QR code</translation>
    </message>
    <message>
        <source>Strichcode hinzufügen</source>
        <translation>Add barcode</translation>
    </message>
    <message>
        <source>Am linken Rand ausrichten</source>
        <translation>Align to the left edge</translation>
    </message>
    <message>
        <source>Waagrecht zentrieren</source>
        <translation>Centre horizontally</translation>
    </message>
    <message>
        <source>Am rechten Rand ausrichten</source>
        <translation>Align to the right edge</translation>
    </message>
    <message>
        <source>1 Pixel nach links (Pfeil links)</source>
        <translation>1 pixel to the left (left arrow)</translation>
    </message>
    <message>
        <source>1 Pixel nach rechts (Pfeil rechts)</source>
        <translation>1 pixel to the right (right arrow)</translation>
    </message>
    <message>
        <source>1 Pixel nach oben (Pfeil hoch)</source>
        <translation>1 pixel up (up arrow)</translation>
    </message>
    <message>
        <source>1 Pixel nach unten (Pfeil runter)</source>
        <translation>1 pixel down (down arrow)</translation>
    </message>
    <message>
        <source>Am oberen Rand ausrichten</source>
        <translation>Align to the top edge</translation>
    </message>
    <message>
        <source>Senkrecht zentrieren</source>
        <translation>Centre vertically</translation>
    </message>
    <message>
        <source>Am unteren Rand ausrichten</source>
        <translation>Align to the bottom edge</translation>
    </message>
    <message>
        <source>Ganz nach vorne</source>
        <translation>Bring to front</translation>
    </message>
    <message>
        <source>Eine Ebene nach vorne</source>
        <translation>Bring forward one layer</translation>
    </message>
    <message>
        <source>Eine Ebene nach hinten</source>
        <translation>Send backward one layer</translation>
    </message>
    <message>
        <source>Ganz nach hinten</source>
        <translation>Send to back</translation>
    </message>
    <message>
        <source>Serie: eine Tabelle Zeile für Zeile auf Tags schreiben</source>
        <translation>Series: write a table to tags, one row per tag</translation>
    </message>
    <message>
        <source>Objekt nicht lesbar</source>
        <translation>Object not readable</translation>
    </message>
    <message>
        <source>Unbenannt</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>Layout speichern unter</source>
        <translation>Save layout as</translation>
    </message>
    <message>
        <source>„%1“ konnte nicht gespeichert werden: %2</source>
        <translation>Could not save “%1”: %2</translation>
    </message>
    <message>
        <source>Export Fehler: „%1“: %2</source>
        <translation>Export error: “%1”: %2</translation>
    </message>
    <message>
        <source>„%1“ gibt es nicht mehr.</source>
        <translation>“%1” no longer exists.</translation>
    </message>
    <message>
        <source>„%1“ konnte nicht geladen werden: %2</source>
        <translation>Could not load “%1”: %2</translation>
    </message>
    <message>
        <source>Neues Layout (Strg+N)</source>
        <translation>New layout (Ctrl+N)</translation>
    </message>
    <message>
        <source>Layout laden (Strg+O)</source>
        <translation>Load layout (Ctrl+O)</translation>
    </message>
    <message>
        <source>Speichern (Strg+S)</source>
        <translation>Save (Ctrl+S)</translation>
    </message>
    <message>
        <source>Speichern unter … (Strg+Umschalt+S)</source>
        <translation>Save as … (Ctrl+Shift+S)</translation>
    </message>
    <message>
        <source>Keine zuletzt geöffneten Layouts</source>
        <translation>No recent layouts</translation>
    </message>
    <message>
        <source>Liste leeren</source>
        <translation>Clear list</translation>
    </message>
    <message>
        <source>Einfügen nicht möglich: %1</source>
        <translation>Cannot paste: %1</translation>
    </message>
    <message>
        <source>Bild konnte nicht eingefügt werden: %1</source>
        <translation>Could not paste the picture: %1</translation>
    </message>
    <message>
        <source>Der Text ist zu lang zum Einfügen (mehr als %1 Zeichen).</source>
        <translation>The text is too long to paste (more than %1 characters).</translation>
    </message>
    <message>
        <source>%1 ragt über den Rand</source>
        <translation>%1 runs off the edge</translation>
    </message>
    <message>
        <source>Waagrecht verteilen (ab drei Objekten)</source>
        <translation>Distribute horizontally (three objects or more)</translation>
    </message>
    <message>
        <source>Senkrecht verteilen (ab drei Objekten)</source>
        <translation>Distribute vertically (three objects or more)</translation>
    </message>
    <message>
        <source>Keine Vorlagen gefunden</source>
        <translation>No templates found</translation>
    </message>
    <message>
        <source>Neu aus Vorlage, zuletzt geöffnete Layouts, Speichern unter …</source>
        <translation>New from a template, recent layouts, Save as …</translation>
    </message>
    <message>
        <source>Neu aus Vorlage</source>
        <translation>New from a template</translation>
    </message>
    <message>
        <source>Serie mit Nummern 1 bis N …</source>
        <translation>Series with numbers 1 to N …</translation>
    </message>
    <message>
        <source>%1 passt nicht in seine Box</source>
        <translation>%1 does not fit its box</translation>
    </message>
</context>
<context>
    <name>lumeva::BarcodePanel</name>
    <message>
        <source>Inhalt des Strichcodes</source>
        <translation>Content of the barcode</translation>
    </message>
    <message>
        <source>Strichcode mit der Kamera lesen</source>
        <translation>Read the barcode with the camera</translation>
    </message>
    <message>
        <source>Art des Strichcodes</source>
        <translation>Barcode type</translation>
    </message>
    <message>
        <source>Klartext kleiner</source>
        <translation>Smaller plain text</translation>
    </message>
    <message>
        <source>Größe des Klartexts</source>
        <translation>Size of the plain text</translation>
    </message>
    <message>
        <source>Klartext größer</source>
        <translation>Larger plain text</translation>
    </message>
    <message>
        <source>Klartext unter dem Strichcode</source>
        <translation>Plain text below the barcode</translation>
    </message>
    <message>
        <source>Hintergrund wechseln</source>
        <translation>Change background</translation>
    </message>
    <message>
        <source>Farben umkehren</source>
        <translation>Invert colours</translation>
    </message>
</context>
<context>
    <name>lumeva::ButtonLook</name>
    <message>
        <source>%1 (an)</source>
        <translation>%1 (on)</translation>
    </message>
    <message>
        <source>%1 (aus)</source>
        <translation>%1 (off)</translation>
    </message>
</context>
<context>
    <name>lumeva::CodeVerdict</name>
    <message>
        <source>Nicht lesbar – breiter machen</source>
        <translation>Not readable – make it wider</translation>
    </message>
    <message>
        <source>Nicht lesbar – verdeckt</source>
        <translation>Not readable – covered</translation>
    </message>
    <message>
        <source>Nicht lesbar – ragt über den Rand</source>
        <translation>Not readable – sticks out over the edge</translation>
    </message>
    <message>
        <source>Nicht lesbar – kein Code gezeichnet</source>
        <translation>Not readable – no code drawn</translation>
    </message>
    <message>
        <source>Enthält Felder – wird je Zeile geprüft</source>
        <translation>Holds fields – checked per row</translation>
    </message>
    <message>
        <source>Nicht lesbar – Rand um den Code freihalten</source>
        <translation>Not readable – keep the margin around the code clear</translation>
    </message>
    <message>
        <source>Nicht lesbar – der Decoder liest ihn nicht</source>
        <translation>Not readable – the decoder does not read it</translation>
    </message>
    <message>
        <source>Unsichtbar – Hintergrund schwarz wählen</source>
        <translation>Invisible – choose a black background</translation>
    </message>
    <message>
        <source>Prüfziffer falsch, richtig: %1</source>
        <translation>Wrong check digit, right: %1</translation>
    </message>
</context>
<context>
    <name>lumeva::GroupPanel</name>
    <message>
        <source>Linke Kante der Gruppe in Pixeln</source>
        <translation>Left edge of the group in pixels</translation>
    </message>
    <message>
        <source>Obere Kante der Gruppe in Pixeln</source>
        <translation>Top edge of the group in pixels</translation>
    </message>
    <message>
        <source>%1 Objekte ausgewählt</source>
        <translation>%1 objects selected</translation>
    </message>
    <message>
        <source>Hintergrund aller wechseln</source>
        <translation>Change the background of all</translation>
    </message>
    <message>
        <source>Farben aller umkehren</source>
        <translation>Invert the colours of all</translation>
    </message>
</context>
<context>
    <name>lumeva::HistoryView</name>
    <message>
        <source>Rückgängig (Strg+Z)</source>
        <translation>Undo (Ctrl+Z)</translation>
    </message>
    <message>
        <source>Rückgängig: %1 (Strg+Z)</source>
        <translation>Undo: %1 (Ctrl+Z)</translation>
    </message>
    <message>
        <source>Wiederholen (Strg+Umschalt+Z oder Strg+Y)</source>
        <translation>Redo (Ctrl+Shift+Z or Ctrl+Y)</translation>
    </message>
    <message>
        <source>Wiederholen: %1 (Strg+Umschalt+Z oder Strg+Y)</source>
        <translation>Redo: %1 (Ctrl+Shift+Z or Ctrl+Y)</translation>
    </message>
</context>
<context>
    <name>lumeva::ImagePanel</name>
    <message>
        <source>Schwelle</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>Raster</source>
        <translation>Halftone</translation>
    </message>
    <message>
        <source>Farben umkehren</source>
        <translation>Invert colours</translation>
    </message>
    <message>
        <source>Hintergrund wechseln</source>
        <translation>Change background</translation>
    </message>
    <message>
        <source>Waagrecht spiegeln</source>
        <translation>Mirror horizontally</translation>
    </message>
    <message>
        <source>Senkrecht spiegeln</source>
        <translation>Mirror vertically</translation>
    </message>
    <message>
        <source>Graustufen umsetzen: Schwelle, Fehlerverteilung (Floyd-Steinberg, Atkinson) oder Raster</source>
        <translation>Grey levels as: threshold, error diffusion (Floyd-Steinberg, Atkinson) or halftone</translation>
    </message>
    <message>
        <source>Helligkeitsschwelle: %1 (dunkler als die Schwelle wird schwarz)</source>
        <translation>Brightness threshold: %1 (darker than the threshold becomes black)</translation>
    </message>
</context>
<context>
    <name>lumeva::PanelWords</name>
    <message>
        <source>schwarz</source>
        <translation>black</translation>
    </message>
    <message>
        <source>weiß</source>
        <translation>white</translation>
    </message>
    <message>
        <source>durchsichtig</source>
        <translation>transparent</translation>
    </message>
    <message>
        <source>%1 (jetzt: %2)</source>
        <translation>%1 (now: %2)</translation>
    </message>
</context>
<context>
    <name>lumeva::QrPanel</name>
    <message>
        <source>Inhalt des QR-Codes</source>
        <translation>Content of the QR code</translation>
    </message>
    <message>
        <source>QR-Code mit der Kamera lesen</source>
        <translation>Read the QR code with the camera</translation>
    </message>
    <message>
        <source>Hintergrund wechseln</source>
        <translation>Change background</translation>
    </message>
    <message>
        <source>Farben umkehren</source>
        <translation>Invert colours</translation>
    </message>
</context>
<context>
    <name>lumeva::QtDialogs</name>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Verwerfen</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>lumeva::RectPanel</name>
    <message>
        <source>Rahmen dünner</source>
        <translation>Thinner border</translation>
    </message>
    <message>
        <source>Rahmenstärke in Pixeln</source>
        <translation>Border width in pixels</translation>
    </message>
    <message>
        <source>Rahmen dicker</source>
        <translation>Thicker border</translation>
    </message>
    <message>
        <source>Füllung wechseln</source>
        <translation>Change fill</translation>
    </message>
    <message>
        <source>Rahmenfarbe wechseln</source>
        <translation>Change border colour</translation>
    </message>
</context>
<context>
    <name>lumeva::RotationRow</name>
    <message>
        <source>Um 1° gegen den Uhrzeigersinn drehen</source>
        <translation>Rotate 1° anticlockwise</translation>
    </message>
    <message>
        <source>Drehung in Grad</source>
        <translation>Rotation in degrees</translation>
    </message>
    <message>
        <source>Um 1° im Uhrzeigersinn drehen</source>
        <translation>Rotate 1° clockwise</translation>
    </message>
</context>
<context>
    <name>lumeva::TextPanel</name>
    <message>
        <source>Schrift kleiner</source>
        <translation>Smaller font</translation>
    </message>
    <message>
        <source>Schriftgröße</source>
        <translation>Font size</translation>
    </message>
    <message>
        <source>Schrift größer</source>
        <translation>Larger font</translation>
    </message>
    <message>
        <source>Zeilenabstand kleiner</source>
        <translation>Smaller line spacing</translation>
    </message>
    <message>
        <source>Zeilenabstand</source>
        <translation>Line spacing</translation>
    </message>
    <message>
        <source>Zeilenabstand größer</source>
        <translation>Larger line spacing</translation>
    </message>
    <message>
        <source>Schriftart wechseln</source>
        <translation>Change typeface</translation>
    </message>
    <message>
        <source>mit Serifen</source>
        <translation>serif</translation>
    </message>
    <message>
        <source>ohne Serifen</source>
        <translation>sans serif</translation>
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
        <translation>Underlined</translation>
    </message>
    <message>
        <source>Durchgestrichen</source>
        <translation>Struck through</translation>
    </message>
    <message>
        <source>Textfarbe wechseln</source>
        <translation>Change text colour</translation>
    </message>
    <message>
        <source>Hintergrund wechseln</source>
        <translation>Change background</translation>
    </message>
    <message>
        <source>Linksbündig</source>
        <translation>Align left</translation>
    </message>
    <message>
        <source>Zentriert</source>
        <translation>Centred</translation>
    </message>
    <message>
        <source>Rechtsbündig</source>
        <translation>Align right</translation>
    </message>
    <message>
        <source>Dieser Text ist zu lang zum Bearbeiten (%1 Byte); er bleibt, wie er ist.</source>
        <translation>This text is too long to edit (%1 bytes); it stays as it is.</translation>
    </message>
    <message>
        <source>Feste Box</source>
        <translation>Fixed box</translation>
    </message>
    <message>
        <source>Der Text bleibt in einer Box fester Größe; die Ecken ändern dann die Box, nicht die Schrift</source>
        <translation>The text stays in a box of fixed size; the corners then change the box, not the font</translation>
    </message>
    <message>
        <source>Verkleinern</source>
        <translation>Shrink</translation>
    </message>
    <message>
        <source>Umbrechen</source>
        <translation>Wrap</translation>
    </message>
    <message>
        <source>Was der Text tut, wenn er nicht in die Box passt</source>
        <translation>What the text does when it does not fit the box</translation>
    </message>
    <message>
        <source>Oben in der Box</source>
        <translation>Top of the box</translation>
    </message>
    <message>
        <source>Mittig in der Box</source>
        <translation>Middle of the box</translation>
    </message>
    <message>
        <source>Unten in der Box</source>
        <translation>Bottom of the box</translation>
    </message>
    <message>
        <source>Überlaufen</source>
        <translation>Overflow</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Unbekannte Option „%1“.</source>
        <translation>Unknown option “%1”.</translation>
    </message>
    <message>
        <source>Der Editor öffnet höchstens ein Layout.</source>
        <translation>The editor opens one layout at most.</translation>
    </message>
    <message>
        <source>Aufruf: lumeva [LAYOUT.lumeva]
Öffnet den Editor, mit LAYOUT.lumeva geladen, wenn angegeben.
  -h, --help  diese Hilfe ausgeben
  --version   die Version und die Lizenz ausgeben
</source>
        <translation>Usage: lumeva [LAYOUT.lumeva]
Opens the editor, with LAYOUT.lumeva loaded if given.
  -h, --help  print this help
  --version   print the version and the licence
</translation>
    </message>
    <message>
        <source>Keine grafische Anzeige erreichbar (DISPLAY ist nicht gesetzt); der Editor braucht eine. Für Layouts ohne Fenster gibt es lumeva-cli.</source>
        <translation>No graphical display can be reached (DISPLAY is not set); the editor needs one. For layouts without a window there is lumeva-cli.</translation>
    </message>
</context>
</TS>
