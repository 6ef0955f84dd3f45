// The worker side of "Check for Update": one plain GET of the update
// address (optionally through an HTTP proxy), the XML reply read with expat,
// and the version comparison the dialog uses.  Nothing here touches a
// window; the result goes back through a DomainUpdateLink.
//
// Reply format: any XML document; every element named "product" (at any
// depth) carries attributes in pairs, the first value of a pair being a
// product name and the second its version:
//   <products><product name="Corvane Tarnly" version="2.1.9"/></products>
#ifndef TARNLY_DOMAIN_DOMAIN_UPDATE_CHECK_H
#define TARNLY_DOMAIN_DOMAIN_UPDATE_CHECK_H

#include <cstddef>
#include <memory>
#include <string>

#include <wx/string.h>

class DomainUpdateLink;

// Bounds of one check.  A dead server or proxy ends the check with the
// usual failure instead of holding it for the rest of the run, and a
// hostile reply cannot fill the memory.
struct UpdateCheckLimits {
  long connect_timeout_ms = 15000;
  long total_timeout_ms = 60000;
  std::size_t max_reply_bytes = 1024 * 1024;
  long max_redirects = 5;
};

// The limits the next check starts with (read on the interface thread when
// a check is prepared).  Tests shorten them.
UpdateCheckLimits& CurrentUpdateLimits();

// Proxy settings handed to ConfigureProxy.  Texts are UTF-8 or null.
struct UpdateProxyRecord {
  int kind = 1;  // 1: HTTP proxy reached through a tunnel, the only kind used
  const char* address = nullptr;
  const char* port = nullptr;
  const char* user = nullptr;
  const char* password = nullptr;
};

// Everything a check needs, copied on the interface thread before the worker
// starts, so the preferences dialog may change the settings meanwhile.
struct UpdateCheckJob {
  std::shared_ptr<DomainUpdateLink> link;  // where the result goes
  std::string url;                         // "url:update", UTF-8
  std::string proxy_address;               // the user's proxy fields
  std::string proxy_port;
  wxString product_name;                   // the name looked up in the reply
  UpdateCheckLimits limits;
};

// The reply gathered by WriteReply; the transfer stops once it would pass
// `limit` bytes.
struct UpdateReplyBuffer {
  std::string bytes;
  std::size_t limit = 0;
  bool too_long = false;
};

// Builds the job of a new check from the URL table, the settings object and
// the current limits.  Interface thread only.
std::unique_ptr<UpdateCheckJob> PrepareUpdateCheck(std::shared_ptr<DomainUpdateLink> link);

// Task body for a TaskThread: takes ownership of `job` (an UpdateCheckJob),
// fetches and posts the version found (empty on any failure), frees the job.
void RunUpdateCheck(void* job);

// Steps of RunUpdateCheck without the posting: the version the server gives
// for the job's product, or empty text when anything failed.
wxString FetchUpdateVersion(const UpdateCheckJob& job);

// libcurl's write function; `target` is an UpdateReplyBuffer.  Returns the
// bytes taken; 0 (which aborts the transfer) for a null target or a reply
// that grew past its limit.
std::size_t WriteReply(char* data, std::size_t size, std::size_t count, void* target);

// Sets the proxy of `handle` ("address:port", tunnelled, HTTP).  False, and
// nothing set, when the record, its address or its port is missing or empty.
bool ConfigureProxy(void* handle, const UpdateProxyRecord* record);

// The version of the first product entry whose name equals `product_name`
// (case-sensitive); empty when there is none or the reply is not XML.  A
// reply that merely ends early still counts up to that point.  The last
// attribute of a product element with an odd number of them is ignored.
wxString ParseUpdateReply(const std::string& reply, const wxString& product_name);

// Negative when version `a` is older than `b`, zero when equal, positive
// when newer.  Both are turned into keys (below) compared byte by byte.
int CompareVersions(const wxString& a, const wxString& b);

// The version key: at most 9 bytes, zero-filled to 10.  The runs of decimal
// digits of the text are its components ("v2.1.10-beta" -> 2, 1, 10);
// trailing zero components are dropped (2.1.0 equals 2.1).  Each component
// is written as one length byte n (1 to 4) followed by its value in n
// base-255 digits, most significant first, each digit stored plus one
// (values above 255^4 - 1 count as 255^4 - 1).  No
// byte of a key is zero, so a zero byte marks its end and a shorter key sorts
// first (2.1 before 2.1.1); a longer component sorts after a shorter one, so
// 10 comes after 9.  Keys longer than 9 bytes are cut at 9, which can only
// make versions differing past that point compare equal.
constexpr int kVersionKeySize = 10;
void MakeVersionKey(const std::string& utf8_version, unsigned char (&key)[kVersionKeySize]);

#endif
