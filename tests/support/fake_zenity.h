#pragma once
// A stand-in for the desktop's file-dialog program: a shell script named "zenity" in a
// temporary folder put first on PATH while the object lives. Each run appends its argument
// vector (one item per line, then an end marker) to a record file and answers as told:
// prints the text and exits with success, or exits with 1 as a cancelled dialog does.

#include <memory>
#include <string>
#include <vector>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

class FakeZenity {
public:
    // Cancels until told otherwise.
    FakeZenity();

    // The next runs print the text exactly and succeed.
    void Answer(const std::string& output) { Answers({output}); }
    // The next runs print these texts in turn, the last one again once they run out.
    void Answers(const std::vector<std::string>& outputs);
    // The next runs print nothing and exit with 1.
    void Cancel();
    // The argument vectors of the runs so far, the program's own name first.
    std::vector<std::vector<std::string>> Calls() const;

private:
    void WriteScript(const std::string& body);

    TempDir m_folder;
    std::unique_ptr<ScopedEnv> m_path;
};

}  // namespace testsupport
