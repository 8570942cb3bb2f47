// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace lumeva {

// Which optional facilities this process can use. Probed once at start-up and
// handed to the window; tests build the window with any of them switched off.
struct Facilities {
    bool svg = false;              // SVG icons and the logo
    bool qr_encoder = false;       // QR objects
    bool barcode_encoder = false;  // barcode objects (encoder and its raster writer)
    bool camera = false;           // camera plugin and the camera library it needs
    bool barcode_decoder = false;  // reading codes from camera frames
};

// Probes each facility in turn; a facility that fails to load counts as absent.
// Sets the camera library's environment (prepare_camera_environment), which
// must happen before the camera plugin is loaded; the probe does not load it.
Facilities probe_facilities();

}  // namespace lumeva
