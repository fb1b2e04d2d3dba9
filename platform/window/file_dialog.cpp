// File dialogs through the desktop's `zenity` program: the request becomes one argument
// vector item per option (values are never split, quoted or read by a shell), the answer is
// the first line the program writes before it exits with success.
#include "platform/window/file_dialog.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/report.h"

extern char** environ;

namespace platform {

namespace {

constexpr const char* kProgram = "zenity";

// "*.dds;*.png;" -> "*.dds *.png": the program separates patterns by spaces.
std::string JoinPatterns(const std::string& patterns) {
    std::string joined;
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos) end = patterns.size();
        if (end > start) {
            if (!joined.empty()) joined += ' ';
            joined.append(patterns, start, end - start);
        }
        start = end + 1;
    }
    return joined;
}

// `preset` is the folder (ending in '/') or the file the dialog starts on; empty for none.
std::vector<std::string> BuildArguments(const FileDialogRequest& request, const std::string& preset) {
    std::vector<std::string> arguments = {kProgram, "--file-selection"};
    if (request.mode == FileDialogRequest::Mode::Save) {
        arguments.emplace_back("--save");
        arguments.emplace_back("--confirm-overwrite");
    }
    // "--option=value" keeps a value that begins with '-' from being read as an option.
    if (!request.title.empty()) arguments.push_back("--title=" + request.title);
    if (!preset.empty()) arguments.push_back("--filename=" + preset);
    for (const FileDialogFilter& filter : request.filters) {
        const std::string patterns = JoinPatterns(filter.patterns);
        if (!patterns.empty()) arguments.push_back("--file-filter=" + filter.description + " | " + patterns);
    }
    return arguments;
}

// The program's standard output, read to its end; standard input and errors go nowhere.
// False when the program cannot start or does not exit with success (cancel, no display).
bool RunProgram(const std::vector<std::string>& arguments, std::string& output) {
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) {
        base::Report(base::Level::Error) << "No file dialog: unable to make a pipe: " << std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int error = posix_spawnp(&child, kProgram, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    if (error != 0) {
        close(channel[0]);
        base::Report(base::Level::Warning)
            << "No file dialog: " << kProgram << " cannot be started: " << std::strerror(error);
        return false;
    }
    char chunk[4096];
    for (;;) {
        const ssize_t got = read(channel[0], chunk, sizeof(chunk));
        if (got > 0) {
            output.append(chunk, static_cast<size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    close(channel[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One dialog; false when nothing was chosen.
bool AskOnce(const FileDialogRequest& request, const std::string& preset, std::string& chosen) {
    std::string output;
    if (!RunProgram(BuildArguments(request, preset), output)) return false;
    chosen = output.substr(0, output.find('\n'));
    return !chosen.empty();
}

bool HasExtension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return path.find('.', nameStart) != std::string::npos;
}

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::string FolderPreset(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + "/";
}

}  // namespace

std::string RunFileDialog(const FileDialogRequest& request) {
    const bool completes = request.mode == FileDialogRequest::Mode::Save && !request.defaultExtension.empty();
    std::string preset = FolderPreset(request.folder);
    std::string previous;
    for (;;) {
        std::string chosen;
        if (!AskOnce(request, preset, chosen)) return std::string();
        if (!completes || HasExtension(chosen)) return chosen;
        const std::string completed = chosen + "." + request.defaultExtension;
        if (!Exists(completed)) return completed;
        // The dialog asked about the name as typed, not about the file the extension makes
        // of it: it opens again on that file, so that replacing it is confirmed. The same
        // name again means the dialog does not ask; nothing is replaced unasked.
        if (chosen == previous) return std::string();
        previous = chosen;
        preset = completed;
    }
}

}  // namespace platform
