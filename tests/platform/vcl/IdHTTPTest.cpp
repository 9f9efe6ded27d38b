// The HTTP client against a small server on the loopback interface: request headers, cookies,
// no proxy, parameter encoding and the errors that raise.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/vcl/IdHTTP.h"

namespace {

// Answers each connection with the next canned reply and keeps the requests it read.
class TLoopbackHttpServer {
public:
  explicit TLoopbackHttpServer(std::vector<std::string> Replies) : FReplies(std::move(Replies)) {
    FListen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(FListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(FListen, reinterpret_cast<sockaddr*>(&addr), &len);
    FPort = ntohs(addr.sin_port);
    listen(FListen, 8);
    FThread = std::thread([this] { Serve(); });
  }
  ~TLoopbackHttpServer() {
    shutdown(FListen, SHUT_RDWR);
    close(FListen);
    FThread.join();
  }
  int Port() const { return FPort; }
  std::string Url(const std::string& Path) const { return "http://127.0.0.1:" + std::to_string(FPort) + Path; }
  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> lock(FLock);
    return FRequests;
  }

private:
  void Serve() {
    for (const std::string& reply : FReplies) {
      int client = accept(FListen, nullptr, nullptr);
      if (client < 0) return;
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, size_t(n));
      }
      {
        std::lock_guard<std::mutex> lock(FLock);
        FRequests.push_back(request);
      }
      send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
      close(client);
    }
  }
  std::vector<std::string> FReplies;
  int FListen = -1;
  int FPort = 0;
  std::thread FThread;
  std::mutex FLock;
  std::vector<std::string> FRequests;
};

std::string HttpReply(const std::string& Status, const std::string& Body, const std::string& Extra = "") {
  return "HTTP/1.1 " + Status + "\r\nContent-Length: " + std::to_string(Body.size()) +
         "\r\nConnection: close\r\n" + Extra + "\r\n" + Body;
}

bool HasHeader(const std::string& Request, const std::string& Line) {
  return Request.find("\r\n" + Line + "\r\n") != std::string::npos;
}

}  // namespace

TEST(IdHTTPTest, GetSendsTheHeadersAndKeepsCookiesWithoutAnyProxy) {
  TLoopbackHttpServer server({HttpReply("200 OK", "first", "Set-Cookie: session=abc; Path=/\r\n"),
                              HttpReply("200 OK", "second body\n")});
  // A proxy in the environment is not used: the component has none.
  setenv("http_proxy", "http://127.0.0.1:9", 1);
  TIdHTTP http(nullptr);
  EXPECT_TRUE(http.AllowCookies());
  EXPECT_TRUE(http.HTTPOptions().Contains(hoForceEncodeParams));
  EXPECT_EQ(http.Get(server.Url("/fsx/brelvox.upd")), "first");
  EXPECT_EQ(http.ResponseCode(), 200);
  EXPECT_EQ(http.Get(server.Url("/next?q=a b")), "second body\n");
  unsetenv("http_proxy");
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].rfind("GET /fsx/brelvox.upd HTTP/1.1\r\n", 0), 0u) << requests[0];
  EXPECT_TRUE(HasHeader(requests[0], "Accept: text/html, */*")) << requests[0];
  EXPECT_TRUE(HasHeader(requests[0], "User-Agent: Mozilla/3.0 (compatible; Indy Library)")) << requests[0];
  EXPECT_EQ(requests[0].find("Cookie:"), std::string::npos);
  EXPECT_EQ(requests[1].rfind("GET /next?q=a%20b HTTP/1.1\r\n", 0), 0u) << requests[1];
  EXPECT_TRUE(HasHeader(requests[1], "Cookie: session=abc")) << requests[1];
}

TEST(IdHTTPTest, CookiesOffSendsNone) {
  TLoopbackHttpServer server({HttpReply("200 OK", "a", "Set-Cookie: session=abc; Path=/\r\n"), HttpReply("200 OK", "b")});
  TIdHTTP http(nullptr);
  http.SetAllowCookies(false);
  http.Request()->SetUserAgent("Test agent");
  http.Get(server.Url("/"));
  http.Get(server.Url("/"));
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].find("Cookie:"), std::string::npos) << requests[1];
  EXPECT_TRUE(HasHeader(requests[1], "User-Agent: Test agent"));
}

TEST(IdHTTPTest, ErrorsRaise) {
  TLoopbackHttpServer server({HttpReply("404 Not Found", "no such file"), HttpReply("302 Found", "", "Location: /x\r\n")});
  TIdHTTP http(nullptr);
  try {
    http.Get(server.Url("/missing"));
    ADD_FAILURE() << "no error for 404";
  } catch (const EIdHTTPProtocolException& e) {
    EXPECT_EQ(e.ErrorCode(), 404);
    EXPECT_STREQ(e.what(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(e.ErrorMessage(), "no such file");
  }
  EXPECT_THROW(http.Get(server.Url("/moved")), EIdHTTPProtocolException);
  EXPECT_EQ(http.ResponseCode(), 302);

  // Nobody listens on a port just closed.
  int port = 0;
  {
    TLoopbackHttpServer closed({});
    port = closed.Port();
  }
  EXPECT_THROW(http.Get("http://127.0.0.1:" + std::to_string(port) + "/"), EIdSocketError);
  EXPECT_THROW(http.Get("file:///etc/passwd"), EIdSocketError);  // only http and https
}

TEST(IdHTTPTest, ForcedEncodingOfTheUrl) {
  TIdHTTP http(nullptr);
  EXPECT_EQ(http.EncodeURL("http://h/p?a=1 2&b=\"x\"|{}%41"), "http://h/p?a=1%202&b=%22x%22%7C%7B%7D%41");
  EXPECT_EQ(http.EncodeURL("http://h/\xC3\xA9"), "http://h/%C3%A9");
  http.SetHTTPOptions({});
  EXPECT_EQ(http.EncodeURL("a b"), "a b");
}

// libcurl (and the libraries it brings) is loaded by the first request, not with the program:
// in a fresh process it is not there before a request and is there after one.
TEST(IdHTTPTest, LibcurlIsLoadedByTheFirstRequest) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";  // a fresh process runs this test alone
  EXPECT_EXIT(
      {
        auto loaded = [] {
          void* h = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD);
          if (h) dlclose(h);
          return h != nullptr;
        };
        if (loaded()) std::_Exit(2);
        TIdHTTP http(nullptr);
        try {
          http.Get("file:///etc/passwd");  // refused by the client, after loading it
        } catch (const EIdSocketError&) {
        }
        std::_Exit(loaded() ? 0 : 3);
      },
      testing::ExitedWithCode(0), "");
}
