/*
 * Tests how DomainConfig reads, repairs and writes the XML settings file, and how it fills the
 * process-wide option stores DomainOptionValues and DomainOutputSettings. Each test gets its own
 * scratch folder and path from the fixture. Constructing a DomainConfig reads the file, or writes
 * a default one, and loads the stores. Destroying it, or calling StoreProxy or
 * StoreOutputSettings, writes the file back. Problems met on the way are queued and handed out one
 * at a time by TakeUntoldProblem. Because the stores outlive each DomainConfig, several tests put
 * back the values they change.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "common/app_util.h"
#include "domain/domain_config.h"
#include "domain/domain_output_settings.h"
#include "domain/domain_option_values.h"
#include "support/small_disk.h"
#include "support/temp_home.h"

namespace {

// The exact text a first run writes, and the text that takes a broken file's place. Tests compare
// it byte for byte, so its spacing and entry order matter.
const char kEmptySettings[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<setting>\n"
    "   <last-convert-dir></last-convert-dir>\n"
    "   <last-output-dir></last-output-dir>\n"
    "</setting>\n";

class SettingsFile : public testing::Test {
 protected:
  // The first-run test expects this path to have no file yet, so constructing a DomainConfig on it
  // writes the defaults.
  void SetUp() override {
    dir_ = testsupport::MakeScratchDir("settings");
    path_ = dir_ + "/QUENTA_VOSK.cfg";
  }
  // DomainConfig takes a wxString while the support helpers take std::string, so the path is
  // converted from UTF-8 here.
  wxString Path() const { return wxString::FromUTF8(path_); }
  std::string Contents() const { return testsupport::ReadWholeFile(path_); }

  std::string dir_;
  std::string path_;
};

}  // namespace

TEST_F(SettingsFile, FirstRunWritesEmptyEntriesThenSavesTheOutputFolder) {
  // Allocated on the heap so that delete marks the moment of the save on exit: the file is checked
  // once after construction and again after the destructor.
  auto* config = new DomainConfig(Path());
  EXPECT_EQ(Contents(), kEmptySettings);
  EXPECT_EQ(config->GetLastSourceDir(), "");
  // With no output folder in the file, the application default is used, and that default is what
  // the destructor writes into last-output-dir.
  EXPECT_EQ(DomainOptionValues::Get(OPTION_OUTPUT_DIR), AppUtil::GetDefaultOutputDir());
  EXPECT_EQ(config->GetProxy().type, "HTTP");
  delete config;
  const std::string saved = Contents();
  EXPECT_NE(saved.find("<last-output-dir>" + AppUtil::GetDefaultOutputDir().utf8_string() + "</last-output-dir>"),
            std::string::npos)
      << saved;
  EXPECT_NE(saved.find("<last-convert-dir></last-convert-dir>"), std::string::npos) << saved;
}

// The file lists last-output-dir first, yet its text comes back as the source folder, so the first
// two children are read by position and their tag names are ignored.
TEST_F(SettingsFile, EntriesAreReadByPositionAndAThirdChildSurvives) {
  const std::string other = testsupport::MakeScratchDir("other");
  testsupport::WriteWholeFile(path_,
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<setting>\n"
                              "  <last-output-dir>/src/folder</last-output-dir>\n"
                              "  <last-convert-dir>" + other + "</last-convert-dir>\n"
                              "  <extra keep=\"1\">kept</extra>\n</setting>\n");
  auto* config = new DomainConfig(Path());
  EXPECT_EQ(config->GetLastSourceDir(), "/src/folder");
  EXPECT_EQ(config->GetLastOutputDir(), wxString::FromUTF8(other));
  // The source folder chosen during a run changes the dialogs, not the file.
  config->SetLastSourceDir("/elsewhere");
  const std::string picked = testsupport::MakeScratchDir("picked");
  // A real folder is made because an output folder that does not exist falls back to the default,
  // as a later test shows.
  DomainOptionValues::Set(OPTION_OUTPUT_DIR, wxString::FromUTF8(picked));
  delete config;
  const std::string saved = Contents();
  EXPECT_NE(saved.find(">/src/folder<"), std::string::npos) << saved;
  EXPECT_NE(saved.find(">" + picked + "<"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<extra keep=\"1\">kept</extra>"), std::string::npos) << saved;
}

// Each broken file gives way to the default file, is kept beside it (the
// second as "(1)", never over the first), and is told about once.
TEST_F(SettingsFile, UnreadableFilesAreKeptBesideTheNewOneAndToldOnce) {
  // Halving this text gives XML cut off in the middle, which is the truncated case.
  const std::string good_start =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<setting>\n   <last-convert-dir>/s</last-convert-dir>\n"
      "   <last-output-dir>/o</last-output-dir>\n   <proxy-address>proxy.example</proxy-address>\n</setting>\n";
  const struct {
    const char* name;
    std::string contents;  // empty name: a folder stands there
  } cases[] = {
      {"empty", ""},
      {"truncated", good_start.substr(0, good_start.size() / 2)},
      {"garbage", "not xml at all"},
      {"binary", std::string("\x00\xff\xfe\x01<setting>", 13)},
      {"another document", "<html><body><p>x</p><p>y</p></body></html>"},
      {"one entry", "<setting><one/></setting>"},
      {"not UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><setting><a>\xff\xfe</a><b/></setting>"},
      {"a folder", ""},
  };
  std::vector<std::string> kept_names;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A directory at the config path cannot be read as a file, so it has to be moved aside like
    // the broken files.
    const bool folder = std::string(c.name) == "a folder";
    // Each pass leaves a freshly written default file at the path. Removing it lets the next
    // broken content, or the directory, stand there instead.
    std::filesystem::remove(path_);
    if (folder)
      std::filesystem::create_directory(path_);
    else
      testsupport::WriteWholeFile(path_, c.contents);
    DomainConfig config(Path());
    EXPECT_EQ(config.GetLastSourceDir(), "");
    EXPECT_EQ(config.GetLastOutputDir(), AppUtil::GetDefaultOutputDir());
    EXPECT_EQ(config.GetProxy().address, "");
    EXPECT_EQ(Contents(), kEmptySettings) << "a readable file took its place";

    // The first copy is kept as ".bad", and later ones as ".bad(n)", where n is how many were kept
    // before. The third case, "garbage", therefore lands in ".bad(2)", which is what the check
    // after the loop reads.
    const std::string kept = path_ + ".bad" + (kept_names.empty() ? "" : "(" + std::to_string(kept_names.size()) + ")");
    EXPECT_EQ(config.GetKeptAs(), wxString::FromUTF8(kept));
    if (folder)
      EXPECT_TRUE(std::filesystem::is_directory(kept));
    else
      EXPECT_EQ(testsupport::ReadWholeFile(kept), c.contents) << "kept as it was";
    kept_names.push_back(kept);
    // TakeUntoldProblem removes what it returns, so asking a second time gives kNoProblem.
    EXPECT_EQ(config.TakeUntoldProblem(), DomainConfig::kReset);
    EXPECT_EQ(config.TakeUntoldProblem(), DomainConfig::kNoProblem) << "told once";
    // Puts the process-wide source folder back, so each case starts from the same option state.
    DomainOptionValues::Set(OPTION_SOURCE_DIR, "");
  }
  // No copy was overwritten by a later one.
  EXPECT_EQ(testsupport::ReadWholeFile(path_ + ".bad"), "");
  EXPECT_EQ(testsupport::ReadWholeFile(path_ + ".bad(2)"), "not xml at all");

  // A readable file is not kept and not told about.
  DomainConfig fine(Path());
  EXPECT_EQ(fine.TakeUntoldProblem(), DomainConfig::kNoProblem);
  EXPECT_EQ(fine.GetKeptAs(), "");
}

// A file the user made read-only stays as it is: read, never replaced, its
// mode kept; the user is told once that changes are not saved.
TEST_F(SettingsFile, AReadOnlyFileIsReadButNeverWritten) {
  const std::string other = testsupport::MakeScratchDir("kept-output");
  // The entries are named a and b, not their usual tags, which shows again that only position
  // counts. The jpeg-quality entry goes into DomainOutputSettings.
  const std::string original = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<setting><a>/src</a><b>" + other +
                               "</b><proxy-address>proxy.example</proxy-address><jpeg-quality>55</jpeg-quality>"
                               "</setting>\n";
  testsupport::WriteWholeFile(path_, original);
  ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
  {
    DomainConfig config(Path());
    EXPECT_EQ(config.GetLastOutputDir(), wxString::FromUTF8(other));
    EXPECT_EQ(config.GetProxy().address, "proxy.example");
    EXPECT_EQ(DomainOutputSettings::GetJpegQuality(), 55);
    EXPECT_TRUE(config.IsReadOnly());
    EXPECT_EQ(config.TakeUntoldProblem(), DomainConfig::kReadOnly);
    ProxySettings proxy = config.GetProxy();
    proxy.address = "changed.example";
    // On a read-only file both store calls report failure instead of writing.
    EXPECT_FALSE(config.StoreProxy(proxy));
    EXPECT_FALSE(config.StoreOutputSettings(300, 80));
    EXPECT_EQ(config.TakeUntoldProblem(), DomainConfig::kNoProblem) << "told once, not at every Save";
    // An output folder changed before the destructor is not written either: the contents are
    // compared with the original just below.
    DomainOptionValues::Set(OPTION_OUTPUT_DIR, "/somewhere/else");
  }
  EXPECT_EQ(Contents(), original);
  struct stat info;
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  // Masking with 07777 keeps the permission and special bits and drops the file-type bits that
  // st_mode also holds.
  EXPECT_EQ(info.st_mode & 07777, 0444u);

  // Broken and read-only: left in place too, with both told.
  testsupport::WriteWholeFile(path_ + ".broken", "garbage");
  ASSERT_EQ(chmod((path_ + ".broken").c_str(), 0444), 0);
  {
    // A file that is broken and read-only is not moved aside, so GetKeptAs stays empty. Both
    // problems are queued, reset first and read-only second.
    DomainConfig config(wxString::FromUTF8(path_ + ".broken"));
    EXPECT_EQ(config.GetKeptAs(), "");
    EXPECT_EQ(config.TakeUntoldProblem(), DomainConfig::kReset);
    EXPECT_EQ(config.TakeUntoldProblem(), DomainConfig::kReadOnly);
  }
  EXPECT_EQ(testsupport::ReadWholeFile(path_ + ".broken"), "garbage");
  EXPECT_FALSE(std::filesystem::exists(path_ + ".broken.bad"));
}

TEST_F(SettingsFile, SavingKeepsTheFilesPermissions) {
  testsupport::WriteWholeFile(path_, kEmptySettings);
  ASSERT_EQ(chmod(path_.c_str(), 0600), 0);
  { DomainConfig config(Path()); }
  EXPECT_NE(Contents(), kEmptySettings) << "saved";
  struct stat info;
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// Writes that fail for real (a full disk, a read-only disk) keep the old
// file whole and are told about once.
TEST_F(SettingsFile, AFailedSaveKeepsTheOldFileAndIsToldOnce) {
  // Needs a small disk it can mount. Where mounting is not possible, the test is skipped instead
  // of failing.
  testsupport::SmallDisk disk(256);
  if (!disk.IsMounted()) GTEST_SKIP() << disk.Error();
  const std::string path = disk.Folder() + "/QUENTA_VOSK.cfg";
  testsupport::WriteWholeFile(path, kEmptySettings);
  DomainConfig config(wxString::FromUTF8(path));
  EXPECT_EQ(config.TakeUntoldProblem(), DomainConfig::kNoProblem);
  disk.Fill();
  ProxySettings proxy;
  proxy.address = std::string(200, 'p');
  // With the disk filled, a 200-byte proxy address makes the file grow, so the write fails with
  // ENOSPC and the old file stays byte for byte as it was.
  EXPECT_FALSE(config.StoreProxy(proxy));
  EXPECT_EQ(config.GetSaveError(), ENOSPC);
  EXPECT_EQ(testsupport::ReadWholeFile(path), kEmptySettings) << "the old file is whole";
  EXPECT_EQ(config.TakeUntoldProblem(), DomainConfig::kNotSaved);
  // Frees the space, so that the next failure comes only from the read-only mount and reports
  // EROFS.
  std::remove((disk.Folder() + "/filler").c_str());
  ASSERT_TRUE(disk.SetReadOnly(true));
  EXPECT_FALSE(config.StoreOutputSettings(200, 70));
  EXPECT_EQ(config.GetSaveError(), EROFS);
  // A second failed save is not told again: save failures are reported once per DomainConfig.
  EXPECT_EQ(config.TakeUntoldProblem(), DomainConfig::kNoProblem);
  EXPECT_EQ(testsupport::ReadWholeFile(path), kEmptySettings);
  ASSERT_TRUE(disk.SetReadOnly(false));
}

TEST_F(SettingsFile, AVanishedOutputFolderFallsBackToTheDefault) {
  testsupport::WriteWholeFile(path_,
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<setting><a>/s</a>"
                              "<b>/no/such/folder</b></setting>\n");
  // The missing output folder falls back to the default, while the source folder "/s" is taken as
  // written without being checked.
  DomainConfig config(Path());
  EXPECT_EQ(config.GetLastOutputDir(), AppUtil::GetDefaultOutputDir());
  EXPECT_EQ(DomainOptionValues::Get(OPTION_SOURCE_DIR), "/s");
}

TEST_F(SettingsFile, ProxyAddressAndPortOutliveARunButCredentialsNever) {
  // A file from before proxy entries existed, with a hand-added third child.
  testsupport::WriteWholeFile(path_,
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<setting>\n"
                              "  <last-convert-dir>/src</last-convert-dir>\n  <last-output-dir/>\n"
                              "  <extra>kept</extra>\n</setting>\n");
  // Heap-allocated so the save on exit can be checked apart from the save that StoreProxy makes at
  // once.
  auto* config = new DomainConfig(Path());
  EXPECT_EQ(config->GetProxy().type, "HTTP");
  EXPECT_EQ(config->GetProxy().address, "");
  ProxySettings proxy = config->GetProxy();
  proxy.address = "proxy.example";
  proxy.port = "3128";
  proxy.user = "alice";
  proxy.password = "s3cret";
  // Stored at once, not only at exit.
  EXPECT_TRUE(config->StoreProxy(proxy));
  std::string stored = Contents();
  EXPECT_NE(stored.find("<proxy-address>proxy.example</proxy-address>"), std::string::npos) << stored;
  EXPECT_NE(stored.find("<proxy-port>3128</proxy-port>"), std::string::npos) << stored;
  EXPECT_NE(stored.find("<proxy-type>HTTP</proxy-type>"), std::string::npos) << stored;
  // The credentials stay in memory for the run even though they are kept out of the file.
  EXPECT_EQ(config->GetProxy().user, "alice");
  delete config;

  stored = Contents();
  // After the destructor's save, neither credential appears anywhere in the file.
  for (const char* secret : {"alice", "s3cret"}) EXPECT_EQ(stored.find(secret), std::string::npos) << stored;
  // The two entries keep their places and the extra child stays third.
  const std::size_t source = stored.find("<last-convert-dir>/src<");
  const std::size_t output = stored.find("<last-output-dir>");
  const std::size_t extra = stored.find("<extra>kept</extra>");
  const std::size_t address = stored.find("<proxy-address>");
  ASSERT_NE(extra, std::string::npos) << stored;
  EXPECT_LT(source, output);
  EXPECT_LT(output, extra);
  EXPECT_LT(extra, address);

  DomainConfig again(Path());
  EXPECT_EQ(again.GetLastSourceDir(), "/src");
  EXPECT_EQ(again.GetProxy().address, "proxy.example");
  EXPECT_EQ(again.GetProxy().port, "3128");
  EXPECT_EQ(again.GetProxy().user, "");
  EXPECT_EQ(again.GetProxy().password, "");
}

TEST_F(SettingsFile, OutputSettingsFollowThePositionalEntriesAndBrokenValuesMeanTheDefaults) {
  // Values out of range (resolution 71, quality 101, timeout 0 or 86401) or not numbers give the
  // defaults 150, 90 and 120. Named entries may come in any order, even after an unknown child.
  const struct {
    const char* entries;  // after the two positional ones
    int resolution;
    int quality;
    int page_timeout;
  } cases[] = {{"", 150, 90, 120},
               {"<output-resolution>300</output-resolution><jpeg-quality>75</jpeg-quality>", 300, 75, 120},
               {"<output-resolution>71</output-resolution><jpeg-quality>101</jpeg-quality>", 150, 90, 120},
               {"<output-resolution>abc</output-resolution><jpeg-quality></jpeg-quality>", 150, 90, 120},
               {"<extra/><jpeg-quality>1</jpeg-quality><output-resolution>600</output-resolution>", 600, 1, 120},
               {"<page-timeout>30</page-timeout>", 150, 90, 30},
               {"<page-timeout>0</page-timeout>", 150, 90, 120},
               {"<page-timeout>86401</page-timeout>", 150, 90, 120}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entries);
    testsupport::WriteWholeFile(path_, std::string("<?xml version=\"1.0\"?>\n<setting><last-convert-dir/>"
                                                   "<last-output-dir/>") + c.entries + "</setting>\n");
    DomainConfig config(Path());
    EXPECT_EQ(DomainOutputSettings::GetResolution(), c.resolution);
    EXPECT_EQ(DomainOutputSettings::GetJpegQuality(), c.quality);
    EXPECT_EQ(DomainOutputSettings::GetPageTimeout(), c.page_timeout);
  }
  {
    testsupport::WriteWholeFile(path_, "<?xml version=\"1.0\"?>\n<setting><last-convert-dir/><last-output-dir/>"
                                       "<jpeg-quality>90</jpeg-quality></setting>\n");
    DomainConfig config(Path());
    // The timeout is set in the store before StoreOutputSettings, so it is written too. The file
    // had no page-timeout entry, so it is appended after jpeg-quality.
    DomainOutputSettings::SetPageTimeout(45);
    EXPECT_TRUE(config.StoreOutputSettings(96, 55));
    const std::string stored = Contents();
    EXPECT_LT(stored.find("<last-output-dir"), stored.find("<output-resolution>96</output-resolution>")) << stored;
    EXPECT_NE(stored.find("<jpeg-quality>55</jpeg-quality>"), std::string::npos) << stored;
    // The newest entry joins a file after the older ones.
    EXPECT_LT(stored.find("<jpeg-quality>"), stored.find("<page-timeout>45</page-timeout>")) << stored;
  }
  // Puts the process-wide defaults back before reloading, so the values read afterwards can only
  // have come from the file.
  DomainOutputSettings::Set(150, 90);
  DomainOutputSettings::SetPageTimeout(120);
  DomainConfig restarted(Path());
  EXPECT_EQ(DomainOutputSettings::GetResolution(), 96);
  EXPECT_EQ(DomainOutputSettings::GetJpegQuality(), 55);
  EXPECT_EQ(DomainOutputSettings::GetPageTimeout(), 45);
  // Restores the defaults for the tests that run after this one.
  DomainOutputSettings::Set(150, 90);
  DomainOutputSettings::SetPageTimeout(120);
}

TEST_F(SettingsFile, EmptiedProxyFieldsAreStoredEmpty) {
  {
    DomainConfig config(Path());
    ProxySettings proxy;
    proxy.address = "proxy.example";
    proxy.port = "3128";
    config.StoreProxy(proxy);
    // Storing empty settings after filled ones must overwrite the address and port with empty
    // text. The type still reloads as HTTP.
    config.StoreProxy(ProxySettings());
  }
  DomainConfig reloaded(Path());
  EXPECT_EQ(reloaded.GetProxy().address, "");
  EXPECT_EQ(reloaded.GetProxy().port, "");
  EXPECT_EQ(reloaded.GetProxy().type, "HTTP");
}

// Get on an absent key creates it empty, so Has turns true. GetInt reads leading digits: "12abc"
// gives 12 and an empty value gives 0.
TEST(OptionValues, AbsentKeysReadEmptyAndIntegersAsText) {
  EXPECT_FALSE(DomainOptionValues::Has(77));
  EXPECT_EQ(DomainOptionValues::Get(77), "");
  EXPECT_TRUE(DomainOptionValues::Has(77));
  EXPECT_EQ(DomainOptionValues::GetInt(77), 0);
  DomainOptionValues::SetInt(OPTION_STATUS_COLUMN, 5);
  EXPECT_EQ(DomainOptionValues::Get(OPTION_STATUS_COLUMN), "5");
  DomainOptionValues::Set(78, "12abc");
  EXPECT_EQ(DomainOptionValues::GetInt(78), 12);
}
