#include "tests/support/x11/virtual_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace testsupport {

namespace {

constexpr const char* kServer = "/usr/bin/Xvfb";

}  // namespace

// The server writes its display number to the pipe once it accepts clients.
VirtualDisplay::VirtualDisplay(const std::string& size, const std::string& fontFolder) {
    if (access(kServer, X_OK) != 0) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    std::vector<std::string> arguments = {
        kServer, "-displayfd", std::to_string(fds[1]), "-screen", "0", size + "x24", "-nolisten", "tcp"};
    // Without a font folder the server has only its built-in fonts, which message boxes
    // cannot be drawn with: a game under test never waits on a box nobody can click.
    arguments.insert(arguments.end(), {"-fp", fontFolder.empty() ? std::string("built-ins") : fontFolder + ",built-ins"});
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        close(fds[0]);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execv(kServer, argv.data());
        _exit(121);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (m_pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) m_display = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}

}  // namespace testsupport
