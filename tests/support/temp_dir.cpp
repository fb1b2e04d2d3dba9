/*
 * Makes a uniquely named folder with mkdtemp and deletes its tree with the object. Write takes a
 * relative name, while Read takes a full path such as the one Write returns.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wv-test-XXXXXX").string();
    // mkdtemp fills in the six X in place, so it needs a writable buffer.
    char* made = mkdtemp(pattern.data());
    m_path = made ? made : pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have taken the owner's rights away, which would stop remove_all; the error code
    // keeps failures from throwing out of the destructor.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

std::string TempDir::File(const std::string& relative) const { return m_path + "/" + relative; }

std::string TempDir::Write(const std::string& relative, const std::string& bytes) const {
    std::string path = File(relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return path;
}

std::string TempDir::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace testsupport
