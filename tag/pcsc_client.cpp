// SPDX-License-Identifier: GPL-3.0-or-later
#include "tag/pcsc_client.h"

#include "tag/pcsc_error.h"
#include "tag/pcsc_lite_api.h"

#include "model/translate.h"

#include <algorithm>
#include <chrono>

namespace lumeva {

// Runs a card connection over PC/SC: it finds a reader, connects to the card in it, sends APDUs
// and writes a picture to the tag as a series of frames inside one transaction. Calls that need a
// context go through _with_context, which establishes it on demand and tries once more with a new
// one after a stale code. Commands use the open card in conn_ instead, so connect must have
// succeeded before transmit, te or send_picksmart_image. context_mutex_ guards the context and the
// wait flags, because cancel_waits may run while another thread sits in wait_for_card.
PcscClient::PcscClient(LogCallback log, std::unique_ptr<PcscApi> api, Sleeper sleeper)
    : log_(std::move(log)),
      api_(api ? std::move(api) : make_pcsc_lite_api()),
      sleeper_(sleeper ? std::move(sleeper) : real_sleeper())
{
}

PcscClient::~PcscClient()
{
    // The card handle was opened under the context, so the connection is closed before the context
    // is released.
    disconnect();
    _drop_context();
}

// The lock covers the release as well as the reset, so cancel_waits cannot use a context that is
// just being released here. A failed release still empties context_, and the next _with_context
// establishes a new one.
void PcscClient::_drop_context()
{
    const std::lock_guard lock(context_mutex_);
    if (!context_) return;
    try {
        api_->release_context(*context_);
    } catch (...) {
    }
    context_.reset();
}

PcscResult PcscClient::_with_context(const std::function<PcscResult(PcscContext)>& call)
{
    // A context that no longer reaches the service (it stopped or was restarted)
    // stays useless, so it is released and one new context gets a second try.
    for (int round = 0;; ++round) {
        PcscContext context = 0;
        {
            const std::lock_guard lock(context_mutex_);
            if (!context_) {
                PcscContext fresh = 0;
                const PcscResult r = api_->establish_context(fresh);
                if (r != pcsc_code::SUCCESS) return r;
                context_ = fresh;
            }
            // The context is copied under the lock and used after the lock is let go: call may
            // block in get_status_change, and cancel_waits needs the same lock to end that wait.
            context = *context_;
        }
        const PcscResult r = call(context);
        // A restarted service may answer E_INVALID_HANDLE in round 0, which drops the context;
        // round 1 then returns its result whatever it is, so a dead service cannot keep this
        // looping.
        if (round > 0 || !is_stale_context_code(r)) return r;
        _drop_context();
    }
}

// An exception while fetching the text must not hide the PC/SC code being reported; with an empty
// text the message carries the code alone.
std::string PcscClient::_service_text(PcscResult code)
{
    try {
        return api_->error_text(code);
    } catch (...) {
        return "";
    }
}

void PcscClient::_raise(PcscResult code, const std::string& words)
{
    throw PcscError(code, _service_text(code), words);
}

// This also runs inside a catch block, where a second exception would replace the one being passed
// on.
void PcscClient::_end_transaction(const PcscCard& card)
{
    // A failure here changes nothing for the caller: closing the connection ends
    // the transaction as well.
    try {
        api_->end_transaction(card);
    } catch (...) {
    }
}

std::string ReaderListing::empty_reason() const
{
    // A missing service is tested first because failure is filled for it too, with the service's
    // text and the code; here the plain words are enough.
    if (is_no_service_code(status)) return pcsc_words(status);
    if (!failure.empty()) return failure;
    return tr_text("PcscClient", "Kein Reader gefunden");
}

ReaderListing PcscClient::reader_listing()
{
    ReaderListing listing;
    try {
        listing.status = _with_context([&](PcscContext c) {
            // _with_context may run this twice, so names left by a first try are removed before
            // the second.
            listing.names.clear();
            return api_->list_readers(c, listing.names);
        });
    } catch (...) {
        // Only an allocation can throw here.
        listing.status = pcsc_code::E_NO_MEMORY;
    }
    if (listing.status != pcsc_code::SUCCESS) listing.names.clear();
    // No reader attached is an ordinary answer, so failure stays empty and empty_reason falls
    // through to its last text.
    if (listing.status != pcsc_code::SUCCESS && listing.status != pcsc_code::E_NO_READERS_AVAILABLE) {
        listing.failure = pcsc_failure_text(listing.status, _service_text(listing.status));
    }
    return listing;
}

std::vector<std::string> PcscClient::list_readers()
{
    return reader_listing().names;
}

void PcscClient::connect(const std::string& name)
{
    // An earlier connection would otherwise leak its handle.
    disconnect();
    reader_.reset();
    const ReaderListing listing = reader_listing();
    if (std::find(listing.names.begin(), listing.names.end(), name) == listing.names.end()) {
        if (is_no_service_code(listing.status)) throw LumevaError(listing.empty_reason());
        throw LumevaError(tr_text("PcscClient", "Reader nicht gefunden"));
    }
    // Set before the connection attempt, so reader() names the reader even when no card answers.
    reader_ = name;
    PcscCard card;
    const PcscResult r = _with_context([&](PcscContext c) { return api_->connect(c, name, card); });
    if (r != pcsc_code::SUCCESS) _raise(r);
    conn_ = card;
    if (log_) log_(tr_text("PcscClient", "Verbunden"));
    std::vector<std::uint8_t> atr;
    const PcscResult ra = api_->read_atr(card, atr);
    if (ra != pcsc_code::SUCCESS) {
        // conn_ is already set at this point, so it is closed before raising; otherwise
        // connected() would stay true after a failed connect.
        disconnect();
        _raise(ra);
    }
    if (log_) log_("ATR: " + hex_bytes(atr));
}

void PcscClient::disconnect()
{
    if (!conn_) return;
    try {
        api_->disconnect(*conn_);
    } catch (...) {
    }
    conn_.reset();
}

TransmitResult PcscClient::transmit(const std::vector<std::uint8_t>& apdu)
{
    if (!conn_) throw LumevaError(tr_text("PcscClient", "Keine Verbindung zum Tag"));
    std::vector<std::uint8_t> response;
    const PcscResult r = api_->transmit(*conn_, apdu, response);
    if (r != pcsc_code::SUCCESS) _raise(r);
    TransmitResult result;
    // SW1 and SW2 are the last two bytes: an answer of 01 02 90 00 gives data 01 02, sw1 0x90 and
    // sw2 0x00. A shorter answer stays in data as it is, with both status values 0.
    if (response.size() >= 2) {
        result.sw1 = response[response.size() - 2];
        result.sw2 = response[response.size() - 1];
        response.resize(response.size() - 2);
    }
    result.data = std::move(response);
    return result;
}

TransmitResult PcscClient::te(const std::vector<std::uint8_t>& payload)
{
    return transmit(frame_apdu(payload));
}

// How long one wait for a state change lasts at most before it is asked again: a
// cancel that comes just before the service begins to wait is not seen by it, and
// this bounds how long such a lost cancel can hold a wait.
constexpr std::uint32_t _WAIT_GUARD_MS = 1000;

bool PcscClient::wait_for_card(const std::string& reader, bool present)
{
    std::vector<PcscReaderState> states(1);
    states[0].reader = reader;
    for (;;) {
        {
            const std::lock_guard lock(context_mutex_);
            // The flag is tested and waiting_ set under one lock, so a cancel either is seen here
            // or finds waiting_ set and calls the service.
            if (waits_cancelled_) return false;
            waiting_ = true;
        }
        const PcscResult r =
            _with_context([&](PcscContext c) { return api_->get_status_change(c, _WAIT_GUARD_MS, states); });
        {
            const std::lock_guard lock(context_mutex_);
            waiting_ = false;
            if (waits_cancelled_) return false;
        }
        // Neither code says anything about the card, so the wait is asked again with the same
        // current_state.
        if (r == pcsc_code::E_TIMEOUT || r == pcsc_code::E_CANCELLED) continue;
        if (r == pcsc_code::E_UNKNOWN_READER) throw LumevaError(tr_text("PcscClient", "Reader nicht gefunden"));
        if (r != pcsc_code::SUCCESS) _raise(r);
        const std::uint32_t state = states[0].event_state;
        if (state & pcsc_state::UNKNOWN) throw LumevaError(tr_text("PcscClient", "Reader nicht gefunden"));
        const bool card = (state & pcsc_state::PRESENT) != 0;
        // The upper sixteen bits hold the reader's count of card events: a state of 0x00030022 has
        // count 3 and the bits PRESENT and CHANGED.
        const std::uint32_t events = state >> 16;
        if (present && card) {
            seen_card_events_[reader] = events;
            return true;
        }
        // A tag swapped for another faster than the waits see counts as taken away:
        // the reader's count of card events has moved on since the card was seen.
        const auto seen = seen_card_events_.find(reader);
        if (!present && (!card || (seen != seen_card_events_.end() && seen->second != events))) {
            seen_card_events_.erase(reader);
            return true;
        }
        // The reported state becomes the known one, so the next call blocks until something
        // differs. CHANGED only marks the report and is no part of the state.
        states[0].current_state = state & ~pcsc_state::CHANGED;
    }
}

bool PcscClient::card_gone_within(const std::string& reader, std::uint32_t timeout_ms)
{
    std::vector<PcscReaderState> states(1);
    states[0].reader = reader;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    try {
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            // Once the deadline has passed the wait is clipped to 0 rather than wrapping to a huge
            // unsigned value, which leaves one last look at the reader.
            const auto wait = static_cast<std::uint32_t>(std::max<std::int64_t>(0, left.count()));
            const PcscResult r = _with_context([&](PcscContext c) { return api_->get_status_change(c, wait, states); });
            // This includes E_TIMEOUT: the card stayed for the whole time left.
            if (r != pcsc_code::SUCCESS) return false;
            const std::uint32_t state = states[0].event_state;
            if (state & pcsc_state::UNKNOWN) return false;
            if (!(state & pcsc_state::PRESENT)) return true;
            if (wait == 0) return false;
            states[0].current_state = state & ~pcsc_state::CHANGED;
        }
    } catch (...) {
        return false;
    }
}

void PcscClient::cancel_waits()
{
    const std::lock_guard lock(context_mutex_);
    // Set before the service call, so a wait woken by it finds the flag and returns false instead
    // of waiting again.
    waits_cancelled_ = true;
    if (waiting_ && context_) {
        try {
            api_->cancel(*context_);
        } catch (...) {
        }
    }
}

TransmitResult PcscClient::_frame(const std::vector<std::uint8_t>& frame, bool check_answer, int number, int total)
{
    TransmitResult answer = te(frame);
    // An answer without status bytes has 0 in both and so counts as a refusal too.
    if (check_answer && (answer.sw1 != 0x90 || answer.sw2 != 0x00)) {
        const std::vector<std::uint8_t> status = {static_cast<std::uint8_t>(answer.sw1),
                                                  static_cast<std::uint8_t>(answer.sw2)};
        throw LumevaError(fill_text(tr_text("PcscClient", "Der Tag antwortet %1 auf Rahmen %2 von %3"),
                                    {hex_bytes(status), std::to_string(number), std::to_string(total)}));
    }
    return answer;
}

void PcscClient::send_picksmart_image(const std::vector<std::uint8_t>& image_bytes, std::string_view header_text,
                                      double packet_delay, bool check_answers)
{
    if (std::any_of(header_text.begin(), header_text.end(), [](char c) { return (c & 0x80) != 0; })) {
        throw LumevaError(tr_text("PcscClient", "Der Kopftext des Tags ist kein ASCII-Text"));
    }
    if (!conn_) throw LumevaError(tr_text("PcscClient", "Keine Verbindung zum Tag"));
    const std::vector<std::uint8_t> header(header_text.begin(), header_text.end());
    const PcscCard card = *conn_;
    // This stands outside the try block, since a begin that failed leaves no transaction to end.
    if (const PcscResult r = api_->begin_transaction(card); r != pcsc_code::SUCCESS) {
        _raise(r, r == pcsc_code::E_SHARING_VIOLATION
                      ? tr_text("PcscClient", "Tag belegt: ein anderer Sendevorgang läuft gerade")
                      : "");
    }
    // The final pause belongs to the transaction: the tag is still taking in the
    // picture, and another sender's header must not reach it before that.
    try {
        SendProgress progress;
        progress.phase = SendProgress::Phase::transferring;
        // Rounds up: with chunks of 64 bytes, 130 bytes give (130 + 63) / 64 = 3 frames, and total
        // is 4 with the header. An empty image gives 0 frames, and the header alone is sent.
        progress.frames = static_cast<int>((image_bytes.size() + PICKSMART_CHUNK_BYTES - 1) / PICKSMART_CHUNK_BYTES);
        const int total = progress.frames + 1;
        _frame(picksmart_frame(header, 0), check_answers, 1, total);
        report_progress(progress);
        pause(PICKSMART_HEADER_PAUSE);
        for (std::size_t offset = 0; offset < image_bytes.size(); offset += PICKSMART_CHUNK_BYTES) {
            // frame still counts the payload frames already sent, and the header is number 1, so
            // the first payload frame is number 2.
            _frame(picksmart_frame(image_bytes, offset), check_answers, progress.frame + 2, total);
            ++progress.frame;
            report_progress(progress);
            if (packet_delay > 0) pause(packet_delay);
        }
        pause(PICKSMART_FINAL_PAUSE);
    } catch (...) {
        _end_transaction(card);
        throw;
    }
    _end_transaction(card);
}

void PcscClient::pause(double seconds)
{
    sleeper_(seconds);
}

void PcscClient::report_progress(const SendProgress& progress)
{
    if (progress_) progress_(progress);
}

}  // namespace lumeva
