// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera/camera_scanner.h"

#include "camera/camera_environment.h"
#include "camera/camera_plugin.h"
#include "model/barcode_content.h"

#include <QCoreApplication>

#include <algorithm>
#include <string_view>

namespace lumeva {

// Runs a scan from the library checks to the decoded text, and turns a barcode result into content
// for the record. Both public scans share one private routine, which loads the plugin stack, lists
// the cameras, settles on one and hands it to the capture loop. Each step that fails ends the scan
// with a message, while a cancelled choice or an empty text returns the untouched default outcome.
// The conversion shortens EAN texts first and filters them afterwards.
BarcodeScanApplication barcode_scan_application(const std::string& text, std::optional<BarcodeType> detected_type,
                                                BarcodeType object_barcode_type)
{
    BarcodeScanApplication apply{text, detected_type};
    if (detected_type == BarcodeType::ean13) apply.content = keep_digits(text, 12);
    else if (detected_type == BarcodeType::ean8) apply.content = keep_digits(text, 7);
    // Without a detected type the record keeps its own, so that type's filter applies.
    apply.content = filter_barcode_content(apply.barcode_type.value_or(object_barcode_type), apply.content);
    return apply;
}

// The preferred index is held by reference, so the owner's field must outlive the scanner.
CameraScanner::CameraScanner(QWidget* dialog_parent, std::optional<int>& preferred_camera_index,
                             FrameSourceFactory* cameras, Chooser chooser)
    : parent_(dialog_parent),
      preferred_(preferred_camera_index),
      cameras_(cameras),
      chooser_(std::move(chooser)),
      camera_library_(camera_library_available()),
      barcode_decoder_(barcode_decoder_available())
{
}

void CameraScanner::set_libraries(bool camera_library, bool barcode_decoder)
{
    // The argument can switch a library off, but cannot switch on one this build lacks.
    camera_library_ = camera_library && camera_library_available();
    barcode_decoder_ = barcode_decoder && barcode_decoder_available();
}

ScanOutcome CameraScanner::scan_qr()
{
    return _scan(false);
}

ScanOutcome CameraScanner::scan_barcode()
{
    return _scan(true);
}

CameraStack* CameraScanner::_stack()
{
    // A null stack is remembered too, so a failed load is not retried, and a plugin path set after
    // the first scan has no effect.
    if (!stack_) stack_ = plugin_path_.empty() ? camera_stack() : load_camera_plugin(plugin_path_).stack;
    return *stack_;
}

ScanOutcome CameraScanner::_scan(bool barcode)
{
    ScanOutcome outcome;
    auto fail = [&](std::string message) {
        outcome.status = ScanOutcome::Status::Failed;
        outcome.message = std::move(message);
        return outcome;
    };
    if (!camera_library_) return fail(camera_library_missing_message());
    if (barcode && !barcode_decoder_) return fail(barcode_decoder_missing_message());
    // The first scan loads the camera library; a plugin that does not load
    // counts as the library missing.
    CameraStack* stack = _stack();
    if (!stack) return fail(camera_library_missing_message());
    if (barcode && !stack->barcode_decoder()) return fail(barcode_decoder_missing_message());
    FrameSourceFactory& cameras = cameras_ ? *cameras_ : stack->system_cameras();

    const std::vector<int> found = stack->available_cameras(cameras);
    if (found.empty()) return fail(QCoreApplication::translate("CameraScan", "Keine Kamera gefunden.").toStdString());

    std::optional<int> index;
    // A remembered camera counts only while it is still found: with 2 remembered and 0 and 1
    // present, the user is asked again.
    if (preferred_ && std::find(found.begin(), found.end(), *preferred_) != found.end()) {
        index = preferred_;
    } else if (found.size() == 1) {
        index = found.front();  // a single camera is taken without asking
        preferred_ = index;
    } else {
        index = chooser_ ? chooser_(found) : stack->choose_camera(found, preferred_, cameras, parent_);
        if (!index) return outcome;  // cancelled
        // An injected chooser returns just an index, so the choice is stored here.
        preferred_ = index;
    }

    const ScanLoopResult loop = stack->scan(barcode ? ScanKind::Barcode : ScanKind::Qr, *index, cameras, parent_, *clock_);
    if (loop.failure) return fail(*loop.failure);
    if (loop.text.empty()) return outcome;  // ended by the user
    outcome.status = ScanOutcome::Status::Read;
    outcome.text = loop.text;
    outcome.barcode_type = loop.barcode_type;
    return outcome;
}

}  // namespace lumeva
