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
// starts, so the preferences dialog may change the settings meanwhile.  The
// proxy credentials live here in memory only, as in the settings object.
struct UpdateCheckJob {
  std::shared_ptr<DomainUpdateLink> link;  // where the result goes
  std::string url;                         // "url:update", UTF-8
  std::string proxy_address;               // the user's proxy fields
  std::string proxy_port;
  std::string proxy_user;
  std::string proxy_password;
  wxString product_name;                   // the name looked up in the reply
  UpdateCheckLimits limits;
};

// How a check ended: the version was found, or why it was not.
enum UpdateCheckFailure {
  kUpdateFound = 0,
  kUpdateFailed,             // no transfer could be made, or another fault
  kUpdateNoConnection,       // the server could not be reached
  kUpdateTimedOut,           // no (complete) answer within the time limit
  kUpdateProxyUnreachable,   // the proxy could not be reached
  kUpdateProxyIncomplete,    // a proxy port without a proxy address
  kUpdateProxyRefused,       // the proxy refused to connect to the server
  kUpdateProxyNeedsLogin,    // the proxy asks for a user name and password
  kUpdateProxyRefusedLogin,  // the proxy did not accept the ones given
  kUpdateInsecure,           // the server's certificate could not be verified
  kUpdateServerError,        // the server answered with an HTTP error status
  kUpdateTooLarge,           // the reply passed its size limit
  kUpdateNotUnderstood       // no valid version of the product in the reply
};

struct UpdateCheckOutcome {
  wxString version;  // the version found (digits and dots), else empty
  int failure = kUpdateFailed;
  long http_status = 0;  // the server's status (kUpdateServerError)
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
// checks and posts the outcome, frees the job.
void RunUpdateCheck(void* job);

// Steps of RunUpdateCheck without the posting.  A failed check writes one
// line with its cause to the run log.
UpdateCheckOutcome CheckForUpdate(const UpdateCheckJob& job);

// A version text worth showing: 1 to kMaxVersionLength digits and dots, in
// numbers separated by single dots ("2.1.9").
constexpr std::size_t kMaxVersionLength = 32;
bool IsVersionText(const wxString& text);

// libcurl's write function; `target` is an UpdateReplyBuffer.  Returns the
// bytes taken; 0 (which aborts the transfer) for a null target or a reply
// that grew past its limit.
std::size_t WriteReply(char* data, std::size_t size, std::size_t count, void* target);

// Sets the proxy of `handle` ("address:port", tunnelled, HTTP) and, when
// the record has a user name, the credentials for it.  False when the
// record, its address or its port is missing or empty.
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
