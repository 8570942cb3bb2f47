// SPDX-License-Identifier: GPL-3.0-or-later
#include "tag/pcsc_lite_api.h"

#include <winscard.h>
#include <wintypes.h>

#include <algorithm>
#include <string>

namespace lumeva {

namespace {

// Carries out the PcscApi calls with the pcsc-lite library, converting between its native types
// and the plain ones of the interface. Results pass through _code, so callers can compare them
// with the pcsc_code constants. The class holds no state of its own: a context from
// establish_context goes into connect, and the card filled there goes into the calls that follow.
// Output arguments are mostly written on success alone; get_status_change copies its states back
// in either case.
PcscResult _code(LONG r)
{
    // LONG is signed and may be wider than 32 bits. Cutting it to 32 makes a sign-extended
    // 0xFFFFFFFF80100069 equal to W_REMOVED_CARD, 0x80100069.
    return static_cast<PcscResult>(static_cast<std::uint32_t>(r));
}

class _PcscLiteApi final : public PcscApi {
public:
    PcscResult establish_context(PcscContext& context) override
    {
        SCARDCONTEXT c = 0;
        const LONG r = SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &c);
        if (r == SCARD_S_SUCCESS) context = static_cast<PcscContext>(c);
        return _code(r);
    }

    void release_context(PcscContext context) override
    {
        SCardReleaseContext(static_cast<SCARDCONTEXT>(context));
    }

    PcscResult list_readers(PcscContext context, std::vector<std::string>& names) override
    {
        names.clear();
        // The list may grow between asking for its size and reading it.
        for (int attempt = 0; attempt < 3; ++attempt) {
            DWORD size = 0;
            // With a null buffer the call reports the size needed. Its failure, such as no reader
            // being attached, is returned as it is.
            LONG r = SCardListReaders(static_cast<SCARDCONTEXT>(context), nullptr, nullptr, &size);
            if (r != SCARD_S_SUCCESS) return _code(r);
            std::string buffer(size, '\0');
            r = SCardListReaders(static_cast<SCARDCONTEXT>(context), nullptr, buffer.data(), &size);
            // A reader plugged in between the two calls can make the buffer too small, so the size
            // is asked for again; after three such rounds the code goes to the caller.
            if (r == static_cast<LONG>(SCARD_E_INSUFFICIENT_BUFFER)) continue;
            if (r != SCARD_S_SUCCESS) return _code(r);
            // size now holds the length really written, which may be less than was asked for if a
            // reader has gone.
            buffer.resize(std::min<std::size_t>(size, buffer.size()));
            // A multi-string: names ended by NUL, the list ended by an empty name.
            std::size_t pos = 0;
            while (pos < buffer.size() && buffer[pos] != '\0') {
                const std::size_t end = buffer.find('\0', pos);
                // For "A", NUL, "B", NUL, NUL the names start at 0 and 2, and the NUL at 4 ends
                // the loop. A last name without its NUL runs to the end of the buffer.
                const std::size_t stop = end == std::string::npos ? buffer.size() : end;
                names.push_back(buffer.substr(pos, stop - pos));
                pos = stop + 1;
            }
            return pcsc_code::SUCCESS;
        }
        return _code(SCARD_E_INSUFFICIENT_BUFFER);
    }

    PcscResult connect(PcscContext context, const std::string& reader, PcscCard& card) override
    {
        SCARDHANDLE h = 0;
        DWORD protocol = 0;
        const LONG r = SCardConnect(static_cast<SCARDCONTEXT>(context), reader.c_str(), SCARD_SHARE_SHARED,
                                    SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &h, &protocol);
        if (r != SCARD_S_SUCCESS) return _code(r);
        card.handle = static_cast<std::int64_t>(h);
        // Both protocols were offered and the service reports the one agreed; transmit needs it
        // for each command.
        card.t1 = protocol == SCARD_PROTOCOL_T1;
        return pcsc_code::SUCCESS;
    }

    PcscResult read_atr(const PcscCard& card, std::vector<std::uint8_t>& atr) override
    {
        BYTE buffer[MAX_ATR_SIZE];
        // Goes in as the room in the buffer and comes back as the length of the ATR.
        DWORD atr_len = sizeof buffer;
        DWORD state = 0;
        DWORD protocol = 0;
        DWORD name_len = 0;
        // Asking for the reader name's length only (a null buffer) keeps the call simple.
        const LONG r = SCardStatus(static_cast<SCARDHANDLE>(card.handle), nullptr, &name_len, &state, &protocol,
                                   buffer, &atr_len);
        if (r != SCARD_S_SUCCESS) return _code(r);
        atr.assign(buffer, buffer + std::min<DWORD>(atr_len, sizeof buffer));
        return pcsc_code::SUCCESS;
    }

    PcscResult transmit(const PcscCard& card, const std::vector<std::uint8_t>& apdu,
                        std::vector<std::uint8_t>& response) override
    {
        // Sized for the largest extended answer, so the length of a response need not be known
        // beforehand. len goes in as this capacity and comes back as the bytes received.
        std::vector<BYTE> buffer(MAX_BUFFER_SIZE_EXTENDED);
        DWORD len = static_cast<DWORD>(buffer.size());
        // The protocol header must match the protocol agreed at connect, hence the choice by t1.
        const LONG r = SCardTransmit(static_cast<SCARDHANDLE>(card.handle), card.t1 ? SCARD_PCI_T1 : SCARD_PCI_T0,
                                     apdu.data(), static_cast<DWORD>(apdu.size()), nullptr, buffer.data(), &len);
        if (r != SCARD_S_SUCCESS) return _code(r);
        response.assign(buffer.begin(), buffer.begin() + std::min<std::size_t>(len, buffer.size()));
        return pcsc_code::SUCCESS;
    }

    PcscResult begin_transaction(const PcscCard& card) override
    {
        return _code(SCardBeginTransaction(static_cast<SCARDHANDLE>(card.handle)));
    }

    PcscResult end_transaction(const PcscCard& card) override
    {
        // SCARD_LEAVE_CARD neither resets nor powers down the card, so it keeps its state for the
        // next command.
        return _code(SCardEndTransaction(static_cast<SCARDHANDLE>(card.handle), SCARD_LEAVE_CARD));
    }

    PcscResult disconnect(const PcscCard& card) override
    {
        return _code(SCardDisconnect(static_cast<SCARDHANDLE>(card.handle), SCARD_LEAVE_CARD));
    }

    PcscResult get_status_change(PcscContext context, std::uint32_t timeout_ms,
                                 std::vector<PcscReaderState>& states) override
    {
        std::vector<SCARD_READERSTATE> native(states.size());
        for (std::size_t i = 0; i < states.size(); ++i) {
            // The native entry only points at the name in states, so states must stay unchanged
            // until the call returns.
            native[i].szReader = states[i].reader.c_str();
            native[i].dwCurrentState = states[i].current_state;
        }
        const LONG r = SCardGetStatusChange(static_cast<SCARDCONTEXT>(context), timeout_ms, native.data(),
                                            static_cast<DWORD>(native.size()));
        // Copied back even when the call fails; the result code tells whether the values mean
        // anything, so it has to be checked before event_state is read.
        for (std::size_t i = 0; i < states.size(); ++i) {
            states[i].event_state = static_cast<std::uint32_t>(native[i].dwEventState);
        }
        return _code(r);
    }

    PcscResult cancel(PcscContext context) override
    {
        return _code(SCardCancel(static_cast<SCARDCONTEXT>(context)));
    }

    std::string error_text(PcscResult code) override
    {
        const char* text = pcsc_stringify_error(static_cast<LONG>(code));
        // The text is copied into a string, so the caller does not depend on the library's own
        // buffer.
        return text ? text : "";
    }
};

}  // namespace

std::unique_ptr<PcscApi> make_pcsc_lite_api()
{
    return std::make_unique<_PcscLiteApi>();
}

}  // namespace lumeva
