/*
 * Writes a shell script that notes its arguments and then runs a body set by the test, and parses
 * those notes back into argument vectors. Every change of answer goes through WriteScript, which
 * rewrites the whole script and restarts the run count, while the record of calls carries on
 * across changes. The script is in place before PATH is changed.
 */
#include "tests/support/fake_zenity.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

namespace testsupport {

namespace {

constexpr const char* kEndOfCall = "--- end of call ---";

// A single-quoted shell word holding the text exactly.
std::string Quoted(const std::string& text) {
    // A single-quoted shell word cannot contain a quote, so each one closes the word, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

}  // namespace

FakeZenity::FakeZenity() {
    Cancel();
    const char* path = std::getenv("PATH");
    // With PATH unset the folder stands alone, since a trailing colon would add the working folder
    // to the search.
    const std::string searched = m_folder.Path() + (path ? ":" + std::string(path) : std::string());
    m_path = std::make_unique<ScopedEnv>("PATH", searched.c_str());
}

void FakeZenity::Answers(const std::vector<std::string>& outputs) {
    // The run's number comes from a counter file, read and written with the shell's own
    // commands only.
    const std::string counter = Quoted(m_folder.File("runs"));
    std::string body = "run=0\n[ -f " + counter + " ] && read run < " + counter +
                       "\nrun=$((run + 1))\necho \"$run\" > " + counter + "\ncase \"$run\" in\n";
    // The last text gets the catch-all label: for two texts the labels are 1 and *, so the second
    // run and all later ones print the second text. An empty list leaves no branch, and the runs
    // succeed without printing.
    for (size_t i = 0; i < outputs.size(); ++i) {
        const std::string label = i + 1 == outputs.size() ? "*" : std::to_string(i + 1);
        body += "  " + label + ") printf '%s' " + Quoted(outputs[i]) + " ;;\n";
    }
    body += "esac\nexit 0\n";
    WriteScript(body);
}

void FakeZenity::Cancel() { WriteScript("exit 1\n"); }

void FakeZenity::WriteScript(const std::string& body) {
    // Without this, new answers would start at the number the previous ones had reached.
    std::remove(m_folder.File("runs").c_str());
    // printf is the shell's own: the script runs with any PATH.
    const std::string script =
        "#!/bin/sh\n{ printf '%s\\n' \"${0##*/}\"; for item in \"$@\"; do printf '%s\\n' \"$item\"; done; printf "
        "'%s\\n' " +
        Quoted(kEndOfCall) + "; } >> " + Quoted(m_folder.File("calls")) + "\n" + body;
    const std::string file = m_folder.Write("zenity", script);
    chmod(file.c_str(), 0700);
}

std::vector<std::vector<std::string>> FakeZenity::Calls() const {
    std::vector<std::vector<std::string>> calls;
    std::vector<std::string> current;
    const std::string text = TempDir::Read(m_folder.File("calls"));
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line feed still counts; start then passes the end of the text and
        // the loop stops.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line == kEndOfCall) {
            calls.push_back(current);
            current.clear();
        } else {
            current.push_back(line);
        }
        start = end + 1;
    }
    return calls;
}

}  // namespace testsupport
