// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "camera/camera_stack.h"
#include "camera/frame_source.h"
#include "camera/scan_clock.h"
#include "model/barcode_type.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace lumeva {

// How a scan ended.
struct ScanOutcome {
    enum class Status {
        Read,       // a code was read: text (and for barcodes barcode_type)
        Cancelled,  // chooser cancelled or the user ended the scan: change nothing
        Failed,     // show "Fehler" with message; change nothing
    };
    Status status = Status::Cancelled;
    std::string message;                      // Failed: the German text of the box
    std::string text;                         // Read: the decoded text
    std::optional<BarcodeType> barcode_type;  // Read, barcode scan: the type of the symbology, if supported

    bool read() const { return status == Status::Read; }
    bool failed() const { return status == Status::Failed; }
};

// What a barcode scan puts into the record: the barcode type to switch to, if
// the symbology read is one of the five, and the content: an EAN result cut to
// its 12 or 7 digits (without the check digit), then passed through the content
// filter of the type the record has afterwards. object_barcode_type is the
// record's type before the scan.
struct BarcodeScanApplication {
    std::string content;
    std::optional<BarcodeType> barcode_type;
};
BarcodeScanApplication barcode_scan_application(const std::string& text, std::optional<BarcodeType> detected_type,
                                                BarcodeType object_barcode_type);

// Runs the scans of the QR and barcode panels: the library checks, the camera
// probe, the camera choice (remembered in the owner's preferred camera index)
// and the capture loop. The caller checks the selected object before and applies
// the outcome after. Everything that needs the camera library comes from the
// camera plugin, loaded on the first scan.
class CameraScanner {
public:
    // Asks the user for one of several cameras; none when cancelled.
    using Chooser = std::function<std::optional<int>(const std::vector<int>& camera_indices)>;

    // dialog_parent: the main window (the chooser and the scan window sit over
    // it). preferred_camera_index: the owner's field, read and set by the scans
    // and the chooser. cameras: the plugin's real cameras when null. chooser: the chooser
    // dialog when empty (it is asked only with two cameras or more).
    CameraScanner(QWidget* dialog_parent, std::optional<int>& preferred_camera_index,
                  FrameSourceFactory* cameras = nullptr, Chooser chooser = {});

    // Whether the camera library and the barcode decoder may be used; by default
    // what this build has. The window passes its probed facilities, so a test can
    // switch either off.
    void set_libraries(bool camera_library, bool barcode_decoder);

    // The camera plugin to load on the first scan instead of the one beside the
    // executable (which all scanners share).
    void set_plugin_path(std::string path) { plugin_path_ = std::move(path); }

    // The clock the capture loop waits by; the machine's by default.
    void set_clock(ScanClock& clock) { clock_ = &clock; }

    ScanOutcome scan_qr();
    ScanOutcome scan_barcode();

    const std::optional<int>& preferred_camera_index() const { return preferred_; }

private:
    ScanOutcome _scan(bool barcode);
    CameraStack* _stack();

    QWidget* parent_;
    std::optional<int>& preferred_;
    FrameSourceFactory* cameras_;
    Chooser chooser_;
    bool camera_library_;
    bool barcode_decoder_;
    std::string plugin_path_;
    std::optional<CameraStack*> stack_;  // set on the first scan, null when the plugin failed to load
    ScanClock* clock_ = &system_scan_clock();
};

}  // namespace lumeva
