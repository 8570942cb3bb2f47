#pragma once

#include "tag/pcsc_client.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumeva {

// Pause before the transfer once the card is connected.
inline constexpr double SEND_CONNECT_PAUSE = 0.25;
// Connection attempts and their pauses.
inline constexpr int CONNECT_ATTEMPTS = 3;
inline constexpr double CONNECT_PAUSE_BEFORE = 0.35;
inline constexpr double CONNECT_PAUSE_AFTER_FAILURE = 0.5;

// The reader row without its widgets: the listed reader names and the text of the
// reader choice. The editor copies its combo box to and from it; the command line
// tool uses it as it is.
struct ReaderSelection {
    std::vector<std::string> available_readers;  // in the service's order
    std::string text;                            // the chosen reader name, or empty

    // Lists the readers again. The chosen name stays chosen while it is listed,
    // otherwise the first name is chosen (empty text for an empty list). True when
    // the list differs from the previous one, order included.
    bool refresh(PcscClient& client);

    // Connects the client to the chosen reader (the first listed when none is
    // chosen), with up to three attempts, each reported to the client's progress
    // callback before its pause. Raises "Kein Reader gefunden" or
    // "Nicht verbunden: " and the last failure's text.
    void auto_connect(PcscClient& client);
};

// One send after the picture has been composed: connect with retries, pause, then
// the transfer with the default header and frame pause. The caller disconnects the
// client afterwards, whether this returned or raised.
void send_to_tag(PcscClient& client, ReaderSelection& selection, const std::vector<std::uint8_t>& bitmap);

}  // namespace lumeva
