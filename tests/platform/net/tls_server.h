/*
 * Serves a fixed page over TLS so that a test can see which certificate checks a client makes. The
 * constructor creates a key and certificate, writes the certificate to the given folder, loads
 * both into an SSL context, then listens and starts the thread that handles connections in turn. A
 * test hands the PEM file to a client as an authority and picks a host name for the URL that
 * matches the certificate or misses it. The counter of served requests tells whether the client
 * went on after the handshake.
 */
#pragma once
// A one-page HTTPS server on 127.0.0.1 with a certificate made on the spot for "localhost"
// only, signed by itself; its PEM file lets a test trust it explicitly.

#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

namespace test {

class TlsServer {
 public:
  explicit TlsServer(const std::filesystem::path& folder) : certificateFile_(folder / "test-ca.pem") {
    // OpenSSL writes with plain send(): a client that hangs up must not kill the test.
    std::signal(SIGPIPE, SIG_IGN);
    key_ = EVP_EC_gen("P-256");
    cert_ = X509_new();
    // The version field counts from zero, so 2 means X.509 version 3, which extensions require.
    X509_set_version(cert_, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
    // Validity starts a minute in the past, so the certificate is already valid when first used,
    // and ends an hour from now.
    X509_gmtime_adj(X509_getm_notBefore(cert_), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
    X509_set_pubkey(cert_, key_);
    X509_NAME* name = X509_get_subject_name(cert_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1,
                               0);
    // Issuer and subject are the same name, as a self-signed certificate needs.
    X509_set_issuer_name(cert_, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, cert_, cert_, nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "DNS:localhost"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
      X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
      X509_add_ext(cert_, ext, -1);
      // X509_add_ext stores a copy, so the extension made here still has to be freed.
      X509_EXTENSION_free(ext);
    }
    // Signing comes last because the signature covers all the fields and extensions set above.
    if (!key_ || X509_sign(cert_, key_, EVP_sha256()) == 0) throw std::runtime_error("tls server: cannot make a certificate");
    FILE* pem = std::fopen(certificateFile_.c_str(), "w");
    // Only the certificate is written; the private key stays in memory.
    PEM_write_X509(pem, cert_);
    std::fclose(pem);

    ctx_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ctx_, cert_);
    SSL_CTX_use_PrivateKey(ctx_, key_);

    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 8) != 0) {
      throw std::runtime_error("tls server: cannot listen");
    }
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
  }

  ~TlsServer() {
    stop_ = true;
    // The thread uses the listener and the context, so it must have ended before either is
    // released.
    thread_.join();
    ::close(listener_);
    SSL_CTX_free(ctx_);
    X509_free(cert_);
    EVP_PKEY_free(key_);
  }

  const std::filesystem::path& CertificateFile() const { return certificateFile_; }
  std::string Url(const std::string& host) const { return "https://" + host + ":" + std::to_string(port_) + "/"; }
  // Requests that arrived over an accepted connection.
  int Served() const { return served_; }

 private:
  void Run() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      // The stop flag is not looked at inside a connection. This timeout ends a receive after 5
      // seconds, so a silent client cannot hold up the destructor's join forever.
      timeval timeout{5, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
      SSL* ssl = SSL_new(ctx_);
      SSL_set_fd(ssl, fd);
      if (SSL_accept(ssl) == 1) {
        std::string request;
        char chunk[1024];
        // The end of the header may be split over two reads, so the search covers everything
        // received so far.
        while (request.find("\r\n\r\n") == std::string::npos) {
          const int n = SSL_read(ssl, chunk, sizeof chunk);
          if (n <= 0) break;
          request.append(chunk, size_t(n));
        }
        // A client that refused the certificate sends no request.
        if (request.find("\r\n\r\n") != std::string::npos) {
          const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nsecure";
          SSL_write(ssl, reply.data(), int(reply.size()));
          ++served_;
        }
        SSL_shutdown(ssl);
      }
      // OpenSSL keeps its error queue per thread; entries from a refused handshake must not carry
      // over to the next connection.
      ERR_clear_error();
      // SSL_set_fd leaves the descriptor with the caller, so freeing the SSL object does not close
      // it.
      SSL_free(ssl);
      ::close(fd);
    }
  }

  std::filesystem::path certificateFile_;
  EVP_PKEY* key_ = nullptr;
  X509* cert_ = nullptr;
  SSL_CTX* ctx_ = nullptr;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  // Raised on the server's thread and read by the test, hence atomic.
  std::atomic<int> served_{0};
  std::thread thread_;
};

}  // namespace test
