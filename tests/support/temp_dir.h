#pragma once
// A fresh folder under the system's temporary folder, removed with its content at the end.

#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder's path, without a trailing separator.
    const std::string& Path() const { return m_path; }
    // Path() + "/" + relative.
    std::string File(const std::string& relative) const;
    // Writes bytes to a file below the folder (folders created); returns its path.
    std::string Write(const std::string& relative, const std::string& bytes) const;
    // The whole content of a file, empty when it cannot be read.
    static std::string Read(const std::string& path);

private:
    std::string m_path;
};

}  // namespace testsupport
