// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"
#include "camera_frames.h"

#include "app/entries.h"
#include "app/facilities.h"
#include "camera/camera_environment.h"
#include "camera/camera_plugin.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <dlfcn.h>

using namespace lumeva;
using namespace lumeva::test;

namespace {
// Selects a fresh object of the given kind, made by its toolbar command.
const LayoutObject* add_and_select(App& app, void (App::*add)())
{
    (app.*add)();
    // Relies on the add command leaving its new object selected. The result may be null, and the
    // tests fetch the selection again after a scan or an undo instead of keeping this pointer.
    return app.document().store().selected();
}
}  // namespace

TEST(ScanButtons, QrScanPutsTheCodeIntoTheSelectedObjectExactly)
{
    Harness h;
    // The played camera shows a picture drawn from a QR object with the expected text, so the
    // umlauts, the ß and the spaces must survive drawing, decoding and storing.
    h.cameras.set_camera(0, PlayedCamera::delivering({camera_picture(qr_object("Grüße aus Köln"))}));
    const LayoutObject* qr = add_and_select(*h.app, &App::add_qr_object);
    ASSERT_TRUE(qr);
    QTest::mouseClick(part<QPushButton>(*h.app, "btn_qr_scan"), Qt::LeftButton);
    qr = h.app->document().store().selected();
    EXPECT_EQ(qr->content, "Grüße aus Köln");
    EXPECT_EQ(part<ContentEntry>(*h.app, "qr_content_entry")->text(), QString::fromUtf8("Grüße aus Köln"));
    EXPECT_EQ(h.app->document().undo_name(), "Code einlesen");
    EXPECT_TRUE(h.dialogs->errors().empty());
    // The scan has to release the camera it opened.
    EXPECT_EQ(h.cameras.open_sources(), 0);
}

TEST(ScanButtons, BarcodeScanSwitchesTheTypeAndCutsTheCheckDigit)
{
    Harness h;
    // Only index 2 has a camera, so the preferred index checked below can't be a mere default of
    // 0. The EAN-13 symbol carries 4006381333931, the last 1 being the check digit computed from
    // the twelve digits given here.
    h.cameras.set_camera(2, PlayedCamera::delivering({camera_picture(barcode_object(BarcodeType::ean13, "400638133393"), 2.5)}));
    const LayoutObject* bar = add_and_select(*h.app, &App::add_barcode_object);
    ASSERT_TRUE(bar);
    // The object must start as another type, or the switch to ean13 would prove nothing.
    ASSERT_EQ(bar->barcode_type, BarcodeType::code128);
    QTest::mouseClick(part<QPushButton>(*h.app, "btn_barcode_scan"), Qt::LeftButton);
    bar = h.app->document().store().selected();
    EXPECT_EQ(bar->barcode_type, BarcodeType::ean13);
    EXPECT_EQ(bar->content, "400638133393");  // read as 13 digits, stored as 12
    EXPECT_EQ(part<QComboBox>(*h.app, "barcode_type_menu")->currentText(), "ean13");
    EXPECT_EQ(part<ContentEntry>(*h.app, "barcode_content_entry")->text(), "400638133393");
    EXPECT_TRUE(part<QLabel>(*h.app, "barcode_missing_label")->text().isEmpty());
    EXPECT_EQ(h.app->preferred_camera_index(), 2);  // the only camera, taken without asking
    // Content and type are one step, named as the history shows it.
    EXPECT_EQ(h.app->document().undo_name(), "Code einlesen");
    // A single undo has to bring the old type back, and the type menu has to follow the document.
    h.app->document().undo();
    bar = h.app->document().store().selected();
    EXPECT_EQ(bar->barcode_type, BarcodeType::code128);
    EXPECT_EQ(part<QComboBox>(*h.app, "barcode_type_menu")->currentText(), "code128");
}

TEST(ScanButtons, FailuresShowTheirMessageAndChangeNothing)
{
    Harness h;
    const LayoutObject* qr = add_and_select(*h.app, &App::add_qr_object);
    // A copy of the text, so the later comparison doesn't depend on the object the scan might have
    // changed.
    const auto before = qr->content;
    QTest::mouseClick(part<QPushButton>(*h.app, "btn_qr_scan"), Qt::LeftButton);
    ASSERT_EQ(h.dialogs->errors().size(), 1u);
    EXPECT_EQ(h.dialogs->errors()[0], "Keine Kamera gefunden.");
    EXPECT_EQ(h.app->document().store().selected()->content, before);

    Facilities without_camera = Harness::all_facilities();
    without_camera.camera = false;
    // A second harness has its own dialogs, so its error list starts empty. The scan now fails
    // because the facility is switched off, and the message names how to install it.
    Harness off(without_camera);
    add_and_select(*off.app, &App::add_qr_object);
    QTest::mouseClick(part<QPushButton>(*off.app, "btn_qr_scan"), Qt::LeftButton);
    ASSERT_EQ(off.dialogs->errors().size(), 1u);
    EXPECT_TRUE(off.dialogs->errors()[0].contains("Bitte installieren mit:")) << off.dialogs->errors()[0].toStdString();
}

// The probe at start reports the camera plugin beside the program without
// loading it; the first scan loads it.
TEST(ScanButtons, TheProbeSeesTheCameraPluginAndTheFirstScanLoadsIt)
{
    const std::string plugin = camera_plugin_path();
    auto loaded = [&] {
        // RTLD_NOLOAD yields a handle only if the library is already in the process, so asking
        // doesn't load it. A handle gained this way raises the reference count, which the dlclose
        // takes back.
        void* handle = dlopen(plugin.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle) dlclose(handle);
        return handle != nullptr;
    };
    // Run together with the other scans in one process, the plugin is loaded already.
    if (loaded()) GTEST_SKIP() << "the plugin was loaded by an earlier test";
    const Facilities f = probe_facilities();
    EXPECT_TRUE(f.camera);
    EXPECT_EQ(f.barcode_decoder, barcode_decoder_available());
    EXPECT_FALSE(loaded());

    Harness h;
    add_and_select(*h.app, &App::add_qr_object);
    EXPECT_FALSE(loaded());
    QTest::mouseClick(part<QPushButton>(*h.app, "btn_qr_scan"), Qt::LeftButton);
    // The plugin is loaded even though the scan then finds no camera: looking for cameras already
    // needs it.
    EXPECT_TRUE(loaded());
    ASSERT_EQ(h.dialogs->errors().size(), 1u);
    EXPECT_EQ(h.dialogs->errors()[0], "Keine Kamera gefunden.");
}
