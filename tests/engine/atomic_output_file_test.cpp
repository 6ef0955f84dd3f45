// Page images appear under their final names only when complete: written as
// unnamed files (or, where those are refused, under a hidden name) and
// named at the end; a process killed midway leaves nothing behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "domain/service/domain_atomic_output_file.h"
#include "support/patience.h"
#include "support/temp_home.h"
#include "support/test_pdf.h"

// Passed to posix_spawn so that the converter runs with this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Lists only the names directly in the folder, without recursing; directory_iterator throws if the
// folder does not exist.
std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

void WriteText(const std::string& path, const std::string& text) {
  FILE* file = std::fopen(path.c_str(), "wb");
  // In a void helper, ASSERT_NE returns only from this function: a failed open skips the write,
  // but the test still fails.
  ASSERT_NE(file, nullptr) << path;
  std::fputs(text.c_str(), file);
  std::fclose(file);
}

TEST(AtomicOutputFile, NothingShowsBeforeTheCommitAndNothingStaysWithoutIt) {
  // The same checks run first with an unnamed file, then with a hidden name.
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed file" : "hidden name");
    const std::string folder = testsupport::MakeScratchDir("atomic");
    {
      DomainAtomicOutputFile file(folder + "/page-1.png", unnamed);
      ASSERT_TRUE(file.Create());
      EXPECT_EQ(file.IsUnnamed(), unnamed) << "this file system takes unnamed files";
      // Both modes are written through TempPath.
      WriteText(file.TempPath(), "first");
      // An unnamed file has no entry at all; the other only a hidden one.
      for (const std::string& name : NamesIn(folder)) EXPECT_EQ(name.rfind(".tarnly-", 0), 0u) << name;
      // The unnamed file must leave no entry at all, and the hidden-name file exactly one.
      EXPECT_EQ(NamesIn(folder).size(), unnamed ? 0u : 1u);
      // Committed inside the scope, before the object is destroyed.
      ASSERT_TRUE(file.Commit());
    }
    EXPECT_EQ(NamesIn(folder), std::set<std::string>{"page-1.png"});
    EXPECT_EQ(testsupport::ReadWholeFile(folder + "/page-1.png"), "first");

    {
      // A second image of the same name replaces the first.
      DomainAtomicOutputFile file(folder + "/page-1.png", unnamed);
      ASSERT_TRUE(file.Create());
      WriteText(file.TempPath(), "second");
      ASSERT_TRUE(file.Commit());
    }
    EXPECT_EQ(testsupport::ReadWholeFile(folder + "/page-1.png"), "second");

    {
      // Destroyed without Commit, so afterwards the folder must still hold only page-1.png.
      DomainAtomicOutputFile abandoned(folder + "/page-2.png", unnamed);
      ASSERT_TRUE(abandoned.Create());
      WriteText(abandoned.TempPath(), "never named");
    }
    EXPECT_EQ(NamesIn(folder), std::set<std::string>{"page-1.png"});
    // Only the others-read bit is checked.
    EXPECT_EQ(fs::status(folder + "/page-1.png").permissions() & fs::perms::others_read, fs::perms::others_read)
        << "the usual permissions, 0666 less the umask";
  }
}

TEST(AtomicOutputFile, ConverterKilledMidwayLeavesOnlyWholeImages) {
  const std::string converter = testsupport::StageDir() + "/bin/tarnly-convert";
  // Skipped rather than failed when the converter binary is absent.
  if (!fs::exists(converter)) GTEST_SKIP() << "tarnly-convert is not built in this tree";
  const std::string dir = testsupport::MakeScratchDir("killed");
  testsupport::TestPdfOptions options;
  options.page_count = 30;
  // Thirty slow pages leave time to kill the converter while pages are still unwritten.
  options.slow_shapes = 20000;
  ASSERT_TRUE(testsupport::MakeTestPdf(dir + "/slow.pdf", options));
  const std::string out = dir + "/out";

  const std::string pdf = dir + "/slow.pdf";
  // The images are expected in a subfolder named after the PDF, out/slow.
  const char* argv[] = {converter.c_str(), "-q", "-o", out.c_str(), pdf.c_str(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, converter.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  // Killed as soon as the first page is written, while others are being
  // written.
  const auto deadline = std::chrono::steady_clock::now() + testsupport::kPatience;
  bool started = false;
  // Polls every 5 ms, up to kPatience, for the first name to appear in out/slow.
  while (!started && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    started = fs::exists(out + "/slow") && !NamesIn(out + "/slow").empty();
  }
  // SIGKILL gives the converter no chance to clean up, so any partly written file would show in
  // the listing.
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(started) << "the converter wrote nothing";
  // WIFSIGNALED checks that the kill ended the process rather than a normal exit.
  ASSERT_TRUE(WIFSIGNALED(status));

  const std::set<std::string> names = NamesIn(out + "/slow");
  EXPECT_LT(names.size(), 30u) << "killed before the end";
  for (const std::string& name : names) {
    // Every name must have the form of slow-01.png; a hidden temporary name or a partial file
    // under another name fails these checks.
    EXPECT_EQ(name.size(), std::string("slow-01.png").size()) << name;
    EXPECT_EQ(name.rfind("slow-", 0), 0u) << name;
    EXPECT_EQ(fs::path(name).extension(), ".png") << name;
  }
}

}  // namespace
