// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tag/pcsc_api.h"
#include "tag/sleeper.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lumeva {

// A scripted PC/SC service for tests. The test sets up readers and cards, scripts
// failures, hands make_api() to a PcscClient and reads the journal of calls
// afterwards. The FakePcsc must outlive the clients that use it.
// Its calls may come from several threads at once: each takes the fake's lock, and
// get_status_change waits for present_card / remove_card from another thread. Set
// the public members before the clients' threads start, read them after they end.
class FakePcsc {
public:
    struct Reader {
        std::string name;
        bool card_present = true;
        std::vector<std::uint8_t> atr = {0x3B, 0x80, 0x80, 0x01, 0x01};
    };

    // The service's state.
    bool service_running = true;
    std::vector<Reader> readers;
    // Results the next connect calls give instead of the normal outcome, one each.
    std::deque<PcscResult> connect_results;
    // The answer to every APDU (response data and status bytes).
    std::vector<std::uint8_t> response = {0x90, 0x00};
    // The answer of the card in the named reader, instead of response.
    std::map<std::string, std::vector<std::uint8_t>> reader_responses;
    // The UID the card in the named reader gives to GET DATA (FF CA 00 00 00); the
    // card of a reader without one answers 6A 81. GET DATA is answered apart from
    // the other APDUs: it is not journalled, counted or recorded in transmitted.
    std::map<std::string, std::vector<std::uint8_t>> uids;
    std::size_t uid_requests = 0;
    // Transmit call number n (0-based, counted over the fake's life) fails with this code.
    std::optional<std::pair<std::size_t, PcscResult>> fail_transmit_at;
    // read_atr fails with this code.
    std::optional<PcscResult> atr_failure;
    // Results the next begin_transaction calls give instead of the normal outcome.
    std::deque<PcscResult> begin_results;
    // end_transaction fails with this code (the card is released all the same).
    std::optional<PcscResult> end_failure;

    // Every call in order: "establish", "release", "list", "connect NAME", "atr",
    // "begin", "transmit", "end", "disconnect", "status", "cancel", and
    // "sleep SECONDS" from sleeper().
    // While one connection holds a reader's card in a transaction, another
    // connection's begin_transaction and transmit on that reader give
    // E_SHARING_VIOLATION (the fake cannot block as pcsc-lite does).
    std::vector<std::string> journal;
    std::vector<std::vector<std::uint8_t>> transmitted;
    std::vector<double> pauses;

    // A stopped and started service: contexts and card handles from before stay
    // invalid forever (E_NO_SERVICE, E_INVALID_HANDLE).
    void restart_service();
    void stop_service() { service_running = false; }

    // A card laid on or taken off a reader, from any thread: waiting
    // get_status_change calls return. Connections to a card taken off fail with
    // W_REMOVED_CARD from then on, even when a card is laid on again.
    void present_card(const std::string& reader);
    // The same with a card whose GET DATA gives uid (empty: 6A 81).
    void present_card(const std::string& reader, const std::vector<std::uint8_t>& uid);
    void remove_card(const std::string& reader);

    std::unique_ptr<PcscApi> make_api();
    // Records the pause in pauses and journal instead of waiting.
    Sleeper sleeper();

    std::size_t open_contexts() const { return contexts_.size(); }
    // Contexts waiting in get_status_change right now (thread-safe).
    std::size_t waiting_calls();
    std::size_t open_cards() const { return cards_.size(); }
    std::size_t open_transactions() const { return locks_.size(); }
    std::size_t count(const std::string& journal_entry) const;
    double total_pause() const;

private:
    friend class _FakePcscApi;
    void _set_card(const std::string& reader, bool present);
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::int64_t> cancelled_;  // contexts whose waiting call is to end
    std::set<std::int64_t> waiting_;    // contexts in get_status_change
    std::map<std::string, std::uint32_t> events_;        // reader -> its card's arrivals and departures
    std::map<std::int64_t, std::uint32_t> card_events_;  // open card handle -> reader's events at connect
    std::int64_t next_handle_ = 100;
    std::set<std::int64_t> contexts_;  // valid ones, of the current generation
    std::set<std::int64_t> stale_contexts_;
    std::map<std::int64_t, std::string> cards_;  // open card handle -> reader name
    std::map<std::string, std::int64_t> locks_;  // reader name -> handle in a transaction
    std::size_t transmit_calls_ = 0;
};

}  // namespace lumeva
