// SPDX-License-Identifier: GPL-3.0-or-later
// The picture import of an SVG the user picks: drawn into a PNG in a process of
// its own, with a time bound, from the SVG's own bytes only.
#include "app_fixture.h"

#include "app/svg_import.h"
#include "fifo_watch.h"
#include "model/errors.h"
#include "render/picture_decoder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace lumeva::test {
namespace {

// Drives the picture import with real files in a temporary directory and checks what it leaves in
// the layout and how long it takes. One helper writes an SVG to disk, a queued dialog answer hands
// its path to load_image, and the tests then read the reported errors and the object store.
// Another helper builds an SVG around a single image reference, so that several hostile cases
// differ only in the href. The last test calls the conversion function directly, with a program
// and a time bound of its own.
QString write_text(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return f.fileName();
}

// The href goes in unescaped, so a quote, an ampersand or an angle bracket in it would break the
// SVG before the reference is ever judged.
QByteArray svg_naming(const QString& href)
{
    return QString(R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="296" )"
                   R"(height="128"><image width="296" height="128" xlink:href="%1"/></svg>)")
        .arg(href)
        .toUtf8();
}


}  // namespace

TEST(SvgImport, AHarmlessSvgBecomesAnEmbeddedPngThatFitsTheDisplay)
{
    QTemporaryDir dir;
    Harness h;
    // Named .png: the content decides.
    const QString file = write_text(dir, "logo.png", R"svg(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" "http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd">
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 50" width="100" height="50">
  <defs><linearGradient id="g"><stop offset="0" stop-color="#000"/><stop offset="1" stop-color="#fff"/></linearGradient></defs>
  <rect x="0" y="0" width="50" height="50" fill="#000"/><rect x="50" y="0" width="50" height="50" fill="url(#g)"/>
</svg>)svg");
    h.dialogs->file_answers.push_back(file);
    h.app->load_image();
    ASSERT_TRUE(h.dialogs->errors().empty()) << h.dialogs->errors()[0].toStdString();
    const LayoutObject* o = h.app->document().store().selected();
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->image_bytes);
    const QImage png = QImage::fromData(QByteArray(reinterpret_cast<const char*>(o->image_bytes->data()),
                                                   static_cast<qsizetype>(o->image_bytes->size())),
                                        "PNG");
    ASSERT_FALSE(png.isNull());
    // The factor is the smaller of 296/100 = 2.96 and 128/50 = 2.56, so the height decides: 100 ×
    // 2.56 = 256 and 50 × 2.56 = 128.
    EXPECT_EQ(png.size(), QSize(256, 128));  // 2:1 fitted into 296 × 128
    EXPECT_EQ(o->width, 256);
    EXPECT_EQ(o->height, 128);
    EXPECT_EQ(qGray(png.pixel(10, 64)), 0);
    // The gradient rectangle covers the pixels 128 to 256, so x = 250 lies about 95 % of the way
    // to white, a grey near 244. The bound of 200 leaves room for how the gradient is drawn.
    EXPECT_GT(qGray(png.pixel(250, 64)), 200);
    const auto mask = cached_picture_mask(o->image_bytes);
    EXPECT_EQ(mask->width, 256);
}

TEST(SvgImport, HostileSvgsAreRefusedInTimeAndChangeNothing)
{
    QTemporaryDir dir;
    // A real picture, so that a refusal cannot come from a missing file.
    const QString outside = QString::fromStdString(write_picture(dir, "outside.png", 296, 128).string());
    const QString fifo = dir.filePath("pipe.png");
    // Opening a FIFO for reading blocks until someone writes to it, and nobody does here: an
    // import that followed the reference would hang.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString self = dir.filePath("self.svg");
    // The picked copy carries the same text, so its href leads to self.svg, which refers to itself
    // again.
    write_text(dir, "self.svg", svg_naming(self));

    QByteArray circles = R"(<svg xmlns="http://www.w3.org/2000/svg" width="2960" height="1280">)";
    // Each circle is half transparent and covers much of the canvas, so the cost lies in 10,000
    // large blends and not in the size of the file.
    for (int i = 0; i < 10000; ++i)
        circles += QString(R"(<circle cx="%1" cy="%2" r="900" fill="#%3" opacity="0.5"/>)")
                       .arg(i % 2960)
                       .arg(i % 1280)
                       .arg(i % 2 ? "000" : "fff")
                       .toUtf8();
    circles += "</svg>";
    QByteArray nested = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="296" height="128"><defs><g id="l0"><circle cx="50" cy="50" r="40" opacity="0.5"/></g>)";
    // Each level uses the one below ten times, so l1 stands for 10 circles, l2 for 100 and l9 for
    // 10^9, from fewer than a hundred elements.
    for (int level = 1; level <= 9; ++level) {
        nested += QString(R"(<g id="l%1">)").arg(level).toUtf8();
        for (int k = 0; k < 10; ++k) nested += QString(R"(<use xlink:href="#l%1" x="%2"/>)").arg(level - 1).arg(k).toUtf8();
        nested += "</g>";
    }
    nested += R"(</defs><use xlink:href="#l9"/></svg>)";

    // The reason is a piece of the German message the user sees, so a case passes only when it is
    // refused on the expected ground.
    const struct {
        const char* name;
        QByteArray svg;
        const char* reason;  // nullptr: refused for taking too long, or drawn in time
    } cases[] = {
        {"absolute path", svg_naming(outside), "verweist auf"},
        {"file URL", svg_naming("file://" + outside), "verweist auf"},
        {"relative path", svg_naming("../outside.png"), "verweist auf"},
        {"FIFO", svg_naming(fifo), "verweist auf"},
        {"itself", svg_naming(self), "verweist auf"},
        {"SVG embedded as data", svg_naming("data:image/svg+xml;base64," + svg_naming(outside).toBase64()), "SVG wird nicht unterstützt"},
        {"style sheet import", R"svg(<svg xmlns="http://www.w3.org/2000/svg"><style>@import url(/etc/x.css);</style></svg>)svg", "verweist auf"},
        {"external fill", R"svg(<svg xmlns="http://www.w3.org/2000/svg"><rect width="9" height="9" fill="url(other.svg#p)"/></svg>)svg", "verweist auf"},
        {"external entity", R"(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY x SYSTEM "/etc/hostname">]><svg xmlns="http://www.w3.org/2000/svg"><text>&x;</text></svg>)", "Entitäten"},
        {"XInclude", R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xi="http://www.w3.org/2001/XInclude"><xi:include href="#a"/></svg>)", "XInclude"},
        {"not well-formed", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect></svg>)", "fehlerhaft"},
        {"10,000 circles", circles, nullptr},
        {"nested use", nested, nullptr},
    };
    for (const auto& c : cases) {
        // A new harness for each case keeps the errors and objects of one case out of the next.
        // The rectangle gives the layout something that a refused import could disturb.
        Harness h;
        h.app->add_rectangle_object();
        const auto before = h.app->document().store().object_order();
        h.dialogs->file_answers.push_back(write_text(dir, "picked.svg", c.svg));
        // Set up before the import, so that an opening during it is noticed.
        FifoWatch watch(fifo.toStdString());
        QElapsedTimer timer;
        timer.start();
        h.app->load_image();
        const qint64 took = timer.elapsed();
        // The two seconds on top allow for what load_image does around the conversion itself.
        EXPECT_LT(took, SVG_CONVERSION_MILLISECONDS + 2000) << c.name;
        EXPECT_FALSE(watch.opened()) << c.name << ": the FIFO was opened";
        const auto errors = h.dialogs->errors();
        if (c.reason) {
            // Fatal, because the next lines read errors[0].
            ASSERT_EQ(errors.size(), 1u) << c.name;
            EXPECT_TRUE(errors[0].startsWith("Bild konnte nicht geladen werden: ")) << errors[0].toStdString();
            EXPECT_TRUE(errors[0].contains(c.reason)) << c.name << ": " << errors[0].toStdString();
        }
        if (!errors.empty()) {
            EXPECT_EQ(h.app->document().store().object_order(), before) << c.name;
        } else {
            EXPECT_FALSE(c.reason) << c.name;
            // The two costly drawings may also finish in time on a fast machine; then exactly one
            // object joins the rectangle.
            EXPECT_EQ(h.app->document().store().object_order().size(), before.size() + 1) << c.name;
        }
    }
}

TEST(SvgImport, AConverterThatNeverEndsIsStopped)
{
    // A stand-in converter that never answers: the import gives up after the bound.
    QTemporaryDir dir;
    const QString hang = dir.filePath("hang.sh");
    QFile f(hang);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // With exec the sleep takes the place of the shell, so stopping the started process stops the
    // sleep too and leaves no child behind.
    f.write("#!/bin/sh\nexec sleep 60\n");
    // Closing flushes the script, and Linux refuses to run a file that is still open for writing.
    f.close();
    // Execution alone is not enough: the shell has to read the script as well.
    f.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    QElapsedTimer timer;
    timer.start();
    try {
        convert_svg_to_png(R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)", hang, 500);
        ADD_FAILURE() << "no error";
    } catch (const LumevaError& e) {
        // The wording is checked so that another error, such as a script that did not start, does
        // not pass for the time bound.
        EXPECT_NE(std::string(e.what()).find("dauerte länger als"), std::string::npos) << e.what();
    }
    // Well above the bound of 500 ms, yet far below the 60 seconds the script would sleep.
    EXPECT_LT(timer.elapsed(), 3000);
}

}  // namespace lumeva::test
