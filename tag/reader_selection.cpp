// SPDX-License-Identifier: GPL-3.0-or-later
#include "tag/reader_selection.h"

#include "model/errors.h"
#include "model/translate.h"
#include "model/unicode_text.h"
#include "tag/pcsc_error.h"

#include <algorithm>
#include <exception>

namespace lumeva {

// Chooses a reader, connects to the tag on it and carries out one send. ReaderSelection keeps the
// reader list and the chosen name, and auto_connect refreshes them only when the list is empty. A
// send is a connection with UID reading followed by the transfer; send_to_tag runs both, while a
// caller that needs the UID in between calls the halves itself, in that order and on the same
// client. During the transfer a _ProgressWatch listens in on the client's progress, so that the
// end can be judged by the frames reported.
bool ReaderSelection::refresh(PcscClient& client)
{
    const std::vector<std::string> previous = available_readers;
    const std::string remembered(strip_unicode_space(text));
    const ReaderListing listing = client.reader_listing();
    available_readers = listing.names;
    empty_reason = available_readers.empty() ? listing.empty_reason() : "";
    if (available_readers.empty()) {
        text.clear();
    } else if (std::find(available_readers.begin(), available_readers.end(), remembered) != available_readers.end()) {
        // Stores the name without surrounding spaces: with A and B listed, " B " becomes "B", and
        // a name no longer listed gives way to "A".
        text = remembered;
    } else {
        text = available_readers.front();
    }
    return available_readers != previous;
}

void ReaderSelection::auto_connect(PcscClient& client)
{
    if (available_readers.empty()) refresh(client);
    if (available_readers.empty()) {
        throw LumevaError(empty_reason.empty() ? tr_text("ReaderSelection", "Kein Reader gefunden") : empty_reason);
    }
    std::string chosen(strip_unicode_space(text));
    if (chosen.empty()) chosen = available_readers.front();
    text = chosen;

    std::string last_failure;
    for (int attempt = 0; attempt < CONNECT_ATTEMPTS; ++attempt) {
        SendProgress progress;
        progress.attempt = attempt + 1;
        progress.attempts = CONNECT_ATTEMPTS;
        client.report_progress(progress);
        // Each attempt starts from a disconnected client, whatever an earlier send or attempt left
        // behind.
        client.disconnect();
        client.pause(CONNECT_PAUSE_BEFORE);
        try {
            client.connect(chosen);
            return;
        } catch (const std::exception& e) {
            last_failure = e.what();
        }
        client.disconnect();
        // This pause also follows the last attempt, so three failures ask for 3 × (0.35 + 0.5) =
        // 2.55 s of pauses before the error is raised.
        client.pause(CONNECT_PAUSE_AFTER_FAILURE);
    }
    throw LumevaError(fill_text(tr_text("ReaderSelection", "Nicht verbunden: %1"), {last_failure}));
}

namespace {

// Puts the client's progress callback back when the send ends.
class _ProgressWatch {
public:
    // Takes over the outer callback before installing its own, which records each report and
    // passes it on. The lambda holds this, so the object must neither be copied nor moved.
    explicit _ProgressWatch(PcscClient& client) : client_(client), outer_(client.progress())
    {
        client_.set_progress([this](const SendProgress& p) {
            last = p;
            if (outer_) outer_(p);
        });
    }
    ~_ProgressWatch() { client_.set_progress(std::move(outer_)); }
    _ProgressWatch(const _ProgressWatch&) = delete;
    _ProgressWatch& operator=(const _ProgressWatch&) = delete;

    // Frames the tag has answered: the header and the picture frames reported.
    int frames_answered() const
    {
        return last.phase == SendProgress::Phase::transferring ? last.frame + 1 : 0;
    }
    bool all_answered() const
    {
        // Checking the frame total matters: a report of 0 of 0 would pass the last comparison
        // alone.
        return last.phase == SendProgress::Phase::transferring && last.frames == PICKSMART_IMAGE_FRAMES &&
               last.frame == last.frames;
    }

    SendProgress last;

private:
    PcscClient& client_;
    ProgressCallback outer_;
};

}  // namespace

namespace {

void _check_size(const std::vector<std::uint8_t>& bitmap)
{
    // Only a whole picture can be answered frame for frame; nothing is connected for another.
    if (bitmap.size() != PICKSMART_IMAGE_BYTES) {
        throw LumevaError(fill_text(tr_text("ReaderSelection", "Das Bild hat %1 statt %2 Byte"),
                                    {std::to_string(bitmap.size()), std::to_string(PICKSMART_IMAGE_BYTES)}));
    }
}

}  // namespace

TagUid send_to_tag(PcscClient& client, ReaderSelection& selection, const std::vector<std::uint8_t>& bitmap)
{
    // Checked here as well as in transfer_to_tag, so a bitmap of the wrong size fails before the
    // reader is touched.
    _check_size(bitmap);
    const TagUid uid = connect_to_tag(client, selection);
    transfer_to_tag(client, selection, bitmap);
    return uid;
}

TagUid connect_to_tag(PcscClient& client, ReaderSelection& selection)
{
    selection.auto_connect(client);
    return read_tag_uid(client);
}

void transfer_to_tag(PcscClient& client, ReaderSelection& selection, const std::vector<std::uint8_t>& bitmap)
{
    _check_size(bitmap);
    // Declared outside the try block, so its counts can still be read in the handler and after it;
    // its destructor restores the callback on every way out.
    _ProgressWatch watch(client);
    client.pause(SEND_CONNECT_PAUSE);
    try {
        client.send_picksmart_image(bitmap, PICKSMART_HEADER, PICKSMART_PACKET_DELAY, true);
    } catch (const PcscError& e) {
        // A tag taken off during the transfer is the common failure: say so in
        // words, with how far the transfer came.
        if (e.code() == pcsc_code::W_REMOVED_CARD || e.code() == pcsc_code::E_NO_SMARTCARD ||
            client.card_gone_within(selection.text, TAG_GONE_CHECK_MS)) {
            // The total is 74 picture frames plus the header. If the last report was picture frame
            // 10, the message says 11 of 75.
            throw LumevaError(fill_text(tr_text("ReaderSelection", "Tag zu früh abgenommen: %1 von %2 Rahmen übertragen"),
                                        {std::to_string(watch.frames_answered()),
                                         std::to_string(PICKSMART_IMAGE_FRAMES + 1)}));
        }
        throw;
    }
    // Only a transfer whose every frame was answered counts.
    if (!watch.all_answered()) throw LumevaError(tr_text("ReaderSelection", "Nicht alle Rahmen wurden übertragen"));
}

}  // namespace lumeva
