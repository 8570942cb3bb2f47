// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vpcd_link.h"

#include "model/translate.h"

#include <cerrno>
#include <cstring>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lumeva {

// Carries length-prefixed messages over one TCP socket, whose descriptor is -1 while there is no
// connection. open must succeed before receive or send can do anything; when these fail they leave
// the socket for the caller, or at last the destructor, to close. Reading and writing loop until
// the whole message has passed, since TCP may split it anywhere.
VpcdLink::~VpcdLink()
{
    close();
}

bool VpcdLink::open(const std::string& host, int port, std::string& error)
{
    close();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int r = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); r != 0) {
        error = gai_strerror(r);
        return false;
    }
    error = tr_text("VpcdLink", "keine Adresse");
    // The first address that accepts wins. error keeps the text of the last refused connect and
    // may be filled even on success, so only the result counts.
    for (addrinfo* a = found; a; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            // The driver writes length and payload in two sends; without these every
            // exchange would wait for a delayed acknowledgement.
            const int one = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            fd_ = fd;
            break;
        }
        error = std::strerror(errno);
        ::close(fd);
    }
    freeaddrinfo(found);
    return fd_ >= 0;
}

void VpcdLink::close()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void VpcdLink::abort()
{
    if (fd_ < 0) return;
    // Lingering switched on with zero seconds makes close discard unsent data and send a reset.
    const linger reset{1, 0};
    setsockopt(fd_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    close();
}

bool VpcdLink::_read_exact(std::uint8_t* data, std::size_t n)
{
    while (n > 0) {
        const int one = 1;
        // Set before every recv because Linux does not keep this mode on.
        setsockopt(fd_, IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
        const ssize_t got = ::recv(fd_, data, n, 0);
        if (got < 0 && errno == EINTR) continue;
        // Zero means that the peer has closed, even in the middle of a message.
        if (got <= 0) return false;
        data += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> VpcdLink::receive()
{
    if (fd_ < 0) return std::nullopt;
    std::uint8_t len[2];
    if (!_read_exact(len, 2)) return std::nullopt;
    // The bytes 01 04 announce 260 bytes; 00 00 gives an empty message, which differs from none.
    std::vector<std::uint8_t> payload((static_cast<std::size_t>(len[0]) << 8) | len[1]);
    if (!payload.empty() && !_read_exact(payload.data(), payload.size())) return std::nullopt;
    return payload;
}

bool VpcdLink::send(const std::vector<std::uint8_t>& payload)
{
    // A longer payload would not fit the 2-byte length.
    if (fd_ < 0 || payload.size() > 0xFFFF) return false;
    std::vector<std::uint8_t> message;
    message.reserve(payload.size() + 2);
    message.push_back(static_cast<std::uint8_t>(payload.size() >> 8));
    message.push_back(static_cast<std::uint8_t>(payload.size() & 0xFF));
    message.insert(message.end(), payload.begin(), payload.end());
    std::size_t done = 0;
    while (done < message.size()) {
        // MSG_NOSIGNAL turns a vanished peer into an error instead of a SIGPIPE that would end the
        // process.
        const ssize_t n = ::send(fd_, message.data() + done, message.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace lumeva
