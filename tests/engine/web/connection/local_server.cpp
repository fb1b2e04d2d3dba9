/*
 * Starts a Python HTTP or HTTPS server as a child process and makes, with the openssl tool, the
 * certificates it can serve. The constructor runs the script with its output on a pipe, and
 * ReadPort takes the port from the first line printed; that port then goes into the addresses Url
 * builds. A port of 0 stands for a failed start, so callers ask IsRunning before they use Url. The
 * destructor ends the child and reaps it. Spawn serves both the server, which keeps running, and
 * the openssl commands, which Run waits for.
 */
#include "tests/engine/web/connection/local_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <vector>

extern char** environ;

namespace websupport {

namespace {

constexpr std::chrono::seconds kStartPatience{20};

// Returns -1 on failure. argv only points into the strings of args, so these must live until
// posix_spawnp returns. A negative stdoutFd leaves the child on this process's own output.
pid_t Spawn(const std::vector<std::string>& args, int stdoutFd) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool Run(const std::vector<std::string>& args) {
    const pid_t pid = Spawn(args, -1);
    if (pid < 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Reads "PORT <n>\n" from the pipe, waiting at most until the deadline.
int ReadPort(int fd) {
    const auto end = std::chrono::steady_clock::now() + kStartPatience;
    std::string line;
    while (std::chrono::steady_clock::now() < end) {
        pollfd watch{fd, POLLIN, 0};
        // Waits in slices of 100 ms, so that the deadline is looked at again even when the server
        // prints nothing.
        if (poll(&watch, 1, 100) <= 0) continue;
        char c = 0;
        // No byte after a successful poll means the child closed its output before ending the
        // line; giving up here saves the rest of the deadline.
        if (read(fd, &c, 1) != 1) return 0;
        if (c == '\n') {
            int port = 0;
            return std::sscanf(line.c_str(), "PORT %d", &port) == 1 ? port : 0;
        }
        line += c;
    }
    return 0;
}

}  // namespace

LocalServer::LocalServer(const std::string& certFile, const std::string& keyFile) : m_tls(!certFile.empty()) {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::vector<std::string> args = {"python3", WV_WEB_SERVER_SCRIPT};
    if (m_tls) args.insert(args.end(), {"--cert", certFile, "--key", keyFile});
    m_pid = Spawn(args, fds[1]);
    // This copy of the write end has to go before ReadPort: while it is open, the pipe does not
    // report its end when the child dies, and the wait would last the full 20 seconds.
    close(fds[1]);
    if (m_pid > 0) m_port = ReadPort(fds[0]);
    close(fds[0]);
}

LocalServer::~LocalServer() {
    // The guard matters: kill with a pid of -1 would signal every process this one has permission
    // to signal.
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
}

std::string LocalServer::Url(const std::string& path, const std::string& host) const {
    return std::string(m_tls ? "https://" : "http://") + host + ":" + std::to_string(m_port) + path;
}

TestCertificates MakeTestCertificates(const std::string& folder) {
    const std::string ca = folder + "/ca", server = folder + "/server", self = folder + "/self";
    const std::vector<std::string> ecKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    auto with = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    FILE* ext = std::fopen((folder + "/san.cnf").c_str(), "w");
    if (!ext) return {};
    std::fputs("subjectAltName=IP:127.0.0.1\n", ext);
    std::fclose(ext);
    // The third command signs the second's request with the first's CA files, so the order is
    // fixed; && stops at the first command that fails.
    const bool made =
        Run(with({"openssl", "req", "-x509"}, with(ecKey, {"-keyout", ca + ".key", "-out", ca + ".pem", "-days", "2",
                                                         "-subj", "/CN=Transfer Test CA"}))) &&
        Run(with({"openssl", "req"}, with(ecKey, {"-keyout", server + ".key", "-out", server + ".csr", "-subj",
                                                 "/CN=127.0.0.1"}))) &&
        Run({"openssl", "x509", "-req", "-in", server + ".csr", "-CA", ca + ".pem", "-CAkey", ca + ".key",
             "-CAcreateserial", "-out", server + ".pem", "-days", "2", "-extfile", folder + "/san.cnf"}) &&
        Run(with({"openssl", "req", "-x509"}, with(ecKey, {"-keyout", self + ".key", "-out", self + ".pem", "-days",
                                                         "2", "-subj", "/CN=127.0.0.1", "-addext",
                                                         "subjectAltName=IP:127.0.0.1"})));
    if (!made) return {};
    return {ca + ".pem", server + ".pem", server + ".key", self + ".pem", self + ".key"};
}

std::string FilePattern(size_t size) {
    std::string bytes(size, '\0');
    // Repeats every 256 bytes: byte 0 is 7, byte 1 is 38, and byte 9 wraps from 286 to 30.
    for (size_t i = 0; i < size; ++i) bytes[i] = char((i * 31 + 7) & 255);
    return bytes;
}

}  // namespace websupport
