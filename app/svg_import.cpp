// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/svg_import.h"

#include "model/errors.h"
#include "model/install_paths.h"
#include "render/picture_format.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QXmlStreamReader>

namespace lumeva {

namespace {

// Vets an SVG by streaming once through its XML, then has a separate converter process draw it as
// a PNG. Link attributes and style text go to small helpers that either return or refuse; a
// refusal is a thrown LumevaError, so a normal return means the SVG was accepted. The conversion
// repeats this check before it starts the process, writes the SVG to the child's stdin and takes
// the PNG from its stdout. No state is kept between calls.
[[noreturn]] void _refuse(const QString& reason) { throw LumevaError(reason.toStdString()); }

// Cuts the quoted reference to 80 characters, so that a long data URI does not fill the message.
[[noreturn]] void _refuse_reference(const QString& what)
{
    _refuse(QCoreApplication::translate("SvgImport", "Das SVG verweist auf %1; nur SVG-Dateien, die alles in sich tragen, lassen sich einfügen")
                .arg(what.left(80)));
}

// A reference inside the document ("#id") or embedded picture data.
void _check_reference(const QString& value)
{
    const QString v = value.trimmed();
    if (v.startsWith('#')) return;
    if (v.startsWith("data:", Qt::CaseInsensitive)) {
        // The header lies between "data:" (5 characters) and the first comma: in
        // "data:image/png;base64,iVBOR" the comma is at 21, so mid(5, 16) gives
        // "image/png;base64".
        const qsizetype comma = v.indexOf(',');
        const QString header = v.mid(5, comma - 5);
        if (comma > 0 && header.endsWith(";base64", Qt::CaseInsensitive)) {
            // The decoded bytes decide, not the media type in the header, which is not looked at.
            // fromBase64 skips characters outside its alphabet, so line breaks in the data do no
            // harm.
            const QByteArray data = QByteArray::fromBase64(v.mid(comma + 1).toLatin1());
            try {
                sniff_picture_format(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                     static_cast<std::size_t>(data.size()));
                return;
            } catch (const LumevaError& e) {
                _refuse(QCoreApplication::translate("SvgImport", "Ein eingebettetes Bild des SVG wird nicht gelesen: %1").arg(QString::fromUtf8(e.what())));
            }
        }
    }
    // Reached by file names, web addresses, an empty value and data that is not marked as Base64.
    _refuse_reference(v);
}

// Every url(…) of a presentation value or style sheet must name a part of the document.
void _check_urls(const QString& text)
{
    // @import may name its sheet as a plain string, without url(, which the search below would not
    // find.
    if (text.contains("@import", Qt::CaseInsensitive)) _refuse_reference("@import");
    qsizetype at = 0;
    while ((at = text.indexOf("url(", at, Qt::CaseInsensitive)) >= 0) {
        // Steps over the four characters of "url(", so the next search moves on instead of finding
        // the same place again.
        at += 4;
        const qsizetype end = text.indexOf(')', at);
        // Without a closing bracket the rest of the text counts as the target.
        QString target = text.mid(at, end < 0 ? -1 : end - at).trimmed();
        // Only the first character is tested next, so the closing quote may stay: '#a' becomes #a'
        // and passes.
        if (target.startsWith('"') || target.startsWith('\'')) target = target.mid(1);
        // Stricter than for href: embedded data inside url() is refused too.
        if (!target.startsWith('#')) _refuse_reference("url(" + target.left(60) + ")");
    }
}

}  // namespace

void check_svg_self_contained(const QByteArray& svg)
{
    QXmlStreamReader xml(svg);
    bool in_style = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            // A DOCTYPE without entities passes. Qt lists just the unparsed external entities
            // here, so the DTD's text is searched for the others.
            if (!xml.entityDeclarations().isEmpty() || xml.text().contains(QLatin1String("<!ENTITY")))
                _refuse(QCoreApplication::translate("SvgImport", "Das SVG deklariert Entitäten, die nicht gelesen werden"));
            break;
        case QXmlStreamReader::EntityReference:
            _refuse(QCoreApplication::translate("SvgImport", "Das SVG deklariert Entitäten, die nicht gelesen werden"));
        case QXmlStreamReader::ProcessingInstruction:
            if (xml.processingInstructionTarget().compare(QLatin1String("xml-stylesheet"), Qt::CaseInsensitive) == 0)
                _refuse_reference("xml-stylesheet");
            break;
        case QXmlStreamReader::StartElement:
            if (xml.namespaceUri() == QLatin1String("http://www.w3.org/2001/XInclude") || xml.name() == QLatin1String("include"))
                _refuse_reference("XInclude");
            in_style = xml.name() == QLatin1String("style");
            for (const QXmlStreamAttribute& a : xml.attributes()) {
                // name() leaves out the prefix, so xlink:href is checked like href. The url(
                // search runs on all attributes, as in fill="url(#g)".
                if (a.name() == QLatin1String("href") || a.name() == QLatin1String("src")) _check_reference(a.value().toString());
                _check_urls(a.value().toString());
            }
            break;
        case QXmlStreamReader::EndElement: in_style = false; break;
        case QXmlStreamReader::Characters:
            if (in_style) _check_urls(xml.text().toString());
            break;
        default: break;
        }
    }
    // Malformed XML ends the loop as well, so the error has to be asked for afterwards.
    if (xml.hasError()) _refuse(QCoreApplication::translate("SvgImport", "Das SVG ist fehlerhaft: %1").arg(xml.errorString()));
}

// Blocks the caller. The timeout counts separately for starting and for finishing: with 3000 ms a
// hanging child can take about 3 s + 3 s, plus up to 1 s after the kill.
std::vector<std::uint8_t> convert_svg_to_png(const QByteArray& svg, const QString& converter, int timeout_ms)
{
    check_svg_self_contained(svg);
    QProcess process;
    // Nothing of the user's environment but what the toolkit needs to start.
    QProcessEnvironment env;
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const char* keep : {"HOME", "PATH", "LANG", "XDG_RUNTIME_DIR", "FONTCONFIG_FILE", "FONTCONFIG_PATH"})
        if (qEnvironmentVariableIsSet(keep)) env.insert(keep, qEnvironmentVariable(keep));
    process.setProcessEnvironment(env);
    process.setProgram(converter);
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(timeout_ms))
        _refuse(QCoreApplication::translate("SvgImport", "Der SVG-Umwandler lässt sich nicht starten (%1)").arg(converter));
    process.write(svg);
    // The converter reads its input to the end before it draws, so without this it would go on
    // waiting.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeout_ms)) {
        process.kill();
        // Gives the killed process time to end before the QProcess is destroyed.
        process.waitForFinished(1000);
        _refuse(QCoreApplication::translate("SvgImport", "Das Umwandeln des SVG dauerte länger als %1 s und wurde abgebrochen").arg(QLocale().toString(timeout_ms / 1000.0)));
    }
    const QByteArray png = process.readAllStandardOutput();
    // The converter's exit codes 2 and 3 and a crash all give the same message; the output must
    // also begin with the PNG signature.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !png.startsWith("\x89PNG\r\n\x1A\n"))
        _refuse(QCoreApplication::translate("SvgImport", "Das SVG lässt sich nicht umwandeln"));
    return std::vector<std::uint8_t>(png.begin(), png.end());
}

QString svg_converter_path()
{
    // Needs the application object to exist, since Qt takes the executable's directory from it.
    const std::filesystem::path dir = QCoreApplication::applicationDirPath().toStdString();
    return QString::fromStdString(beside_or_installed(dir, "lumeva-svg-convert", INSTALLED_LIB_DIR).string());
}

}  // namespace lumeva
