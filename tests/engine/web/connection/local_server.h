#pragma once
// The transfer tests' HTTP and HTTPS server: local_server.py beside this file, run by
// python3 on 127.0.0.1 on a port of its own choice, stopped when the object goes. Also the
// certificates an HTTPS test needs, made by the openssl tool in a folder of the test's.

#include <string>
#include <sys/types.h>

namespace websupport {

class LocalServer {
public:
    // Plain HTTP, or HTTPS with the given certificate chain and key files.
    explicit LocalServer(const std::string& certFile = "", const std::string& keyFile = "");
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // False when the server did not start listening within its deadline.
    bool IsRunning() const { return m_port != 0; }
    // "http://127.0.0.1:<port>" (or https) followed by path, which starts with "/".
    std::string Url(const std::string& path, const std::string& host = "127.0.0.1") const;

private:
    pid_t m_pid = -1;
    int m_port = 0;
    bool m_tls = false;
};

// Certificates for 127.0.0.1 (no host name): a CA and a server certificate it signed, and
// a self-signed server certificate. Paths are empty when openssl failed.
struct TestCertificates {
    std::string caFile;
    std::string signedCert, signedKey;
    std::string selfSignedCert, selfSignedKey;
};
TestCertificates MakeTestCertificates(const std::string& folder);

// The pattern the server's /file/ path sends: byte i is (i * 31 + 7) & 255.
std::string FilePattern(size_t size);

}  // namespace websupport
