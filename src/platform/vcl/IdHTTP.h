#pragma once
// The HTTP client component (over libcurl, loaded at the first request): GET requests with the request headers, cookies and
// proxy settings of the component. Failures raise: EIdSocketError when no reply came (no
// connection, a timeout, a broken transfer), EIdHTTPProtocolException for a reply whose status
// is not 2xx (redirects are not followed).

#include <memory>

#include "platform/classes/Classes.h"
#include "platform/rtl/Exceptions.h"

class EIdException : public Exception {
public:
  using Exception::Exception;
};

class EIdSocketError : public EIdException {
public:
  using EIdException::EIdException;
};

// The message is the reply's status line ("HTTP/1.1 404 Not Found").
class EIdHTTPProtocolException : public EIdException {
public:
  EIdHTTPProtocolException(const String& Message, int ErrorCode, const String& ErrorMessage)
      : EIdException(Message), FErrorCode(ErrorCode), FErrorMessage(ErrorMessage) {}
  int ErrorCode() const { return FErrorCode; }
  // The reply's body.
  const String& ErrorMessage() const { return FErrorMessage; }

private:
  int FErrorCode;
  String FErrorMessage;
};

class TIdHTTPRequest : public TPersistent {
  BX_CLASS(TIdHTTPRequest, TPersistent)
public:
  static void PublishProperties(TPublisher<TIdHTTPRequest>& P);
  const String& Accept() const { return FAccept; }
  void SetAccept(const String& Value) { FAccept = Value; }
  const String& UserAgent() const { return FUserAgent; }
  void SetUserAgent(const String& Value) { FUserAgent = Value; }

private:
  String FAccept = "text/html, */*";
  String FUserAgent = "Mozilla/3.0 (compatible; Indy Library)";
};

// No server: no proxy at all (the environment's proxy variables are not used either).
class TIdProxyConnectionInfo : public TPersistent {
  BX_CLASS(TIdProxyConnectionInfo, TPersistent)
public:
  static void PublishProperties(TPublisher<TIdProxyConnectionInfo>& P);
  const String& ProxyServer() const { return FProxyServer; }
  void SetProxyServer(const String& Value) { FProxyServer = Value; }
  int ProxyPort() const { return FProxyPort; }
  void SetProxyPort(int Value) { FProxyPort = Value; }

private:
  String FProxyServer;
  int FProxyPort = 0;
};

enum TIdHTTPOption { hoInProcessAuth, hoKeepOrigProtocol, hoForceEncodeParams };
BX_ENUM_NAMES(TIdHTTPOption, "hoInProcessAuth", "hoKeepOrigProtocol", "hoForceEncodeParams")
using TIdHTTPOptions = TSet<TIdHTTPOption>;

class TIdHTTP : public TComponent {
  BX_CLASS(TIdHTTP, TComponent)
public:
  explicit TIdHTTP(TComponent* AOwner);
  ~TIdHTTP() override;
  static void PublishProperties(TPublisher<TIdHTTP>& P);

  // The body of the reply to a GET of URL, as text.
  String Get(const String& URL);

  // Cookies the server sets are sent back on later requests of this component.
  bool AllowCookies() const { return FAllowCookies; }
  void SetAllowCookies(bool Value) { FAllowCookies = Value; }
  TIdHTTPRequest* Request() const { return FRequest.get(); }
  void SetRequest(TIdHTTPRequest* Value) { FRequest->Assign(Value); }
  TIdProxyConnectionInfo* ProxyParams() const { return FProxyParams.get(); }
  void SetProxyParams(TIdProxyConnectionInfo* Value) { FProxyParams->Assign(Value); }
  // hoForceEncodeParams: characters a URL may not hold are percent-encoded before sending.
  TIdHTTPOptions HTTPOptions() const { return FHTTPOptions; }
  void SetHTTPOptions(TIdHTTPOptions Value) { FHTTPOptions = Value; }
  // Milliseconds; 0 waits as long as the system does.
  int ConnectTimeout() const { return FConnectTimeout; }
  void SetConnectTimeout(int Value) { FConnectTimeout = Value; }
  int ReadTimeout() const { return FReadTimeout; }
  void SetReadTimeout(int Value) { FReadTimeout = Value; }

  // The status of the last reply (0 before one came).
  int ResponseCode() const { return FResponseCode; }
  const String& ResponseText() const { return FResponseText; }

  // The URL as sent: with hoForceEncodeParams, blanks, controls, bytes above 127 and the
  // characters " < > \ ^ ` { | } percent-encoded (a "%" is kept).
  String EncodeURL(const String& URL) const;

private:
  struct TCurl;
  std::unique_ptr<TCurl> FCurl;
  std::unique_ptr<TIdHTTPRequest> FRequest;
  std::unique_ptr<TIdProxyConnectionInfo> FProxyParams;
  bool FAllowCookies = true;
  TIdHTTPOptions FHTTPOptions{hoForceEncodeParams};
  int FConnectTimeout = 0;
  int FReadTimeout = 0;
  int FResponseCode = 0;
  String FResponseText;
};
