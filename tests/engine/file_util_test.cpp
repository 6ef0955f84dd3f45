/*
 * Runs the file, path, string and run-log helpers against real files in scratch folders under a
 * temporary home, so each expectation is checked on disk rather than on strings alone. Tests that
 * change the executable path or the log folder put the old one back before they end, because later
 * tests read the same shared settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include <wx/datetime.h>
#include <wx/filefn.h>

#include "common/app_util.h"
#include "common/file_util.h"
#include "common/string_util.h"
#include "support/small_disk.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;

// Sizes are divided by 1024 until they fit, but never past gigabytes: 3 × 1024⁴ bytes gives
// 3072.0GB, and UINT64_MAX gives 2⁶⁴ / 2³⁰ = 17179869184.0GB.
TEST(FileUtil, FormatSizeUsesPowersOf1024AndStaysInGigabytes) {
  const struct {
    std::uint64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0.0B"},
      {1023, "1023.0B"},
      {1024, "1.0KB"},
      {1536, "1.5KB"},
      {1048576, "1.0MB"},
      {5ULL * 1024 * 1024 * 1024, "5.0GB"},
      {3ULL * 1024 * 1024 * 1024 * 1024, "3072.0GB"},
      {UINT64_MAX, "17179869184.0GB"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileUtil::FormatSize(c.bytes), c.text) << c.bytes;
}

TEST(FileUtil, UniqueDirNameSkipsTakenFoldersButNotFiles) {
  const std::string out = testsupport::MakeScratchDir("unique");
  const wxString base = wxString::FromUTF8(out + "/book");
  EXPECT_EQ(FileUtil::UniqueDirName(base), base);
  fs::create_directory(out + "/book");
  fs::create_directory(out + "/book(1)");
  // With book and book(1) both taken, the first free suffix is (2).
  EXPECT_EQ(FileUtil::UniqueDirName(base), base + "(2)");
  // A plain file of the candidate's name does not count as taken.
  testsupport::WriteWholeFile(out + "/book(2)", "x");
  // A plain file named book(2) leaves that name free for a folder.
  EXPECT_EQ(FileUtil::UniqueDirName(base), base + "(2)");
}

TEST(FileUtil, ListFilesWithExtensionMatchesExtensionCaselessAndSkipsFolders) {
  const std::string dir = testsupport::MakeScratchDir("list");
  // Only A.PDF and b.pdf should be listed: c.pdf.txt ends in another extension, noext has none,
  // and .hidden.pdf, which starts with a dot, is left out too.
  for (const char* name : {"A.PDF", "b.pdf", "c.pdf.txt", "noext", ".hidden.pdf"})
    testsupport::WriteWholeFile(dir + "/" + name, "x");
  // A folder whose name ends in .pdf must be skipped.
  fs::create_directory(dir + "/d.pdf");
  wxArrayString files;
  // The seeded entry shows that found files are appended and the array is not cleared.
  files.Add("already there");
  FileUtil::ListFilesWithExtension(wxString::FromUTF8(dir), files, "*.pdf");
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0], "already there");
  std::vector<wxString> found(files.begin() + 1, files.end());
  // The files are sorted first, because the test does not rely on the order they are listed in.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found[0], wxString::FromUTF8(dir + "/A.PDF"));
  EXPECT_EQ(found[1], wxString::FromUTF8(dir + "/b.pdf"));

  wxArrayString none;
  // A folder that does not exist adds nothing and does not fail.
  FileUtil::ListFilesWithExtension(wxString::FromUTF8(dir + "/missing"), none, "*.pdf");
  EXPECT_TRUE(none.empty());
}

TEST(FileUtil, PathExistsMakeDirAndCompareInts) {
  const std::string dir = testsupport::MakeScratchDir("paths");
  const wxString sub = wxString::FromUTF8(dir + "/sub");
  EXPECT_FALSE(FileUtil::PathExists(sub));
  FileUtil::MakeDir(sub);
  // Making a folder that already exists has no visible effect.
  FileUtil::MakeDir(sub);  // existing: silent
  EXPECT_TRUE(FileUtil::PathExists(sub));
  // MakeDir does not create missing parents, so not even the first missing level appears.
  FileUtil::MakeDir(wxString::FromUTF8(dir + "/no/such/parent"));
  EXPECT_FALSE(FileUtil::PathExists(wxString::FromUTF8(dir + "/no")));

  int values[] = {5, 1, 3};
  // CompareInts takes pointers, so it fits straight into a qsort comparator.
  std::qsort(values, 3, sizeof(int), [](const void* a, const void* b) {
    return FileUtil::CompareInts(static_cast<const int*>(a), static_cast<const int*>(b));
  });
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[1], 3);
  EXPECT_EQ(values[2], 5);
  EXPECT_EQ(FileUtil::FileNameOf("/a/b/report.pdf"), "report.pdf");
  // A path that ends in a slash has an empty file name.
  EXPECT_EQ(FileUtil::FileNameOf("/a/b/"), "");
}

TEST(FileUtil, WriteFileAtomicallyReplacesWholeAndLeavesNoTemporary) {
  const std::string dir = testsupport::MakeScratchDir("atomic");
  const std::string path = dir + "/settings.cfg";
  testsupport::WriteWholeFile(path, "old contents that are longer");
  // The new text is shorter than the old, so any leftover tail would show up in the read-back.
  ASSERT_TRUE(FileUtil::WriteFileAtomically(wxString::FromUTF8(path), "new"));
  EXPECT_EQ(testsupport::ReadWholeFile(path), "new");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  // A folder that cannot be written keeps the old file and reports failure.
  EXPECT_FALSE(FileUtil::WriteFileAtomically(wxString::FromUTF8(dir + "/missing/x.cfg"), "y"));
}

TEST(AppUtil, ExecutablePathGivesProgramAndInstallationFolders) {
  // Backslashes become forward slashes and the program name is dropped; a bare name with no
  // separator gives an empty folder.
  EXPECT_EQ(AppUtil::ExeDirFromPath("C:\\Apps\\Prog\\bin\\prog.exe"), "C:/Apps/Prog/bin");
  EXPECT_EQ(AppUtil::ExeDirFromPath("prog"), "");
  // The staged path is saved and restored, so later tests still see it.
  const wxString staged = AppUtil::GetExecutablePath();
  AppUtil::SetExecutablePath("/opt/corvane/bin/tarnly");
  EXPECT_EQ(AppUtil::GetExeDir(), "/opt/corvane/bin");
  // The installation folder is the parent of the program folder, and the option and face files sit
  // under it.
  EXPECT_EQ(AppUtil::GetInstallDir(), "/opt/corvane");
  EXPECT_EQ(AppUtil::GetOptionFile(), "/opt/corvane/option.cfg");
  EXPECT_EQ(AppUtil::GetFaceFile(), "/opt/corvane/Themes/face.xml");
  AppUtil::SetExecutablePath(staged);
}

TEST(AppUtil, UserFoldersLiveUnderTheDocumentsFolderAndAreCreated) {
  const wxString home = wxString::FromUTF8(testsupport::TemporaryHome());
  EXPECT_EQ(AppUtil::GetProductName(), "Corvane Tarnly");
  const wxString data = AppUtil::GetUserDataDir();
  EXPECT_EQ(data, home + "/Corvane files/Corvane Tarnly");
  EXPECT_TRUE(wxDirExists(data));
  // A second call gives the same folder back, now that it exists.
  EXPECT_EQ(AppUtil::GetUserDataDir(), data);
  const wxString output = AppUtil::GetDefaultOutputDir();
  EXPECT_EQ(output, home + "/Corvane/Corvane Tarnly");
  EXPECT_TRUE(wxDirExists(output));
  EXPECT_TRUE(AppUtil::GetSettingsFile().EndsWith("/QUENTA_VOSK.cfg"));
  EXPECT_TRUE(AppUtil::GetLanguageFile().EndsWith("/language.txt"));
}

TEST(StringUtil, BuildYearIsTheLastWordOfTheBuildDate) {
  EXPECT_EQ(StringUtil::YearOfDate("May 14 2014"), "2014");
  const std::string year = StringUtil::GetBuildYear();
  ASSERT_EQ(year.size(), 4u);
  EXPECT_GE(std::atoi(year.c_str()), 2024);
}

TEST(RunLog, LinesGoToTodaysFileInUtf8WithTheTime) {
  const wxString log_file = FileUtil::GetLogFile();
  // The log file is named after the local date as YYYYMMDD.
  wxString day = wxDateTime::Now().Format("%Y%m%d");
  EXPECT_EQ(log_file, AppUtil::GetUserDataDir() + "/Log/" + day + ".log");
  const std::string path = log_file.utf8_string();
  // Removing the file makes the first write below responsible for creating it.
  std::remove(path.c_str());

  FileUtil::WriteLogLine("Begin [] [0]\n");
  ASSERT_TRUE(fs::exists(path)) << "the first line of a day creates the file";
  FileUtil::WriteLogLine(wxString::FromUTF8("/tmp/Été 文件.pdf [/out/x] [7]\n"));
  const std::string contents = testsupport::ReadWholeFile(path);
  const size_t second_line = contents.find('\n') + 1;
  // Each record starts with "# " and an HH:MM:SS time, which puts colons at offsets 4 and 7 and
  // the text after a space at offset 10.
  EXPECT_EQ(contents.substr(0, 2), "# ");
  EXPECT_EQ(contents[4], ':');
  EXPECT_EQ(contents[7], ':');
  EXPECT_EQ(contents.substr(10, second_line - 10), " Begin [] [0]\n");
  // Non-ASCII names are written as their UTF-8 bytes, unchanged.
  EXPECT_NE(contents.find(u8"/tmp/Été 文件.pdf [/out/x] [7]\n", second_line), std::string::npos);
}

// A record stays one line: whatever a file name holds is written out.
TEST(RunLog, ControlCharactersAreWrittenOutSoEveryRecordIsOneLine) {
  const struct {
    std::string text;
    std::string logged;
  } cases[] = {
      {"a\nb", "a\\nb"},
      {"a\rb", "a\\rb"},
      {"a\tb", "a\\tb"},
      {"back\\slash", "back\\\\slash"},  // so that "\n" in a name stays told apart
      {std::string("\x01\x1f\x7f", 3), "\\x01\\x1F\\x7F"},
      {u8"\u0085\u2028\u2029", "\\u0085\\u2028\\u2029"},
      {u8"/tmp/Été 文件 [x].pdf", u8"/tmp/Été 文件 [x].pdf"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StringUtil::EscapeControlCharacters(wxString::FromUTF8(c.text)).utf8_string(), c.logged) << c.logged;

  const std::string path = FileUtil::GetLogFile().utf8_string();
  const size_t start = testsupport::ReadWholeFile(path).size();
  // The embedded newline and the fake record inside it must not start a second record; only the
  // final newline ends the line.
  ASSERT_TRUE(FileUtil::WriteLogLine("evil\n# 12:00:00 Finish [] [0]\n"));
  const std::string added = testsupport::ReadWholeFile(path).substr(start);
  EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 1) << added;
  // Offset 11 skips the "# HH:MM:SS " prefix of the new record.
  EXPECT_EQ(added.substr(11), "evil\\n# 12:00:00 Finish [] [0]\n");
}

// On a full disk a line is dropped whole, not cut: nothing is left of it
// that the next line would join.
TEST(RunLog, AFullDiskDropsTheWholeLineAndSaysWhy) {
  testsupport::SmallDisk disk(64);
  // Without a small disk to mount, the test is skipped rather than failed.
  if (!disk.IsMounted()) GTEST_SKIP() << disk.Error();
  FileUtil::GetLogFile();  // makes the log folder
  const std::string log_dir = AppUtil::GetLogDir().utf8_string();
  const std::string aside = log_dir + ".aside";
  // The log folder is moved aside and replaced by a link to the small disk, so the log file lands
  // there.
  fs::rename(log_dir, aside);
  fs::create_directory_symlink(disk.Folder(), log_dir);
  const std::string path = FileUtil::GetLogFile().utf8_string();

  // 11 + 3988 + 1 bytes: the next line starts 96 bytes before a page ends.
  ASSERT_TRUE(FileUtil::WriteLogLine(std::string(3988, 'x') + "\n"));
  // An 11-byte prefix, 3988 x's and a newline add up to 4000 bytes.
  ASSERT_EQ(fs::file_size(path), 4000u);
  disk.Fill();
  int error = 0;
  // The optional error output receives ENOSPC when the write fails.
  EXPECT_FALSE(FileUtil::WriteLogLine(std::string(200, 'y') + "\n", &error));
  EXPECT_EQ(error, ENOSPC);
  EXPECT_EQ(fs::file_size(path), 4000u) << "no part of the line stays";

  // Removing the link and restoring the real folder leaves later tests with the original log.
  fs::remove(log_dir);
  fs::rename(aside, log_dir);
}
