/*
 * Runs a small TCP test client inside a component. `Start` makes the socket, and `Connect` begins
 * a non-blocking attempt; if that cannot finish at once, a thread waits for the outcome and
 * publishes it through the atomic `IsConnect`. `Update` then takes at most one length-prefixed
 * frame per call from the socket, and `Send` writes one frame. `Close` stops the thread before it
 * releases the descriptors the thread uses, and both `OnDestroy` and the destructor run it.
 */
#include "platform/SocketClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "engine/Hex.h"
#include "engine/Log.h"
#include "engine/Utf8.h"

using VornEngine::Log;

namespace {

// Limits how long one blocking send or receive can hold up the frame loop.
constexpr int kTimeoutMs = 30;

// The socket error code: errno's symbolic name and number.
std::string ErrorCode(int err) {
    // `strerrorname_np` returns null for a number it does not know; the text then starts with
    // "E?".
    const char* name = strerrorname_np(err);
    return std::string(name ? name : "E?") + " (" + std::to_string(err) + ")";
}

// Changes just the O_NONBLOCK bit and writes the other status flags back as they were read.
void SetBlocking(int fd, bool blocking) {
    int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0) throw std::system_error(errno, std::generic_category(), "fcntl");
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    if (fcntl(fd, F_SETFL, flags) < 0) throw std::system_error(errno, std::generic_category(), "fcntl");
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += "\\u00";
            VornEngine::Hex::Append(out, c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// The bytes that `buffer` (the start of a frame) lacks to hold the whole frame.
size_t FrameMissing(const std::string& buffer) {
    // While the header is incomplete, just its remaining bytes are asked for, since the body
    // length is not known yet. With the header 01 02 the body has 1 * 256 + 2 = 258 bytes. The
    // subtraction below cannot go under zero as long as the buffer never holds more than one
    // frame, which `ReceiveOnePack` ensures.
    if (buffer.size() < 2) return 2 - buffer.size();
    size_t length = static_cast<uint8_t>(buffer[0]) * 256u + static_cast<uint8_t>(buffer[1]);
    return 2 + length - buffer.size();
}

}  // namespace

SocketClient::~SocketClient() {
    Close();
}

void SocketClient::Start() {
    clientSocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (clientSocket < 0) throw std::system_error(errno, std::generic_category(), "socket");
    timeval timeout{0, kTimeoutMs * 1000};
    setsockopt(clientSocket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(clientSocket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

void SocketClient::Update() {
    ReceiveOnePack();
}

void SocketClient::OnDestroy() {
    Close();
}

// Can run repeatedly: joined threads and descriptors reset to -1 are skipped the next time. The
// join must come before the closes, because the thread polls both descriptors, and destroying a
// `std::thread` that is still joinable would end the program.
void SocketClient::Close() {
    if (connectThread_.joinable()) {
        uint64_t one = 1;
        [[maybe_unused]] ssize_t n = write(wakeFd_, &one, sizeof one);  // an eventfd write cannot block
        connectThread_.join();
    }
    if (wakeFd_ >= 0) close(wakeFd_), wakeFd_ = -1;
    if (clientSocket >= 0) close(clientSocket), clientSocket = -1;
    IsConnect = false;
}

void SocketClient::Connect() {
    Connect(developmentHost, developmentPort);
}

void SocketClient::Connect(const std::string& host, int32_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Address and port are checked before the socket is touched, so a bad argument leaves a
    // running attempt or connection as it was.
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1)
        throw std::invalid_argument("An invalid IP address was specified: " + host);
    if (port < 0 || port > 65535)
        throw std::out_of_range("Port " + std::to_string(port) + " is out of range");
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (clientSocket < 0) throw std::logic_error("SocketClient.Connect before the component started");
    if (connectThread_.joinable()) {
        // One attempt at a time, as the socket layer has it; waiting for the first would block
        // the frame loop until that attempt times out.
        if (!connectEnded_) {
            Log::Error(ErrorCode(EALREADY));
            return;
        }
        // A finished thread stays joinable until it is joined, and assigning a new thread over a
        // joinable one would call `std::terminate`. The wait is short here, as `connectEnded_` is
        // the last thing the thread sets.
        connectThread_.join();
    }

    // Non-blocking mode lets `connect` return at once. It is undone when the attempt ends, because
    // later sends rely on a blocking socket with a timeout.
    SetBlocking(clientSocket, false);
    int rc = connect(clientSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // `errno` is saved first, since the `fcntl` calls in `SetBlocking` may overwrite it.
    int err = rc == 0 ? 0 : errno;
    if (rc == 0) {
        SetBlocking(clientSocket, true);
        Connect_Completed();
        return;
    }
    // EINPROGRESS means that the attempt goes on in the background; other errors end it here.
    if (err != EINPROGRESS) {
        SetBlocking(clientSocket, true);
        Log::Error(ErrorCode(err));
        return;
    }
    // The eventfd must exist before the thread starts, as the thread polls it. It is kept for
    // later attempts until `Close`.
    if (wakeFd_ < 0) wakeFd_ = eventfd(0, EFD_CLOEXEC);
    if (wakeFd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
    // Cleared before the thread is created; done afterwards, it could overwrite the `true` of a
    // thread that had already finished.
    connectEnded_ = false;
    connectThread_ = std::thread([this] {
        AwaitConnect();
        connectEnded_ = true;
    });
}

// On the connect thread: waits for the attempt to end (or for the component to go away).
void SocketClient::AwaitConnect() {
    // The socket becomes ready for writing when the attempt succeeds or fails, and `wakeFd_`
    // becomes readable when `Close` writes to it. The poll has no timeout of its own, so these two
    // events are what ends the wait.
    pollfd fds[2] = {{clientSocket, POLLOUT, 0}, {wakeFd_, POLLIN, 0}};
    while (poll(fds, 2, -1) < 0)
        if (errno != EINTR) return;
    // A wake-up wins over a finished attempt: the component is closing, so nothing is reported.
    if (fds[1].revents) return;
    int err = 0;
    socklen_t len = sizeof err;
    // Readiness alone does not tell success from failure; SO_ERROR holds the outcome, with 0 for
    // connected.
    if (getsockopt(clientSocket, SOL_SOCKET, SO_ERROR, &err, &len) < 0) err = errno;
    try {
        SetBlocking(clientSocket, true);
    } catch (const std::system_error& e) {
        // If blocking mode cannot be restored, the attempt is reported as failed and `IsConnect`
        // stays unset.
        err = e.code().value();
    }
    Connect_Completed(err);
}

void SocketClient::Connect_Completed() {
    Log::Info("111 Connect_Completed");
    ConnectCompleted(0);
}

void SocketClient::Connect_Completed(int socketError) {
    Log::Info("222 Connect_Completed");
    ConnectCompleted(socketError);
}

void SocketClient::ConnectCompleted(int socketError) {
    if (socketError != 0) {
        Log::Error("Connect failed: " + ErrorCode(socketError));
        return;
    }
    IsConnect = true;
    Log::Info("ConnectCompleted");
}

void SocketClient::ReceiveOnePack() {
    if (clientSocket < 0) return;
    int available = 0;
    if (ioctl(clientSocket, FIONREAD, &available) < 0)
        throw std::system_error(errno, std::generic_category(), "FIONREAD");
    // Only the bytes of the next frame leave the socket: a peer that sends faster than one frame
    // per frame is held back by the connection's flow control instead of filling our memory.
    while (available > 0 && FrameMissing(received_) > 0) {
        // Bounded by what has already arrived and by what the frame still lacks. With 10 bytes
        // waiting and a body length of 5, the first pass reads the 2 header bytes, the second
        // reads 5, and the other 3 stay in the socket for the next call.
        size_t want = std::min(static_cast<size_t>(available), FrameMissing(received_));
        size_t had = received_.size();
        received_.resize(had + want);
        ssize_t n = recv(clientSocket, received_.data() + had, want, 0);
        if (n < 0) {
            int err = errno;
            // Removes the space added for this read, so that the buffer again holds just bytes
            // really received.
            received_.resize(had);
            Log::Error(std::to_string(err));
            Log::Error(ErrorCode(err));
            Log::Error(std::strerror(err));
            return;
        }
        received_.resize(had + static_cast<size_t>(n));
        if (n == 0) break;
        available -= static_cast<int>(n);
    }
    // One whole frame per call; a frame that has arrived only in part waits for the rest.
    if (FrameMissing(received_) > 0) return;
    std::string body = received_.substr(2);
    // The buffer must be empty before the next frame, whose header is expected at index 0. This
    // happens before the check for an empty body, so a frame of length 0 is consumed too.
    received_.clear();
    if (body.empty()) return;
    Log::Info(VornEngine::Utf8::Sanitize(body));
}

// The server name goes through `JsonString`, so a quote or backslash in the setting cannot break
// the message.
std::string SocketClient::TestMessage() const {
    return "{\"cmd\": \"coming\",\"data\": {\"server_name\": " + JsonString(developmentServer) +
           ",\"pcid\": \"tt\"}}";
}

void SocketClient::Send() {
    if (!IsConnect) return;
    std::string message = TestMessage();
    // The header has two bytes, so a body can be 65535 bytes at most. A body of 300 bytes gets the
    // header 01 2C.
    if (message.size() > 0xFFFF) throw std::length_error("the test message does not fit in one frame");
    std::string frame;
    frame.reserve(2 + message.size());
    frame += static_cast<char>(message.size() >> 8);
    frame += static_cast<char>(message.size() & 0xFF);
    frame += message;
    size_t sent = 0;
    while (sent < frame.size()) {
        // `send` may accept only part of the data, so the loop goes on from `sent`. MSG_NOSIGNAL
        // turns a connection closed by the peer into an EPIPE error instead of a SIGPIPE that
        // would end the process.
        ssize_t n = send(clientSocket, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error(ErrorCode(errno));
            return;
        }
        sent += static_cast<size_t>(n);
    }
}
