#include "platform/vcl/IdHTTP.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "platform/rtl/SharedLibrary.h"

namespace {

// libcurl is loaded when the first request is made, not with the program: it brings some
// twenty-five libraries of its own (TLS, Kerberos, LDAP), which would cost every start the
// time to load them for an update check that may never run.
struct TCurlLibrary {
  CURLcode (*GlobalInit)(long) = nullptr;
  CURL* (*EasyInit)() = nullptr;
  void (*EasyCleanup)(CURL*) = nullptr;
  CURLcode (*EasySetopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*EasyPerform)(CURL*) = nullptr;
  CURLcode (*EasyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
  const char* (*EasyStrerror)(CURLcode) = nullptr;
  curl_slist* (*SlistAppend)(curl_slist*, const char*) = nullptr;
  void (*SlistFreeAll)(curl_slist*) = nullptr;
  String Error;  // why it could not be loaded (empty when it was)
};

// The library, loaded and initialised once (it stays loaded).
const TCurlLibrary& CurlLibrary() {
  static const TCurlLibrary Library = [] {
    TCurlLibrary L;
    void* Handle = OpenSharedLibrary({"libcurl.so.4", "libcurl-gnutls.so.4"});
    if (!Handle) {
      L.Error = "libcurl.so.4 cannot be loaded";
      return L;
    }
    const bool Complete = ResolveFunction(Handle, "curl_global_init", L.GlobalInit) &&
                          ResolveFunction(Handle, "curl_easy_init", L.EasyInit) &&
                          ResolveFunction(Handle, "curl_easy_cleanup", L.EasyCleanup) &&
                          ResolveFunction(Handle, "curl_easy_setopt", L.EasySetopt) &&
                          ResolveFunction(Handle, "curl_easy_perform", L.EasyPerform) &&
                          ResolveFunction(Handle, "curl_easy_getinfo", L.EasyGetinfo) &&
                          ResolveFunction(Handle, "curl_easy_strerror", L.EasyStrerror) &&
                          ResolveFunction(Handle, "curl_slist_append", L.SlistAppend) &&
                          ResolveFunction(Handle, "curl_slist_free_all", L.SlistFreeAll);
    if (!Complete) {
      L.Error = "libcurl.so.4 lacks a function the HTTP client needs";
      return L;
    }
    if (L.GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) L.Error = "libcurl could not be initialised";
    return L;
  }();
  return Library;
}

size_t IdHTTPAppendBody(char* data, size_t size, size_t count, void* target) {
  static_cast<String*>(target)->append(data, size * count);
  return size * count;
}

// Keeps the status line of the last reply (a reply after "100 Continue" replaces it).
size_t IdHTTPReadHeader(char* data, size_t size, size_t count, void* target) {
  String line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    *static_cast<String*>(target) = line;
  }
  return size * count;
}

}  // namespace

struct TIdHTTP::TCurl {
  const TCurlLibrary& Library = CurlLibrary();
  CURL* Handle = nullptr;
  bool CookieEngine = false;
  TCurl() {
    if (Library.Error.empty()) Handle = Library.EasyInit();
  }
  ~TCurl() {
    if (Handle) Library.EasyCleanup(Handle);
  }
};

void TIdHTTPRequest::PublishProperties(TPublisher<TIdHTTPRequest>& P) {
  P.Property("Accept", &TIdHTTPRequest::Accept, &TIdHTTPRequest::SetAccept);
  P.Property("UserAgent", &TIdHTTPRequest::UserAgent, &TIdHTTPRequest::SetUserAgent);
}

void TIdProxyConnectionInfo::PublishProperties(TPublisher<TIdProxyConnectionInfo>& P) {
  P.Property("ProxyServer", &TIdProxyConnectionInfo::ProxyServer, &TIdProxyConnectionInfo::SetProxyServer);
  P.Property("ProxyPort", &TIdProxyConnectionInfo::ProxyPort, &TIdProxyConnectionInfo::SetProxyPort).Default(0);
}

TIdHTTP::TIdHTTP(TComponent* AOwner)
    : TComponent(AOwner), FRequest(std::make_unique<TIdHTTPRequest>()),
      FProxyParams(std::make_unique<TIdProxyConnectionInfo>()) {}

TIdHTTP::~TIdHTTP() = default;

void TIdHTTP::PublishProperties(TPublisher<TIdHTTP>& P) {
  P.Property("AllowCookies", &TIdHTTP::AllowCookies, &TIdHTTP::SetAllowCookies).Default(true);
  P.Property("Request", &TIdHTTP::Request, &TIdHTTP::SetRequest);
  P.Property("ProxyParams", &TIdHTTP::ProxyParams, &TIdHTTP::SetProxyParams);
  P.Property("HTTPOptions", &TIdHTTP::HTTPOptions, &TIdHTTP::SetHTTPOptions)
      .Default(TIdHTTPOptions{hoForceEncodeParams}.Bits());
  P.Property("ConnectTimeout", &TIdHTTP::ConnectTimeout, &TIdHTTP::SetConnectTimeout).Default(0);
  P.Property("ReadTimeout", &TIdHTTP::ReadTimeout, &TIdHTTP::SetReadTimeout).Default(0);
}

String TIdHTTP::EncodeURL(const String& URL) const {
  if (!FHTTPOptions.Contains(hoForceEncodeParams)) return URL;
  static const String kUnsafe = "\"<>\\^`{|}";
  String out;
  for (unsigned char c : URL) {
    if (c <= 0x20 || c >= 0x7F || kUnsafe.find(char(c)) != String::npos) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", unsigned(c));
      out += hex;
    } else {
      out += char(c);
    }
  }
  return out;
}

String TIdHTTP::Get(const String& URL) {
  if (!FCurl) FCurl = std::make_unique<TCurl>();
  const TCurlLibrary& Curl = FCurl->Library;
  if (!Curl.Error.empty()) throw EIdSocketError("The HTTP client could not be set up: " + Curl.Error);
  CURL* curl = FCurl->Handle;
  if (!curl) throw EIdSocketError("The HTTP client could not be set up");
  FResponseCode = 0;
  FResponseText.clear();
  String body, statusLine;
  const String url = EncodeURL(URL);
  const String proxy = FProxyParams->ProxyServer().empty()
                           ? String()
                           : FProxyParams->ProxyServer() + ":" + std::to_string(FProxyParams->ProxyPort());
  Curl.EasySetopt(curl, CURLOPT_URL, url.c_str());
  Curl.EasySetopt(curl, CURLOPT_HTTPGET, 1L);
  Curl.EasySetopt(curl, CURLOPT_NOSIGNAL, 1L);
  Curl.EasySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  Curl.EasySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // An empty proxy switches off the environment's proxy variables too.
  Curl.EasySetopt(curl, CURLOPT_PROXY, proxy.c_str());
  Curl.EasySetopt(curl, CURLOPT_USERAGENT, FRequest->UserAgent().c_str());
  // An empty file name starts the handle's cookie engine without a file, once; the cookies it
  // keeps go back to the server on later requests. Without cookies they are dropped before
  // every request.
  if (FAllowCookies && !FCurl->CookieEngine) {
    Curl.EasySetopt(curl, CURLOPT_COOKIEFILE, "");
    FCurl->CookieEngine = true;
  }
  if (!FAllowCookies && FCurl->CookieEngine) Curl.EasySetopt(curl, CURLOPT_COOKIELIST, "ALL");
  struct curl_slist* headers = nullptr;
  const String accept = "Accept: " + FRequest->Accept();
  if (!FRequest->Accept().empty()) headers = Curl.SlistAppend(headers, accept.c_str());
  Curl.EasySetopt(curl, CURLOPT_HTTPHEADER, headers);
  Curl.EasySetopt(curl, CURLOPT_WRITEFUNCTION, &IdHTTPAppendBody);
  Curl.EasySetopt(curl, CURLOPT_WRITEDATA, &body);
  Curl.EasySetopt(curl, CURLOPT_HEADERFUNCTION, &IdHTTPReadHeader);
  Curl.EasySetopt(curl, CURLOPT_HEADERDATA, &statusLine);
  Curl.EasySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(FConnectTimeout, 0)));
  Curl.EasySetopt(curl, CURLOPT_TIMEOUT_MS, long(std::max(FReadTimeout, 0)));
  const CURLcode result = Curl.EasyPerform(curl);
  Curl.EasySetopt(curl, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
  Curl.SlistFreeAll(headers);
  if (result != CURLE_OK) throw EIdSocketError(String("HTTP request failed: ") + Curl.EasyStrerror(result));
  long code = 0;
  Curl.EasyGetinfo(curl, CURLINFO_RESPONSE_CODE, &code);
  FResponseCode = int(code);
  FResponseText = statusLine;
  if (code < 200 || code > 299)
    throw EIdHTTPProtocolException(statusLine.empty() ? "HTTP error " + std::to_string(code) : statusLine, int(code),
                                   body);
  return body;
}
