/*
 * Fills a table of libcrypto function pointers through a LibraryLoader and hands it out once the
 * whole set has resolved, which is why the header's wrappers can call through the pointers without
 * a null check.
 */
#include "platform/net/crypto_library.h"

#include "platform/net/library_loader.h"

namespace net {

const CryptoLibrary* CryptoLibrary::Get() {
    // Kept for the whole process, as the library itself is.
    static const CryptoLibrary* const library = Load(kSoname).release();
    return library;
}

std::unique_ptr<CryptoLibrary> CryptoLibrary::Load(const std::string& soname) {
    LibraryLoader loader(soname);
    std::unique_ptr<CryptoLibrary> library(new CryptoLibrary());
    loader.Resolve("EVP_MD_CTX_new", library->m_contextNew);
    loader.Resolve("EVP_MD_CTX_free", library->m_contextFree);
    loader.Resolve("EVP_sha256", library->m_sha256);
    loader.Resolve("EVP_DigestInit_ex", library->m_digestInit);
    loader.Resolve("EVP_DigestUpdate", library->m_digestUpdate);
    loader.Resolve("EVP_DigestFinal_ex", library->m_digestFinal);
    // Keep must come after the last Resolve, since its answer covers the look-ups made so far.
    if (!loader.Keep()) return nullptr;
    return library;
}

}  // namespace net
