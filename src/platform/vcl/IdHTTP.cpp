#include "platform/vcl/IdHTTP.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {

void IdHTTPGlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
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
  CURL* Handle = nullptr;
  bool CookieEngine = false;
  TCurl() {
    IdHTTPGlobalInit();
    Handle = curl_easy_init();
  }
  ~TCurl() {
    if (Handle) curl_easy_cleanup(Handle);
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
  CURL* curl = FCurl->Handle;
  if (!curl) throw EIdSocketError("The HTTP client could not be set up");
  FResponseCode = 0;
  FResponseText.clear();
  String body, statusLine;
  const String url = EncodeURL(URL);
  const String proxy = FProxyParams->ProxyServer().empty()
                           ? String()
                           : FProxyParams->ProxyServer() + ":" + std::to_string(FProxyParams->ProxyPort());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // An empty proxy switches off the environment's proxy variables too.
  curl_easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());
  curl_easy_setopt(curl, CURLOPT_USERAGENT, FRequest->UserAgent().c_str());
  // An empty file name starts the handle's cookie engine without a file, once; the cookies it
  // keeps go back to the server on later requests. Without cookies they are dropped before
  // every request.
  if (FAllowCookies && !FCurl->CookieEngine) {
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
    FCurl->CookieEngine = true;
  }
  if (!FAllowCookies && FCurl->CookieEngine) curl_easy_setopt(curl, CURLOPT_COOKIELIST, "ALL");
  struct curl_slist* headers = nullptr;
  const String accept = "Accept: " + FRequest->Accept();
  if (!FRequest->Accept().empty()) headers = curl_slist_append(headers, accept.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &IdHTTPAppendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &IdHTTPReadHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &statusLine);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(FConnectTimeout, 0)));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(std::max(FReadTimeout, 0)));
  const CURLcode result = curl_easy_perform(curl);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  curl_slist_free_all(headers);
  if (result != CURLE_OK) throw EIdSocketError(String("HTTP request failed: ") + curl_easy_strerror(result));
  long code = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
  FResponseCode = int(code);
  FResponseText = statusLine;
  if (code < 200 || code > 299)
    throw EIdHTTPProtocolException(statusLine.empty() ? "HTTP error " + std::to_string(code) : statusLine, int(code),
                                   body);
  return body;
}
