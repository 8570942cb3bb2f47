#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lumeva {

// What the window needs of the reader client: the reader list, a connection to
// the card in one reader, the picture transfer and the disconnect. Failures are
// exceptions whose what() is the text to show.
class ReaderClient {
public:
    virtual ~ReaderClient() = default;
    // The reader names as the PC/SC service lists them; empty when none or when
    // the service cannot be reached. Never throws.
    virtual std::vector<std::string> list_readers() = 0;
    // Connects to the card in the reader of that exact name.
    virtual void connect(const std::string& name) = 0;
    // Closes the connection if there is one. Never throws.
    virtual void disconnect() = 0;
    // Header frame and the 74 image frames with their pauses.
    virtual void send_picksmart_image(const std::vector<std::uint8_t>& bitmap, double packet_delay) = 0;
    virtual bool connected() const = 0;
};

// Pauses the calling thread for the given seconds; tests record instead.
using Sleeper = std::function<void(double seconds)>;
Sleeper real_sleeper();

}  // namespace lumeva
