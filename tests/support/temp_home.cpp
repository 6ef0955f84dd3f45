/*
 * Keeps one temporary HOME for the whole process in a function-local string that stays empty until
 * UseTemporaryHome sets it. Every other helper builds its paths from that string. Removal runs at
 * exit through atexit, or sooner on request, unless TARNLY_KEEP_TEST_HOME is set.
 */
#include "support/temp_home.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {
namespace {

std::string& HomePath() {
  static std::string home;
  return home;
}

void RemoveHome() { RemoveTemporaryHome(); }

}  // namespace

void RemoveTemporaryHome() {
  // Any value of TARNLY_KEEP_TEST_HOME keeps the folder for inspection; removal errors are
  // ignored.
  if (!HomePath().empty() && std::getenv("TARNLY_KEEP_TEST_HOME") == nullptr) {
    std::error_code ignored;
    std::filesystem::remove_all(HomePath(), ignored);
  }
}

void UseTemporaryHome() {
  // A second call keeps the first folder.
  if (!HomePath().empty()) return;
  char pattern[] = "/tmp/tarnly-test-home-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr) std::abort();
  HomePath() = made;
  setenv("HOME", made, 1);
  // With these unset, programs that follow the XDG rules fall back to folders under the new HOME.
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DOCUMENTS_DIR");
  std::atexit(RemoveHome);
}

std::string TemporaryHome() { return HomePath(); }

std::string MakeScratchDir(const std::string& name) {
  static int counter = 0;
  // The counter keeps names unique within the process: the first call with "tls" gives
  // HOME/scratch-1-tls. With HomePath still empty the path would start at the root, so
  // UseTemporaryHome must run first.
  const std::string path = HomePath() + "/scratch-" + std::to_string(++counter) + "-" + name;
  std::filesystem::create_directories(path);
  return path;
}

std::vector<std::string> FilesHolding(const std::string& text, const std::string& except_folder) {
  std::vector<std::string> found;
  std::error_code error;
  // A walk error ends the loop, and the files found so far are returned.
  for (std::filesystem::recursive_directory_iterator it(HomePath(), error), end; !error && it != end;
       it.increment(error)) {
    const std::string path = it->path().string();
    // A plain starts-with test on the path string.
    if (!except_folder.empty() && path.rfind(except_folder, 0) == 0) continue;
    if (!it->is_regular_file()) continue;
    if (ReadWholeFile(path).find(text) != std::string::npos) found.push_back(path);
  }
  return found;
}

std::string ReadWholeFile(const std::string& path) {
  // An unopened file leaves the stream empty, so the result is "".
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteWholeFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
}

std::string StageDir() { return TARNLY_STAGE_DIR; }
std::string StagedExecutablePath() { return StageDir() + "/bin/tarnly"; }

}  // namespace testsupport
