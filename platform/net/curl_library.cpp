/*
 * Binds libcurl's C functions at run time and forwards typed calls to them. Load fills a new
 * object's pointers by symbol name and gives the object out once the loader has confirmed the
 * whole set, so the methods call through them unchecked. Get runs Load inside a static's
 * initialisation, so threads racing on the first call wait for a single load.
 */
#include "platform/net/curl_library.h"

#include "platform/net/library_loader.h"

namespace net {

const CurlLibrary* CurlLibrary::Get() {
    // Kept for the whole process: transfers may still end in static destructors.
    static const CurlLibrary* const library = Load(kSoname).release();
    return library;
}

std::unique_ptr<CurlLibrary> CurlLibrary::Load(const std::string& soname) {
    LibraryLoader loader(soname);
    // The constructor is private, which puts it out of std::make_unique's reach.
    std::unique_ptr<CurlLibrary> library(new CurlLibrary());
    loader.Resolve("curl_global_init", library->m_globalInit);
    loader.Resolve("curl_global_cleanup", library->m_globalCleanup);
    loader.Resolve("curl_easy_init", library->m_easyInit);
    loader.Resolve("curl_easy_cleanup", library->m_easyCleanup);
    loader.Resolve("curl_easy_setopt", library->m_easySetopt);
    loader.Resolve("curl_easy_getinfo", library->m_easyGetinfo);
    loader.Resolve("curl_easy_strerror", library->m_easyStrError);
    loader.Resolve("curl_multi_init", library->m_multiInit);
    loader.Resolve("curl_multi_cleanup", library->m_multiCleanup);
    loader.Resolve("curl_multi_setopt", library->m_multiSetopt);
    loader.Resolve("curl_multi_add_handle", library->m_multiAddHandle);
    loader.Resolve("curl_multi_remove_handle", library->m_multiRemoveHandle);
    loader.Resolve("curl_multi_perform", library->m_multiPerform);
    loader.Resolve("curl_multi_info_read", library->m_multiInfoRead);
    loader.Resolve("curl_slist_append", library->m_slistAppend);
    loader.Resolve("curl_slist_free_all", library->m_slistFreeAll);
    // On failure the partly filled object is destroyed first, then the loader, whose destructor
    // closes the library.
    if (!loader.Keep()) return nullptr;
    return library;
}

// An int argument is widened to long by this parameter; passed straight through "..." it would
// stay an int.
CURLcode CurlLibrary::EasySetLong(CURL* handle, CURLoption option, long value) const {
    return m_easySetopt(handle, option, value);
}

// curl_off_t is 64 bits wide even where long has 32, so large sizes belong here and not in
// EasySetLong.
CURLcode CurlLibrary::EasySetOffset(CURL* handle, CURLoption option, curl_off_t value) const {
    return m_easySetopt(handle, option, value);
}

// Object pointers convert to const void* implicitly and function pointers do not, which keeps
// callbacks out of this method.
CURLcode CurlLibrary::EasySetPointer(CURL* handle, CURLoption option, const void* value) const {
    return m_easySetopt(handle, option, value);
}

// The callback's signature picks the overload, so a bare nullptr is ambiguous and needs a cast.
CURLcode CurlLibrary::EasySetFunction(CURL* handle, CURLoption option, curl_write_callback function) const {
    return m_easySetopt(handle, option, function);
}

CURLcode CurlLibrary::EasySetFunction(CURL* handle, CURLoption option, curl_xferinfo_callback function) const {
    return m_easySetopt(handle, option, function);
}

CURLcode CurlLibrary::EasyGetLong(CURL* handle, CURLINFO info, long* value) const {
    return m_easyGetinfo(handle, info, value);
}

CURLcode CurlLibrary::EasyGetDouble(CURL* handle, CURLINFO info, double* value) const {
    return m_easyGetinfo(handle, info, value);
}

CURLcode CurlLibrary::EasyGetOffset(CURL* handle, CURLINFO info, curl_off_t* value) const {
    return m_easyGetinfo(handle, info, value);
}

CURLMcode CurlLibrary::MultiSetLong(CURLM* multi, CURLMoption option, long value) const {
    return m_multiSetopt(multi, option, value);
}

}  // namespace net
