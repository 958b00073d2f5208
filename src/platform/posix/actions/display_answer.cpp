// Asks the display servers for their first answer (display_answer.h), over
// the sockets their clients use: Wayland's in the runtime folder, X11's local
// socket (abstract, then in /tmp/.X11-unix) or its TCP port.
#include "platform/posix/actions/display_answer.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// Finds out whether a display server replies, trying Wayland first and X11 only when that gives no
// answer. Each try turns environment variables into a socket address, connects without blocking,
// sends a small fixed request and waits for the socket to become readable. One absolute deadline
// in milliseconds passes through connecting, sending and waiting, so these steps share a single
// budget, and the monotonic clock keeps changes of the system time from moving it. Answers closes
// the socket it is given, so its callers must not close it again.
long long NowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Waits for events on the socket until the deadline; true when one came.
bool WaitFor(int socketFd, short events, long long deadline) {
    for (;;) {
        // Worked out anew each round, so an interrupted poll does not start the wait over: with
        // 10000 ms to go and a signal after 3000, the next poll gets 7000.
        const long long left = deadline - NowMs();
        if (left <= 0) {
            return false;
        }
        pollfd watched = {socketFd, events, 0};
        const int ready = poll(&watched, 1, static_cast<int>(left));
        // poll also reports errors and hang-ups that were not asked for, so true means only that
        // the socket has news; the callers find out which.
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

// Connects without blocking past the deadline; the socket, or -1.
int Connect(int family, const sockaddr* address, socklen_t size, long long deadline) {
    const int socketFd = socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socketFd < 0) {
        return -1;
    }
    if (connect(socketFd, address, size) == 0) {
        return socketFd;
    }
    int error = errno;
    // A connect still under way is the normal case for a non-blocking socket. On a timeout error
    // keeps EINPROGRESS, and the socket is closed below.
    if (error == EINPROGRESS && WaitFor(socketFd, POLLOUT, deadline)) {
        // Writable means only that the attempt has ended; SO_ERROR tells how, with 0 for a
        // connection made.
        socklen_t length = sizeof(error);
        if (getsockopt(socketFd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
            error = errno;
        }
        if (error == 0) {
            return socketFd;
        }
    }
    close(socketFd);
    return -1;
}

int ConnectUnix(const char* path, bool abstract, long long deadline) {
    sockaddr_un address;
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    const size_t length = std::strlen(path);
    const size_t offset = abstract ? 1 : 0;
    // Keeps one byte for the zero, which leads an abstract name and ends a path; a longer name is
    // refused, not cut.
    if (length + offset >= sizeof(address.sun_path)) {
        return -1;
    }
    std::memcpy(address.sun_path + offset, path, length);
    // Each byte counted here belongs to an abstract name, so passing the whole structure would
    // name another socket. For "/tmp/.X11-unix/X0" (17 characters) both forms count 18 bytes of
    // sun_path.
    const socklen_t size =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + length + (abstract ? 0 : 1));
    return Connect(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), size, deadline);
}

// Sends request and waits for the server's first bytes (or its closing the
// connection, which is an answer too: a client then fails at once).
bool Answers(int socketFd, const unsigned char* request, size_t size, long long deadline) {
    if (socketFd < 0) {
        return false;
    }
    size_t sent = 0;
    while (sent < size) {
        if (!WaitFor(socketFd, POLLOUT, deadline)) {
            close(socketFd);
            return false;
        }
        const ssize_t written = send(socketFd, request + sent, size - sent, MSG_NOSIGNAL);
        // A connection broken while sending counts as an answer too; MSG_NOSIGNAL keeps it from
        // raising SIGPIPE, which would by default end the program.
        if (written < 0 && errno != EINTR && errno != EAGAIN) {
            close(socketFd);
            return true;
        }
        // A short send moves on by what was taken; an interrupted or refused one adds nothing and
        // waits again.
        sent += written > 0 ? static_cast<size_t>(written) : 0;
    }
    const bool answered = WaitFor(socketFd, POLLIN, deadline);
    close(socketFd);
    return answered;
}

bool WaylandAnswers(long long deadline) {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (name == nullptr || name[0] == '\0') {
        return false;
    }
    char path[sizeof(sockaddr_un::sun_path)];
    if (name[0] == '/') {
        // snprintf returns the length the whole text needs, so a result of the buffer's size or
        // more means the path was cut.
        if (std::snprintf(path, sizeof(path), "%s", name) >= static_cast<int>(sizeof(path))) {
            return false;
        }
    } else {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || runtime[0] != '/' ||
            std::snprintf(path, sizeof(path), "%s/%s", runtime, name) >=
                static_cast<int>(sizeof(path))) {
            return false;
        }
    }
    // wl_display.sync (object 1, request 0, 12 bytes) with the new callback
    // object 2, in the machine's byte order: the compositor answers with the
    // callback's done event.
    const uint32_t sync[3] = {1, 12u << 16, 2};
    // A failed connection arrives as -1, which Answers turns into false.
    return Answers(ConnectUnix(path, false, deadline),
                   reinterpret_cast<const unsigned char*>(sync), sizeof(sync), deadline);
}

// The X11 connection setup without authorization, little-endian, protocol
// 11.0: the server answers with success, failure or a request to
// authenticate, each an answer.
const unsigned char kX11Setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};

enum X11Reach { kX11Unreadable, kX11Silent, kX11Answered };

X11Reach AskLocalX11(const char* number, long long deadline) {
    char path[64];
    if (std::snprintf(path, sizeof(path), "/tmp/.X11-unix/X%s", number) >=
        static_cast<int>(sizeof(path))) {
        return kX11Silent;
    }
    // The first socket that connects decides: if the abstract one accepts but stays silent, the
    // one in the file system is not tried.
    for (bool abstract : {true, false}) {
        const int socketFd = ConnectUnix(path, abstract, deadline);
        if (socketFd >= 0) {
            return Answers(socketFd, kX11Setup, sizeof(kX11Setup), deadline) ? kX11Answered
                                                                             : kX11Silent;
        }
    }
    return kX11Silent;
}

X11Reach AskTcpX11(const char* host, const char* number, long long deadline) {
    // number has at most 15 digits (AskX11), so the port's text fits.
    char port[24];
    // Display 0 is port 6000, display 10 is port 6010.
    std::snprintf(port, sizeof(port), "%lld", 6000 + std::strtoll(number, nullptr, 10));
    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, port, &hints, &found) != 0) {
        return kX11Silent;
    }
    X11Reach reach = kX11Silent;
    // A silent or unreachable address leads to the next one, but all share the deadline, so a
    // silent one may use up the time of those after it.
    for (addrinfo* a = found; a != nullptr && reach == kX11Silent; a = a->ai_next) {
        const int socketFd = Connect(a->ai_family, a->ai_addr, a->ai_addrlen, deadline);
        if (socketFd >= 0) {
            reach = Answers(socketFd, kX11Setup, sizeof(kX11Setup), deadline) ? kX11Answered
                                                                             : kX11Silent;
        }
    }
    freeaddrinfo(found);
    return reach;
}

// DISPLAY as [protocol/][host]:number[.screen].
X11Reach AskX11(long long deadline) {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0' || name[0] == '/') {
        return name != nullptr && name[0] == '/' ? kX11Unreadable : kX11Silent;
    }
    // The last colon is the one before the number: "localhost:10.0" gives host "localhost" and
    // number "10", and the screen is dropped.
    const char* colon = std::strrchr(name, ':');
    if (colon == nullptr) {
        return kX11Silent;
    }
    char number[16];
    size_t digits = std::strspn(colon + 1, "0123456789");
    const char after = colon[1 + digits];
    // At most 15 digits leave room for the terminating zero and keep the number well within a long
    // long.
    if (digits == 0 || digits >= sizeof(number) || (after != '\0' && after != '.')) {
        return kX11Silent;
    }
    std::memcpy(number, colon + 1, digits);
    number[digits] = '\0';
    char host[256];
    const char* hostStart = name;
    const char* slash = static_cast<const char*>(std::memchr(name, '/', colon - name));
    bool local = false;
    if (slash != nullptr) {
        const size_t protocolLength = static_cast<size_t>(slash - name);
        if (protocolLength == 4 && std::strncmp(name, "unix", 4) == 0) {
            local = true;
        } else if (!(protocolLength == 3 && std::strncmp(name, "tcp", 3) == 0) &&
                   !(protocolLength == 4 && std::strncmp(name, "inet", 4) == 0) &&
                   !(protocolLength == 5 && std::strncmp(name, "inet6", 5) == 0)) {
            return kX11Unreadable;
        }
        hostStart = slash + 1;
    }
    const size_t hostLength = static_cast<size_t>(colon - hostStart);
    // The check for a non-empty host comes first, so colon[-1] never reads before the name.
    if (hostLength >= sizeof(host) || (hostLength > 0 && colon[-1] == ':')) {
        return kX11Unreadable;  // a DECnet name (host::number)
    }
    std::memcpy(host, hostStart, hostLength);
    host[hostLength] = '\0';
    if (local || hostLength == 0 || std::strcmp(host, "unix") == 0) {
        return AskLocalX11(number, deadline);
    }
    return AskTcpX11(host, number, deadline);
}

}  // namespace

DisplayAnswer AskDisplay() {
    // Each server's deadline starts with its own turn, so a silent compositor does not use up the
    // X server's time.
    if (WaylandAnswers(NowMs() + kDisplayAnswerSeconds * 1000LL)) {
        return kWaylandAnswers;
    }
    return AskX11(NowMs() + kDisplayAnswerSeconds * 1000LL) != kX11Silent ? kX11Answers
                                                                         : kNoDisplayAnswers;
}
