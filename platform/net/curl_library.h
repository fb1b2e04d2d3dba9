#pragma once
// libcurl, loaded on first use. The process maps it (and the two dozen libraries it brings)
// only when the first transfer is made; until then nothing of it is resident. Its types
// and constants come from its own header, which is a build dependency only.
//
// curl_easy_setopt and curl_easy_getinfo take their value through "...": each kind of
// value has its own method here, so that the value reaches the library with exactly the
// type the option reads. Every call goes straight to the library's function of that name.

#include <curl/curl.h>

#include <memory>
#include <string>

namespace net {

class CurlLibrary {
public:
    // The soname of the library the program is built against.
    static constexpr const char* kSoname = "libcurl.so.4";

    // The process's libcurl, loaded from kSoname on the first call; null when it cannot be
    // loaded (one error report names it). Later calls give the same answer without trying
    // again. curl_global_init is the caller's, as with the library itself.
    static const CurlLibrary* Get();
    // Loads the library at soname and resolves every function below; null, with one error
    // report naming the library, when it is missing or lacks one of them.
    static std::unique_ptr<CurlLibrary> Load(const std::string& soname);

    CURLcode GlobalInit(long flags) const { return m_globalInit(flags); }
    void GlobalCleanup() const { m_globalCleanup(); }

    CURL* EasyInit() const { return m_easyInit(); }
    void EasyCleanup(CURL* handle) const { m_easyCleanup(handle); }
    // Options by the kind of value they read: a long, a curl_off_t, a pointer (strings,
    // user data, header lists) or a callback.
    CURLcode EasySetLong(CURL* handle, CURLoption option, long value) const;
    CURLcode EasySetOffset(CURL* handle, CURLoption option, curl_off_t value) const;
    CURLcode EasySetPointer(CURL* handle, CURLoption option, const void* value) const;
    CURLcode EasySetFunction(CURL* handle, CURLoption option, curl_write_callback function) const;
    CURLcode EasySetFunction(CURL* handle, CURLoption option, curl_xferinfo_callback function) const;
    // Information by the kind of value it fills.
    CURLcode EasyGetLong(CURL* handle, CURLINFO info, long* value) const;
    CURLcode EasyGetDouble(CURL* handle, CURLINFO info, double* value) const;
    CURLcode EasyGetOffset(CURL* handle, CURLINFO info, curl_off_t* value) const;
    const char* EasyStrError(CURLcode code) const { return m_easyStrError(code); }

    CURLM* MultiInit() const { return m_multiInit(); }
    CURLMcode MultiCleanup(CURLM* multi) const { return m_multiCleanup(multi); }
    CURLMcode MultiSetLong(CURLM* multi, CURLMoption option, long value) const;
    CURLMcode MultiAddHandle(CURLM* multi, CURL* handle) const { return m_multiAddHandle(multi, handle); }
    CURLMcode MultiRemoveHandle(CURLM* multi, CURL* handle) const { return m_multiRemoveHandle(multi, handle); }
    CURLMcode MultiPerform(CURLM* multi, int* running) const { return m_multiPerform(multi, running); }
    CURLMsg* MultiInfoRead(CURLM* multi, int* left) const { return m_multiInfoRead(multi, left); }

    curl_slist* SlistAppend(curl_slist* list, const char* line) const { return m_slistAppend(list, line); }
    void SlistFreeAll(curl_slist* list) const { m_slistFreeAll(list); }

private:
    CurlLibrary() = default;

    CURLcode (*m_globalInit)(long) = nullptr;
    void (*m_globalCleanup)() = nullptr;
    CURL* (*m_easyInit)() = nullptr;
    void (*m_easyCleanup)(CURL*) = nullptr;
    CURLcode (*m_easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*m_easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*m_easyStrError)(CURLcode) = nullptr;
    CURLM* (*m_multiInit)() = nullptr;
    CURLMcode (*m_multiCleanup)(CURLM*) = nullptr;
    CURLMcode (*m_multiSetopt)(CURLM*, CURLMoption, ...) = nullptr;
    CURLMcode (*m_multiAddHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*m_multiRemoveHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*m_multiPerform)(CURLM*, int*) = nullptr;
    CURLMsg* (*m_multiInfoRead)(CURLM*, int*) = nullptr;
    curl_slist* (*m_slistAppend)(curl_slist*, const char*) = nullptr;
    void (*m_slistFreeAll)(curl_slist*) = nullptr;
};

}  // namespace net
