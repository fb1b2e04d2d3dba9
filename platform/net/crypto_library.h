#pragma once
// OpenSSL's libcrypto, loaded on first use, for the SHA-256 digest that proves a download.
// The process maps it only when the first digest is taken. Its types and constants come
// from its own header, which is a build dependency only; every call goes straight to the
// library's function of that name.

#include <openssl/evp.h>

#include <cstddef>
#include <memory>
#include <string>

namespace net {

class CryptoLibrary {
public:
    // The soname of the library the program is built against.
    static constexpr const char* kSoname = "libcrypto.so.3";

    // The process's libcrypto, loaded from kSoname on the first call; null when it cannot
    // be loaded (one error report names it). Later calls give the same answer without
    // trying again.
    static const CryptoLibrary* Get();
    // Loads the library at soname and resolves every function below; null, with one error
    // report naming the library, when it is missing or lacks one of them.
    static std::unique_ptr<CryptoLibrary> Load(const std::string& soname);

    // EVP_MD_CTX_new and EVP_MD_CTX_free.
    EVP_MD_CTX* NewContext() const { return m_contextNew(); }
    void FreeContext(EVP_MD_CTX* context) const { m_contextFree(context); }
    const EVP_MD* Sha256() const { return m_sha256(); }
    // EVP_DigestInit_ex with the default implementation.
    int DigestInit(EVP_MD_CTX* context, const EVP_MD* type) const { return m_digestInit(context, type, nullptr); }
    int DigestUpdate(EVP_MD_CTX* context, const void* bytes, size_t count) const {
        return m_digestUpdate(context, bytes, count);
    }
    // EVP_DigestFinal_ex: digest holds EVP_MAX_MD_SIZE bytes; length receives the count written.
    int DigestFinal(EVP_MD_CTX* context, unsigned char* digest, unsigned int* length) const {
        return m_digestFinal(context, digest, length);
    }

private:
    CryptoLibrary() = default;

    EVP_MD_CTX* (*m_contextNew)() = nullptr;
    void (*m_contextFree)(EVP_MD_CTX*) = nullptr;
    const EVP_MD* (*m_sha256)() = nullptr;
    int (*m_digestInit)(EVP_MD_CTX*, const EVP_MD*, ENGINE*) = nullptr;
    int (*m_digestUpdate)(EVP_MD_CTX*, const void*, size_t) = nullptr;
    int (*m_digestFinal)(EVP_MD_CTX*, unsigned char*, unsigned int*) = nullptr;
};

}  // namespace net
