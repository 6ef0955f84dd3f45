// The drop target of the file list: hands the dropped names to its list.
#ifndef TARNLY_WINDOW_DND_FILE_H
#define TARNLY_WINDOW_DND_FILE_H

#include <wx/dnd.h>

class SelectWindow;

class DnDFile : public wxFileDropTarget {
 public:
  explicit DnDFile(SelectWindow* owner) : owner_(owner) {}
  bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override;

 private:
  SelectWindow* owner_;  // not owned; it owns this target through its window
};

#endif
