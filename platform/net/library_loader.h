#pragma once
// Opens an outside library by its soname at run time and resolves its functions, for the
// libraries the program maps only when it first needs them. A library that loads stays
// mapped for the rest of the process: its code may have registered exit handlers, and
// handles made through it may outlive any object of ours. One that fails is let go again.

#include <string>

namespace net {

class LibraryLoader {
public:
    explicit LibraryLoader(std::string soname);
    ~LibraryLoader();
    LibraryLoader(const LibraryLoader&) = delete;
    LibraryLoader& operator=(const LibraryLoader&) = delete;

    // Sets function to the library's symbol name (null when the library did not open or
    // lacks it; the first one missing is remembered for the report).
    template <typename Function>
    void Resolve(const char* name, Function& function) {
        function = reinterpret_cast<Function>(Find(name));
    }

    // True when the library opened and every symbol resolved; it then stays mapped.
    // Otherwise one error report names the library and what failed, and it is closed.
    bool Keep();

private:
    void* Find(const char* name);

    std::string m_soname;
    void* m_handle = nullptr;
    std::string m_failure;  // the loader's first complaint; empty while all is well
    bool m_kept = false;
};

}  // namespace net
