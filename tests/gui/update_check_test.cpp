// "Check for Update" end to end: the real dialog on the display, its worker
// asking a real HTTP server on 127.0.0.1 (and a real tinyproxy), the three
// outcomes, the limits against dead and hostile servers, one check at a
// time, Cancel and Ok.  TARNLY_WRITE_DOCS=1 writes docs/update-check.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>

#include <wx/button.h>
#include <wx/gauge.h>

#include "common/file_util.h"
#include "common/task_thread.h"
#include "domain/domain_config.h"
#include "domain/domain_option.h"
#include "domain/domain_update_check.h"
#include "gui/controls_fixture.h"
#include "gui/dialog_test_util.h"
#include "gui/screen_capture.h"
#include "support/http_test_server.h"
#include "support/https_test_server.h"
#include "support/temp_home.h"
#include "support/test_proxy.h"
#include "window/cjx_progress_dialog.h"

namespace {

using dialogtest::LoopUntil;
using testsupport::HttpReply;
using testsupport::HttpTestServer;

// What a failed check says, by cause.
const char kNoConnection[] = "Update failed! Please check if the network is available.";
const char kNotUnderstood[] = "Update failed! The answer of the server could not be understood.";
// Expected for a 5 MiB reply whether or not it declares its length, while a 900 KiB reply still
// passes, so the size limit lies between the two.
const char kTooLarge[] = "Update failed! The answer of the server is too large.";
// Expected when the server takes the request but never answers within total_timeout_ms.
const char kTimedOut[] = "Update failed! The server did not answer in time.";
// Expected when the HTTPS test server's certificate is not trusted; the cause then goes to the run
// log only.
const char kInsecure[] = "Update failed! The identity of the server could not be verified.";
// Expected when only the port is set; the check then fails before any connection is opened.
const char kProxyIncomplete[] =
    "Update failed! The proxy port is set but not the proxy address. Please check the proxy settings.";
// Expected when a full proxy address and port are set but nothing listens there; the check does
// not fall back to a direct connection.
const char kProxyUnreachable[] = "Update failed! The proxy server could not be reached. Please check the proxy settings.";
// Expected when the authenticating test proxy gets no user name and password.
const char kProxyNeedsLogin[] =
    "Update failed! The proxy server asks for a user name and password. Please enter them in the proxy settings.";
// Expected when the authenticating test proxy gets a wrong password.
const char kProxyRefusedLogin[] = "Update failed! The proxy server did not accept the user name and password.";
// The status after a reply whose version equals 2.1.8, which is the version the build under test
// reports for itself.
const char kLatest[] = "This version of Corvane Tarnly (2.1.8)";
const char kLatestDetail[] = "is the latest version.";
// Shown with the Ok button only when the reply names a newer version.
const char kNewerDetail[] = "Click Ok to open download page.";
// The fixture points the update address at "/tarnly", and the request line asserted in the first
// test shows the check fetching this path.
const char kUpdatePath[] = "/tarnly-update.xml";
const char kProductPage[] = "http://127.0.0.1:9/tarnly/download.html";

// The status for a newer version, e.g. "2.1.10" yields "A new version of ... (2.1.10) is
// available."
std::string NewerText(const std::string& version) {
  return "A new version of Corvane Tarnly (" + version + ") is available.";
}

// A well-formed reply with one matching product entry; the version goes in verbatim, so cases can
// inject text or a million digits.
std::string Reply(const std::string& version) {
  return "<?xml version=\"1.0\"?>\n<products>\n  <product name=\"Corvane Tarnly\" version=\"" + version +
         "\"/>\n</products>\n";
}

// Sets only the body and leaves every other HttpReply field at its default.
HttpReply Ok(const std::string& body) {
  HttpReply reply;
  reply.body = body;
  return reply;
}

class UpdateCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    scratch_ = testsupport::MakeScratchDir("update");
    // TheConfig() is global state that TearDown deletes and resets to null.
    TheConfig() = new DomainConfig(wxString::FromUTF8(scratch_ + "/QUENTA_VOSK.cfg"));
    // Tests that shorten the limits get them back in TearDown.
    saved_limits_ = CurrentUpdateLimits();
    InstallBrowserStandIn();
    server_.reset(new HttpTestServer);
    // The option file must name this server before the first check reads it.
    PointAt(*server_);
    dialog_ = NewDialog();
  }

  void TearDown() override {
    // No worker may outlive the test's server and settings.
    server_->ReleaseHeld();
    if (dialog_ != nullptr) {
      EXPECT_TRUE(LoopUntil([this] { return !dialog_->IsCheckRunning(); }));
      dialog_->Destroy();
    }
    // Every worker thread must be done before the server and config it uses are destroyed below.
    EXPECT_TRUE(TaskThread::WaitForAll(testsupport::kPatienceMs));
    // Delivers events still queued from finished workers while the config still exists.
    controls_test::Pump(30);
    server_.reset();
    delete TheConfig();
    TheConfig() = nullptr;
    CurrentUpdateLimits() = saved_limits_;
    // Undoes the PATH change made by InstallBrowserStandIn.
    setenv("PATH", saved_path_.c_str(), 1);
  }

  static CjxProgressDialog* NewDialog() {
    auto* dialog = new CjxProgressDialog;
    // Create reports success as a bool; the size is fixed so the review picture has stable
    // proportions.
    EXPECT_TRUE(dialog->Create(nullptr, wxID_ANY, "Check for Update", wxDefaultPosition, wxSize(420, 170)));
    return dialog;
  }

  // The option file of an installation whose update address is `server`.
  void PointAt(const HttpTestServer& server) { PointAt(server.Url("/tarnly")); }
  // Writes a product page and an update address into option.cfg and loads it. ASSERT here only
  // leaves this function, so callers go on after a failed load.
  void PointAt(const std::string& update_address) {
    const std::string option_file = scratch_ + "/option.cfg";
    testsupport::WriteWholeFile(option_file, "<?xml version=\"1.0\"?>\n<setting><url>\n<product>" +
                                                 std::string(kProductPage) + "</product>\n<update>" +
                                                 update_address + "</update>\n</url></setting>\n");
    ASSERT_TRUE(DomainOption().Load(wxString::FromUTF8(option_file)));
  }

  // "xdg-open" on the PATH writes the address it was given to a file.
  void InstallBrowserStandIn() {
    const std::string bin = scratch_ + "/bin";
    mkdir(bin.c_str(), 0755);
    opened_file_ = scratch_ + "/opened.txt";
    // The script appends its first argument and a newline, so one opened page leaves exactly one
    // line in the file.
    testsupport::WriteWholeFile(bin + "/xdg-open", "#!/bin/sh\necho \"$1\" >> '" + opened_file_ + "'\n");
    chmod((bin + "/xdg-open").c_str(), 0755);
    // getenv can return null when PATH is unset; the empty string then keeps the later setenv
    // valid.
    saved_path_ = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // Prepending makes this xdg-open win over any installed one.
    setenv("PATH", (bin + ":" + saved_path_).c_str(), 1);
  }

  // Sets only address and port through SetProxy; user and password keep their defaults.
  void SetProxy(const std::string& address, const std::string& port) {
    ProxySettings proxy;
    proxy.address = wxString::FromUTF8(address);
    proxy.port = wxString::FromUTF8(port);
    TheConfig()->SetProxy(proxy);
  }

  // What "Check for Update" does: centre, show, and here wait for the result.
  void ShowAndWaitForResult(CjxProgressDialog* dialog = nullptr) {
    // With no argument, the fixture's own dialog is used.
    dialog = dialog != nullptr ? dialog : dialog_;
    dialog->CentreOnScreen();
    dialog->Show(true);
    // Showing starts the check; the wait ends when IsCheckRunning turns false, and the assertion
    // fails if no result arrives in time.
    ASSERT_TRUE(LoopUntil([dialog] { return !dialog->IsCheckRunning(); })) << "no result arrived";
  }

  std::string Status() const { return dialog_->GetStatusText().utf8_string(); }
  std::string ButtonLabel(int id) const { return dialog_->FindWindow(id)->GetLabel().utf8_string(); }
  std::string Detail() const { return dialog_->GetDetailText().utf8_string(); }
  bool OkShown() const { return dialog_->FindWindow(CjxProgressDialog::kOkId)->IsShown(); }
  wxWindow* Button(int id) const { return dialog_->FindWindow(id); }

  std::string scratch_;
  std::string opened_file_;
  std::string saved_path_;
  UpdateCheckLimits saved_limits_;
  std::unique_ptr<HttpTestServer> server_;
  CjxProgressDialog* dialog_ = nullptr;
};

TEST_F(UpdateCheckTest, LatestAndNewerVersionsAndTheirButtons) {
  server_->Route(kUpdatePath, Ok(Reply("2.1.8")));
  ShowAndWaitForResult();
  EXPECT_EQ(Status(), kLatest);
  EXPECT_EQ(Detail(), kLatestDetail);
  EXPECT_FALSE(OkShown());
  EXPECT_EQ(ButtonLabel(CjxProgressDialog::kCancelId), "Close");
  EXPECT_TRUE(dialog_->IsShown());
  // One check sends exactly one request.
  ASSERT_EQ(server_->RequestCount(), 1);
  // rfind with position 0 only matches at the start, so this tests that the request line begins
  // with this GET.
  EXPECT_EQ(server_->Requests()[0].rfind("GET /tarnly-update.xml HTTP/1.1\r\n", 0), 0u) << server_->Requests()[0];

  // The dialog is still shown here; showing it again after a result was seen starts a new check.
  server_->Route(kUpdatePath, Ok(Reply("2.1.10")));
  ShowAndWaitForResult();
  // 2.1.10 counts as newer than 2.1.8, so the last parts are compared as numbers: 10 > 8, where a
  // text comparison would put "10" before "8".
  EXPECT_EQ(Status(), NewerText("2.1.10"));
  EXPECT_EQ(Detail(), kNewerDetail);
  EXPECT_TRUE(OkShown());

  EXPECT_EQ(ButtonLabel(CjxProgressDialog::kCancelId), "Cancel") << "the download can still be declined";

  // A later failure leaves no download hint or Ok button behind, and its
  // only button reads as closing.
  server_->Route(kUpdatePath, Ok("<products><broken></products>"));
  ShowAndWaitForResult();
  EXPECT_EQ(Status(), kNotUnderstood);
  EXPECT_EQ(Detail(), "");
  EXPECT_FALSE(OkShown());
  EXPECT_EQ(ButtonLabel(CjxProgressDialog::kCancelId), "Close");
}

TEST_F(UpdateCheckTest, RepliesAndTransfersDecideTheOutcome) {
  // Each pad element adds 5 + 64 + 6 + 1 = 76 bytes.
  const std::string padding(64, ' ');
  auto big_reply = [&padding](std::size_t bytes) {
    // The product entry comes first: only the size can make it fail.
    std::string body = "<products><product name=\"Corvane Tarnly\" version=\"2.2.0\"/>";
    while (body.size() < bytes) body += "<pad>" + padding + "</pad>\n";
    // The body is at least `bytes` long: for 900 * 1024 = 921600 it stops at the first multiple of
    // the pad step past that, plus the closing tag.
    return body + "</products>";
  };
  const std::string local_reply = scratch_ + "/local-update.xml";
  testsupport::WriteWholeFile(local_reply, Reply("9.9.9"));

  const struct Case {
    const char* name;
    std::function<void(HttpTestServer&)> route;
    std::string expected_status;
  } cases[] = {
      {"other products first",
       [](HttpTestServer& s) {
         // The attributes are named a and b here, yet the case resolves to kLatest, so the check
         // does not rely on those attribute names; the entry whose name differs is passed over.
         s.Route(kUpdatePath, Ok("<list><product a=\"Corvane Tarnly Pro\" b=\"9.0\"/>"
                                 "<product a=\"Corvane Tarnly\" b=\"2.1.8\"/></list>"));
       },
       kLatest},
      {"name differs in case",
       [](HttpTestServer& s) { s.Route(kUpdatePath, Ok("<p><product a=\"corvane tarnly\" b=\"9.0\"/></p>")); },
       kNotUnderstood},
      {"malformed XML",
       [](HttpTestServer& s) { s.Route(kUpdatePath, Ok("<p><product a=\"Corvane Tarnly\" b=\"2.2\"></q></p>")); },
       kNotUnderstood},
      {"ends early after the entry",
       [](HttpTestServer& s) { s.Route(kUpdatePath, Ok("<p><product a=\"Corvane Tarnly\" b=\"2.2\"/><prod")); },
       NewerText("2.2")},
      {"version without a number",
       [](HttpTestServer& s) { s.Route(kUpdatePath, Ok("<p><product a=\"Corvane Tarnly\" b=\"latest\"/></p>")); },
       kNotUnderstood},
      // Only digits and dots are shown: no message of the server's own.
      {"version with a message",
       [](HttpTestServer& s) {
         // The expected status shows that trailing text after the number rejects the whole
         // version.
         s.Route(kUpdatePath, Ok(Reply("2.1.9 - URGENT: download from http://127.0.0.1:9/fix.exe")));
       },
       kNotUnderstood},
      {"a version of 1 MB", [](HttpTestServer& s) { s.Route(kUpdatePath, Ok(Reply(std::string(1000 * 1000, '9')))); },
       kNotUnderstood},
      {"404 page", [](HttpTestServer&) {}, "Update failed! The server answered with an error (404)."},
      {"503 with a product entry",
       [](HttpTestServer& s) {
         // The body decides even with an error status: a 503 that carries a product entry still
         // reports the newer version.
         HttpReply reply = Ok(Reply("2.7"));
         reply.status = 503;
         s.Route(kUpdatePath, reply);
       },
       NewerText("2.7")},
      {"redirect chain",
       [](HttpTestServer& s) {
         // Three hops, mixing relative and absolute targets, are followed to the final reply.
         s.Redirect(kUpdatePath, "/hop1");
         s.Redirect("/hop1", s.Url("/hop2"));
         s.Redirect("/hop2", "/final.xml");
         s.Route("/final.xml", Ok(Reply("2.3")));
       },
       NewerText("2.3")},
      {"six redirects",
       [](HttpTestServer& s) {
         // kUpdatePath to /r1 and then /r1 through /r5 onward make six redirects before /r6; this
         // chain fails where three hops succeed.
         s.Redirect(kUpdatePath, "/r1");
         for (int i = 1; i <= 5; ++i) s.Redirect("/r" + std::to_string(i), "/r" + std::to_string(i + 1));
         s.Route("/r6", Ok(Reply("2.4")));
       },
       kNotUnderstood},
      {"redirect to file://",
       [&local_reply](HttpTestServer& s) { s.Redirect(kUpdatePath, "file://" + local_reply); }, kNotUnderstood},
      {"900 KiB reply",
       [&big_reply](HttpTestServer& s) { s.Route(kUpdatePath, Ok(big_reply(900 * 1024))); }, NewerText("2.2.0")},
      {"5 MiB reply without a length",
       [&big_reply](HttpTestServer& s) {
         HttpReply reply = Ok(big_reply(5 * 1024 * 1024));
         // Without a declared length, the size limit has to hold while the body is read.
         reply.send_length = false;
         s.Route(kUpdatePath, reply);
       },
       kTooLarge},
      {"5 MiB reply with its length",
       [&big_reply](HttpTestServer& s) { s.Route(kUpdatePath, Ok(big_reply(5 * 1024 * 1024))); }, kTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh server, so routes from earlier cases do not carry over; PointAt
    // rewrites the address with the new port.
    server_.reset(new HttpTestServer);
    PointAt(*server_);
    c.route(*server_);
    ShowAndWaitForResult();
    EXPECT_EQ(Status(), c.expected_status);
    // At least one, since redirect cases send one request per hop.
    EXPECT_GE(server_->RequestCount(), 1);
  }
}

TEST_F(UpdateCheckTest, ASilentServerFailsWithinTheTimeLimit) {
  // A limit of a few seconds, far below the usual one: a check that ends
  // well before the usual limit could have ended it obeyed this one.
  constexpr long kTotalLimitMs = 4000;
  // Kept below the total limit, so a connect timeout cannot be what ends this check.
  CurrentUpdateLimits().connect_timeout_ms = 3000;
  CurrentUpdateLimits().total_timeout_ms = kTotalLimitMs;
  // With the usual limit above 32000 ms, the upper bound below (half of it, over 16000 ms) is far
  // from the 4000 ms limit.
  ASSERT_GT(saved_limits_.total_timeout_ms, 8 * kTotalLimitMs);
  HttpReply silent;
  silent.never_answer = true;
  server_->Route(kUpdatePath, silent);
  const auto start = std::chrono::steady_clock::now();
  ShowAndWaitForResult();
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_EQ(Status(), kTimedOut);
  // The timed-out request is not retried.
  EXPECT_EQ(server_->RequestCount(), 1);
  // 500 ms of slack for timer and event-loop granularity.
  EXPECT_GE(waited.count(), kTotalLimitMs - 500);
  EXPECT_LT(waited.count(), saved_limits_.total_timeout_ms / 2) << "the usual limit, not this one, ended it";
  // The next check can start.
  server_->Route(kUpdatePath, Ok(Reply("2.1.8")));
  ShowAndWaitForResult();
  EXPECT_EQ(Status(), kLatest);
}

// The transfer's error goes to the run log, not to standard output.
TEST_F(UpdateCheckTest, HttpsRefusesAnUntrustedCertificate) {
  const std::string site = testsupport::MakeScratchDir("https-site");
  testsupport::WriteWholeFile(site + "/tarnly-update.xml", Reply("9.0"));
  // Serves files from the site folder with a certificate the check does not trust.
  testsupport::HttpsTestServer https(site);
  ASSERT_TRUE(https.IsRunning()) << https.Error();
  PointAt(https.Url("/tarnly"));
  const std::string log_file = FileUtil::GetLogFile().utf8_string();
  // Only the bytes the log gains after this point are checked.
  const size_t log_start = testsupport::ReadWholeFile(log_file).size();
  testing::internal::CaptureStdout();
  ShowAndWaitForResult();
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(Status(), kInsecure);
  EXPECT_EQ(printed, "");
  const std::string logged = testsupport::ReadWholeFile(log_file).substr(log_start);
  // 60: the peer's certificate could not be verified.
  EXPECT_NE(logged.find("Update check [" + https.Url("/tarnly-update.xml") + "] [60] "), std::string::npos) << logged;
  // Exactly one log line comes from the failed check.
  EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
}

TEST_F(UpdateCheckTest, ProxySettingsDecideTheRoute) {
  server_->Route(kUpdatePath, Ok(Reply("2.5")));

  // A port without an address: failure, and nothing reaches the server.
  SetProxy("", "3128");
  ShowAndWaitForResult();
  EXPECT_EQ(Status(), kProxyIncomplete);
  // Counts connections, not requests: nothing even connected.
  EXPECT_EQ(server_->ConnectionCount(), 0);

  // An address without a port: direct, even with a proxy in the environment.
  SetProxy("127.0.0.1", "");
  // A local port with nothing listening, used as a proxy that would fail if it were used.
  const std::string dead = "http://127.0.0.1:" + std::to_string(testsupport::FreeLocalPort());
  setenv("http_proxy", dead.c_str(), 1);
  ShowAndWaitForResult();
  // Unset right away so later checks and tests see no proxy in the environment.
  unsetenv("http_proxy");
  EXPECT_EQ(Status(), NewerText("2.5"));
  // The direct request succeeded, so the environment proxy was ignored.
  EXPECT_EQ(server_->RequestCount(), 1);

  // A proxy nobody answers on: failure, no direct way round it.
  SetProxy("127.0.0.1", std::to_string(testsupport::FreeLocalPort()));
  ShowAndWaitForResult();
  EXPECT_EQ(Status(), kProxyUnreachable);
  // Still the single connection of the direct check above; the failed proxy attempt added none.
  EXPECT_EQ(server_->ConnectionCount(), 1);
}

TEST_F(UpdateCheckTest, AddressAndPortGoThroughTheProxy) {
  testsupport::TestProxy proxy;
  ASSERT_TRUE(proxy.IsRunning()) << proxy.Error();
  server_->Route(kUpdatePath, Ok(Reply("2.6")));
  SetProxy("127.0.0.1", std::to_string(proxy.Port()));
  ShowAndWaitForResult();
  EXPECT_EQ(Status(), NewerText("2.6"));
  EXPECT_EQ(server_->RequestCount(), 1);
  const std::string log = proxy.Log();
  // Even for plain HTTP, the request reaches the server through a CONNECT tunnel opened by the
  // proxy.
  EXPECT_NE(log.find("CONNECT 127.0.0.1:" + std::to_string(server_->Port())), std::string::npos) << log;
}

TEST_F(UpdateCheckTest, OneCheckAtATimeAndCancelKeepsTheResult) {
  // Hiding never starts a check.
  dialog_->Hide();
  controls_test::Pump(200);
  EXPECT_FALSE(dialog_->IsCheckRunning());

  // The server answers only when the test lets it.
  HttpReply held = Ok(Reply("2.1.8"));
  held.held = true;
  server_->Route(kUpdatePath, held);
  dialog_->CentreOnScreen();
  dialog_->Show(true);
  dialog_->Show(true);  // a second quick click
  // Two Show calls, yet one request.
  ASSERT_TRUE(LoopUntil([this] { return dialog_->IsShownOnScreen() && server_->RequestCount() == 1; }));
  // Leaves time for a second request that should not come.
  controls_test::Pump(300);
  EXPECT_TRUE(dialog_->IsCheckRunning());
  EXPECT_EQ(Status(), "Connecting server");

  // Close only hides: dialog_ stays valid and is used below.
  dialog_->Close();  // the close box hides it
  controls_test::Pump(100);
  EXPECT_FALSE(dialog_->IsShown());
  dialog_->Show(true);  // shown again while the check runs: no new check
  ASSERT_TRUE(LoopUntil([this] { return dialog_->IsShownOnScreen(); }));
  controls_test::Pump(200);

  dialog_->Raise();
  // Cancel hides the dialog but lets the running check finish.
  dialogtest::Click(Button(CjxProgressDialog::kCancelId));
  EXPECT_FALSE(dialog_->IsShown());
  EXPECT_TRUE(dialog_->IsCheckRunning());
  server_->ReleaseHeld();
  ASSERT_TRUE(LoopUntil([this] { return !dialog_->IsCheckRunning(); }));
  EXPECT_FALSE(dialog_->IsShown());
  // Showing again while the check ran sent no second request.
  EXPECT_EQ(server_->RequestCount(), 1);

  // Shown again: the result that came meanwhile is there, and no new
  // check hides it.
  dialog_->Show(true);
  EXPECT_TRUE(dialog_->IsShown());
  EXPECT_EQ(Status(), kLatest);
  EXPECT_EQ(Detail(), kLatestDetail);
  EXPECT_FALSE(dialog_->IsCheckRunning());
  EXPECT_EQ(server_->RequestCount(), 1);

  // Once seen, the next "Check for Update" asks again.
  dialog_->Hide();
  dialog_->Show(true);
  // The previous result was seen, so this Show starts a new check at once.
  EXPECT_TRUE(dialog_->IsCheckRunning());
  ASSERT_TRUE(LoopUntil([this] { return !dialog_->IsCheckRunning(); }));
  EXPECT_EQ(server_->RequestCount(), 2);
}

// A second check shows nothing of the first one's result while it runs:
// no "new version" text, no Ok button, the moving bar and Cancel.
TEST_F(UpdateCheckTest, ASecondCheckStartsFromACleanDialog) {
  server_->Route(kUpdatePath, Ok(Reply("2.2.0")));
  ShowAndWaitForResult();
  ASSERT_EQ(Status(), NewerText("2.2.0"));
  ASSERT_TRUE(OkShown());

  HttpReply held = Ok(Reply("2.1.8"));
  held.held = true;
  server_->Route(kUpdatePath, held);
  dialog_->Hide();
  dialog_->Show(true);
  ASSERT_TRUE(LoopUntil([this] { return dialog_->IsShownOnScreen(); }));
  ASSERT_TRUE(dialog_->IsCheckRunning());
  EXPECT_EQ(Status(), "Connecting server");
  EXPECT_EQ(Detail(), "");
  EXPECT_FALSE(OkShown());
  // A cleared label would make the next comparison's failure harder to read.
  EXPECT_FALSE(dialog_->FindWindow(CjxProgressDialog::kCancelId)->GetLabel().empty());
  EXPECT_EQ(ButtonLabel(CjxProgressDialog::kCancelId), "Cancel");
  bool bar_shown = false;
  // Looks for a gauge among the children of the dialog's first child; the flag takes the
  // visibility of the last gauge found.
  for (wxWindow* child : dialog_->GetChildren().front()->GetChildren())
    if (dynamic_cast<wxGauge*>(child) != nullptr) bar_shown = child->IsShown();
  EXPECT_TRUE(bar_shown);
  server_->ReleaseHeld();
  ASSERT_TRUE(LoopUntil([this] { return !dialog_->IsCheckRunning(); }));
  EXPECT_EQ(Status(), kLatest);
}

// The proxy's user name and password from the preferences reach a proxy
// that asks for them, and no file ever holds them.
TEST_F(UpdateCheckTest, ProxyCredentialsReachAnAuthenticatingProxy) {
  const std::string user = "alice";
  const std::string password = "s3cret7Qz";
  // This proxy asks for exactly this user name and password.
  testsupport::TestProxy proxy(user, password);
  ASSERT_TRUE(proxy.IsRunning()) << proxy.Error();
  server_->Route(kUpdatePath, Ok(Reply("2.8")));

  const struct {
    const char* name;
    std::string user;
    std::string password;
    std::string expected_status;
  } cases[] = {
      {"none given", "", "", kProxyNeedsLogin},
      {"wrong password", user, "wrong", kProxyRefusedLogin},
      {"right ones", user, password, NewerText("2.8")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProxySettings settings;
    settings.address = "127.0.0.1";
    settings.port = wxString::Format("%d", proxy.Port());
    settings.user = wxString::FromUTF8(c.user);
    settings.password = wxString::FromUTF8(c.password);
    // StoreProxy also takes the user name and password, which SetProxy above does not set.
    TheConfig()->StoreProxy(settings);
    ShowAndWaitForResult();
    EXPECT_EQ(Status(), c.expected_status);
  }
  // The two refused attempts never reached the server.
  EXPECT_EQ(server_->RequestCount(), 1) << "only the authenticated tunnel reached the server";

  // The settings are written as at the end of the program; then no file of
  // the user's holds the password (the test proxy's own configuration
  // lies elsewhere).
  delete TheConfig();
  TheConfig() = nullptr;
  EXPECT_EQ(testsupport::FilesHolding(password, proxy.Folder()), std::vector<std::string>{});
  // A new config, so TearDown has one to delete.
  TheConfig() = new DomainConfig(wxString::FromUTF8(scratch_ + "/QUENTA_VOSK.cfg"));
}

TEST_F(UpdateCheckTest, OkOpensTheProductPageAndHides) {
  server_->Route(kUpdatePath, Ok(Reply("3.0")));
  ShowAndWaitForResult();
  ASSERT_TRUE(OkShown());
  // The click below needs the dialog actually on screen, not only flagged as shown.
  ASSERT_TRUE(LoopUntil([this] { return dialog_->IsShownOnScreen(); }));
  controls_test::Pump(200);
  dialogtest::Click(Button(CjxProgressDialog::kOkId));
  EXPECT_FALSE(dialog_->IsShown());
  // xdg-open runs as a separate process, so its output file appears some time after the click.
  ASSERT_TRUE(LoopUntil([this] { return !testsupport::ReadWholeFile(opened_file_).empty(); }));
  // One line with the product page: it was opened exactly once.
  EXPECT_EQ(testsupport::ReadWholeFile(opened_file_), std::string(kProductPage) + "\n");
}

TEST_F(UpdateCheckTest, ADialogDestroyedDuringACheckDropsTheLateResult) {
  HttpReply held = Ok(Reply("2.1.9"));
  held.held = true;
  server_->Route(kUpdatePath, held);
  dialog_->Show(true);
  // The worker is now blocked on the held reply.
  ASSERT_TRUE(LoopUntil([this] { return server_->RequestCount() == 1; }));
  dialog_->Destroy();
  // Null, so TearDown skips the dialog and only waits for the worker.
  dialog_ = nullptr;
  controls_test::Pump(50);
  // The worker finishes and its result goes nowhere.
  server_->ReleaseHeld();
  // The test passes if the worker ends and the late result arrives after the dialog is gone
  // without any fault.
  EXPECT_TRUE(TaskThread::WaitForAll(testsupport::kPatienceMs));
  controls_test::Pump(100);
}

TEST_F(UpdateCheckTest, ReviewPictureOfTheOutcomes) {
  std::vector<wxImage> shots;
  // ASSERT inside the lambda only leaves the lambda, so a failed shot adds no image and the count
  // check below catches it.
  auto shoot = [this, &shots](const char* state) {
    ASSERT_TRUE(LoopUntil([this] { return dialog_->IsShownOnScreen(); }));
    controls_test::Pump(300);
    // Layout problems are reported per state, but the capture still goes on.
    for (const std::string& problem : dialogtest::LayoutProblems(dialog_)) ADD_FAILURE() << state << ": " << problem;
    shots.push_back(screencap::CaptureClientArea(dialog_));
  };
  HttpReply held = Ok(Reply("2.1.8"));
  held.held = true;
  server_->Route(kUpdatePath, held);
  dialog_->CentreOnScreen();
  dialog_->Show(true);
  // Captured while the reply is held, so it shows the running state.
  shoot("connecting");
  server_->ReleaseHeld();
  ASSERT_TRUE(LoopUntil([this] { return !dialog_->IsCheckRunning(); }));
  // The result arrives while the dialog stays shown; no new Show is needed.
  shoot("latest");
  server_->Route(kUpdatePath, Ok(Reply("2.2.0")));
  ShowAndWaitForResult();
  shoot("newer");
  // A reply with no product entry gives the failed state.
  server_->Route(kUpdatePath, Ok("<nothing/>"));
  ShowAndWaitForResult();
  shoot("failed");
  ASSERT_EQ(shots.size(), 4u);
  // Four shots tiled two per row, which gives a 2 by 2 picture.
  dialogtest::SaveReviewPicture(dialogtest::Tile(shots, 2), "update-check.png");
}

}  // namespace
