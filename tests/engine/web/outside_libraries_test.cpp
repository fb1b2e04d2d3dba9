// libcurl and libcrypto are mapped when the web code first needs them, not before: the
// connection manager made and polled maps neither, nor does a companion check; the first
// digest maps libcrypto and the first queued transfer maps libcurl. A library once mapped
// stays for the process, so the steps run in a fresh process of their own.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/web/connection/social_connection.h"
#include "engine/web/download/download_check.h"
#include "platform/net/crypto_library.h"
#include "platform/net/curl_library.h"
#include "tests/support/temp_dir.h"

namespace {

// Whether the process has a file of the library mapped ("libcurl.so.4" maps as
// ".../libcurl.so.4.8.0").
bool IsMapped(const std::string& soname) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/" + soname) != std::string::npos) return true;
    return false;
}

// The answer names the first thing found wrong.
enum FirstUse {
    kAllGood = 0,
    kMappedAtStart,
    kMappedByIdleConnection,
    kMappedByCompanionCheck,
    kDigestCheckFailed,
    kCryptoNotMappedByDigest,
    kCurlMappedByDigest,
    kTransferNotQueued,
    kCurlNotMappedByTransfer,
};

int LibrariesMapOnFirstUse() {
    const std::string curl = net::CurlLibrary::kSoname;
    const std::string crypto = net::CryptoLibrary::kSoname;
    auto neitherMapped = [&] { return !IsMapped(curl) && !IsMapped(crypto); };
    if (!neitherMapped()) return kMappedAtStart;

    // What the download manager does from its start and every frame while nothing transfers.
    SocialConnection::Instance().Update();
    if (!neitherMapped()) return kMappedByIdleConnection;

    testsupport::TempDir folder;
    const std::string file = folder.Write("package.dat", "abc");
    uint32_t hash = 0;
    web::HashFile(file, hash);
    const std::string companion = folder.Write("package.dat.crc", std::to_string(hash));
    if (!web::CheckAgainstCompanion(file, companion) || !neitherMapped()) return kMappedByCompanionCheck;

    if (!web::CheckAgainstDigest(file, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"))
        return kDigestCheckFailed;
    if (!IsMapped(crypto)) return kCryptoNotMappedByDigest;
    if (IsMapped(curl)) return kCurlMappedByDigest;

    // Queued only: nothing listens on the discard port, and nothing polls.
    if (!SocialConnection::Instance().GetFileTime("http://127.0.0.1:9/", [](int32_t, SocialConnection::Transfer&) {}))
        return kTransferNotQueued;
    if (!IsMapped(curl)) return kCurlNotMappedByTransfer;
    return kAllGood;
}

TEST(WebLibrariesDeathTest, AreMappedOnlyWhenFirstNeeded) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(LibrariesMapOnFirstUse()), ::testing::ExitedWithCode(kAllGood), "");
}

}  // namespace
