// SPDX-License-Identifier: GPL-3.0-or-later
#include "tag/fake_pcsc.h"

#include "tag/tag_uid.h"

#include <algorithm>
#include <chrono>
#include <numeric>
#include <sstream>

namespace lumeva {

// Plays a PC/SC service in memory: the API object keeps no state of its own and works on the
// FakePcsc it refers to, so several clients can share contexts, cards and locks. A client
// establishes a context, connects to a reader for a card handle, and passes that handle to the
// transaction and transmit calls. Scripted failures are mixed in along the way. The API calls that
// touch the fake's state hold mutex_; the private helpers and _uid expect it to be held already.
// Laying on or removing a card counts an event, which wakes status waits and invalidates older
// connections.
class _FakePcscApi final : public PcscApi {
public:
    explicit _FakePcscApi(FakePcsc& fake) : f_(fake) {}

    PcscResult establish_context(PcscContext& context) override
    {
        const std::lock_guard guard(f_.mutex_);
        f_.journal.push_back("establish");
        if (!f_.service_running) return pcsc_code::E_NO_SERVICE;
        // Contexts and cards draw from one counter that is not reset by a restart, so an old
        // handle cannot come to mean something new.
        context = f_.next_handle_++;
        f_.contexts_.insert(context);
        return pcsc_code::SUCCESS;
    }

    void release_context(PcscContext context) override
    {
        const std::lock_guard guard(f_.mutex_);
        f_.journal.push_back("release");
        // The context may be in either set, depending on whether the service was restarted since;
        // erasing an absent one does nothing.
        f_.contexts_.erase(context);
        f_.stale_contexts_.erase(context);
    }

    PcscResult list_readers(PcscContext context, std::vector<std::string>& names) override
    {
        const std::lock_guard guard(f_.mutex_);
        f_.journal.push_back("list");
        // A nonzero result is a failure here, so this returns early for anything but SUCCESS.
        if (const PcscResult r = _check_context(context)) return r;
        names.clear();
        for (const auto& reader : f_.readers) names.push_back(reader.name);
        return names.empty() ? pcsc_code::E_NO_READERS_AVAILABLE : pcsc_code::SUCCESS;
    }

    PcscResult connect(PcscContext context, const std::string& name, PcscCard& card) override
    {
        const std::lock_guard guard(f_.mutex_);
        f_.journal.push_back("connect " + name);
        if (const PcscResult r = _check_context(context)) return r;
        // A scripted SUCCESS uses up its entry and goes on to the normal checks: {SUCCESS,
        // E_SHARING_VIOLATION} leaves the first connect alone and fails the second, even if its
        // reader does not exist.
        if (!f_.connect_results.empty()) {
            const PcscResult scripted = f_.connect_results.front();
            f_.connect_results.pop_front();
            if (scripted != pcsc_code::SUCCESS) return scripted;
        }
        const auto it = std::find_if(f_.readers.begin(), f_.readers.end(),
                                     [&](const FakePcsc::Reader& r) { return r.name == name; });
        if (it == f_.readers.end()) return pcsc_code::E_READER_UNAVAILABLE;
        if (!it->card_present) return pcsc_code::E_NO_SMARTCARD;
        card.handle = f_.next_handle_++;
        card.t1 = true;
        f_.cards_[card.handle] = name;
        // Remembers the reader's event count, so that transmit can tell this card from one laid on
        // later.
        f_.card_events_[card.handle] = f_.events_[name];
        return pcsc_code::SUCCESS;
    }

    PcscResult read_atr(const PcscCard& card, std::vector<std::uint8_t>& atr) override
    {
        const std::lock_guard guard(f_.mutex_);
        f_.journal.push_back("atr");
        if (!f_.cards_.count(card.handle)) return pcsc_code::E_INVALID_HANDLE;
        if (f_.atr_failure) return *f_.atr_failure;
        atr = f_.readers.empty() ? std::vector<std::uint8_t>{} : f_.readers.front().atr;
        return pcsc_code::SUCCESS;
    }

    PcscResult transmit(const PcscCard& card, const std::vector<std::uint8_t>& apdu,
                        std::vector<std::uint8_t>& response) override
    {
        const std::lock_guard guard(f_.mutex_);
        // Handled ahead of the counter, so a UID request does not shift the call that
        // fail_transmit_at names. It also skips the sharing and removal checks.
        if (apdu == GET_UID_APDU) return _uid(card, response);
        f_.journal.push_back("transmit");
        // Counts calls that fail too, including those with an invalid handle.
        const std::size_t n = f_.transmit_calls_++;
        if (!f_.cards_.count(card.handle)) return pcsc_code::E_INVALID_HANDLE;
        // Matches a single call: with first = 2 the third transmit fails and the fourth runs
        // normally.
        if (f_.fail_transmit_at && f_.fail_transmit_at->first == n) return f_.fail_transmit_at->second;
        if (_locked_by_other(card)) return pcsc_code::E_SHARING_VIOLATION;
        const FakePcsc::Reader* reader = _reader(f_.cards_[card.handle]);
        // Presence alone would miss a swap: connected at count 0, a removal makes it 1 and a new
        // card 2, so the card is present but 2 differs from 0.
        if (!reader || !reader->card_present || f_.events_[reader->name] != f_.card_events_[card.handle]) {
            return pcsc_code::W_REMOVED_CARD;
        }
        // Reached after all the checks, so transmitted holds just the APDUs that were answered.
        f_.transmitted.push_back(apdu);
        const auto own = f_.reader_responses.find(reader->name);
        response = own != f_.reader_responses.end() ? own->second : f_.response;
        return pcsc_code::SUCCESS;
    }

    PcscResult _uid(const PcscCard& card, std::vector<std::uint8_t>& response)
    {
        // Counted before the handle check, so requests on a closed connection count as well.
        ++f_.uid_requests;
        const auto it = f_.cards_.find(card.handle);
        if (it == f_.cards_.end()) return pcsc_code::E_INVALID_HANDLE;
        const auto uid = f_.uids.find(it->second);
        response = uid != f_.uids.end() ? uid->second : std::vector<std::uint8_t>{};
        // The status bytes follow the UID: a stored 04 A1 is answered as 04 A1 90 00.
        if (uid != f_.uids.end()) response.insert(response.end(), {0x90, 0x00});
        else response = {0x6A, 0x81};
        return pcsc_code::SUCCESS;
    }

    PcscResult begin_transaction(const PcscCard& card) override
    {
        const std::lock_guard guard(f_.mutex_);
        f_.journal.push_back("begin");
        const auto it = f_.cards_.find(card.handle);
        if (it == f_.cards_.end()) return pcsc_code::E_INVALID_HANDLE;
        // Looked at after the handle check, so a call with an invalid handle does not use up an
        // entry.
        if (!f_.begin_results.empty()) {
            const PcscResult scripted = f_.begin_results.front();
            f_.begin_results.pop_front();
            if (scripted != pcsc_code::SUCCESS) return scripted;
        }
        if (_locked_by_other(card)) return pcsc_code::E_SHARING_VIOLATION;
        // Transactions do not nest: a second begin on the same handle succeeds and writes the same
        // entry, and one end releases it.
        f_.locks_[it->second] = card.handle;
        return pcsc_code::SUCCESS;
    }

    PcscResult end_transaction(const PcscCard& card) override
    {
        const std::lock_guard guard(f_.mutex_);
        f_.journal.push_back("end");
        const auto it = f_.cards_.find(card.handle);
        if (it == f_.cards_.end()) return pcsc_code::E_INVALID_HANDLE;
        const auto lock = f_.locks_.find(it->second);
        // Covers both an end without a begin and a lock that belongs to another connection.
        if (lock == f_.locks_.end() || lock->second != card.handle) return pcsc_code::E_NOT_TRANSACTED;
        f_.locks_.erase(lock);
        return f_.end_failure ? *f_.end_failure : pcsc_code::SUCCESS;
    }

    PcscResult disconnect(const PcscCard& card) override
    {
        const std::lock_guard guard(f_.mutex_);
        f_.journal.push_back("disconnect");
        const auto it = f_.cards_.find(card.handle);
        if (it == f_.cards_.end()) return pcsc_code::E_INVALID_HANDLE;
        // Closing the connection ends its transaction, as the service does.
        const auto lock = f_.locks_.find(it->second);
        if (lock != f_.locks_.end() && lock->second == card.handle) f_.locks_.erase(lock);
        // Goes before the erase below, because it->first is read from the entry that erase
        // destroys.
        f_.card_events_.erase(it->first);
        f_.cards_.erase(it);
        return pcsc_code::SUCCESS;
    }

    PcscResult get_status_change(PcscContext context, std::uint32_t timeout_ms,
                                 std::vector<PcscReaderState>& states) override
    {
        // A unique_lock, because waiting must give up the mutex; otherwise cancel and present_card
        // could not get in.
        std::unique_lock lock(f_.mutex_);
        f_.journal.push_back("status");
        if (const PcscResult r = _check_context(context)) return r;
        // Fixed once, so wake-ups that bring no change do not lengthen the wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        // The mutex stays held from here until the wait begins, so a thread that sees this context
        // as waiting can cancel it without the wake-up being lost.
        f_.waiting_.insert(context);
        f_.changed_.notify_all();
        PcscResult result = pcsc_code::SUCCESS;
        for (;;) {
            bool changed = false;
            for (auto& s : states) {
                s.event_state = _state_of(s.reader);
                const std::uint32_t known = s.current_state;
                // An UNAWARE caller gets the present state at once. Otherwise presence bits are
                // compared, so an event_state can be passed back as current_state: its CHANGED bit
                // and event count are masked out.
                if (known == pcsc_state::UNAWARE || _presence(known) != _presence(s.event_state)) {
                    s.event_state |= pcsc_state::CHANGED;
                    changed = true;
                }
            }
            // Tested before the cancellation, so a card change that arrives together with a cancel
            // is reported as SUCCESS.
            if (changed) break;
            if (f_.cancelled_.erase(context)) {
                result = pcsc_code::E_CANCELLED;
                break;
            }
            if (!f_.service_running || f_.stale_contexts_.count(context)) {
                result = pcsc_code::E_NO_SERVICE;
                break;
            }
            if (timeout_ms == PCSC_INFINITE) {
                f_.changed_.wait(lock);
            } else if (f_.changed_.wait_until(lock, deadline) == std::cv_status::timeout) {
                result = pcsc_code::E_TIMEOUT;
                break;
            }
        }
        f_.waiting_.erase(context);
        // Drops a cancel that lost to a card change, which would otherwise end this context's next
        // wait.
        f_.cancelled_.erase(context);
        return result;
    }

    PcscResult cancel(PcscContext context) override
    {
        const std::lock_guard guard(f_.mutex_);
        f_.journal.push_back("cancel");
        if (const PcscResult r = _check_context(context)) return r;
        // As the service does: only a call that waits right now is ended.
        if (f_.waiting_.count(context)) {
            f_.cancelled_.insert(context);
            f_.changed_.notify_all();
        }
        return pcsc_code::SUCCESS;
    }

    // Takes no lock, as it reads nothing but its argument.
    std::string error_text(PcscResult code) override
    {
        switch (code) {
        case pcsc_code::E_NO_SMARTCARD: return "No smart card inserted.";
        case pcsc_code::E_NO_SERVICE: return "Service not available.";
        case pcsc_code::W_REMOVED_CARD: return "Card was removed.";
        case pcsc_code::E_NOT_TRANSACTED: return "Transaction failed.";
        case pcsc_code::E_SHARING_VIOLATION: return "Sharing violation.";
        default: return "Fake failure.";
        }
    }

private:
    static std::uint32_t _presence(std::uint32_t state)
    {
        return state & (pcsc_state::PRESENT | pcsc_state::EMPTY | pcsc_state::UNKNOWN);
    }

    const FakePcsc::Reader* _reader(const std::string& name) const
    {
        for (const auto& r : f_.readers) {
            if (r.name == name) return &r;
        }
        return nullptr;
    }

    // The event count sits in the upper 16 bits: a present card after 3 events gives PRESENT |
    // 0x30000. A reader not in the list gives UNKNOWN without a count.
    std::uint32_t _state_of(const std::string& name) const
    {
        const FakePcsc::Reader* r = _reader(name);
        if (!r) return pcsc_state::UNKNOWN;
        const auto events = f_.events_.find(name);
        const std::uint32_t count = events == f_.events_.end() ? 0 : events->second;
        return (r->card_present ? pcsc_state::PRESENT : pcsc_state::EMPTY) | (count << 16);
    }

    bool _locked_by_other(const PcscCard& card) const
    {
        const auto it = f_.cards_.find(card.handle);
        if (it == f_.cards_.end()) return false;
        const auto lock = f_.locks_.find(it->second);
        return lock != f_.locks_.end() && lock->second != card.handle;
    }

    PcscResult _check_context(PcscContext context) const
    {
        // Stale contexts are tested first: they are no longer in contexts_ and would otherwise be
        // reported as E_INVALID_HANDLE.
        if (!f_.service_running || f_.stale_contexts_.count(context)) return pcsc_code::E_NO_SERVICE;
        if (!f_.contexts_.count(context)) return pcsc_code::E_INVALID_HANDLE;
        return pcsc_code::SUCCESS;
    }

    FakePcsc& f_;
};

void FakePcsc::present_card(const std::string& reader)
{
    _set_card(reader, true);
}

void FakePcsc::present_card(const std::string& reader, const std::vector<std::uint8_t>& uid)
{
    {
        // The inner block frees the mutex before _set_card locks it again; std::mutex is not
        // recursive. Storing the UID first means a client woken by the card already finds it.
        const std::lock_guard lock(mutex_);
        if (uid.empty()) uids.erase(reader);
        else uids[reader] = uid;
    }
    _set_card(reader, true);
}

void FakePcsc::remove_card(const std::string& reader)
{
    _set_card(reader, false);
}

void FakePcsc::_set_card(const std::string& reader, bool present)
{
    const std::lock_guard lock(mutex_);
    for (auto& r : readers) {
        // Laying a card on an occupied reader counts no event, so open connections stay valid.
        if (r.name != reader || r.card_present == present) continue;
        r.card_present = present;
        ++events_[reader];
    }
    changed_.notify_all();
}

std::size_t FakePcsc::waiting_calls()
{
    const std::lock_guard lock(mutex_);
    return waiting_.size();
}

void FakePcsc::restart_service()
{
    // Must run before contexts_ is cleared, or the old contexts would be forgotten instead of
    // marked stale.
    stale_contexts_.insert(contexts_.begin(), contexts_.end());
    contexts_.clear();
    cards_.clear();
    locks_.clear();
    service_running = true;
}

std::unique_ptr<PcscApi> FakePcsc::make_api()
{
    return std::make_unique<_FakePcscApi>(*this);
}

Sleeper FakePcsc::sleeper()
{
    return [this](double seconds) {
        const std::lock_guard lock(mutex_);
        pauses.push_back(seconds);
        std::ostringstream s;
        // Default stream formatting: 0.25 is journalled as "sleep 0.25" and 1.0 as "sleep 1".
        s << "sleep " << seconds;
        journal.push_back(s.str());
    };
}

std::size_t FakePcsc::count(const std::string& journal_entry) const
{
    // Compares whole entries, so "connect" does not match "connect NAME".
    return static_cast<std::size_t>(std::count(journal.begin(), journal.end(), journal_entry));
}

double FakePcsc::total_pause() const
{
    // The 0.0 makes the sum a double; an int 0 would cut off the fractions at each step.
    return std::accumulate(pauses.begin(), pauses.end(), 0.0);
}

}  // namespace lumeva
