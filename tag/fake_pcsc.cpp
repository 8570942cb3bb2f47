#include "tag/fake_pcsc.h"

#include <algorithm>
#include <numeric>
#include <sstream>

namespace lumeva {

class _FakePcscApi final : public PcscApi {
public:
    explicit _FakePcscApi(FakePcsc& fake) : f_(fake) {}

    PcscResult establish_context(PcscContext& context) override
    {
        f_.journal.push_back("establish");
        if (!f_.service_running) return pcsc_code::E_NO_SERVICE;
        context = f_.next_handle_++;
        f_.contexts_.insert(context);
        return pcsc_code::SUCCESS;
    }

    void release_context(PcscContext context) override
    {
        f_.journal.push_back("release");
        f_.contexts_.erase(context);
        f_.stale_contexts_.erase(context);
    }

    PcscResult list_readers(PcscContext context, std::vector<std::string>& names) override
    {
        f_.journal.push_back("list");
        if (const PcscResult r = _check_context(context)) return r;
        names.clear();
        for (const auto& reader : f_.readers) names.push_back(reader.name);
        return names.empty() ? pcsc_code::E_NO_READERS_AVAILABLE : pcsc_code::SUCCESS;
    }

    PcscResult connect(PcscContext context, const std::string& name, PcscCard& card) override
    {
        f_.journal.push_back("connect " + name);
        if (const PcscResult r = _check_context(context)) return r;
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
        return pcsc_code::SUCCESS;
    }

    PcscResult read_atr(const PcscCard& card, std::vector<std::uint8_t>& atr) override
    {
        f_.journal.push_back("atr");
        if (!f_.cards_.count(card.handle)) return pcsc_code::E_INVALID_HANDLE;
        if (f_.atr_failure) return *f_.atr_failure;
        atr = f_.readers.empty() ? std::vector<std::uint8_t>{} : f_.readers.front().atr;
        return pcsc_code::SUCCESS;
    }

    PcscResult transmit(const PcscCard& card, const std::vector<std::uint8_t>& apdu,
                        std::vector<std::uint8_t>& response) override
    {
        f_.journal.push_back("transmit");
        const std::size_t n = f_.transmit_calls_++;
        if (!f_.cards_.count(card.handle)) return pcsc_code::E_INVALID_HANDLE;
        if (f_.fail_transmit_at && f_.fail_transmit_at->first == n) return f_.fail_transmit_at->second;
        if (_locked_by_other(card)) return pcsc_code::E_SHARING_VIOLATION;
        f_.transmitted.push_back(apdu);
        response = f_.response;
        return pcsc_code::SUCCESS;
    }

    PcscResult begin_transaction(const PcscCard& card) override
    {
        f_.journal.push_back("begin");
        const auto it = f_.cards_.find(card.handle);
        if (it == f_.cards_.end()) return pcsc_code::E_INVALID_HANDLE;
        if (!f_.begin_results.empty()) {
            const PcscResult scripted = f_.begin_results.front();
            f_.begin_results.pop_front();
            if (scripted != pcsc_code::SUCCESS) return scripted;
        }
        if (_locked_by_other(card)) return pcsc_code::E_SHARING_VIOLATION;
        f_.locks_[it->second] = card.handle;
        return pcsc_code::SUCCESS;
    }

    PcscResult end_transaction(const PcscCard& card) override
    {
        f_.journal.push_back("end");
        const auto it = f_.cards_.find(card.handle);
        if (it == f_.cards_.end()) return pcsc_code::E_INVALID_HANDLE;
        const auto lock = f_.locks_.find(it->second);
        if (lock == f_.locks_.end() || lock->second != card.handle) return pcsc_code::E_NOT_TRANSACTED;
        f_.locks_.erase(lock);
        return f_.end_failure ? *f_.end_failure : pcsc_code::SUCCESS;
    }

    PcscResult disconnect(const PcscCard& card) override
    {
        f_.journal.push_back("disconnect");
        const auto it = f_.cards_.find(card.handle);
        if (it == f_.cards_.end()) return pcsc_code::E_INVALID_HANDLE;
        // Closing the connection ends its transaction, as the service does.
        const auto lock = f_.locks_.find(it->second);
        if (lock != f_.locks_.end() && lock->second == card.handle) f_.locks_.erase(lock);
        f_.cards_.erase(it);
        return pcsc_code::SUCCESS;
    }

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
    bool _locked_by_other(const PcscCard& card) const
    {
        const auto it = f_.cards_.find(card.handle);
        if (it == f_.cards_.end()) return false;
        const auto lock = f_.locks_.find(it->second);
        return lock != f_.locks_.end() && lock->second != card.handle;
    }

    PcscResult _check_context(PcscContext context) const
    {
        if (!f_.service_running || f_.stale_contexts_.count(context)) return pcsc_code::E_NO_SERVICE;
        if (!f_.contexts_.count(context)) return pcsc_code::E_INVALID_HANDLE;
        return pcsc_code::SUCCESS;
    }

    FakePcsc& f_;
};

void FakePcsc::restart_service()
{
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
        pauses.push_back(seconds);
        std::ostringstream s;
        s << "sleep " << seconds;
        journal.push_back(s.str());
    };
}

std::size_t FakePcsc::count(const std::string& journal_entry) const
{
    return static_cast<std::size_t>(std::count(journal.begin(), journal.end(), journal_entry));
}

double FakePcsc::total_pause() const
{
    return std::accumulate(pauses.begin(), pauses.end(), 0.0);
}

}  // namespace lumeva
