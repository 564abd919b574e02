/*
 * Starts a local https server with a certificate made on the spot and checks when HttpClient
 * accepts its answer. MakeCertificate writes a certificate and key as PEM files, SetUp loads one
 * pair into the server and keeps a second pair as a stranger, and a background thread serves
 * requests. The test then varies the CA file and the host name: an answer counts only if the
 * certificate chains to the given file and names the host. TearDown stops the server before
 * joining its thread.
 */
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/time/FrameLoop.h"
#include "tests/support/TempDir.h"

using engine::FrameLoop;
using engine::HttpClient;
using engine::HttpRequestOptions;
using engine::HttpRequestPtr;

namespace {

/// A self-signed certificate for 127.0.0.1 and its key, as PEM files in `dir`.
/// False when OpenSSL refuses a step.
bool MakeCertificate(const std::string& certPath, const std::string& keyPath) {
    // The OpenSSL free functions act as deleters, so each early return below releases both
    // objects.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    if (!key || !cert) return false;
    X509* x = cert.get();
    // The field counts from zero, so 2 means X.509 version 3, which extensions require.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    // Offsets are seconds from now: valid since a minute ago, which absorbs small clock
    // differences, and for one hour ahead.
    X509_gmtime_adj(X509_getm_notBefore(x), -60);
    X509_gmtime_adj(X509_getm_notAfter(x), 3600);
    X509_set_pubkey(x, key.get());
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                               -1, 0);
    // Issuer equals subject, which makes the certificate self-signed and lets its own file serve
    // as the trusted authority.
    X509_set_issuer_name(x, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is both issuer and subject of its extensions.
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    const std::pair<int, const char*> extensions[] = {{NID_basic_constraints, "critical,CA:TRUE"},
                                                      {NID_key_usage, "critical,digitalSignature,keyCertSign"},
                                                      {NID_ext_key_usage, "serverAuth"},
                                                      {NID_subject_alt_name, "IP:127.0.0.1"}};
    for (const auto& [nid, value] : extensions) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        if (!ext) return false;
        X509_add_ext(x, ext, -1);
        // X509_add_ext stores a copy, so this one still has to be freed here.
        X509_EXTENSION_free(ext);
    }
    // The signature covers everything set above, so signing must come last; a later change would
    // invalidate it.
    if (!X509_sign(x, key.get(), EVP_sha256())) return false;
    FILE* certFile = std::fopen(certPath.c_str(), "w");
    FILE* keyFile = std::fopen(keyPath.c_str(), "w");
    // The key is written without a passphrase, so the server can load it unattended. Either file
    // may have failed to open, hence the separate closes below.
    const bool written = certFile && keyFile && PEM_write_X509(certFile, x) &&
                         PEM_write_PrivateKey(keyFile, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    if (certFile) std::fclose(certFile);
    if (keyFile) std::fclose(keyFile);
    return written;
}

/// An https server on the loopback address with a certificate of its own.
class EngineHttps : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MakeCertificate(dir / "server.pem", dir / "server.key"));
        // Same name and address as the server's certificate but another key, so only the missing
        // trust can make that case fail.
        ASSERT_TRUE(MakeCertificate(dir / "stranger.pem", dir / "stranger.key"));
        server = std::make_unique<httplib::SSLServer>((dir / "server.pem").c_str(), (dir / "server.key").c_str());
        ASSERT_TRUE(server->is_valid());
        server->Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
        // Binding happens before the thread starts, so the port chosen by the system is known to
        // the test.
        port = server->bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server->listen_after_bind(); });
    }
    void TearDown() override {
        // stop() makes listen_after_bind return, without which join would wait forever. TearDown
        // also runs after a failed SetUp, so the server may be null and the thread never started.
        if (server) server->stop();
        if (thread.joinable()) thread.join();
    }

    testsupport::TempDir dir;
    engine::World world;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = 0;
};

TEST_F(EngineHttps, OnlyATrustedCertificateForTheHostGivesAnAnswer) {
    const std::string address = "https://127.0.0.1:" + std::to_string(port) + "/hello";
    struct Case {
        const char* name;
        std::string url, caFile;
        bool answered;
    };
    // An empty CA file selects the system's authorities, which do not know this certificate. The
    // localhost case reaches the same server with the right file and fails on the name alone.
    const Case cases[] = {
        {"its own certificate trusted", address, dir / "server.pem", true},
        {"the system's authorities", address, "", false},
        {"another certificate trusted", address, dir / "stranger.pem", false},
        {"trusted file missing", address, dir / "nothing.pem", false},
        {"a name the certificate does not carry", "https://localhost:" + std::to_string(port) + "/hello",
         dir / "server.pem", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequestOptions options;
        options.timeoutSeconds = 10;
        options.caFile = c.caFile;
        HttpRequestPtr request;
        ASSERT_NO_THROW(request = HttpClient::Get(c.url, options));
        // Longer than the request's own limit of 10 seconds, so even a timed-out transfer ends
        // within the wait.
        ASSERT_TRUE(HttpClient::WaitForTransfers(15));
        FrameLoop::Run(1);
        ASSERT_TRUE(request->isDone());
        const engine::HttpResponse& r = request->response();
        EXPECT_EQ(r.succeeded(), c.answered) << r.problem();
        if (c.answered) {
            EXPECT_EQ(r.status, 200);
            EXPECT_EQ(r.body, "hi");
        } else {
            EXPECT_EQ(r.status, 0) << "no answer taken from a server not trusted";
            EXPECT_FALSE(r.error.empty());
            EXPECT_TRUE(r.body.empty());
        }
    }
}

} // namespace
