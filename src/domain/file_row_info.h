// One loaded source file: its path, size, the texts of its file list row
// and whether the loader found a problem with it.
#ifndef TARNLY_DOMAIN_FILE_ROW_INFO_H
#define TARNLY_DOMAIN_FILE_ROW_INFO_H

#include <cstdint>

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

class FileRowInfo : public wxObject {
 public:
  // Row states found while loading; a protected file waits for its
  // password (which then also fills its page texts).  A file whose page
  // tree claims more pages than it holds is readable: its row counts the
  // pages it really holds, and the window says that it is damaged.
  enum State { kReady = 0, kEmptyFile = 1, kUnreadable = 3, kNeedsPassword = 4, kDamagedPageTree = 5 };
  // Why a file cannot join the list, kept as data so that it can be put
  // into words in the interface's language (DomainFailureWords).
  enum Problem {
    kNoProblem = 0,
    kNotPdf,          // not a PDF (by its contents, or by its name)
    kDamaged,         // a PDF that cannot be read
    kEmpty,           // a file of 0 bytes
    kFolder,          // a folder where a file was expected
    kEmptyFolder,     // a folder holding no file to load
    kCannotRead,      // opening it failed; the system error says why
    kNoPages,         // a PDF without a single page
    kWrongPassword,   // the password asked for was not right
    kNoPassword,      // the password was not given
    kInternalFailure  // out of memory or another failure of the reader
  };

  FileRowInfo() = default;
  explicit FileRowInfo(const wxString& path);
  FileRowInfo(const FileRowInfo& other) = default;
  FileRowInfo& operator=(const FileRowInfo& other) = default;

  int GetState() const { return state_; }
  void SetState(int state) { state_ = state; }
  // Whether the row joins the list although its state is not ready.
  bool GetAdd() const { return add_; }
  void SetAdd(bool add) { add_ = add; }
  const wxString& GetPath() const { return path_; }
  void SetPath(const wxString& path) { path_ = path; }
  std::uint64_t GetSize() const { return size_; }
  void SetSize(std::uint64_t size) { size_ = size; }

  int GetProblem() const { return problem_; }
  // errno behind kCannotRead (0 when not known).
  int GetSystemError() const { return system_error_; }
  void SetProblem(int problem, int system_error = 0) {
    problem_ = problem;
    system_error_ = system_error;
  }

  // One text per file list column, in column order.
  const wxArrayString& GetTexts() const { return texts_; }
  wxArrayString& GetTexts() { return texts_; }
  void SetTexts(const wxArrayString& texts) { texts_ = texts; }
  // The text of `column`, empty when the row has no such column.
  wxString GetText(size_t column) const;

 private:
  int state_ = kReady;
  bool add_ = true;
  wxString path_;
  std::uint64_t size_ = 0;
  int problem_ = kNoProblem;
  int system_error_ = 0;
  wxArrayString texts_;

  wxDECLARE_DYNAMIC_CLASS(FileRowInfo);
};

#endif
