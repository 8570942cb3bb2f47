// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera/scan_loop.h"

#include "camera/camera_access.h"
#include "camera/camera_environment.h"
#include "camera/code_decoders.h"
#include "camera/scan_window.h"

#include <QCoreApplication>

#include <opencv2/imgproc.hpp>

#include <chrono>
#include <exception>
#include <memory>
#include <stdexcept>

namespace lumeva {

namespace {

// Runs one scan from opening the camera to closing the window. Each frame passes through the QR or
// barcode decoder, which draws its findings into that same frame and writes any text into the
// shared ScanLoopResult; then the frame is shown. The loop watches that text, the polled key and
// the window state to decide when to end. Exceptions become a failure message in the result, and
// success and failure meet in one cleanup at the end.
const cv::Scalar _OVERLAY_GREEN(0, 180, 0);
constexpr int _OVERLAY_THICKNESS = 2;

void _draw_label(cv::Mat& frame, const std::string& label)
{
    cv::putText(frame, label, cv::Point(12, 30), cv::FONT_HERSHEY_SIMPLEX, 0.8, _OVERLAY_GREEN, _OVERLAY_THICKNESS);
}

// QR: the closed outline through the corners; the text when one was decoded.
void _decode_qr(QrDecoder& decoder, cv::Mat& frame, ScanLoopResult& result)
{
    // Decoding comes before any drawing, because the outline and label go into the same pixels and
    // could disturb the detector.
    const QrReading reading = decoder.detect_and_decode(frame);
    const auto& c = reading.corners;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const cv::Point2f& a = c[i];
        // The modulo closes the outline: with four corners, the last line runs from corner 3 back
        // to 0.
        const cv::Point2f& b = c[(i + 1) % c.size()];
        cv::line(frame, cv::Point(static_cast<int>(a.x), static_cast<int>(a.y)),
                 cv::Point(static_cast<int>(b.x), static_cast<int>(b.y)), _OVERLAY_GREEN, _OVERLAY_THICKNESS);
    }
    if (!reading.text.empty()) {
        result.text = reading.text;
        //: Drawn into the camera picture, whose font has ASCII characters only.
        _draw_label(frame, QCoreApplication::translate("CameraScan", "QR erkannt").toStdString());
    }
}

// Barcodes: a rectangle around each symbol up to the first one with text, which is read.
void _decode_barcodes(cv::Mat& frame, ScanLoopResult& result)
{
    for (const BarcodeSymbol& symbol : decode_barcode_symbols(frame)) {
        if (!symbol.points.empty()) {
            // Points with x from 10 to 50 give box.x 10 and width 41, so the right edge below is
            // 10 + 41 - 1 = 50.
            const cv::Rect box = cv::boundingRect(symbol.points);
            // boundingRect counts both edge pixels; the outline runs to left + (max - min).
            cv::rectangle(frame, cv::Point(box.x, box.y), cv::Point(box.x + box.width - 1, box.y + box.height - 1),
                          _OVERLAY_GREEN, _OVERLAY_THICKNESS);
        }
        // A symbol located but not decoded keeps its rectangle, and the search goes on to the next
        // one.
        if (symbol.text.empty()) continue;
        result.text = symbol.text;
        // Stays empty for a symbology outside the supported ones, such as UPCA, while the text is
        // still returned.
        result.barcode_type = barcode_type_for_symbol(symbol.type_name);
        QString label;
        if (symbol.type_name.empty()) {
            //: Drawn into the camera picture, whose font has ASCII characters only.
            label = QCoreApplication::translate("CameraScan", "Barcode erkannt");
        } else {
            //: %1 is the barcode type, such as EAN13; drawn into the camera picture (ASCII only).
            label = QCoreApplication::translate("CameraScan", "%1 erkannt").arg(QString::fromStdString(symbol.type_name));
        }
        _draw_label(frame, label.toStdString());
        break;
    }
}

bool _is_end_key(int key)
{
    // 27 is Esc, 113 is q and 81 is Q; the sign test rules out poll_key's -1 for no key.
    const int low = key & 0xFF;
    return key >= 0 && (low == 27 || low == 113 || low == 81);
}

}  // namespace

std::string scan_window_title(ScanKind kind)
{
    const QString title = kind == ScanKind::Qr ? QCoreApplication::translate("CameraScan", "QR scannen")
                                               : QCoreApplication::translate("CameraScan", "Barcode scannen");
    return title.toStdString();
}

std::string scan_failure_message(ScanKind kind, const std::string& reason)
{
    const QString pattern = kind == ScanKind::Qr ? QCoreApplication::translate("CameraScan", "QR-Scan fehlgeschlagen: %1")
                                                 : QCoreApplication::translate("CameraScan", "Barcode-Scan fehlgeschlagen: %1");
    // The reason's bytes go in as they are, whatever their encoding.
    std::string message = pattern.toStdString();
    if (const std::size_t at = message.find("%1"); at != std::string::npos) message.replace(at, 2, reason);
    return message;
}

ScanLoopResult run_scan_loop(ScanKind kind, int index, FrameSourceFactory& cameras, QWidget* parent,
                             ScanClock& clock)
{
    ScanLoopResult result;
    // Declared outside the try block so that the cleanup after the handlers can reach both.
    std::unique_ptr<FrameSource> source;
    std::unique_ptr<ScanWindow> window;
    try {
        std::unique_ptr<QrDecoder> qr;
        if (kind == ScanKind::Qr) qr = std::make_unique<QrDecoder>();
        set_cv_quiet_logging();
        source = open_camera_with_fallback(index, cameras);
        if (!source)
            throw std::runtime_error(
                QCoreApplication::translate("CameraScan", "Kamera konnte nicht geöffnet werden.").toStdString());
        // Created only after the camera has opened, so a failed opening brings up no scan window.
        window = std::make_unique<ScanWindow>(QString::fromStdString(scan_window_title(kind)), parent, clock);

        const ScanClock::Duration stall_limit = std::chrono::milliseconds(SCAN_STALL_MS);
        ScanClock::Duration last_frame = clock.now();  // opening the camera has just read one
        int failed_reads = 0;
        cv::Mat frame;
        for (;;) {
            if (source->read(frame)) {
                // One good frame resets both limits, so only an unbroken run of failures ends the
                // scan.
                failed_reads = 0;
                last_frame = clock.now();
                if (qr) _decode_qr(*qr, frame, result);
                else _decode_barcodes(frame, result);
                window->show_frame(frame);
            } else if (++failed_reads >= MAX_FAILED_READS || clock.now() - last_frame >= stall_limit) {
                throw std::runtime_error(
                    QCoreApplication::translate("CameraScan", "Die Kamera liefert keine Bilder.").toStdString());
            }
            // Also runs after a failed read, as it processes the Qt events that repaint the window
            // and deliver keys.
            const int key = window->poll_key(SCAN_KEY_POLL_MS);
            if (window->is_closed()) break;
            if (!result.text.empty()) {
                // Keeps the outlined frame visible; a key pressed or already queued ends the hold
                // early and has no other effect.
                window->poll_key(SCAN_HOLD_MS);
                break;
            }
            if (_is_end_key(key)) break;
        }
    } catch (const std::exception& e) {
        // Starts afresh so that a failure does not carry text from a frame decoded before the
        // error.
        result = ScanLoopResult{};
        result.failure = scan_failure_message(kind, e.what());
    } catch (...) {
        result = ScanLoopResult{};
        const std::string unknown = QCoreApplication::translate("CameraScan", "Unbekannter Fehler.").toStdString();
        result.failure = scan_failure_message(kind, unknown);
    }
    // A source may throw on release; without the catch the window would not be closed here and the
    // result would be lost.
    try {
        if (source) source->release();
    } catch (...) {
    }
    if (window) window->close();
    return result;
}

}  // namespace lumeva
