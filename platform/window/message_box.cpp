// Message boxes over SDL2, with a termination guard while one is up.
//
// SDL shows a box from a child process (on X11 a fork of this one, otherwise a dialog
// program) and waits for it, retrying the wait when a signal interrupts it; its own SIGTERM
// handler only queues a quit event nobody reads while the box is up. The guard below
// replaces that handler for the box's lifetime: it ends the box's process and then this
// one, using only calls that are safe in a signal handler.
#include <SDL2/SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/window/desktop.h"

namespace platform {

namespace {

// "/proc/<pid>/task/<tid>/children" of the thread that shows the box: the box's process is
// a child of that thread. Written before the handler is installed.
char g_childrenPath[64] = {};

// Ends every child of the showing thread, then the process.
void EndWhileBoxIsUp(int signal) {
    const int file = open(g_childrenPath, O_RDONLY | O_CLOEXEC);
    if (file >= 0) {
        char text[512];
        const ssize_t length = read(file, text, sizeof(text) - 1);
        close(file);
        pid_t child = 0;
        for (ssize_t i = 0; i < length; ++i) {
            if (text[i] >= '0' && text[i] <= '9') {
                child = child * 10 + (text[i] - '0');
            } else {
                if (child > 0) kill(child, SIGKILL);
                child = 0;
            }
        }
        if (child > 0) kill(child, SIGKILL);
    }
    _exit(128 + signal);
}

// Installs the guard for SIGTERM and SIGINT while it lives and puts the earlier handlers back.
class TerminationGuard {
public:
    TerminationGuard() {
        std::snprintf(g_childrenPath, sizeof(g_childrenPath), "/proc/%d/task/%ld/children", static_cast<int>(getpid()),
                      static_cast<long>(syscall(SYS_gettid)));
        struct sigaction action = {};
        action.sa_handler = EndWhileBoxIsUp;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, &m_previousTerm);
        sigaction(SIGINT, &action, &m_previousInt);
    }
    ~TerminationGuard() {
        sigaction(SIGTERM, &m_previousTerm, nullptr);
        sigaction(SIGINT, &m_previousInt, nullptr);
    }
    TerminationGuard(const TerminationGuard&) = delete;
    TerminationGuard& operator=(const TerminationGuard&) = delete;

private:
    struct sigaction m_previousTerm = {};
    struct sigaction m_previousInt = {};
};

}  // namespace

bool ShowMessageBox(const std::string& caption, const std::string& text) {
    if (!HasInteractiveDisplay()) return false;
    TerminationGuard guard;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace platform
