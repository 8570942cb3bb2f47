#pragma once

#include "camera/frame_source.h"

#include <optional>
#include <string>

class QWidget;

namespace lumeva {

enum class ScanKind { Qr, Barcode };

// Consecutive failed frame reads after which a scan ends as failed (at least
// about 100 ms with the 1 ms key polling of every pass).
inline constexpr int MAX_FAILED_READS = 100;

// Key polling after each pass and the time a frame with a read code stays on screen.
inline constexpr int SCAN_KEY_POLL_MS = 1;
inline constexpr int SCAN_HOLD_MS = 250;

inline constexpr const char* NO_FRAMES_MESSAGE = "Die Kamera liefert keine Bilder.";
inline constexpr const char* CAMERA_NOT_OPENED_MESSAGE = "Kamera konnte nicht geöffnet werden.";

// "QR scannen" / "Barcode scannen" and "QR-Scan fehlgeschlagen: " / "Barcode-Scan fehlgeschlagen: ".
const char* scan_window_title(ScanKind kind);
const char* scan_failure_prefix(ScanKind kind);

// What the capture loop gave. `failure` holds the whole message (prefix and
// text) when the loop failed; otherwise `text` is the code read, empty when the
// user ended the scan; `barcode_type` the record type of the symbology read.
struct ScanLoopResult {
    std::optional<std::string> failure;
    std::string text;
    std::optional<std::string> barcode_type;
};

// Opens camera `index`, shows its frames in the scan window with the found code
// outlined, and runs until a code is read (then the frame stays 250 ms), Esc,
// "q" or "Q" is pressed, the window is closed, or MAX_FAILED_READS reads in a
// row fail. The camera is released and the window closed before it returns.
ScanLoopResult run_scan_loop(ScanKind kind, int index, FrameSourceFactory& cameras, QWidget* parent = nullptr);

}  // namespace lumeva
