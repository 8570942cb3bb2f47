// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tag/pcsc_api.h"
#include "tag/picksmart.h"
#include "tag/send_progress.h"
#include "tag/sleeper.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeva {

// Receives the client's progress messages ("Verbunden", the ATR line).
using LogCallback = std::function<void(const std::string&)>;

// The answer to one command APDU: response data and the two status bytes.
struct TransmitResult {
    std::vector<std::uint8_t> data;
    int sw1 = 0;
    int sw2 = 0;
};

// One reading of the reader list. status is the service's answer: SUCCESS or
// E_NO_READERS_AVAILABLE with the names (none for the latter), another code when
// the list could not be read.
struct ReaderListing {
    std::vector<std::string> names;
    PcscResult status = pcsc_code::SUCCESS;
    std::string failure;  // the message for a status other than those two, else empty

    // Why the list is empty: "Der PC/SC-Dienst läuft nicht (pcscd)", "Kein
    // Reader gefunden" or the failure of the listing.
    std::string empty_reason() const;
};

// The reader client: lists readers, connects to the card in one of them and
// writes pictures to the tag over that connection. It owns one PC/SC context,
// established on first use and established anew when the service has been
// restarted. Failures of PC/SC calls raise PcscError (a LumevaError).
class PcscClient {
public:
    // Without an api the client talks to pcsc-lite; without a sleeper it really waits.
    explicit PcscClient(LogCallback log, std::unique_ptr<PcscApi> api = nullptr, Sleeper sleeper = nullptr);
    ~PcscClient();
    PcscClient(const PcscClient&) = delete;
    PcscClient& operator=(const PcscClient&) = delete;

    // The reader names in the service's order; empty when no reader is attached or
    // the service cannot be reached. Never raises.
    std::vector<std::string> list_readers();
    // The same with the service's answer, which tells a service without readers
    // from one that does not run. Never raises.
    ReaderListing reader_listing();
    // Connects to the card in the reader called name (shared, T=0 or T=1), then logs
    // "Verbunden" and the ATR. Raises "Reader nicht gefunden" or the PC/SC failure.
    void connect(const std::string& name);
    // Closes the card connection, if any; never raises.
    void disconnect();

    // One command APDU on the open connection; raises on a PC/SC failure.
    TransmitResult transmit(const std::vector<std::uint8_t>& apdu);
    // Waits until the reader holds a card (present) or holds none (!present), on
    // the service's state changes. True once it does; false when cancel_waits()
    // ended the wait or had been called before. Raises "Reader nicht gefunden" for a
    // reader the service does not know, PcscError when the service fails. A wait
    // for no card also ends when the card seen by the last wait for a card has been
    // replaced by another one (the service counts a reader's card events).
    bool wait_for_card(const std::string& reader, bool present);
    // True when the reader holds no card now or loses it within timeout_ms; false
    // when the card stays, or the service cannot tell. Never raises. Tells a tag
    // taken off during a transfer from other failures (the service notices the
    // missing tag a moment after the failed command).
    bool card_gone_within(const std::string& reader, std::uint32_t timeout_ms);
    // Ends a wait_for_card running in another thread at once and makes every later
    // one return false at once. Safe from any thread.
    void cancel_waits();

    // The frame APDU FF 00 00 00 Lc around payload, transmitted.
    TransmitResult te(const std::vector<std::uint8_t>& payload);
    // The header frame, then the payload in 64-byte frames, with the fixed pauses.
    // The answers are looked at only with check_answers: then an answer other than
    // 90 00 ends the transfer at once with "Der Tag antwortet …". A PC/SC failure
    // ends it at once either way.
    // Reports frame 0 after the header and frame k after the k-th payload frame.
    // The whole sequence runs in one PC/SC transaction, so no other sender's
    // frames come between ours: another sender's transfer waits for this one (or
    // fails, which raises "Tag belegt: ..." there). The transaction always ends
    // before this returns or raises.
    void send_picksmart_image(const std::vector<std::uint8_t>& image_bytes,
                              std::string_view header_text = PICKSMART_HEADER,
                              double packet_delay = PICKSMART_PACKET_DELAY, bool check_answers = false);

    // Pauses through the client's sleeper.
    void pause(double seconds);

    // Receives the progress of the connection attempts and of the transfer's frames,
    // on the thread that runs them; none when empty.
    void set_progress(ProgressCallback progress) { progress_ = std::move(progress); }
    const ProgressCallback& progress() const { return progress_; }
    void report_progress(const SendProgress& progress);

    // The reader found by the last connect, none when it found none.
    const std::optional<std::string>& reader() const { return reader_; }
    bool connected() const { return conn_.has_value(); }

private:
    PcscResult _with_context(const std::function<PcscResult(PcscContext)>& call);
    void _drop_context();
    std::string _service_text(PcscResult code);
    // Raises PcscError with the service's text; words replace the usual ones.
    [[noreturn]] void _raise(PcscResult code, const std::string& words = "");
    void _end_transaction(const PcscCard& card);
    TransmitResult _frame(const std::vector<std::uint8_t>& frame, bool check_answer, int number, int total);

    LogCallback log_;
    ProgressCallback progress_;
    std::unique_ptr<PcscApi> api_;
    Sleeper sleeper_;
    // Guards context_ and the wait's state against cancel_waits() from other threads.
    std::mutex context_mutex_;
    std::optional<PcscContext> context_;
    bool waiting_ = false;
    bool waits_cancelled_ = false;
    std::map<std::string, std::uint32_t> seen_card_events_;  // reader -> its card events when a card was seen
    std::optional<std::string> reader_;
    std::optional<PcscCard> conn_;
};

}  // namespace lumeva
