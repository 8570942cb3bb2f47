// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tag/pcsc_client.h"
#include "tag/tag_uid.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lumeva {

// Pause before the transfer once the card is connected.
inline constexpr double SEND_CONNECT_PAUSE = 0.25;
// Connection attempts and their pauses.
inline constexpr int CONNECT_ATTEMPTS = 3;
inline constexpr double CONNECT_PAUSE_BEFORE = 0.35;
inline constexpr double CONNECT_PAUSE_AFTER_FAILURE = 0.5;
// After a failed transfer, how long the service may take to notice that the tag
// was taken off (it sees a vanished tag a moment after the failed command).
inline constexpr std::uint32_t TAG_GONE_CHECK_MS = 1500;

// The reader row without its widgets: the listed reader names and the text of the
// reader choice. The editor copies its combo box to and from it; the command line
// tool uses it as it is.
struct ReaderSelection {
    ReaderSelection() = default;
    ReaderSelection(std::vector<std::string> readers, std::string chosen)
        : available_readers(std::move(readers)), text(std::move(chosen))
    {
    }

    std::vector<std::string> available_readers;  // in the service's order
    std::string text;                            // the chosen reader name, or empty
    // Why the list is empty ("Kein Reader gefunden", "Der PC/SC-Dienst läuft
    // nicht (pcscd)", …) as of the last refresh; empty while readers are listed.
    std::string empty_reason;

    // Lists the readers again. The chosen name stays chosen while it is listed,
    // otherwise the first name is chosen (empty text for an empty list). True when
    // the list differs from the previous one, order included.
    bool refresh(PcscClient& client);

    // Connects the client to the chosen reader (the first listed when none is
    // chosen), with up to three attempts, each reported to the client's progress
    // callback before its pause. Raises the reason of an empty list ("Kein Reader
    // gefunden", "Der PC/SC-Dienst läuft nicht (pcscd)") or "Nicht verbunden: "
    // and the last failure's text.
    void auto_connect(PcscClient& client);
};

// One send after the picture has been composed, the same for the editor, the
// command line and every tag of a series: connect with retries and read the tag's
// UID (connect_to_tag), pause, then the transfer with the default header and frame
// pause (transfer_to_tag). It counts as done only when all frames went out and
// every answer was 90 00; otherwise it raises, e.g. "Der Tag antwortet 6A 82 auf
// Rahmen 3 von 75", or for a tag taken off during the transfer "Tag zu früh
// abgenommen: 11 von 75 Rahmen übertragen". Returns the tag's UID (none for a tag
// ohne Kennung). The caller disconnects the client afterwards, whether this
// returned or raised.
TagUid send_to_tag(PcscClient& client, ReaderSelection& selection, const std::vector<std::uint8_t>& bitmap);

// The first half of a send: auto_connect, then the tag's UID.
TagUid connect_to_tag(PcscClient& client, ReaderSelection& selection);
// The second half, on the client connect_to_tag connected: pause and transfer.
void transfer_to_tag(PcscClient& client, ReaderSelection& selection, const std::vector<std::uint8_t>& bitmap);

}  // namespace lumeva
