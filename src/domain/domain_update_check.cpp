/*
 * Asks a web address which version of the program is current, and compares version texts.
 * PrepareUpdateCheck runs on the interface thread, sets libcurl up once, and copies everything the
 * check needs (address, proxy, product name, limits) into a job. RunUpdateCheck takes that job on
 * a worker, and CheckForUpdate fetches the reply into a size-capped buffer and parses it with
 * expat for the product's version. CheckForUpdate also classifies any failure; the link receives
 * the outcome and the run log gets English failure lines. CompareVersions orders version texts
 * through byte keys built by MakeVersionKey.
 */
#include "domain/domain_update_check.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include <curl/curl.h>
#include <expat.h>

#include "common/app_util.h"
#include "common/file_util.h"
#include "domain/domain_config.h"
#include "domain/domain_option.h"
#include "domain/domain_update_link.h"

namespace {

// Only these are followed, also on redirects: a reply never comes from a
// local file or any other scheme.
const char kAllowedProtocols[] = "http,https";

struct ProductLists {
  std::vector<std::string> names;
  std::vector<std::string> versions;
};

void XMLCALL OnStartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
  // Attributes are read by position, not by their names: the first one's value is taken as the
  // product name and the second one's as its version, and so on for further pairs.
  if (std::strcmp(name, "product") != 0) return;
  auto* lists = static_cast<ProductLists*>(data);
  // attributes: name, value, name, value, ...; pairs of attributes give a
  // product name and its version.  An odd last attribute has no partner.
  for (int i = 0; attributes[i] != nullptr && attributes[i + 2] != nullptr; i += 4) {
    lists->names.emplace_back(attributes[i + 1]);
    lists->versions.emplace_back(attributes[i + 3]);
  }
}


// A bare IPv6 address needs brackets before ":port".
std::string ProxyHost(const char* address) {
  std::string host = address;
  // Example: "::1" becomes "[::1]"; "[::1]", "proxy.local" and an address with a scheme are left
  // as they are.
  if (host.find(':') != std::string::npos && host.find('[') == std::string::npos &&
      host.find("://") == std::string::npos)
    host = "[" + host + "]";
  return host;
}

// The options of one transfer, in order; false at the first one refused.
bool SetTransferOptions(CURL* handle, const UpdateCheckJob& job, UpdateReplyBuffer& reply) {
  using WriteFunction = std::size_t (*)(char*, std::size_t, std::size_t, void*);
  // A function pointer of the exact type keeps the varargs setopt call from receiving anything
  // else.
  const WriteFunction write = WriteReply;
  return curl_easy_setopt(handle, CURLOPT_URL, job.url.c_str()) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, write) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, kAllowedProtocols) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_MAXREDIRS, job.limits.max_redirects) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, job.limits.connect_timeout_ms) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, job.limits.total_timeout_ms) == CURLE_OK &&
         // Timeouts without signals: this runs on a worker thread.
         curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
}

// The user's proxy when a port is set; otherwise a direct connection (the
// environment's proxy variables do not override the program's setting).
bool SetProxyOptions(CURL* handle, const UpdateCheckJob& job) {
  // An empty proxy string makes libcurl use no proxy at all, including none from the environment.
  if (job.proxy_port.empty()) return curl_easy_setopt(handle, CURLOPT_PROXY, "") == CURLE_OK;
  UpdateProxyRecord record;
  // Kind 1 makes ConfigureProxy tunnel through an HTTP proxy.
  record.kind = 1;
  record.address = job.proxy_address.c_str();
  record.port = job.proxy_port.c_str();
  // Without a user name no credentials are set, so the proxy is tried without login.
  if (!job.proxy_user.empty()) {
    record.user = job.proxy_user.c_str();
    record.password = job.proxy_password.c_str();
  }
  return ConfigureProxy(handle, &record);
}

bool UsesProxy(const UpdateCheckJob& job) { return !job.proxy_port.empty(); }

// Why a transfer ended with `code`; `connect_status` is the proxy's answer
// to the tunnel request (0 when there was none).
int FailureOfTransfer(CURLcode code, long connect_status, const UpdateCheckJob& job, const UpdateReplyBuffer& reply) {
  // This is checked first because the write callback stops the transfer on an oversized reply, and
  // libcurl then reports a write error rather than the cause.
  if (reply.too_long) return kUpdateTooLarge;
  if (code == CURLE_OPERATION_TIMEDOUT) return kUpdateTimedOut;
  // 407 is the proxy asking for login, and 401 to the tunnel request is taken the same way when a
  // proxy is in use. With no user set the login is missing; otherwise it was refused.
  if (connect_status == 407 || (connect_status == 401 && UsesProxy(job)))
    return job.proxy_user.empty() ? kUpdateProxyNeedsLogin : kUpdateProxyRefusedLogin;
  // Any other non-2xx answer to the tunnel request means the proxy refused it.
  if (connect_status != 0 && (connect_status < 200 || connect_status > 299)) return kUpdateProxyRefused;
  switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY: return kUpdateProxyUnreachable;
    // Connecting fails at the proxy when one is used, and at the server otherwise.
    case CURLE_COULDNT_CONNECT: return UsesProxy(job) ? kUpdateProxyUnreachable : kUpdateNoConnection;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
      return kUpdateInsecure;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_WEIRD_SERVER_REPLY:
      return kUpdateNotUnderstood;
    case CURLE_URL_MALFORMAT: return kUpdateFailed;
    // Codes not listed, among them a host that cannot be resolved, count as no connection.
    default: return kUpdateNoConnection;
  }
}

// One run log line for a check that failed: the address, the transfer's
// code and what went wrong in English.
void LogFailure(const UpdateCheckJob& job, int code, const std::string& words) {
  // The code is 0 for failures found after a completed transfer and when no handle could be made.
  FileUtil::WriteLogLine("Update check [" + wxString::FromUTF8(job.url) + "] [" + wxString::Format("%d", code) +
                         "] " + wxString::FromUTF8(words) + "\n");
}

}  // namespace

UpdateCheckLimits& CurrentUpdateLimits() {
  // There is one instance for the process; changes reach only jobs prepared afterwards, since each
  // job copies it.
  static UpdateCheckLimits limits;
  return limits;
}

std::unique_ptr<UpdateCheckJob> PrepareUpdateCheck(std::shared_ptr<DomainUpdateLink> link) {
  // libcurl's global set-up is done once, here on the interface thread,
  // before any worker makes a handle.
  static std::once_flag curl_ready;
  // call_once makes later checks skip the set-up and keeps it before the first curl_easy_init on
  // any worker.
  std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  auto job = std::make_unique<UpdateCheckJob>();
  job->link = std::move(link);
  job->url = DomainOption::GetUrl("url:update").utf8_string();
  // Without a configuration the proxy fields stay empty, so the check connects directly.
  if (DomainConfig* config = TheConfig()) {
    const ProxySettings proxy = config->GetProxy();
    job->proxy_address = proxy.address.utf8_string();
    job->proxy_port = proxy.port.utf8_string();
    job->proxy_user = proxy.user.utf8_string();
    job->proxy_password = proxy.password.utf8_string();
  }
  job->product_name = AppUtil::GetProductName();
  job->limits = CurrentUpdateLimits();
  return job;
}

void RunUpdateCheck(void* argument) {
  // The worker owns the job from here and deletes it when this returns.
  std::unique_ptr<UpdateCheckJob> job(static_cast<UpdateCheckJob*>(argument));
  const UpdateCheckOutcome outcome = CheckForUpdate(*job);
  // A job with no link still runs the check and logs failures, but its outcome goes nowhere.
  if (job->link) job->link->PostResult(outcome);
}

UpdateCheckOutcome CheckForUpdate(const UpdateCheckJob& job) {
  UpdateCheckOutcome outcome;
  CURL* handle = curl_easy_init();
  // The outcome keeps its defaults; only the log says what happened.
  if (handle == nullptr) {
    LogFailure(job, 0, "no transfer could be made");
    return outcome;
  }
  UpdateReplyBuffer reply;
  reply.limit = job.limits.max_reply_bytes;
  // The error buffer is set before the other options so that any later libcurl failure can leave
  // its own text here.
  char error_text[CURL_ERROR_SIZE] = "";
  CURLcode code = CURLE_OK;
  if (curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_text) != CURLE_OK ||
      !SetTransferOptions(handle, job, reply)) {
    outcome.failure = kUpdateFailed;
    code = CURLE_FAILED_INIT;
  } else if (!SetProxyOptions(handle, job)) {
    outcome.failure = kUpdateProxyIncomplete;
    code = CURLE_FAILED_INIT;
    // This text goes to the log in place of libcurl's, since no transfer was attempted.
    std::snprintf(error_text, sizeof error_text, "the proxy port is set but not its address");
  } else {
    code = curl_easy_perform(handle);
    long connect_status = 0;
    // This is the proxy's answer to the tunnel request; it stays 0 without a proxy or when getinfo
    // fails.
    curl_easy_getinfo(handle, CURLINFO_HTTP_CONNECTCODE, &connect_status);
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &outcome.http_status);
    if (code != CURLE_OK) outcome.failure = FailureOfTransfer(code, connect_status, job, reply);
  }
  curl_easy_cleanup(handle);
  if (code != CURLE_OK) {
    // libcurl's detailed text is preferred; when the buffer was left empty, the generic text for
    // the code is used.
    const std::string words = error_text[0] != '\0' ? error_text : curl_easy_strerror(code);
    LogFailure(job, static_cast<int>(code), reply.too_long ? "the reply is larger than " +
                                                                  std::to_string(reply.limit) + " bytes"
                                                            : words);
    return outcome;
  }

  // An error page counts only if it names a version all the same.
  const wxString version = reply.bytes.empty() ? wxString() : ParseUpdateReply(reply.bytes, job.product_name);
  if (IsVersionText(version)) {
    outcome.version = version;
    outcome.failure = kUpdateFound;
  } else if (outcome.http_status >= 400) {
    outcome.failure = kUpdateServerError;
    LogFailure(job, 0, "the server answered with HTTP status " + std::to_string(outcome.http_status));
  } else {
    outcome.failure = kUpdateNotUnderstood;
    LogFailure(job, 0, version.empty() ? "the reply names no version of " + job.product_name.utf8_string()
                                       : "the reply's version text is not a version number");
  }
  return outcome;
}

bool IsVersionText(const wxString& text) {
  // Example: "1.2.10" passes; "1..2", ".1", "1." and "1.2a" fail.
  if (text.empty() || text.length() > kMaxVersionLength) return false;
  bool after_digit = false;
  for (wxUniChar c : text) {
    if (c >= '0' && c <= '9') {
      after_digit = true;
    } else if (c == '.' && after_digit) {
      // A dot must follow a digit, and another digit must follow it before the next dot or the
      // end.
      after_digit = false;
    } else {
      return false;
    }
  }
  return after_digit;
}

std::size_t WriteReply(char* data, std::size_t size, std::size_t count, void* target) {
  auto* reply = static_cast<UpdateReplyBuffer*>(target);
  if (reply == nullptr) return 0;
  const std::size_t bytes = size * count;
  // The check is written as limit - bytes so the sum cannot overflow; returning less than bytes
  // makes libcurl stop the transfer.
  if (bytes > reply->limit || reply->bytes.size() > reply->limit - bytes) {
    reply->too_long = true;
    return 0;
  }
  reply->bytes.append(data, bytes);
  return bytes;
}

bool ConfigureProxy(void* handle, const UpdateProxyRecord* record) {
  if (record == nullptr || record->address == nullptr || record->address[0] == '\0' ||
      record->port == nullptr || record->port[0] == '\0')
    return false;
  // Example: address "::1" and port "8080" give "[::1]:8080".
  const std::string proxy = ProxyHost(record->address) + ":" + record->port;
  if (curl_easy_setopt(handle, CURLOPT_PROXY, proxy.c_str()) != CURLE_OK) return false;
  // The program's own proxy setting is not overridden by no_proxy.
  if (curl_easy_setopt(handle, CURLOPT_NOPROXY, "") != CURLE_OK) return false;
  // Both are needed; a user with no password sets no credentials.
  if (record->user != nullptr && record->password != nullptr) {
    // Name and password apart, so that either may hold a colon; any method
    // the proxy offers.
    if (curl_easy_setopt(handle, CURLOPT_PROXYUSERNAME, record->user) != CURLE_OK ||
        curl_easy_setopt(handle, CURLOPT_PROXYPASSWORD, record->password) != CURLE_OK ||
        curl_easy_setopt(handle, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_ANY)) != CURLE_OK)
      return false;
  }
  if (record->kind == 1) {
    if (curl_easy_setopt(handle, CURLOPT_HTTPPROXYTUNNEL, 1L) != CURLE_OK) return false;
    if (curl_easy_setopt(handle, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP)) != CURLE_OK) return false;
  }
  return true;
}

wxString ParseUpdateReply(const std::string& reply, const wxString& product_name) {
  // XML_Parse takes the length as int, so a larger reply is not parsed.
  if (reply.size() > static_cast<std::size_t>(INT_MAX)) return wxString();
  XML_Parser parser = XML_ParserCreate(nullptr);
  if (parser == nullptr) return wxString();
  ProductLists lists;
  XML_SetUserData(parser, &lists);
  XML_SetStartElementHandler(parser, OnStartElement);
  // Not the final chunk: a document that ends early keeps what was read.
  const XML_Status status = XML_Parse(parser, reply.data(), static_cast<int>(reply.size()), 0);
  XML_ParserFree(parser);
  // Any parse error discards everything, even products read before it.
  if (status == XML_STATUS_ERROR) return wxString();
  for (std::size_t i = 0; i < lists.names.size(); ++i) {
    // The first product whose name matches exactly wins; later ones with the same name are
    // ignored.
    if (wxString::FromUTF8(lists.names[i]) == product_name) return wxString::FromUTF8(lists.versions[i]);
  }
  return wxString();
}

void MakeVersionKey(const std::string& utf8_version, unsigned char (&key)[kVersionKeySize]) {
  // 255^4 - 1 is the largest value whose base-255 form has four digits, so digits[4] never
  // overflows; larger numbers are capped at it.
  constexpr unsigned long long kLargest = 255ULL * 255 * 255 * 255 - 1;
  std::memset(key, 0, sizeof key);
  std::vector<unsigned long long> components;
  for (std::size_t i = 0; i < utf8_version.size();) {
    // Any non-digit separates components, so "1.2a3" reads as 1, 2, 3 and "v2" as 2.
    if (utf8_version[i] < '0' || utf8_version[i] > '9') {
      ++i;
      continue;
    }
    unsigned long long value = 0;
    for (; i < utf8_version.size() && utf8_version[i] >= '0' && utf8_version[i] <= '9'; ++i)
      value = std::min(kLargest, value * 10 + static_cast<unsigned>(utf8_version[i] - '0'));
    components.push_back(value);
  }
  while (!components.empty() && components.back() == 0) components.pop_back();

  // Trailing zero components were dropped above, so "1.0" and "1" give the same key.
  int length = 0;
  for (unsigned long long value : components) {
    unsigned char digits[4];
    int count = 0;
    do {
      // Each digit is stored plus 1, so digit bytes are 1..255 and a 0 byte marks the end of the
      // key.
      digits[count++] = static_cast<unsigned char>(value % 255 + 1);
      value /= 255;
    } while (value != 0);
    // A length byte goes first, so a number with more base-255 digits sorts after a shorter one.
    // Example: "1.10" gives 1,2,1,11 and "1.9.5" gives 1,2,1,10,1,6; they differ at the fourth
    // byte, and 11 > 10, so 1.10 is newer.
    if (length < kVersionKeySize - 1) key[length++] = static_cast<unsigned char>(count);
    while (count > 0 && length < kVersionKeySize - 1) key[length++] = digits[--count];
    // The last byte is never written and stays 0, so every key ends in a 0.
    if (length >= kVersionKeySize - 1) break;
  }
}

int CompareVersions(const wxString& a, const wxString& b) {
  unsigned char key_a[kVersionKeySize];
  unsigned char key_b[kVersionKeySize];
  MakeVersionKey(a.utf8_string(), key_a);
  MakeVersionKey(b.utf8_string(), key_b);
  for (int i = 0; i < kVersionKeySize - 1; ++i) {
    if (key_a[i] != key_b[i]) return key_a[i] < key_b[i] ? -1 : 1;
    // Equal bytes of 0 mean both keys ended together, so the versions are equal.
    if (key_a[i] == 0) break;
  }
  return 0;
}
