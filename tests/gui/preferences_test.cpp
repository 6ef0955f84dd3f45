// The preferences dialog with its proxy page, run modally the way the main
// window's "Preference" command runs it, driven with the real keyboard and
// mouse.  TARNLY_WRITE_DOCS=1 writes docs/preferences.png.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include "common/task_thread.h"
#include "domain/domain_config.h"
#include "domain/domain_option.h"
#include "domain/domain_output_settings.h"
#include "gui/dialog_test_util.h"
#include "gui/main_frame_fixture.h"
#include "gui/screen_capture.h"
#include "support/http_test_server.h"
#include "support/temp_home.h"
#include "support/test_proxy.h"
#include "window/cjx_progress_dialog.h"
#include "window/preference_dialog.h"

namespace {

using dialogtest::Click;
using dialogtest::LoopUntil;
using dialogtest::Type;

// Scans every top-level window for a PreferenceDialog that is running modally. It gives null when
// there is none, which RunPreferences uses both to wait for the dialog and to check that it is
// gone afterwards.
PreferenceDialog* OpenPreferenceDialog() {
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<PreferenceDialog*>(window);
    if (dialog != nullptr && dialog->IsModal()) return dialog;
  }
  return nullptr;
}

// Finds the control by its window name among the dialog's descendants. The result is null if no
// such window exists or it is not a text control. Text below dereferences it without a check, so
// only names of text fields may be passed.
wxTextCtrl* Field(wxWindow* dialog, const char* name) {
  return dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName(name, dialog));
}

std::string Text(wxWindow* dialog, const char* name) { return Field(dialog, name)->GetValue().utf8_string(); }

// Each test gets its own scratch folder and a fresh global DomainConfig backed by a file in it, so
// what the dialog stores can be compared with that file byte for byte.
class PreferencesTest : public testing::Test {
 protected:
  void SetUp() override {
    scratch_ = testsupport::MakeScratchDir("preferences");
    path_ = scratch_ + "/QUENTA_VOSK.cfg";
    // TheConfig() yields an assignable reference to the global pointer; the checks after each Save
    // read the values the dialog stored through this same object.
    TheConfig() = new DomainConfig(wxString::FromUTF8(path_));
  }

  void TearDown() override {
    // Every task thread must finish within the patience limit before the config is deleted. A
    // timeout counts as a failure, but the deletion still happens, and the pointer is cleared
    // afterwards.
    EXPECT_TRUE(TaskThread::WaitForAll(testsupport::kPatienceMs));
    delete TheConfig();
    TheConfig() = nullptr;
  }

  // Runs the "Preference" command; once its dialog is on the screen, `act`
  // works it.  `act` must end the dialog (Save or the close box).
  void RunPreferences(const std::function<void(PreferenceDialog*)>& act) {
    // ShowPreferences blocks in its own modal loop, so the test cannot act after calling it.
    // Instead a 50 ms timer, which fires inside that loop, polls for the dialog and runs `act`;
    // `acted` records that this happened at all.
    bool acted = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      PreferenceDialog* dialog = OpenPreferenceDialog();
      // Keeps polling until the dialog is both modal and shown on the screen, because the real
      // keyboard and mouse only reach a mapped window.
      if (dialog == nullptr || !dialog->IsShownOnScreen()) return;
      // Stopped first because `act` pumps nested event loops (Settle, LoopUntil). A timer still
      // running would fire there and, with the dialog still modal and shown, call `act` a second
      // time.
      timer.Stop();
      acted = true;
      dialogtest::Settle(200);
      act(dialog);
      // If `act` left the dialog open, EndModal(-1) ends it anyway, so ShowPreferences returns and
      // the run does not hang.
      if (!LoopUntil([dialog] { return !dialog->IsModal(); })) {
        ADD_FAILURE() << "the dialog is still open";
        dialog->EndModal(-1);
      }
    });
    timer.Start(50);
    PreferenceDialog::ShowPreferences();
    // Also stops the timer when ShowPreferences returned without the dialog ever being seen on
    // screen; `acted` then stays false and the test fails.
    timer.Stop();
    EXPECT_TRUE(acted);
    EXPECT_EQ(OpenPreferenceDialog(), nullptr);
  }

  // Opens the dialog, fills it with `fill` and presses Save.  With a
  // `refusal`, Save shows just that message, keeps the dialog open (closed
  // here then) and stores nothing; without one, it takes the values
  // without a word.
  void SaveExpecting(mainframetest::DialogRecorder& messages, const std::string& refusal,
                     const std::function<void(PreferenceDialog*)>& fill) {
    // Clears earlier messages so that only this Save's messages are compared. It also snapshots
    // the file, so a refused Save can be shown to leave it untouched.
    messages.Clear();
    const std::string before = testsupport::ReadWholeFile(path_);
    RunPreferences([&](PreferenceDialog* dialog) {
      fill(dialog);
      Click(dialog->FindWindow(PreferenceDialog::kSaveId));
      // An accepted Save ends the dialog by itself; RunPreferences waits for that.
      if (refusal.empty()) return;
      EXPECT_TRUE(dialog->IsModal()) << "a refused Save keeps the dialog open";
      // Leaving through the close box, which the escape test shows stores nothing.
      dialog->Close();
    });
    // A refused Save must produce exactly the one expected message, and an accepted one none at
    // all.
    EXPECT_EQ(messages.Messages(), refusal.empty() ? std::vector<std::string>{} : std::vector<std::string>{refusal});
    if (!refusal.empty()) {
      EXPECT_EQ(testsupport::ReadWholeFile(path_), before) << "nothing stored";
    }
  }

  // Puts proxy settings straight into the config, not through the dialog, so a test can start from
  // stored values. A failed store stops the test.
  void Store(const char* address, const char* port) {
    ProxySettings proxy;
    proxy.address = address;
    proxy.port = port;
    ASSERT_TRUE(TheConfig()->StoreProxy(proxy));
  }

  std::string scratch_;
  std::string path_;
};

TEST_F(PreferencesTest, SaveStoresAddressAndPortAndNeverShowsCredentials) {
  RunPreferences([](PreferenceDialog* dialog) {
    // The proxy type offers HTTP alone, and the password field masks what is typed.
    auto* type = dynamic_cast<wxChoice*>(wxWindow::FindWindowByName("proxy-type", dialog));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetCount(), 1u);
    EXPECT_EQ(type->GetStringSelection(), "HTTP");
    EXPECT_TRUE(Field(dialog, "proxy-password")->HasFlag(wxTE_PASSWORD));
    // Type drives the real keyboard, so the reads that follow show that the keystrokes reached the
    // fields.
    Type(Field(dialog, "proxy-address"), "127.0.0.1");
    Type(Field(dialog, "proxy-port"), "3128");
    Type(Field(dialog, "proxy-user"), "alice");
    Type(Field(dialog, "proxy-password"), "s3cret");
    EXPECT_EQ(Text(dialog, "proxy-address"), "127.0.0.1");
    EXPECT_EQ(Text(dialog, "proxy-port"), "3128");
    Click(dialog->FindWindow(PreferenceDialog::kSaveId));
  });
  EXPECT_EQ(TheConfig()->GetProxy().address, "127.0.0.1");
  EXPECT_EQ(TheConfig()->GetProxy().port, "3128");
  EXPECT_EQ(TheConfig()->GetProxy().user, "alice");
  EXPECT_EQ(TheConfig()->GetProxy().password, "s3cret");
  // The config keeps the credentials for the running session, but the file gets only the address
  // and port entries and neither the user nor the password text.
  const std::string stored = testsupport::ReadWholeFile(path_);
  EXPECT_NE(stored.find("<proxy-address>127.0.0.1</proxy-address>"), std::string::npos) << stored;
  EXPECT_NE(stored.find("<proxy-port>3128</proxy-port>"), std::string::npos) << stored;
  EXPECT_EQ(stored.find("alice"), std::string::npos) << stored;
  EXPECT_EQ(stored.find("s3cret"), std::string::npos) << stored;

  // Opened again: address and port come back, the credentials do not; a
  // second Save stores them empty.
  RunPreferences([](PreferenceDialog* dialog) {
    EXPECT_EQ(Text(dialog, "proxy-address"), "127.0.0.1");
    EXPECT_EQ(Text(dialog, "proxy-port"), "3128");
    EXPECT_EQ(Text(dialog, "proxy-user"), "");
    EXPECT_EQ(Text(dialog, "proxy-password"), "");
    Click(dialog->FindWindow(PreferenceDialog::kSaveId));
  });
  EXPECT_EQ(TheConfig()->GetProxy().user, "");
  EXPECT_EQ(TheConfig()->GetProxy().password, "");

  // After a restart.
  delete TheConfig();
  TheConfig() = new DomainConfig(wxString::FromUTF8(path_));
  RunPreferences([](PreferenceDialog* dialog) {
    EXPECT_EQ(Text(dialog, "proxy-address"), "127.0.0.1");
    EXPECT_EQ(Text(dialog, "proxy-port"), "3128");
    dialog->Close();
  });
}

TEST_F(PreferencesTest, ResetEmptiesTheFieldsAndOnlySaveStoresThat) {
  Store("proxy.example", "8080");
  const std::string before = testsupport::ReadWholeFile(path_);
  RunPreferences([](PreferenceDialog* dialog) {
    EXPECT_EQ(Text(dialog, "proxy-address"), "proxy.example");
    Type(Field(dialog, "proxy-user"), "bob");
    // Reset empties all four fields, including the user just typed, without storing anything or
    // closing the dialog.
    Click(dialog->FindWindow(PreferenceDialog::kResetId));
    EXPECT_TRUE(dialog->IsModal()) << "Reset keeps the dialog open";
    for (const char* name : {"proxy-address", "proxy-port", "proxy-user", "proxy-password"})
      EXPECT_EQ(Text(dialog, name), "") << name;
    dialog->Close();  // the close box
  });
  EXPECT_EQ(TheConfig()->GetProxy().address, "proxy.example");
  EXPECT_EQ(TheConfig()->GetProxy().port, "8080");
  // The file is the same byte for byte: neither Reset nor the close box wrote anything.
  EXPECT_EQ(testsupport::ReadWholeFile(path_), before);

  RunPreferences([](PreferenceDialog* dialog) {
    EXPECT_EQ(Text(dialog, "proxy-port"), "8080");
    Click(dialog->FindWindow(PreferenceDialog::kResetId));
    Click(dialog->FindWindow(PreferenceDialog::kSaveId));
  });
  EXPECT_EQ(TheConfig()->GetProxy().address, "");
  EXPECT_EQ(TheConfig()->GetProxy().port, "");
  // Reset followed by Save stores the empty fields. A separate DomainConfig read from the file
  // confirms this on disk, not only in memory.
  DomainConfig reloaded(wxString::FromUTF8(path_));
  EXPECT_EQ(reloaded.GetProxy().address, "");
  EXPECT_EQ(reloaded.GetProxy().port, "");
}

// Escape, Cancel and the close box leave the dialog and store nothing of
// what was typed on either page.
TEST_F(PreferencesTest, EscapeCancelAndTheCloseBoxLeaveWithoutStoring) {
  // Starts from stored proxy values and remembers both the file and the resolution in memory,
  // which every way of leaving must keep as they are.
  Store("proxy.example", "8080");
  const std::string before = testsupport::ReadWholeFile(path_);
  const int resolution = DomainOutputSettings::GetResolution();
  struct Case {
    const char* how;
    std::function<void(PreferenceDialog*)> leave;
  };
  // Each case is one way out of the dialog; after each one, nothing typed on either page may be
  // stored.
  const Case cases[] = {
      {"Escape", [](PreferenceDialog*) { wxUIActionSimulator().Char(WXK_ESCAPE); }},
      {"Cancel",
       [](PreferenceDialog* dialog) {
         wxWindow* cancel = dialog->FindWindow(PreferenceDialog::kCancelId);
         // An ASSERT here only leaves this lambda. The dialog then stays open, and the wait below
         // and RunPreferences both report it.
         ASSERT_NE(cancel, nullptr) << "the dialog has a Cancel button";
         EXPECT_EQ(cancel->GetLabel(), "Cancel");
         Click(cancel);
       }},
      {"the close box", [](PreferenceDialog* dialog) { dialog->Close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    RunPreferences([&c](PreferenceDialog* dialog) {
      Type(Field(dialog, "proxy-address"), "10.9.8.7");
      // Switches to the second page so that an edit on the output page is pending too. ChangeValue
      // sets the text without sending a change event.
      dialog->GetPageContainer()->SetSelection(1);
      Field(dialog, "output-resolution")->ChangeValue("300");
      // With focus in a text field, the simulated Escape goes to that field first, and the dialog
      // must still end.
      Field(dialog, "output-resolution")->SetFocus();
      c.leave(dialog);
      EXPECT_TRUE(LoopUntil([dialog] { return !dialog->IsModal(); }));
    });
    EXPECT_EQ(TheConfig()->GetProxy().address, "proxy.example");
    EXPECT_EQ(DomainOutputSettings::GetResolution(), resolution);
    EXPECT_EQ(testsupport::ReadWholeFile(path_), before);
  }
}

TEST_F(PreferencesTest, OutputPageRefusesValuesOutOfRangeAndStoresValidOnes) {
  mainframetest::DialogRecorder messages(true);
  const std::string resolution_message = "The resolution must be a whole number from 72 to 600.";
  const std::string quality_message = "The JPEG quality must be a whole number from 1 to 100.";
  const std::string timeout_message = "The time limit per page must be a whole number of seconds from 1 to 86400.";
  // Each row but the last has one field out of range or not a whole number: `15O` holds a letter,
  // `1.5` is a fraction, and an empty resolution is refused too. The last row is accepted with its
  // surrounding spaces.
  const struct {
    const char* resolution;
    const char* quality;
    const char* timeout;
    std::string message;  // empty: taken
  } cases[] = {{"71", "90", "120", resolution_message}, {"601", "90", "120", resolution_message},
               {"15O", "90", "120", resolution_message}, {"", "90", "120", resolution_message},
               {"150", "0", "120", quality_message},   {"150", "101", "120", quality_message},
               {"300", "x", "120", quality_message},   {"150", "90", "0", timeout_message},
               {"150", "90", "86401", timeout_message}, {"150", "90", "1.5", timeout_message},
               {" 72 ", "100", " 30 ", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.resolution) + " / " + c.quality);
    // Refused rows store nothing, so after the loop only the last row's values, 72, 100 and 30,
    // are in effect.
    SaveExpecting(messages, c.message, [&c](PreferenceDialog* dialog) {
      dialog->GetPageContainer()->SetSelection(1);
      dialogtest::Settle(100);
      Field(dialog, "output-resolution")->ChangeValue(c.resolution);
      Field(dialog, "output-jpeg-quality")->ChangeValue(c.quality);
      Field(dialog, "output-page-timeout")->ChangeValue(c.timeout);
    });
  }
  EXPECT_EQ(DomainOutputSettings::GetResolution(), 72);
  EXPECT_EQ(DomainOutputSettings::GetJpegQuality(), 100);
  EXPECT_EQ(DomainOutputSettings::GetPageTimeout(), 30);

  // Read back after a restart.
  DomainOutputSettings::Set(150, 90);
  DomainOutputSettings::SetPageTimeout(120);
  DomainConfig restarted(wxString::FromUTF8(path_));
  EXPECT_EQ(DomainOutputSettings::GetResolution(), 72);
  EXPECT_EQ(DomainOutputSettings::GetJpegQuality(), 100);
  EXPECT_EQ(DomainOutputSettings::GetPageTimeout(), 30);
  RunPreferences([](PreferenceDialog* dialog) {
    EXPECT_EQ(Text(dialog, "output-resolution"), "72");
    EXPECT_EQ(Text(dialog, "output-jpeg-quality"), "100");
    EXPECT_EQ(Text(dialog, "output-page-timeout"), "30");
    // On this page Reset fills in 150, 90 and 120 rather than emptying the fields as on the proxy
    // page.
    Click(dialog->FindWindow(PreferenceDialog::kResetId));
    EXPECT_EQ(Text(dialog, "output-resolution"), "150");
    EXPECT_EQ(Text(dialog, "output-jpeg-quality"), "90");
    EXPECT_EQ(Text(dialog, "output-page-timeout"), "120");
    dialog->Close();
  });
  // DomainOutputSettings keeps its values across tests, so the page timeout is set back to 120
  // here.
  DomainOutputSettings::SetPageTimeout(120);
}

// The further output options: fields that do not apply are disabled,
// values out of range are refused, and what Save stores is what the next
// conversion and the next start read.
TEST_F(PreferencesTest, OutputOptionsAreCheckedStoredAndReadBack) {
  mainframetest::DialogRecorder messages(true);
  auto window = [](PreferenceDialog* dialog, const char* name) { return wxWindow::FindWindowByName(name, dialog); };
  auto choice = [&](PreferenceDialog* dialog, const char* name) {
    return dynamic_cast<wxChoice*>(window(dialog, name));
  };
  // SetSelection alone sends no wxEVT_CHOICE, so the event is built and processed by hand. That
  // runs the dialog's own handler, which enables and disables the dependent fields as the checks
  // below expect.
  auto pick = [&](PreferenceDialog* dialog, const char* name, int index) {
    choice(dialog, name)->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice(dialog, name)->GetId());
    event.SetEventObject(choice(dialog, name));
    event.SetInt(index);
    choice(dialog, name)->ProcessWindowEvent(event);
  };
  // Every row but the last is refused and stores nothing, so each opening starts again with
  // columns disabled. A width of a single space with an empty height counts as giving neither.
  const struct {
    const char* columns;
    const char* gap;
    const char* width;
    const char* height;
    std::string message;  // empty: taken
  } cases[] = {
      {"0", "0", "", "800", "The number of columns must be a whole number from 1 to 1000."},
      {"2", "1001", "", "800", "The gap must be a whole number of pixels from 0 to 1000."},
      {"2", "x", "", "800", "The gap must be a whole number of pixels from 0 to 1000."},
      {"2", "10", "65001", "", "The width and the height must be whole numbers of pixels from 1 to 65000, or empty."},
      {"2", "10", " ", "", "Give a width or a height in pixels, or choose the resolution."},
      {"2", "10", "", " 800 ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.columns) + " / " + c.gap + " / " + c.width + " / " + c.height);
    SaveExpecting(messages, c.message, [&](PreferenceDialog* dialog) {
      dialog->GetPageContainer()->SetSelection(1);
      dialogtest::Settle(100);
      EXPECT_FALSE(window(dialog, "join-columns")->IsEnabled()) << "columns apply to joined pages only";
      // Page choice index 2 is the one that enables columns and gap.
      pick(dialog, "output-pages", 2);
      EXPECT_TRUE(window(dialog, "join-columns")->IsEnabled());
      EXPECT_TRUE(window(dialog, "join-gap")->IsEnabled());
      // Colour index 2 disables the transparency box and index 1 enables it again, so the colour
      // saved is 1.
      pick(dialog, "output-color", 2);
      EXPECT_FALSE(window(dialog, "transparent-background")->IsEnabled()) << "no transparency in one bit";
      pick(dialog, "output-color", 1);
      EXPECT_TRUE(window(dialog, "transparent-background")->IsEnabled());
      dynamic_cast<wxCheckBox*>(window(dialog, "transparent-background"))->SetValue(true);
      // A real click on the pixel radio turns off the resolution field and turns on the fit
      // fields.
      Click(window(dialog, "size-in-pixels"));
      EXPECT_FALSE(window(dialog, "output-resolution")->IsEnabled());
      EXPECT_TRUE(window(dialog, "fit-width")->IsEnabled());
      Field(dialog, "join-columns")->ChangeValue(c.columns);
      Field(dialog, "join-gap")->ChangeValue(c.gap);
      Field(dialog, "fit-width")->ChangeValue(c.width);
      Field(dialog, "fit-height")->ChangeValue(c.height);
    });
  }
  // The accepted row together with the choices and boxes set above. Fields not named here keep the
  // DomainOutputOptions defaults, so fit_width must stay at its default.
  DomainOutputOptions expected;
  expected.color = 1;
  expected.page_layout = 2;
  expected.join_columns = 2;
  expected.join_gap = 10;
  expected.transparent = true;
  expected.size_in_pixels = true;
  expected.fit_height = 800;
  EXPECT_TRUE(DomainOutputSettings::GetOptions() == expected);
  // The new entries follow the ones the file had.
  const std::string file = testsupport::ReadWholeFile(path_);
  EXPECT_LT(file.find("<jpeg-quality>"), file.find("<output-color>1</output-color>")) << file;
  // The trimmed height is written as a plain number.
  EXPECT_NE(file.find("<fit-height>800</fit-height>"), std::string::npos) << file;

  // Read back after a restart, shown again, and Reset shows the defaults.
  DomainOutputSettings::SetOptions(DomainOutputOptions());
  DomainConfig restarted(wxString::FromUTF8(path_));
  EXPECT_TRUE(DomainOutputSettings::GetOptions() == expected);
  RunPreferences([&](PreferenceDialog* dialog) {
    EXPECT_EQ(choice(dialog, "output-color")->GetSelection(), 1);
    EXPECT_EQ(choice(dialog, "output-pages")->GetSelection(), 2);
    EXPECT_EQ(Text(dialog, "join-columns"), "2");
    EXPECT_EQ(Text(dialog, "fit-width"), "");
    EXPECT_EQ(Text(dialog, "fit-height"), "800");
    EXPECT_TRUE(dynamic_cast<wxRadioButton*>(window(dialog, "size-in-pixels"))->GetValue());
    // Reset brings back the first choices, the resolution radio and an unticked transparency box.
    Click(dialog->FindWindow(PreferenceDialog::kResetId));
    EXPECT_EQ(choice(dialog, "output-color")->GetSelection(), 0);
    EXPECT_EQ(choice(dialog, "output-pages")->GetSelection(), 0);
    EXPECT_TRUE(dynamic_cast<wxRadioButton*>(window(dialog, "size-by-resolution"))->GetValue());
    EXPECT_FALSE(dynamic_cast<wxCheckBox*>(window(dialog, "transparent-background"))->GetValue());
    dialog->Close();
  });
  // Leaves the global options at their defaults for later tests.
  DomainOutputSettings::SetOptions(DomainOutputOptions());
}

TEST_F(PreferencesTest, TheNextUpdateCheckGoesThroughTheSavedProxy) {
  // Sets up a local proxy and a local HTTP server that serves the update reply. The option file
  // points the update URL at that server, and loading it makes the next check use it.
  testsupport::TestProxy proxy;
  ASSERT_TRUE(proxy.IsRunning()) << proxy.Error();
  testsupport::HttpTestServer server;
  testsupport::HttpReply reply;
  reply.body = "<products><product name=\"Corvane Tarnly\" version=\"2.1.8\"/></products>";
  server.Route("/tarnly-update.xml", reply);
  const std::string option_file = scratch_ + "/option.cfg";
  testsupport::WriteWholeFile(option_file, "<setting><url><update>" + server.Url("/tarnly") +
                                               "</update></url></setting>");
  ASSERT_TRUE(DomainOption().Load(wxString::FromUTF8(option_file)));

  // Saves the proxy through the dialog, using the port the test proxy listens on.
  RunPreferences([&proxy](PreferenceDialog* dialog) {
    Type(Field(dialog, "proxy-address"), "127.0.0.1");
    Type(Field(dialog, "proxy-port"), std::to_string(proxy.Port()));
    Click(dialog->FindWindow(PreferenceDialog::kSaveId));
  });

  // Showing the progress dialog starts the update check. Its status text then reports the version
  // from the server's reply.
  auto* update = new CjxProgressDialog;
  ASSERT_TRUE(update->Create(nullptr, wxID_ANY, "Check for Update", wxDefaultPosition, wxSize(420, 170)));
  update->Show(true);
  EXPECT_TRUE(LoopUntil([update] { return !update->IsCheckRunning(); }));
  EXPECT_EQ(update->GetStatusText(), "This version of Corvane Tarnly (2.1.8)");
  update->Destroy();
  // A CONNECT line for the server's port in the proxy's log shows that the check went through the
  // saved proxy.
  const std::string log = proxy.Log();
  EXPECT_NE(log.find("CONNECT 127.0.0.1:" + std::to_string(server.Port())), std::string::npos) << log;
}

// Captures both dialog pages with a stored address and typed, masked credentials. Any layout
// problem found is reported as a failure before each picture is saved.
TEST_F(PreferencesTest, ReviewPicture) {
  Store("proxy.example", "3128");
  RunPreferences([](PreferenceDialog* dialog) {
    Type(Field(dialog, "proxy-user"), "alice");
    Type(Field(dialog, "proxy-password"), "s3cret");
    // Clicking the Save button's parent rather than the button itself leaves the dialog open for
    // the pictures.
    Click(dialog->FindWindow(PreferenceDialog::kSaveId) ->GetParent());  // focus off the fields
    dialogtest::Settle(200);
    for (const std::string& problem : dialogtest::LayoutProblems(dialog)) ADD_FAILURE() << problem;
    dialogtest::SaveReviewPicture(screencap::CaptureClientArea(dialog), "preferences.png");
    // The output page is checked and captured the same way.
    dialog->GetPageContainer()->SetSelection(1);
    dialogtest::Settle(200);
    for (const std::string& problem : dialogtest::LayoutProblems(dialog)) ADD_FAILURE() << problem;
    dialogtest::SaveReviewPicture(screencap::CaptureClientArea(dialog), "preferences-output.png");
    dialog->Close();
  });
}

}  // namespace
