/*
 * Answers one-line status requests on a loopback TCP socket from a thread of its own. Start opens
 * the socket and a wake pipe, then starts the thread that runs Serve; Stop writes a byte to the
 * pipe, joins the thread and closes the descriptors. Serve finishes one connection before it
 * accepts the next, so answer_ never runs twice at once.
 */
#include "server/status_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstring>

namespace duelserver {

bool StatusPort::Start(int port, std::function<std::string()> answer, std::string& error) {
    Stop();
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listenFd_, 8) != 0 ||
        pipe2(wakeFd_, O_CLOEXEC) != 0) {
        // The text is built before Stop, whose close calls could overwrite errno.
        error = "cannot open the status port 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
        Stop();
        return false;
    }
    socklen_t len = sizeof a;
    // With port 0 the system chooses, so the real port is read back from the bound socket.
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    answer_ = std::move(answer);
    thread_ = std::make_unique<std::thread>([this] { Serve(); });
    return true;
}

void StatusPort::Stop() {
    if (thread_) {
        const char b = 1;
        (void)!write(wakeFd_[1], &b, 1);
        thread_->join();
        thread_.reset();
    }
    // Comes after the join because Serve polls these descriptors. Each one is set to -1, so a
    // second Stop closes nothing twice.
    for (int* fd : {&listenFd_, &wakeFd_[0], &wakeFd_[1]})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
}

void StatusPort::Serve() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFd_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
        // Any event on the pipe ends the thread; the byte itself is not read.
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // One short request line, read within a second.
        std::string request;
        char buf[64];
        pollfd in{fd, POLLIN, 0};
        while (request.find('\n') == std::string::npos && request.size() < 64 && poll(&in, 1, 1000) > 0) {
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        request = request.substr(0, request.find_first_of("\r\n"));
        const std::string reply = (request == "status" ? answer_() : "{\"error\":\"unknown request\"}") + "\n";
        (void)!write(fd, reply.data(), reply.size());
        close(fd);
    }
}

}  // namespace duelserver
