<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>CameraScan</name>
    <message>
        <source>OpenCV ist nicht installiert.
Bitte installieren mit:
sudo apt-get install libopencv-videoio-dev libopencv-objdetect-dev (danach Lumeva neu bauen)</source>
        <translation>OpenCV is not installed.
Please install it with:
sudo apt-get install libopencv-videoio-dev libopencv-objdetect-dev (then rebuild Lumeva)</translation>
    </message>
    <message>
        <source>Der Barcode-Decoder ZBar ist nicht installiert.
Bitte installieren mit:
sudo apt-get install libzbar-dev (danach Lumeva neu bauen)</source>
        <translation>The barcode decoder ZBar is not installed.
Please install it with:
sudo apt-get install libzbar-dev (then rebuild Lumeva)</translation>
    </message>
    <message>
        <source>%1 fehlt in %2</source>
        <translation>%1 is missing in %2</translation>
    </message>
    <message>
        <source>%1 gab keinen Kamerazugriff</source>
        <translation>%1 returned no camera access</translation>
    </message>
    <message>
        <source>Keine Kamera gefunden.</source>
        <translation>No camera found.</translation>
    </message>
    <message>
        <source>QR erkannt</source>
        <extracomment>Drawn into the camera picture, whose font has ASCII characters only.</extracomment>
        <translation>QR detected</translation>
    </message>
    <message>
        <source>Barcode erkannt</source>
        <extracomment>Drawn into the camera picture, whose font has ASCII characters only.</extracomment>
        <translation>Barcode detected</translation>
    </message>
    <message>
        <source>%1 erkannt</source>
        <extracomment>%1 is the barcode type, such as EAN13; drawn into the camera picture (ASCII only).</extracomment>
        <translation>%1 detected</translation>
    </message>
    <message>
        <source>QR scannen</source>
        <translation>Scan QR code</translation>
    </message>
    <message>
        <source>Barcode scannen</source>
        <translation>Scan barcode</translation>
    </message>
    <message>
        <source>QR-Scan fehlgeschlagen: %1</source>
        <translation>QR scan failed: %1</translation>
    </message>
    <message>
        <source>Barcode-Scan fehlgeschlagen: %1</source>
        <translation>Barcode scan failed: %1</translation>
    </message>
    <message>
        <source>Kamera konnte nicht geöffnet werden.</source>
        <translation>The camera could not be opened.</translation>
    </message>
    <message>
        <source>Die Kamera liefert keine Bilder.</source>
        <translation>The camera is not delivering any pictures.</translation>
    </message>
    <message>
        <source>Unbekannter Fehler.</source>
        <translation>Unknown error.</translation>
    </message>
</context>
<context>
    <name>lumeva::CameraChooserDialog</name>
    <message>
        <source>Kamera wählen</source>
        <translation>Choose camera</translation>
    </message>
    <message>
        <source>Kamera auswählen:</source>
        <translation>Select a camera:</translation>
    </message>
    <message>
        <source>Kamera %1</source>
        <translation>Camera %1</translation>
    </message>
    <message>
        <source>Vorschau</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Kamera anklicken für Vorschau</source>
        <translation>Click a camera for a preview</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Lade Vorschau für Kamera %1...</source>
        <translation>Loading preview for camera %1...</translation>
    </message>
    <message>
        <source>Kamera %1 konnte nicht geöffnet werden</source>
        <translation>Camera %1 could not be opened</translation>
    </message>
    <message>
        <source>Keine Vorschau von Kamera %1</source>
        <translation>No preview from camera %1</translation>
    </message>
    <message>
        <source>Kamera %1 bereit</source>
        <translation>Camera %1 ready</translation>
    </message>
    <message>
        <source>Vorschau für Kamera %1 fehlgeschlagen</source>
        <translation>Preview for camera %1 failed</translation>
    </message>
    <message>
        <source>Keine Vorschau</source>
        <translation>No preview</translation>
    </message>
</context>
</TS>
