<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>main</name>
    <message>
        <source>Aufruf: lumeva [LAYOUT.lumeva]
Öffnet den Editor, mit LAYOUT.lumeva geladen, wenn angegeben.
  --version  die Version ausgeben
</source>
        <translation>Usage: lumeva [LAYOUT.lumeva]
Opens the editor, with LAYOUT.lumeva loaded if given.
  --version  print the version
</translation>
    </message>
</context>
</TS>
