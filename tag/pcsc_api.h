// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumeva {

// A PC/SC return code as the service reports it (0 is success).
using PcscResult = std::uint32_t;

// The codes the reader client tells apart; the values are those of pcsc-lite.
namespace pcsc_code {
inline constexpr PcscResult SUCCESS = 0x00000000;
inline constexpr PcscResult E_CANCELLED = 0x80100002;
inline constexpr PcscResult E_INVALID_HANDLE = 0x80100003;
inline constexpr PcscResult E_NO_MEMORY = 0x80100006;
inline constexpr PcscResult E_UNKNOWN_READER = 0x80100009;
inline constexpr PcscResult E_TIMEOUT = 0x8010000A;
inline constexpr PcscResult E_SHARING_VIOLATION = 0x8010000B;
inline constexpr PcscResult E_NO_SMARTCARD = 0x8010000C;
inline constexpr PcscResult E_PROTO_MISMATCH = 0x8010000F;
inline constexpr PcscResult F_COMM_ERROR = 0x80100013;
inline constexpr PcscResult E_NOT_TRANSACTED = 0x80100016;
inline constexpr PcscResult E_READER_UNAVAILABLE = 0x80100017;
inline constexpr PcscResult E_CARD_UNSUPPORTED = 0x8010001C;
inline constexpr PcscResult E_NO_SERVICE = 0x8010001D;
inline constexpr PcscResult E_SERVICE_STOPPED = 0x8010001E;
inline constexpr PcscResult E_NO_READERS_AVAILABLE = 0x8010002E;
inline constexpr PcscResult W_UNSUPPORTED_CARD = 0x80100065;
inline constexpr PcscResult W_UNRESPONSIVE_CARD = 0x80100066;
inline constexpr PcscResult W_UNPOWERED_CARD = 0x80100067;
inline constexpr PcscResult W_RESET_CARD = 0x80100068;
inline constexpr PcscResult W_REMOVED_CARD = 0x80100069;
}  // namespace pcsc_code

// Reader state bits of a status change, the values of pcsc-lite.
namespace pcsc_state {
inline constexpr std::uint32_t UNAWARE = 0x0000;
inline constexpr std::uint32_t CHANGED = 0x0002;
inline constexpr std::uint32_t UNKNOWN = 0x0004;
inline constexpr std::uint32_t UNAVAILABLE = 0x0008;
inline constexpr std::uint32_t EMPTY = 0x0010;
inline constexpr std::uint32_t PRESENT = 0x0020;
inline constexpr std::uint32_t MUTE = 0x0200;
}  // namespace pcsc_state

// A timeout that never ends.
inline constexpr std::uint32_t PCSC_INFINITE = 0xFFFFFFFF;

// One reader watched by get_status_change: the state the caller knows, and the
// state the service reports when the call returns.
struct PcscReaderState {
    std::string reader;
    std::uint32_t current_state = pcsc_state::UNAWARE;
    std::uint32_t event_state = 0;
};

// True for the codes that mean the context no longer reaches a running service
// (the service stopped or was restarted): the context must be established anew.
bool is_stale_context_code(PcscResult code);

using PcscContext = std::int64_t;

// An open card connection: its handle and the protocol agreed at connect.
struct PcscCard {
    std::int64_t handle = 0;
    bool t1 = false;  // T=1 when true, T=0 otherwise
};

// The few PC/SC calls the reader client makes. One implementation talks to
// pcsc-lite, a scripted one stands in for it in unit tests.
class PcscApi {
public:
    virtual ~PcscApi() = default;

    virtual PcscResult establish_context(PcscContext& context) = 0;
    // Releases a context; failures are of no interest to the caller.
    virtual void release_context(PcscContext context) = 0;
    // The reader names in the service's order. No reader attached is
    // E_NO_READERS_AVAILABLE.
    virtual PcscResult list_readers(PcscContext context, std::vector<std::string>& names) = 0;
    // Connects in shared mode, protocol T=0 or T=1.
    virtual PcscResult connect(PcscContext context, const std::string& reader, PcscCard& card) = 0;
    virtual PcscResult read_atr(const PcscCard& card, std::vector<std::uint8_t>& atr) = 0;
    // Sends a command APDU with the card's protocol; response holds the answer
    // including SW1 SW2.
    virtual PcscResult transmit(const PcscCard& card, const std::vector<std::uint8_t>& apdu,
                                std::vector<std::uint8_t>& response) = 0;
    // Takes the card for this connection alone: other connections' transactions
    // and commands wait (or fail) until end_transaction. With pcsc-lite a second
    // begin_transaction blocks until the first transaction ends.
    virtual PcscResult begin_transaction(const PcscCard& card) = 0;
    // Gives the card back to the other connections and leaves it as it is.
    virtual PcscResult end_transaction(const PcscCard& card) = 0;
    // Closes the connection and leaves the card as it is (a transaction still
    // open ends with it).
    virtual PcscResult disconnect(const PcscCard& card) = 0;
    // Blocks until one of the readers' state differs from its current_state, the
    // timeout (milliseconds, PCSC_INFINITE for none) runs out (E_TIMEOUT) or cancel
    // ends it (E_CANCELLED); fills every event_state. A current_state of UNAWARE
    // returns at once with the reader's state.
    virtual PcscResult get_status_change(PcscContext context, std::uint32_t timeout_ms,
                                         std::vector<PcscReaderState>& states) = 0;
    // Ends a get_status_change running on the context in another thread. May be
    // called from any thread; a cancel while no call waits does nothing.
    virtual PcscResult cancel(PcscContext context) = 0;
    // A readable text for a code.
    virtual std::string error_text(PcscResult code) = 0;
};

}  // namespace lumeva
