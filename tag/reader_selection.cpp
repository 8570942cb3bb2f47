#include "tag/reader_selection.h"

#include "model/errors.h"
#include "model/translate.h"
#include "model/unicode_text.h"

#include <algorithm>
#include <exception>

namespace lumeva {

bool ReaderSelection::refresh(PcscClient& client)
{
    const std::vector<std::string> previous = available_readers;
    const std::string remembered(strip_unicode_space(text));
    available_readers = client.list_readers();
    if (available_readers.empty()) {
        text.clear();
    } else if (std::find(available_readers.begin(), available_readers.end(), remembered) != available_readers.end()) {
        text = remembered;
    } else {
        text = available_readers.front();
    }
    return available_readers != previous;
}

void ReaderSelection::auto_connect(PcscClient& client)
{
    if (available_readers.empty()) refresh(client);
    if (available_readers.empty()) throw LumevaError(tr_text("ReaderSelection", "Kein Reader gefunden"));
    std::string chosen(strip_unicode_space(text));
    if (chosen.empty()) chosen = available_readers.front();
    text = chosen;

    std::string last_failure;
    for (int attempt = 0; attempt < CONNECT_ATTEMPTS; ++attempt) {
        SendProgress progress;
        progress.attempt = attempt + 1;
        progress.attempts = CONNECT_ATTEMPTS;
        client.report_progress(progress);
        client.disconnect();
        client.pause(CONNECT_PAUSE_BEFORE);
        try {
            client.connect(chosen);
            return;
        } catch (const std::exception& e) {
            last_failure = e.what();
        }
        client.disconnect();
        client.pause(CONNECT_PAUSE_AFTER_FAILURE);
    }
    throw LumevaError(fill_text(tr_text("ReaderSelection", "Nicht verbunden: %1"), {last_failure}));
}

void send_to_tag(PcscClient& client, ReaderSelection& selection, const std::vector<std::uint8_t>& bitmap)
{
    selection.auto_connect(client);
    client.pause(SEND_CONNECT_PAUSE);
    client.send_picksmart_image(bitmap, PICKSMART_HEADER, PICKSMART_PACKET_DELAY);
}

}  // namespace lumeva
