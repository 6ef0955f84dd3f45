/*
 * Reads and writes the XML settings file behind DomainConfig and pushes its values into the shared
 * option and output settings. Load first decides whether the file is writable, then either
 * replaces a missing or malformed file with the default one, or reads the two positional folders
 * and the named proxy and output entries. Every later write goes through RewriteFile, which parses
 * the file on disk again, restores the positional entries, lets the caller edit the tree and
 * writes the whole document back, so untouched entries keep their place. Problems are recorded as
 * bits and each kind is handed out once by TakeUntoldProblem.
 */
#include "domain/domain_config.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "common/app_util.h"
#include "common/file_util.h"
#include "domain/domain_option_values.h"
#include "domain/domain_output_settings.h"

namespace {

// Counts only element nodes, skipping text and comments; with children text, <a>, text, <b>, index
// 1 gives <b>. Null when there are too few elements.
wxXmlNode* NthElementChild(wxXmlNode* parent, int index) {
  for (wxXmlNode* child = parent->GetChildren(); child != nullptr; child = child->GetNext()) {
    if (child->GetType() != wxXML_ELEMENT_NODE) continue;
    if (index-- == 0) return child;
  }
  return nullptr;
}

int CountElementChildren(wxXmlNode* parent) {
  int count = 0;
  for (wxXmlNode* child = parent->GetChildren(); child != nullptr; child = child->GetNext())
    if (child->GetType() == wxXML_ELEMENT_NODE) ++count;
  return count;
}

// Only the first text or CDATA child is changed, so indentation whitespace is replaced rather than
// duplicated; an element with no such child gets a new text node.
void SetElementText(wxXmlNode* element, const wxString& text) {
  for (wxXmlNode* child = element->GetChildren(); child != nullptr; child = child->GetNext()) {
    if (child->GetType() == wxXML_TEXT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE) {
      child->SetContent(text);
      return;
    }
  }
  element->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxEmptyString, text));
}

// The proxy entries, in the order they are appended to a file without them.
const char* const kProxyTypeEntry = "proxy-type";
const char* const kProxyAddressEntry = "proxy-address";
const char* const kProxyPortEntry = "proxy-port";
const char* const kResolutionEntry = "output-resolution";
const char* const kJpegQualityEntry = "jpeg-quality";
const char* const kColorEntry = "output-color";
const char* const kPagesEntry = "output-pages";
const char* const kJoinColumnsEntry = "join-columns";
const char* const kJoinGapEntry = "join-gap";
const char* const kTransparentEntry = "transparent-background";
const char* const kSizeInPixelsEntry = "size-in-pixels";
const char* const kFitWidthEntry = "fit-width";
const char* const kFitHeightEntry = "fit-height";
const char* const kPageTimeoutEntry = "page-timeout";

// An entry after the two positional ones, found by name; null when absent.
wxXmlNode* FindNamedEntry(wxXmlNode* root, const wxString& name) {
  int index = 0;
  for (wxXmlNode* child = root->GetChildren(); child != nullptr; child = child->GetNext()) {
    if (child->GetType() != wxXML_ELEMENT_NODE) continue;
    // Every element is counted, so the first two are never matched by name; they stay reserved for
    // the positional folders even if named like an entry.
    if (index++ >= 2 && child->GetName() == name) return child;
  }
  return nullptr;
}

void SetNamedEntry(wxXmlNode* root, const wxString& name, const wxString& text) {
  wxXmlNode* entry = FindNamedEntry(root, name);
  if (entry == nullptr) {
    // A missing entry is appended after all existing children, so entries appear in the order they
    // were first written.
    entry = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    root->AddChild(entry);
  }
  SetElementText(entry, text);
}

wxString NamedEntryText(wxXmlNode* root, const wxString& name) {
  wxXmlNode* entry = FindNamedEntry(root, name);
  // An absent entry reads as an empty string; the parsers then fall back to their defaults, and an
  // empty proxy type keeps "HTTP".
  return entry == nullptr ? wxString() : entry->GetNodeContent();
}

// A root that lost its children since start-up gets the positional ones
// back (with fewer than two element children there is nothing after them).
void EnsurePositionalEntries(wxXmlNode* root) {
  // The count is taken again on each pass: a root with no elements gets last-convert-dir and then
  // last-output-dir, and a root with one element gets only last-output-dir.
  while (CountElementChildren(root) < 2)
    root->AddChild(new wxXmlNode(wxXML_ELEMENT_NODE,
                                 CountElementChildren(root) == 0 ? "last-convert-dir" : "last-output-dir"));
}

wxString Number(int value) { return wxString::Format("%d", value); }

void WriteOutputEntries(wxXmlNode* root) {
  // Writes all eleven output entries from the in-memory settings, so callers set
  // DomainOutputSettings before rewriting. Flags are written as 0 or 1.
  SetNamedEntry(root, kResolutionEntry, Number(DomainOutputSettings::GetResolution()));
  SetNamedEntry(root, kJpegQualityEntry, Number(DomainOutputSettings::GetJpegQuality()));
  const DomainOutputOptions options = DomainOutputSettings::GetOptions();
  SetNamedEntry(root, kColorEntry, Number(options.color));
  SetNamedEntry(root, kPagesEntry, Number(options.page_layout));
  SetNamedEntry(root, kJoinColumnsEntry, Number(options.join_columns));
  SetNamedEntry(root, kJoinGapEntry, Number(options.join_gap));
  SetNamedEntry(root, kTransparentEntry, Number(options.transparent ? 1 : 0));
  SetNamedEntry(root, kSizeInPixelsEntry, Number(options.size_in_pixels ? 1 : 0));
  SetNamedEntry(root, kFitWidthEntry, Number(options.fit_width));
  SetNamedEntry(root, kFitHeightEntry, Number(options.fit_height));
  SetNamedEntry(root, kPageTimeoutEntry, Number(DomainOutputSettings::GetPageTimeout()));
}

// The further output options of a settings file; a missing or broken
// value means its default.
DomainOutputOptions ReadOutputOptions(wxXmlNode* root) {
  DomainOutputOptions options;
  auto read = [root](const char* entry, int otherwise) {
    long value = 0;
    wxString text = NamedEntryText(root, entry);
    text.Trim(true).Trim(false);
    // After trimming, only values from 0 to 0x7FFFFFFF are accepted; " 3 " gives 3, while "-1",
    // "abc" or "4294967296" give `otherwise`.
    return text.ToLong(&value) && value >= 0 && value <= 0x7FFFFFFF ? static_cast<int>(value) : otherwise;
  };
  options.color = read(kColorEntry, options.color);
  options.page_layout = read(kPagesEntry, options.page_layout);
  options.join_columns = read(kJoinColumnsEntry, options.join_columns);
  options.join_gap = read(kJoinGapEntry, options.join_gap);
  // The flags and fit sizes fall back to 0, not to the struct's own initial values.
  options.transparent = read(kTransparentEntry, 0) != 0;
  options.size_in_pixels = read(kSizeInPixelsEntry, 0) != 0;
  options.fit_width = read(kFitWidthEntry, 0);
  options.fit_height = read(kFitHeightEntry, 0);
  return DomainOutputSettings::Checked(options);
}

void WriteProxyEntries(wxXmlNode* root, const ProxySettings& proxy) {
  SetNamedEntry(root, kProxyTypeEntry, proxy.type);
  SetNamedEntry(root, kProxyAddressEntry, proxy.address);
  SetNamedEntry(root, kProxyPortEntry, proxy.port);
}

bool ParseSettings(const wxString& path, wxXmlDocument& document) {
  // wxLogNull keeps the toolkit from logging a parse error, so a malformed file only yields false.
  wxLogNull quiet;
  return wxFileName::FileExists(path) && document.Load(path, "UTF-8") && document.GetRoot() != nullptr;
}

// A settings file as this program writes it: XML whose root is <setting>
// with at least the two positional entries.
bool IsSettingsDocument(const wxString& path, wxXmlDocument& document) {
  // Anything other than a <setting> root with two element children counts as unreadable, and Load
  // then replaces it.
  return ParseSettings(path, document) && document.GetRoot()->GetName() == "setting" &&
         CountElementChildren(document.GetRoot()) >= 2;
}

// Names anything (also a dangling link or a folder).
bool NamesSomething(const wxString& path) {
  struct stat info;
  // lstat does not follow a symbolic link, so a dangling link counts as existing and goes down the
  // broken-file path instead of being silently written through.
  return ::lstat(path.fn_str(), &info) == 0;
}

// A file the user made read-only: no write permission bit at all (which
// also holds for the superuser, who could write it anyway), or none for us.
bool IsReadOnlyFile(const wxString& path) {
  struct stat info;
  const wxScopedCharBuffer name = path.fn_str();
  // Only a regular file can be read-only here; a folder or a dangling link returns false.
  if (::stat(name.data(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(name.data(), W_OK) != 0;
}

}  // namespace

DomainConfig*& TheConfig() {
  // Returned by reference so that start-up code can install the object and DeleteTheConfig can
  // clear it.
  static DomainConfig* config = nullptr;
  return config;
}

void DeleteTheConfig() {
  DomainConfig*& config = TheConfig();
  // The delete runs the destructor, which saves the file. Clearing the pointer afterwards makes a
  // second call harmless, since deleting null does nothing.
  delete config;
  config = nullptr;
}

DomainConfig::DomainConfig(const wxString& path) : path_(path) { Load(); }

DomainConfig::~DomainConfig() {
  // The folders are taken back from the option store, where they may have changed since Load,
  // before Save writes them.
  source_dir_ = DomainOptionValues::Get(OPTION_SOURCE_DIR);
  output_dir_ = DomainOptionValues::Get(OPTION_OUTPUT_DIR);
  Save();
}

void DomainConfig::Load() {
  wxXmlDocument document;
  ProxySettings proxy;
  // When the file is unusable these zeros and the default options are passed on unchanged below.
  int resolution = 0;
  int jpeg_quality = 0;
  int page_timeout = 0;
  DomainOutputOptions options;
  const bool exists = NamesSomething(path_);
  read_only_ = exists && IsReadOnlyFile(path_);
  if (read_only_) NoteProblem(kReadOnly);
  // read_only_ is settled first, so a broken read-only file is neither moved aside nor rewritten;
  // it only notes kReset.
  if (!exists || !IsSettingsDocument(path_, document)) {
    // Missing or unreadable: start over with the default file, whose
    // entries are empty; what was there is kept (or left alone).
    if (exists && read_only_) NoteProblem(kReset);
    // KeepBrokenFile may set read_only_, and the next line reads it again, so a file that could
    // not be moved is not overwritten.
    if (exists && !read_only_) KeepBrokenFile();
    if (!read_only_) WriteDefaultFile(true);
    source_dir_.clear();
    output_dir_ = AppUtil::GetDefaultOutputDir();
  } else {
    // Read by position whatever their names; IsSettingsDocument has guaranteed that both exist.
    source_dir_ = NthElementChild(document.GetRoot(), 0)->GetNodeContent();
    output_dir_ = NthElementChild(document.GetRoot(), 1)->GetNodeContent();
    // A missing or empty output folder falls back to the default, while the source folder is kept
    // even if it no longer exists.
    if (output_dir_.empty() || !FileUtil::PathExists(output_dir_)) output_dir_ = AppUtil::GetDefaultOutputDir();
    const wxString type = NamedEntryText(document.GetRoot(), kProxyTypeEntry);
    if (!type.empty()) proxy.type = type;
    proxy.address = NamedEntryText(document.GetRoot(), kProxyAddressEntry);
    proxy.port = NamedEntryText(document.GetRoot(), kProxyPortEntry);
    // A missing or broken value means its default.
    resolution = DomainOutputSettings::ParseResolution(NamedEntryText(document.GetRoot(), kResolutionEntry));
    jpeg_quality = DomainOutputSettings::ParseJpegQuality(NamedEntryText(document.GetRoot(), kJpegQualityEntry));
    page_timeout = DomainOutputSettings::ParsePageTimeout(NamedEntryText(document.GetRoot(), kPageTimeoutEntry));
    options = ReadOutputOptions(document.GetRoot());
  }
  // Both branches end here, so after Load the shared settings always hold either the file's values
  // or the defaults.
  DomainOutputSettings::Set(resolution, jpeg_quality);
  DomainOutputSettings::SetPageTimeout(page_timeout);
  DomainOutputSettings::SetOptions(options);
  SetProxy(proxy);
  DomainOptionValues::Set(OPTION_SOURCE_DIR, source_dir_);
  DomainOptionValues::Set(OPTION_OUTPUT_DIR, output_dir_);
}

void DomainConfig::KeepBrokenFile() {
  NoteProblem(kReset);
  const wxString kept = FileUtil::UniqueFileName(path_, ".bad");
  if (std::rename(path_.fn_str(), kept.fn_str()) == 0) {
    kept_as_ = kept;
    return;
  }
  // It cannot be moved aside, so it must not be replaced either.
  save_error_ = errno;
  read_only_ = true;
}

bool DomainConfig::WriteDefaultFile(bool force) {
  // Without `force`, an existing path counts as success, so RewriteFile only recreates a file that
  // has gone.
  if (!force && FileUtil::PathExists(path_)) return true;
  const std::string contents =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<setting>\n"
      "   <last-convert-dir></last-convert-dir>\n"
      "   <last-output-dir></last-output-dir>\n"
      "</setting>\n";
  return WriteContents(contents);
}

bool DomainConfig::WriteContents(const std::string& contents) {
  // This returns no kNotSaved, because read_only_ was set together with kReadOnly or kReset.
  if (read_only_) return false;
  int error = 0;
  if (FileUtil::WriteFileAtomically(path_, contents, &error)) return true;
  save_error_ = error;
  NoteProblem(kNotSaved);
  return false;
}

// Problem values 1 to 3 become bits 2, 4 and 8; noting the same problem twice changes nothing.
void DomainConfig::NoteProblem(Problem problem) { pending_problems_ |= 1u << problem; }

DomainConfig::Problem DomainConfig::TakeUntoldProblem() {
  // Problems are reported in the order kReset, kReadOnly, kNotSaved. With kReset and kNotSaved
  // pending (0b1010), calls return kReset, then kNotSaved, then kNoProblem.
  for (Problem problem : {kReset, kReadOnly, kNotSaved}) {
    const unsigned bit = 1u << problem;
    if ((pending_problems_ & bit) == 0 || (told_problems_ & bit) != 0) continue;
    told_problems_ |= bit;
    return problem;
  }
  return kNoProblem;
}

template <typename Edit>
bool DomainConfig::RewriteFile(Edit edit) {
  if (read_only_ || !WriteDefaultFile(false)) return false;
  wxXmlDocument document;
  // Any XML root is accepted here, not only <setting>; EnsurePositionalEntries pads whatever root
  // it finds.
  if (!ParseSettings(path_, document)) return false;
  wxXmlNode* root = document.GetRoot();
  EnsurePositionalEntries(root);
  edit(root);
  wxStringOutputStream stream(nullptr, wxConvUTF8);
  // The document is serialised with an indent of 2 into a string, then written out as UTF-8
  // through WriteContents.
  if (!document.Save(stream, 2)) return false;
  return WriteContents(stream.GetString().utf8_string());
}

void DomainConfig::Save() {
  // The proxy is copied once under its mutex, so the file gets a consistent set even if another
  // thread changes it meanwhile.
  const ProxySettings proxy = GetProxy();
  RewriteFile([this, &proxy](wxXmlNode* root) {
    // NthElementChild cannot return null here, because RewriteFile has already ensured two element
    // children.
    SetElementText(NthElementChild(root, 0), source_dir_);
    SetElementText(NthElementChild(root, 1), output_dir_);
    WriteProxyEntries(root, proxy);
    WriteOutputEntries(root);
  });
}

bool DomainConfig::StoreOutputSettings(int resolution, int jpeg_quality, const DomainOutputOptions& options) {
  // The in-memory settings change even when the write fails; the return value reports only the
  // file.
  DomainOutputSettings::Set(resolution, jpeg_quality);
  DomainOutputSettings::SetOptions(options);
  return RewriteFile([](wxXmlNode* root) { WriteOutputEntries(root); });
}

bool DomainConfig::StoreOutputSettings(int resolution, int jpeg_quality) {
  return StoreOutputSettings(resolution, jpeg_quality, DomainOutputSettings::GetOptions());
}

bool DomainConfig::StoreProxy(const ProxySettings& proxy) {
  SetProxy(proxy);
  // Only type, address and port reach the file; user and password stay in memory.
  return RewriteFile([&proxy](wxXmlNode* root) { WriteProxyEntries(root, proxy); });
}

ProxySettings DomainConfig::GetProxy() const {
  // The lock lets another thread read the proxy while the interface changes it.
  std::lock_guard<std::mutex> lock(proxy_mutex_);
  return proxy_;
}

void DomainConfig::SetProxy(const ProxySettings& proxy) {
  std::lock_guard<std::mutex> lock(proxy_mutex_);
  proxy_ = proxy;
}
