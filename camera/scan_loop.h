// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "camera/frame_source.h"
#include "camera/scan_clock.h"
#include "camera/scan_result.h"

#include <string>

class QWidget;

namespace lumeva {

// A scan ends as failed after MAX_FAILED_READS failed frame reads in a row (at
// least about 100 ms with the 1 ms key polling of every pass), or when no frame
// has arrived for SCAN_STALL_MS. The second bounds a camera whose reads block:
// OpenCV's V4L2 back end waits up to V4L_SELECT_TIMEOUT_S (2 s) per read, so a
// stalled camera is given up after two blocked reads, about 4 s, instead of
// 100 reads of 10 s; a camera that skips frames for a moment while it adjusts
// its exposure keeps scanning.
inline constexpr int MAX_FAILED_READS = 100;
inline constexpr int SCAN_STALL_MS = 4000;

// Key polling after each pass and the time a frame with a read code stays on screen.
inline constexpr int SCAN_KEY_POLL_MS = 1;
inline constexpr int SCAN_HOLD_MS = 250;

// "QR scannen" / "Barcode scannen", and the failure message "QR-Scan
// fehlgeschlagen: <reason>" / "Barcode-Scan fehlgeschlagen: <reason>", in the
// user's language.
std::string scan_window_title(ScanKind kind);
std::string scan_failure_message(ScanKind kind, const std::string& reason);

// Opens camera `index`, shows its frames in the scan window with the found code
// outlined, and runs until a code is read (then the frame stays 250 ms), Esc,
// "q" or "Q" is pressed, the window is closed, or frames stop arriving (see
// SCAN_STALL_MS). Keys are seen between reads, so a blocking read delays them.
// The camera is released and the window closed before it returns. All waits
// and the stall limit go by `clock`.
ScanLoopResult run_scan_loop(ScanKind kind, int index, FrameSourceFactory& cameras, QWidget* parent = nullptr,
                             ScanClock& clock = system_scan_clock());

}  // namespace lumeva
