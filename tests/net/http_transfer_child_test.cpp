// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/http_transfer_child.h"

#include <gtest/gtest.h>

#include <string>

namespace nimbalo {
namespace {

// Builds a request settings value with every field set to something that could be lost or bent on
// the way to the child process: a URL with credentials, port and query, header lines holding
// quotes and colons, an empty header and one with no value, combined option flags, a proxy
// password holding a NUL byte, a timeout above the signed 32-bit range and true for the offline
// flag. Both tests encode this value, so any field the request encoding drops or changes shows up
// as a mismatch.
HttpRequestSettings EveryFieldSet() {
  HttpRequestSettings r;
  r.URL = "https://user:pw@example.org:8443/obs/KEET.TXT?x=1";
  r.Referer = "http://referer/";
  r.Agent = "Nimbalo 1.5";
  r.AcceptTypes = "text/plain";
  r.Headers = {"If-None-Match: \"abc:def\"", "", "X-Empty:"};
  r.CacheOptions = coPragmaNoCache | coAlwaysReload;
  r.InternetOptions = ioIgnoreCertificateInvalid | ioNoAutoRedirect;
  r.Proxy.AccessType = atUseProxy;
  r.Proxy.ProxyServer = "proxy.example";
  r.Proxy.ProxyPort = 3128;
  r.Proxy.ProxyBypass = "*.local;127.0.0.1";
  r.Proxy.ProxyUsername = "puser";
  r.Proxy.ProxyPassword = std::string("p\0ss:12", 7);
  r.TransferBufferSize = 8192;
  r.Timeouts = {1, 2, 3, 4000000000u};
  r.MaxBodySize = 1234567;
  r.Username = "u";
  r.Password = "p";
  r.WorkOffline = true;
  return r;
}

TEST(HttpTransferChild, RequestAndResultArriveAsTheyWereSent) {
  const HttpRequestSettings sent = EveryFieldSet();
  const auto request = DecodeHttpRequest(EncodeHttpRequest(sent));
  ASSERT_TRUE(request);
  // Comparing the two encodings checks every field at once; the lines after it check by name the
  // fields most likely to be damaged.
  EXPECT_EQ(EncodeHttpRequest(*request), EncodeHttpRequest(sent));
  EXPECT_EQ(request->Proxy.ProxyPassword, sent.Proxy.ProxyPassword);
  // 4000000000 is above 2147483647, so a timeout passed through a signed 32-bit value would come
  // back wrong.
  EXPECT_EQ(request->Timeouts.TransferTimeout, 4000000000u);
  EXPECT_EQ(request->Headers, sent.Headers);
  EXPECT_TRUE(request->WorkOffline);

  HttpTransferResult result;
  result.status = 206;
  result.success = true;
  result.contentType = "text/plain; charset=x";
  result.announcedSize = 9;
  // The explicit length keeps the NUL byte, and the body also holds a colon and CR LF, so the body
  // must be carried by its byte count and not read up to a terminator.
  result.body = std::string("12:\0\r\n456", 9);
  result.headers = {{"ETag", "\"v1\""}, {"Last-Modified", "Sun, 13 Dec 2026 05:00:00 GMT"}};
  const auto back = DecodeHttpResult(EncodeHttpResult(result));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->status, 206);
  EXPECT_TRUE(back->success);
  EXPECT_EQ(back->contentType, result.contentType);
  EXPECT_EQ(back->announcedSize, 9);
  EXPECT_EQ(back->body, result.body);
  EXPECT_EQ(back->headers, result.headers);
}

// A child that died half-way, or bytes that are not a message, give nothing rather than a
// result made up of what was there.
TEST(HttpTransferChild, CutOrDamagedMessagesAreRefused) {
  HttpTransferResult result;
  result.status = 200;
  result.body = "report";
  const std::string whole = EncodeHttpResult(result);
  // Every prefix shorter than the whole message, the empty one included, must be refused.
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    EXPECT_FALSE(DecodeHttpResult(whole.substr(0, cut))) << cut;
  }
  const std::string request = EncodeHttpRequest(EveryFieldSet());
  // Steps by seven to keep the loop short on the longer request encoding.
  for (std::size_t cut = 0; cut < request.size(); cut += 7) {
    EXPECT_FALSE(DecodeHttpRequest(request.substr(0, cut))) << cut;
  }
  // Foreign inputs must be refused as well, including a well-formed result message passed to the
  // request decoder.
  for (const char* damaged : {"x", "99999999999999999999999:", "3:200", "-1:", whole.c_str()}) {
    EXPECT_FALSE(DecodeHttpRequest(damaged)) << damaged;
  }
  // Trailing bytes after a complete message also make it invalid.
  EXPECT_FALSE(DecodeHttpResult(whole + "0:"));
}

}  // namespace
}  // namespace nimbalo
