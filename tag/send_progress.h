// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tag/tag_uid.h"

#include <functional>
#include <string>

namespace lumeva {

// Where a send stands: a connection attempt, or the frames of the transfer.
struct SendProgress {
    enum class Phase { connecting, transferring };
    Phase phase = Phase::connecting;
    int attempt = 1;   // connecting: this attempt (from 1) of attempts
    int attempts = 1;
    int frame = 0;     // transferring: picture frames sent so far of frames
    int frames = 0;
};

// Receives the progress of a send on the thread that runs it.
using ProgressCallback = std::function<void(const SendProgress&)>;

// "Verbinde…", on a repeated attempt "Verbinde… (Versuch 2 von 3)"; "Übertrage 37 von 74".
std::string progress_text(const SendProgress& progress);

// "3,7": seconds to one decimal (never negative), with the decimal mark of the
// messages' language ("3.7" in English).
std::string seconds_text(double seconds);

// "Gesendet an READER (3,7 s)", for a tag with a UID "Gesendet an Tag 04A1B2C3 auf
// READER (3,7 s)": the seconds as seconds_text writes them.
std::string sent_text(const std::string& reader, double seconds, const TagUid& uid = std::nullopt);

// The progress as one terminal line of at most width columns: a bar of the frames
// and the text, e.g. "[##########··········] Übertrage 37 von 74".
std::string progress_line(const SendProgress& progress, int width = 60);

}  // namespace lumeva
