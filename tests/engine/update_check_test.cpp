// The update check's reply parsing, version order, reply size limit, proxy
// set-up and the road back to the dialog, without a display.  The transfer
// itself is tested through the real dialog (tests/gui/update_check_test.cpp).
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <string>

#include "domain/domain_events.h"
#include "domain/domain_update_check.h"
#include "domain/domain_update_link.h"
#include "support/event_recorder.h"

namespace {

int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

TEST(UpdateCheckVersions, NumericComponentsCompareAsNumbers) {
  const struct {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"2.1.10", "2.1.9", 1},   {"10.0", "9.9", 1},        {"2.1.8", "2.1.8", 0},
      {"2.1", "2.1.1", -1},     {"2.1.8", "2.1.9", -1},    {"2.1", "2.1.0", 0},
      {"2.2", "2.1.99", 1},     {"300", "9", 1},           {"2024.1", "2023.12", 1},
      {"v2.1.9", "2.1.9", 0},   {"2.1.9-beta", "2.1.8", 1}, {"", "0.0.1", -1},
      {"1.2.3.4", "1.2.3.5", -1}, {"4294967296", "4294967295", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(CompareVersions(c.a, c.b)), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(Sign(CompareVersions(c.b, c.a)), -c.expected) << c.b << " vs " << c.a;
  }
}

TEST(UpdateCheckVersions, KeysFitNineBytesAndHoldNoZeroBeforeTheirEnd) {
  for (const char* version : {"2.1.8", "65535.65535.65535", "1.2.3.4.5.6.7.8.9.10", "99999999999"}) {
    unsigned char key[kVersionKeySize];
    MakeVersionKey(version, key);
    EXPECT_EQ(key[kVersionKeySize - 1], 0) << version;
    int length = 0;
    while (length < kVersionKeySize && key[length] != 0) ++length;
    for (int i = length; i < kVersionKeySize; ++i) EXPECT_EQ(key[i], 0) << version << " byte " << i;
    EXPECT_GT(length, 0) << version;
  }
}

TEST(UpdateCheckReply, FindsTheFirstEntryOfThisProductOnly) {
  const std::string name = "Corvane Tarnly";
  const struct {
    const char* reply;
    const char* expected;
  } cases[] = {
      {"<products><product name=\"Corvane Tarnly\" version=\"2.1.9\"/></products>", "2.1.9"},
      // Other products first; the first entry of ours wins.
      {"<p><product a=\"Corvane Tarnly Pro\" b=\"9.0\"/><product a=\"Corvane Tarnly\" b=\"2.1.8\"/>"
       "<product a=\"Corvane Tarnly\" b=\"3.0\"/></p>",
       "2.1.8"},
      // Two pairs in one element; attribute names do not matter.
      {"<product x=\"Other\" y=\"1.0\" z=\"Corvane Tarnly\" w=\"2.2\"/>", "2.2"},
      // At any depth; other element names (also "Product") are ignored.
      {"<a><b><Product n=\"Corvane Tarnly\" v=\"7\"/><c><product n=\"Corvane Tarnly\" v=\"2.3\"/></c></b></a>",
       "2.3"},
      // An odd last attribute has no partner and is ignored.
      {"<product a=\"Corvane Tarnly\" b=\"2.4\" c=\"Corvane Tarnly\"/>", "2.4"},
      {"<product a=\"Other\" b=\"1.0\" c=\"Corvane Tarnly\"/>", ""},
      {"<product a=\"Corvane Tarnly\"/>", ""},
      // Names differing only in case do not match.
      {"<product a=\"corvane tarnly\" b=\"9.0\"/>", ""},
      // A document that ends early keeps what was read before.
      {"<products><product a=\"Corvane Tarnly\" b=\"2.5\"/><product a=\"Oth", "2.5"},
      // Not well-formed: nothing counts, not even an entry before the fault.
      {"<products><product a=\"Corvane Tarnly\" b=\"2.6\"/></wrong>", ""},
      {"<html><body><h1>Not Found</h1></body></html>", ""},
      {"", ""},
      {"<p><product a=\"Corvane Tarnly\" b=\"2.7\"/></p>\n<!-- trailing -->", "2.7"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseUpdateReply(c.reply, name), c.expected) << c.reply;
}

TEST(UpdateCheckReply, WriteReplyStopsAtItsLimit) {
  char data[100] = {};
  EXPECT_EQ(WriteReply(data, 1, 10, nullptr), 0u);
  UpdateReplyBuffer reply;
  reply.limit = 25;
  EXPECT_EQ(WriteReply(data, 1, 10, &reply), 10u);
  EXPECT_EQ(WriteReply(data, 1, 15, &reply), 15u);
  EXPECT_FALSE(reply.too_long);
  EXPECT_EQ(WriteReply(data, 1, 1, &reply), 0u);
  EXPECT_TRUE(reply.too_long);
  EXPECT_EQ(reply.bytes.size(), 25u);
}

TEST(UpdateCheckProxy, ConfigureProxyNeedsAddressAndPort) {
  CURL* handle = curl_easy_init();
  ASSERT_NE(handle, nullptr);
  EXPECT_FALSE(ConfigureProxy(handle, nullptr));
  const struct {
    const char* address;
    const char* port;
    bool expected;
  } cases[] = {{nullptr, "3128", false}, {"", "3128", false}, {"proxy.example", nullptr, false},
               {"proxy.example", "", false}, {"proxy.example", "3128", true}, {"::1", "3128", true}};
  for (const auto& c : cases) {
    UpdateProxyRecord record;
    record.address = c.address;
    record.port = c.port;
    EXPECT_EQ(ConfigureProxy(handle, &record), c.expected)
        << (c.address ? c.address : "null") << ":" << (c.port ? c.port : "null");
  }
  curl_easy_cleanup(handle);
}

TEST(UpdateCheckLink, ACutLinkDropsTheResult) {
  testsupport::EventRecorder dialog;
  DomainUpdateLink link(&dialog);
  UpdateCheckOutcome found;
  found.version = "2.1.9";
  found.failure = kUpdateFound;
  UpdateCheckOutcome server_error;
  server_error.failure = kUpdateServerError;
  server_error.http_status = 503;
  EXPECT_TRUE(link.PostResult(found));
  EXPECT_TRUE(link.PostResult(server_error));
  link.Cut();
  EXPECT_FALSE(link.PostResult(found));
  ASSERT_EQ(dialog.Count(EVT_UPDATE_RESULT), 2);
  EXPECT_EQ(dialog.Events()[0].id, 0);
  EXPECT_EQ(dialog.Events()[0].string_value, "2.1.9");
  EXPECT_EQ(dialog.Events()[0].int_value, kUpdateFound);
  EXPECT_EQ(dialog.Events()[1].string_value, "");
  EXPECT_EQ(dialog.Events()[1].int_value, kUpdateServerError);
  EXPECT_EQ(dialog.Events()[1].extra_long, 503);
}

// Only a short text of numbers and dots is shown as a version.
TEST(UpdateCheckReply, OnlyShortNumbersWithDotsAreVersions) {
  const struct {
    std::string text;
    bool expected;
  } cases[] = {
      {"2.1.9", true},  {"10", true},       {"2024.12.31.7", true},     {std::string(32, '1'), true},
      {"", false},      {".2.1", false},    {"2.1.", false},            {"2..1", false},
      {"v2.1", false},  {"2.1.9-beta", false}, {"2.1.9 - URGENT: download from http://x", false},
      {std::string(33, '1'), false},        {"2,1", false},             {"２.１", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsVersionText(wxString::FromUTF8(c.text)), c.expected) << c.text;
}

}  // namespace
