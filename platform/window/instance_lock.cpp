// The one-instance lock: flock on a file.
#include "platform/window/desktop.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "platform/base/report.h"

namespace platform {

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::string& path, Result& result) {
    // O_CLOEXEC matters because a flock lock belongs to the open file, not the process: a program
    // started with an inherited descriptor would keep the lock held after this object is gone.
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link.
    const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        base::Report(base::Level::Error) << "Unable to open the lock file " << path << ": " << std::strerror(errno);
        result = Result::Failed;
        return nullptr;
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may overwrite errno.
        const int error = errno;
        close(descriptor);
        if (error == EWOULDBLOCK) {
            // Contention is an ordinary answer, so nothing is logged.
            result = Result::HeldElsewhere;
        } else {
            base::Report(base::Level::Error) << "Unable to lock " << path << ": " << std::strerror(error);
            result = Result::Failed;
        }
        return nullptr;
    }
    result = Result::Acquired;
    return std::unique_ptr<InstanceLock>(new InstanceLock(descriptor));
}

// Closing the file lets the lock go.
InstanceLock::~InstanceLock() { close(m_descriptor); }

}  // namespace platform
