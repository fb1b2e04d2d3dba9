// Loading the transfer and digest libraries by soname: the real ones load with every function
// the engine calls; a missing library, or one that lacks those functions, gives no library
// and exactly one error line naming it (and the function it lacks), never a crash.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/net/crypto_library.h"
#include "platform/net/curl_library.h"
#include "tests/support/log_capture.h"

namespace {

using Loader = std::function<bool(const std::string& soname)>;

bool LoadsCurl(const std::string& soname) { return net::CurlLibrary::Load(soname) != nullptr; }
bool LoadsCrypto(const std::string& soname) { return net::CryptoLibrary::Load(soname) != nullptr; }

TEST(NetLibraryLoad, LoadsTheRealLibrariesAndReportsEachFailureOnceByName) {
    struct Case {
        const char* what;
        Loader load;
        std::string soname;
        bool loads;
        const char* named;  // what the one error line names besides the soname
    };
    // zlib is a real library without any of their functions.
    const Case cases[] = {
        {"libcurl", LoadsCurl, net::CurlLibrary::kSoname, true, ""},
        {"libcrypto", LoadsCrypto, net::CryptoLibrary::kSoname, true, ""},
        {"missing transfer library", LoadsCurl, "libcurl-absent.so.4", false, ""},
        {"missing digest library", LoadsCrypto, "libcrypto-absent.so.3", false, ""},
        {"transfer functions missing", LoadsCurl, "libz.so.1", false, "curl_global_init"},
        {"digest functions missing", LoadsCrypto, "libz.so.1", false, "EVP_MD_CTX_new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::LogCapture log;
        EXPECT_EQ(c.load(c.soname), c.loads);
        if (c.loads) {
            EXPECT_TRUE(log.Entries().empty()) << log.Text();
            continue;
        }
        ASSERT_EQ(log.Entries().size(), 1u) << log.Text();
        EXPECT_NE(log.Entries()[0].text.find(c.soname), std::string::npos) << log.Text();
        EXPECT_NE(log.Entries()[0].text.find(c.named), std::string::npos) << log.Text();
    }
}

}  // namespace
