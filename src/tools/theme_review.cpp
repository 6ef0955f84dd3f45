// Lays the theme out for review.  Writes two pictures:
//   theme-review.png  the main window picture with every face rectangle
//                     outlined and named, and every button in its three
//                     states with a caption, as the program composes them;
//   skin-frame.png    a real shaped frame built of panes cut out of the main
//                     window picture, with captions and buttons drawn where
//                     the panes put them, read back from the screen.
// Usage (needs an X display, Xvfb will do):
//   theme_review <staged installation folder> <output folder>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "common/app_util.h"
#include "common/image_util.h"
#include "window/base/face_config.h"
#include "window/base/gtk/screen_grabber.h"
#include "window/base/gtk/window_shape.h"
#include "window/base/zq_piece_window.h"

namespace {

// Application object with nothing to set up; main installs it before wxEntryStart so that wxTheApp
// exists for event pumping and yielding in the frame pass.
class ReviewApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

// Reads a colour out of a face rectangle by taking the low byte of x, y and width as red, green
// and blue. For example x 300, y 128, width 64 gives (44, 128, 64), because 300 & 0xff is 44.
wxColour FaceColour(const char* key) {
  const FaceRect& r = GetFaceRect(key);
  return wxColour(r.x & 0xff, r.y & 0xff, r.width & 0xff);
}

// A bold request always gives wxFONTWEIGHT_BOLD; otherwise the given weight is used. This lets a
// light font be asked for with bold set to false.
wxFont GuiFont(int points, bool bold, wxFontWeight weight = wxFONTWEIGHT_NORMAL) {
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  font.SetPointSize(points);
  font.SetWeight(bold ? wxFONTWEIGHT_BOLD : weight);
  return font;
}

wxBitmap Load(const wxString& entry) { return ImageUtil::LoadThemeBitmap(entry); }

// A word button the way the program composes it: left cap, the middle part
// tiled under the caption, right cap, caption at the cap's edge.
const wxColour kPageColour(250, 251, 252);

// Cuts the picture into left cap, middle strip and right cap. It then builds a new bitmap exactly
// as wide as both caps plus the caption, so the button grows with its text. The right cap's width
// is whatever is left of the picture: a 60 pixel picture with left 10 and middle 4 leaves 46.
wxBitmap ComposeWordButton(const wxBitmap& image, int left, int middle, const wxString& caption,
                           const wxFont& font, const wxColour& colour, int top) {
  // An unloadable picture yields an empty bitmap rather than cutting sub-bitmaps out of nothing.
  if (!image.IsOk()) return wxBitmap();
  const int height = image.GetHeight();
  const int right = image.GetWidth() - left - middle;
  // Cut keeping the see-through corners, drawn over the review page.
  const wxBitmap left_cap = image.GetSubBitmap(wxRect(0, 0, left, height));
  const wxBitmap middle_part = image.GetSubBitmap(wxRect(left, 0, middle, height));
  const wxBitmap right_cap = image.GetSubBitmap(wxRect(left + middle, 0, right, height));
  // The caption has to be measured before the real bitmap can be sized, and text can only be
  // measured through a DC. A throwaway 8x8 bitmap is selected into a DC just for that.
  wxBitmap result(8, 8);
  int text_width = 0;
  {
    wxMemoryDC measure(result);
    measure.SetFont(font);
    text_width = measure.GetTextExtent(caption).x;
  }
  // Replacing result here drops the 8x8 measuring bitmap; the measuring DC has already left scope,
  // so the bitmap is no longer selected into it.
  result = wxBitmap(left + text_width + right, height);
  wxMemoryDC dc(result);
  // The page colour is the ground, so the see-through corners of the caps blend into the review
  // page rather than showing black.
  dc.SetBackground(wxBrush(kPageColour));
  dc.Clear();
  dc.DrawBitmap(left_cap, 0, 0, true);
  // Tiles are laid in middle-wide steps while x is below the text width, so the last tile can run
  // past it. With text 25 and middle 4, tiles land at 0 to 24 and reach 28. The right cap is drawn
  // afterwards and covers the overrun.
  for (int x = 0; x < text_width; x += middle)
    dc.DrawBitmap(middle_part, left + x, 0, true);
  dc.DrawBitmap(right_cap, left + text_width, 0, true);
  dc.SetFont(font);
  dc.SetTextForeground(colour);
  // The caption starts exactly at the left cap's edge. Its top comes from the caller's face value,
  // so vertical placement is theme-driven.
  dc.DrawText(caption, left, top);
  // Deselects the bitmap so the returned copy is no longer held by the DC.
  dc.SelectObject(wxNullBitmap);
  return result;
}

struct ToolButton {
  const char* name;
  const char* caption;
};
// Tool buttons shown both on the review sheet and in the frame's toolbar pane. Each name forms the
// face key and the image file names.
const ToolButton kToolButtons[] = {
    {"add-file", "Add File"}, {"add-folder", "Add Folder"}, {"delete", "Delete"},
    {"clear-all", "Clear All"}};
// Order of the three picture states; the review rows and the column caption both follow it.
const char* const kStates[] = {"normal", "current", "pressed"};

// Face layout for a tool button: the image key's x is the left cap width and its width is the
// middle strip. The toolbar font rectangle gives point size in height and bold when x is non-zero.
// The offsety entry's y gives the caption top.
wxBitmap ToolButtonPicture(const ToolButton& button, const char* state) {
  const wxString key = wxString("/face/toolbar/") + button.name + "-image";
  const FaceRect& slices = GetFaceRect(key);
  const FaceRect& font = GetFaceRect("/face/toolbar/font");
  return ComposeWordButton(
      Load(wxString::Format("image/toolbar/%s-%s.png", button.name, state)), slices.x,
      slices.width, button.caption, GuiFont(font.height, font.x != 0),
      FaceColour((key + "/textcolour").utf8_string().c_str()),
      GetFaceRect(key + "/offsety").y);
}

// Only the kind "big" takes the start-font size; any other kind uses the output description font.
// The crop rectangle's y doubles as the caption top.
wxBitmap BaseButtonPicture(const char* kind, const char* state, const wxString& caption) {
  const wxString key = wxString("/face/base-button/") + kind + "-button-crop";
  const FaceRect& slices = GetFaceRect(key);
  const int points = wxString(kind) == "big"
                         ? GetFaceRect("/face/outputwindow/start-font").height
                         : GetFaceRect("/face/outputwindow/output-description-font").height;
  return ComposeWordButton(Load(wxString::Format("image/base/%s-%s.png", kind, state)),
                           slices.x, slices.width, caption, GuiFont(points, true),
                           FaceColour((key + "/textcolour").utf8_string().c_str()), slices.y);
}

// ---------------------------------------------------------------------------
// theme-review.png

void DrawLabel(wxDC& dc, const wxString& text, int x, int y) {
  dc.SetFont(GuiFont(9, false));
  dc.SetTextForeground(wxColour(60, 70, 90));
  dc.DrawText(text, x, y);
}

// Draws the dashed outline, then a filled tab in the top-left corner sized to the name plus 6 by 2
// pixels. The name goes on it in white, inset 3 by 1.
void OutlineRect(wxDC& dc, const wxRect& rect, const wxColour& colour, const wxString& name) {
  dc.SetPen(wxPen(colour, 2, wxPENSTYLE_SHORT_DASH));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(rect);
  dc.SetFont(GuiFont(8, true));
  const wxSize text = dc.GetTextExtent(name);
  dc.SetBrush(wxBrush(colour));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(rect.x, rect.y, text.x + 6, text.y + 2);
  dc.SetTextForeground(*wxWHITE);
  dc.DrawText(name, rect.x + 3, rect.y + 1);
}

// Rectangles come from the face file in picture coordinates. Nested ones (preview, control-region,
// guide) are offset by their parent's origin, and every one is finally shifted by at, where the
// picture sits on the page.
void DrawPieceOutlines(wxDC& dc, const wxPoint& at, const wxSize& screen) {
  struct Piece {
    const char* name;
    wxRect rect;
    wxColour colour;
  };
  const FaceRect& title = GetFaceRect("/face/titlebar");
  const FaceRect& menu = GetFaceRect("/face/menubar");
  const FaceRect& tool = GetFaceRect("/face/toolbar");
  const FaceRect& output = GetFaceRect("/face/outputwindow");
  const FaceRect& preview = GetFaceRect("/face/preview-window");
  const FaceRect& range = GetFaceRect("/face/pagerange-window");
  const FaceRect& list = GetFaceRect("/face/selectwidow");
  const FaceRect& area = GetFaceRect("/face/preview-window/preview");
  const FaceRect& row = GetFaceRect("/face/preview-window/control-region");
  const FaceRect& guide = GetFaceRect("/face/selectwidow/guide");
  // The title bar and output window span the full picture width, and the menu bar runs to the
  // right edge. The control row is the preview width less twice its inset and a fixed 22 high; the
  // guide box is a fixed 200 by 28.
  const Piece pieces[] = {
      {"titlebar", wxRect(0, title.y, screen.x, title.height), wxColour(230, 70, 70)},
      {"menubar", wxRect(menu.x, menu.y, screen.x - menu.x, menu.height), wxColour(240, 150, 30)},
      {"toolbar", wxRect(tool.x, tool.y, tool.width, tool.height), wxColour(200, 160, 0)},
      {"selectwidow", wxRect(list.x, list.y, list.width, list.height), wxColour(40, 170, 90)},
      {"pagerange-window", wxRect(range.x, range.y, range.width, range.height),
       wxColour(150, 80, 210)},
      {"preview-window", wxRect(preview.x, preview.y, preview.width, preview.height),
       wxColour(30, 150, 220)},
      {"preview", wxRect(preview.x + area.x, preview.y + area.y, area.width, area.height),
       wxColour(0, 200, 200)},
      {"control-region", wxRect(preview.x + row.x, preview.y + row.y, preview.width - 2 * row.x, 22),
       wxColour(255, 110, 180)},
      {"guide", wxRect(list.x + guide.x, list.y + guide.y, 200, 28), wxColour(40, 170, 90)},
      {"outputwindow", wxRect(0, output.y, screen.x, screen.y - output.y), wxColour(230, 70, 70)},
  };
  for (const Piece& piece : pieces)
    OutlineRect(dc, wxRect(piece.rect.GetPosition() + at, piece.rect.GetSize()), piece.colour,
                piece.name);
}

// Builds the whole sheet in one memory DC: annotated main picture on the left, button states in a
// column to its right, logo sizes and about box below. Writes it as PNG.
void WriteReview(const wxString& path) {
  const wxBitmap screen = Load("image/screen1.png");
  // The sheet size is fixed rather than taken from the picture, so anything laid out beyond it is
  // cut off.
  const wxSize size(1420, 1060);
  wxBitmap canvas(size);
  wxMemoryDC dc(canvas);
  dc.SetBackground(wxBrush(kPageColour));
  dc.Clear();

  // The 40 pixel top margin leaves room for the label drawn at y 14.
  const wxPoint at(20, 40);
  DrawLabel(dc, "image/screen1.png with the face rectangles", at.x, 14);
  dc.DrawBitmap(screen, at, true);
  DrawPieceOutlines(dc, at, screen.GetSize());

  // Button states, one row per button.
  const int column = at.x + screen.GetWidth() + 40;
  int y = 40;
  DrawLabel(dc, "normal / current / pressed", column, 14);
  for (const ToolButton& button : kToolButtons) {
    int x = column;
    for (const char* state : kStates) {
      const wxBitmap picture = ToolButtonPicture(button, state);
      dc.DrawBitmap(picture, x, y, true);
      x += picture.GetWidth() + 12;
    }
    // Tool button rows are 56 apart, then big base buttons take 52 and small ones 36. Each kind is
    // one row showing its three states.
    y += 56;
  }
  for (const char* kind : {"big", "small"}) {
    int x = column;
    for (const char* state : kStates) {
      const wxBitmap picture =
          BaseButtonPicture(kind, state, wxString(kind) == "big" ? "Start " : "Browse");
      dc.DrawBitmap(picture, x, y, true);
      x += picture.GetWidth() + 12;
    }
    y += wxString(kind) == "big" ? 52 : 36;
  }
  // Window buttons on the header colour, navigation buttons on the card.
  const wxImage screen_image = screen.ConvertToImage();
  // The window buttons are shown on the title bar's own colour, sampled from the picture at (400,
  // 18). Navigation buttons get the preview card colour, sampled 20 right and 100 down from the
  // preview window's corner. Their transparent edges then look as in the program.
  const wxColour header(screen_image.GetRed(400, 18), screen_image.GetGreen(400, 18),
                        screen_image.GetBlue(400, 18));
  const FaceRect& preview = GetFaceRect("/face/preview-window");
  const wxColour card(screen_image.GetRed(preview.x + 20, preview.y + 100),
                      screen_image.GetGreen(preview.x + 20, preview.y + 100),
                      screen_image.GetBlue(preview.x + 20, preview.y + 100));
  struct Row {
    const char* pattern;
    wxColour ground;
  };
  const Row rows[] = {{"image/titlebar/minimize-%s.png", header},
                      {"image/base/close-%s.png", header},
                      {"image/preview/firstpage-%s.png", card},
                      {"image/preview/prev-%s.png", card},
                      {"image/preview/nextpage-%s.png", card},
                      {"image/preview/lastpage-%s.png", card}};
  // Each row gets a backing strip starting 6 left and 5 above the first icon. It is 3 * 48 + 6 =
  // 150 wide and 32 high, covering three 48 pixel slots.
  for (const Row& row : rows) {
    dc.SetBrush(wxBrush(row.ground));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(column - 6, y - 5, 3 * 48 + 6, 32);
    int x = column;
    for (const char* state : kStates) {
      dc.DrawBitmap(Load(wxString::Format(row.pattern, state)), x, y, true);
      x += 48;
    }
    // The label is the pattern's last folder entry without the state: "image/preview/prev-%s.png"
    // becomes "image/preview/prev" and then "prev".
    DrawLabel(dc, wxString(row.pattern).BeforeLast('-').AfterLast('/'), x + 10, y + 2);
    y += 36;
  }

  // The logo at the sizes the program shows it, and the about box.
  const int lower = at.y + screen.GetHeight() + 30;
  DrawLabel(dc, "application/application.png at 128, 80, 32 and 16", at.x, lower);
  const wxImage logo = Load("application/application.png").ConvertToImage();
  int x = at.x;
  // Each size is followed by a 24 pixel gap, so from x 20 the logos start at 20, 172, 276 and 332.
  for (int side : {128, 80, 32, 16}) {
    dc.DrawBitmap(wxBitmap(logo.Scale(side, side, wxIMAGE_QUALITY_HIGH)), x, lower + 24, true);
    x += side + 24;
  }
  // The about box is rebuilt from its background: the close button 4 from the right and 2 from the
  // top, the logo centred at 80, then texts each centred on the box width.
  const wxBitmap about = Load("image/base/background.png");
  const wxPoint box(at.x + 400, lower + 24);
  DrawLabel(dc, "image/base/background.png with its close button, logo, texts, link and Ok button", box.x, lower);
  dc.DrawBitmap(about, box, true);
  const wxBitmap close = Load("image/base/close-normal.png");
  const int close_x = about.GetWidth() - close.GetWidth() - 4;
  dc.DrawBitmap(close, box.x + close_x, box.y + 2, true);
  dc.DrawBitmap(wxBitmap(logo.Scale(80, 80, wxIMAGE_QUALITY_HIGH)),
                box.x + (about.GetWidth() - 80) / 2, box.y + 36, true);
  dc.SetFont(GuiFont(10, true));
  dc.SetTextForeground(*wxWHITE);
  dc.DrawText("About", box.x + 20, box.y + 6);
  dc.SetFont(GuiFont(9, false));
  dc.SetTextForeground(*wxBLACK);
  const wxString version = AppUtil::GetProductName() + " " + AppUtil::GetVersion();
  dc.DrawText(version, box.x + (about.GetWidth() - dc.GetTextExtent(version).x) / 2, box.y + 120);
  const wxString copyright = wxString::FromUTF8("Copyright \xC2\xA9 2025 ") + AppUtil::GetMakerName();
  dc.DrawText(copyright, box.x + (about.GetWidth() - dc.GetTextExtent(copyright).x) / 2, box.y + 150);
  wxFont link_font = GuiFont(9, false);
  link_font.SetUnderlined(true);
  dc.SetFont(link_font);
  dc.SetTextForeground(wxColour(0, 0, 238));
  const wxString link = "http://updates.example.org/tarnly/";
  dc.DrawText(link, box.x + (about.GetWidth() - dc.GetTextExtent(link).x) / 2, box.y + 190);
  dc.SetFont(GuiFont(9, false));
  dc.SetTextForeground(*wxBLACK);
  // The Ok button is the text size plus 16 by 8 of padding, placed 20 pixels in from the box's
  // right and bottom edges. The text is then drawn 8 right and 4 down inside it.
  const wxSize ok_size = dc.GetTextExtent("Ok") + wxSize(16, 8);
  wxRendererNative::Get().DrawPushButton(
      nullptr, dc,
      wxRect(box.x + about.GetWidth() - ok_size.x - 20, box.y + about.GetHeight() - ok_size.y - 20,
             ok_size.x, ok_size.y));
  dc.DrawText("Ok", box.x + about.GetWidth() - ok_size.x - 12,
              box.y + about.GetHeight() - ok_size.y - 16);

  // Deselect before saving so the canvas is not held by the DC while it is written.
  dc.SelectObject(wxNullBitmap);
  canvas.SaveFile(path, wxBITMAP_TYPE_PNG);
}

// ---------------------------------------------------------------------------
// skin-frame.png

// A pane of the review frame: its piece of the picture plus what the real
// pane draws on top, done here with plain drawing.
class ReviewPane : public ZqPieceWindow {
 public:
  // The pane's size is always its background's size. The extras callback runs after the base
  // drawing, so captions and buttons land on top of the cut-out piece.
  ReviewPane(wxWindow* parent, wxBitmap* background, const wxPoint& pos,
             std::function<void(wxDC&)> extras)
      : ZqPieceWindow(parent, background, wxID_ANY, pos, background->GetSize()),
        extras_(std::move(extras)) {}
  void Draw(wxDC& dc) override {
    ZqPieceWindow::Draw(dc);
    if (extras_) extras_(dc);
  }

 private:
  std::function<void(wxDC&)> extras_;
};

// Mark and label are centred in a row as tall as the taller of the two; the label starts 6 pixels
// right of the mark.
void DrawRadio(wxDC& dc, wxWindow* window, const wxString& label, const wxFont& font,
               const wxPoint& at, bool selected) {
  const wxBitmap mark = ImageUtil::MakeRadioBitmap(window, selected);
  dc.SetFont(font);
  const wxSize text = dc.GetTextExtent(label);
  const int height = std::max(text.y, mark.GetHeight());
  dc.DrawBitmap(mark, at.x, at.y + (height - mark.GetHeight()) / 2, true);
  dc.DrawText(label, at.x + mark.GetWidth() + 6, at.y + (height - text.y) / 2);
}

// Uses whatever font the caller set last, so callers select the font first. The text is inset 5
// pixels and centred vertically.
void DrawField(wxDC& dc, const wxRect& rect, const wxString& text) {
  dc.SetPen(wxPen(wxColour(184, 194, 211)));
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(rect);
  dc.SetTextForeground(wxColour(34, 48, 74));
  dc.DrawText(text, rect.x + 5, rect.y + (rect.height - dc.GetTextExtent(text).y) / 2);
}

// The title text's bottom lines up with the bottom of the 16 pixel logo, 26 pixels to its right.
// The close button's face x is added to the pane width, so it counts from the right edge. The
// minimise button, in its current state, sits directly to its left.
void DrawTitleExtras(wxDC& dc, int width) {
  const FaceRect& logo = GetFaceRect("/face/titlebar/logo");
  const wxImage image = Load("application/application.png").ConvertToImage();
  dc.DrawBitmap(wxBitmap(image.Scale(16, 16)), logo.x, logo.y, true);
  dc.SetFont(GuiFont(9, true));
  dc.SetTextForeground(FaceColour("/face/titlebar/textcolour"));
  const wxString title = AppUtil::GetProductName();
  dc.DrawText(title, logo.x + 26, logo.y + 16 - dc.GetTextExtent(title).y);
  const wxBitmap close = Load("image/base/close-normal.png");
  const wxBitmap minimise = Load("image/titlebar/minimize-current.png");
  const int close_x = width + GetFaceRect("/face/titlebar/closebutton").x - close.GetWidth();
  dc.DrawBitmap(close, close_x, logo.y, true);
  dc.DrawBitmap(minimise, close_x - minimise.GetWidth(), logo.y, true);
}

// Menu titles are spaced 16 pixels apart, with Edit shown in the hover colour so both text colours
// appear.
void DrawMenuExtras(wxDC& dc) {
  dc.SetFont(GuiFont(10, false));
  int x = 0;
  for (const char* title : {"File", "Edit", "Help"}) {
    const bool hovered = wxString(title) == "Edit";
    dc.SetTextForeground(FaceColour(hovered ? "/face/menu/text-current-colour"
                                            : "/face/menu/text-normal-colour"));
    dc.DrawText(title, x, 0);
    x += dc.GetTextExtent(title).x + 16;
  }
}

// The layout entry's x is the first button's start and its width is the gap after each button. Add
// Folder shows its hover picture.
void DrawToolExtras(wxDC& dc) {
  const FaceRect& layout = GetFaceRect("/face/toolbar/layout");
  int x = layout.x;
  for (const ToolButton& button : kToolButtons) {
    const bool hovered = wxString(button.name) == "add-folder";
    const wxBitmap picture = ToolButtonPicture(button, hovered ? "current" : "normal");
    dc.DrawBitmap(picture, x, 0, true);
    x += picture.GetWidth() + layout.width;
  }
}

void DrawGuideExtras(wxDC& dc) {
  const FaceRect& guide = GetFaceRect("/face/selectwidow/guide");
  dc.SetTextForeground(FaceColour("/face/selectwidow/guide/text-colour"));
  dc.SetFont(GuiFont(GetFaceRect("/face/selectwidow/guide/title-font").height, true));
  dc.DrawText("Getting Started", guide.x, guide.y);
  const int title_height = dc.GetTextExtent("Getting Started").y;
  dc.SetFont(GuiFont(GetFaceRect("/face/selectwidow/guide/content-font").height, true));
  const int x1 = guide.x + 10;
  const int y1 = guide.y + title_height + 20;
  const wxBitmap add_file = Load("image/toolbar/add-file-normal.png");
  const int cap = GetFaceRect("/face/toolbar/add-file-image").x;
  // The inline add icon is the add-file picture's left cap less its first 4 pixels.
  const wxBitmap add_icon = ImageUtil::CropBitmap(add_file, 4, 0, cap - 4, add_file.GetHeight());
  const wxSize line = dc.GetTextExtent("1.Click");
  dc.DrawText("1.Click", x1, y1);
  dc.DrawBitmap(add_icon, x1 + line.x + 4, y1);
  dc.DrawText("to load file(s).", x1 + line.x + 4 + add_icon.GetWidth() + 4, y1);
  const int y2 = y1 + line.y + 20;
  dc.DrawText("2.Set output format, output folder and page range.", x1, y2);
  const int y3 = y2 + line.y + 20;
  // The start button is scaled to 24 pixels high with its width kept in proportion: a 120 by 48
  // picture becomes 60 by 24.
  const wxImage start = BaseButtonPicture("big", "normal", "Start ").ConvertToImage();
  const wxBitmap start_icon(
      start.Scale(start.GetWidth() * 24 / start.GetHeight(), 24, wxIMAGE_QUALITY_HIGH));
  const int w3 = dc.GetTextExtent("3.Click").x;
  dc.DrawText("3.Click", x1, y3);
  dc.DrawBitmap(start_icon, x1 + w3 + 4, y3);
  dc.DrawText("to start conversion.", x1 + w3 + 4 + start_icon.GetWidth() + 4, y3);
}

// Draws an etched group box by hand. A grey line runs at half the title height, broken for the
// title 20 pixels in, with a white line one pixel below each horizontal. Inside go two radio rows,
// an Ok button, the range field and the help text.
void DrawRangeExtras(wxDC& dc, wxWindow* pane) {
  const wxSize size = pane->GetSize();
  const wxFont title_font = GuiFont(GetFaceRect("/face/pagerange-window/title-font").height, false);
  const wxFont radio_font = GuiFont(GetFaceRect("/face/pagerange-window/radio-font").height, false);
  dc.SetFont(title_font);
  dc.SetTextForeground(*wxBLACK);
  const wxSize title = dc.GetTextExtent("Page Range");
  dc.DrawText("Page Range", 20, 0);
  const int ym = title.y / 2;
  dc.SetPen(*wxGREY_PEN);
  dc.DrawLine(0, ym, 20, ym);
  dc.DrawLine(20 + title.x + 2, ym, size.x - 2, ym);
  dc.DrawLine(0, ym, 0, size.y - 2);
  dc.DrawLine(0, size.y - 2, size.x - 2, size.y - 2);
  dc.SetPen(*wxWHITE_PEN);
  dc.DrawLine(0, ym + 1, 20, ym + 1);
  dc.DrawLine(20 + title.x + 2, ym + 1, size.x - 2, ym + 1);
  dc.DrawLine(0, size.y - 1, size.x - 2, size.y - 1);

  const int ry = title.y + 4;
  dc.SetFont(radio_font);
  // The radio mark's width is needed up front to place the second radio and the field. Current
  // starts 34 pixels after the All mark and label.
  const int mark = ImageUtil::MakeRadioBitmap(pane, false).GetWidth();
  const int all_width = mark + 6 + dc.GetTextExtent("All").x;
  const int radio_height = std::max(dc.GetTextExtent("All").y, mark);
  DrawRadio(dc, pane, "All", radio_font, wxPoint(14, ry), true);
  DrawRadio(dc, pane, "Current", radio_font, wxPoint(all_width + 34, ry), false);
  const int ry2 = ry + radio_height + 4;
  DrawRadio(dc, pane, "Range", radio_font, wxPoint(14, ry2), false);
  const int range_width = mark + 6 + dc.GetTextExtent("Range").x;
  // The Ok button is text width plus 16 wide and 22 high, right-aligned 4 from the pane edge.
  const wxSize ok(dc.GetTextExtent("Ok").x + 16, 22);
  const int ok_x = size.x - 4 - ok.x;
  wxRendererNative::Get().DrawPushButton(pane, dc, wxRect(wxPoint(ok_x, ry2), ok));
  dc.DrawText("Ok", ok_x + 8, ry2 + (22 - dc.GetTextExtent("Ok").y) / 2);
  // The field runs from 20 pixels after the Range label to 4 pixels before the Ok button.
  const int tx = 14 + range_width + 20;
  DrawField(dc, wxRect(tx, ry2, ok_x - 4 - tx, 22), "1,3,4,5-10");
  dc.SetFont(GuiFont(GetFaceRect("/face/pagerange-window/description-font").height, false));
  dc.SetTextForeground(*wxBLACK);
  dc.DrawText("Enter page numbers and/or page ranges\nseparated by commas, for example:\n1,3,4,5-10.",
              14, ry2 + 22 + 4);
}

// Fills the preview area with a placeholder page, then lays out the control row. It holds first
// and previous buttons, a page field, the page count, and next and last buttons, all one gap
// apart.
void DrawPreviewExtras(wxDC& dc, wxWindow* pane) {
  const FaceRect& area = GetFaceRect("/face/preview-window/preview");
  const FaceRect& row = GetFaceRect("/face/preview-window/control-region");
  // A made-up page so the proportions show.
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(area.x, area.y, area.width, area.height);
  dc.SetBrush(wxBrush(wxColour(70, 90, 130)));
  dc.DrawRectangle(area.x + 14, area.y + 16, area.width - 60, 8);
  dc.SetBrush(wxBrush(wxColour(200, 206, 216)));
  // Twelve grey lines, 10 pixels apart, whose widths shorten by 18 pixels in a three-line cycle:
  // full, minus 18, minus 36.
  for (int line = 0; line < 12; ++line)
    dc.DrawRectangle(area.x + 14, area.y + 36 + line * 10, area.width - 28 - (line % 3) * 18, 4);
  dc.SetBrush(wxBrush(wxColour(120, 170, 230)));
  dc.DrawRectangle(area.x + 14, area.y + 164, area.width - 28, 52);

  const int gap = row.width;
  int x = row.x;
  for (const char* name : {"firstpage", "prev"}) {
    const wxBitmap button = Load(wxString::Format("image/preview/%s-normal.png", name));
    dc.DrawBitmap(button, x, row.y, true);
    x += button.GetWidth() + gap;
  }
  dc.SetFont(GuiFont(9, false));
  DrawField(dc, wxRect(x, row.y, 40, 20), "1");
  const int label_x = x + 41;
  dc.SetFont(GuiFont(9, false, wxFONTWEIGHT_LIGHT));
  dc.SetTextForeground(*wxWHITE);
  dc.DrawText("/12", label_x, row.y + 2);
  const wxBitmap next = Load("image/preview/nextpage-current.png");
  // The next button is placed after the width of "/----" rather than "/12", leaving room for a
  // longer page count.
  dc.DrawBitmap(next, label_x + dc.GetTextExtent("/----").x + gap, row.y, true);
  const wxBitmap last = Load("image/preview/lastpage-normal.png");
  // The last page button is right-aligned against the pane edge with one gap to spare.
  dc.DrawBitmap(last, pane->GetSize().x - gap - last.GetWidth(), row.y, true);
}

void DrawOutputExtras(wxDC& dc, wxWindow* pane) {
  const FaceRect& caption = GetFaceRect("/face/outputwindow/statictext");
  const int width = pane->GetSize().x;
  dc.SetFont(GuiFont(9, false));
  // The row spacing below the caption uses the height of a 9 point regular font, measured before
  // the caption font is set.
  const int th = dc.GetTextExtent("Output Folder").y;
  dc.SetFont(GuiFont(GetFaceRect("/face/outputwindow/output-description-font").height, true));
  dc.SetTextForeground(*wxBLACK);
  dc.DrawText("Output Folder", caption.x, caption.y);
  const wxFont radio_font = GuiFont(GetFaceRect("/face/outputwindow/output-description-font").height, false);
  dc.SetFont(radio_font);
  const int mark = ImageUtil::MakeRadioBitmap(pane, false).GetWidth();
  const int radio_height = std::max(dc.GetTextExtent("Customize").y, mark);
  DrawRadio(dc, pane, "Save target file(s) in source folder", radio_font,
            wxPoint(caption.x, caption.y + th + 10), false);
  // The Customize row sits 8 pixels lower than a plain radio-height step would give, because the
  // first radio started 10 below the caption and this adds 18 plus the radio height.
  const int row_y = caption.y + th + 18 + radio_height;
  DrawRadio(dc, pane, "Customize", radio_font, wxPoint(caption.x, row_y), true);
  const int customize_width = mark + 6 + dc.GetTextExtent("Customize").x;

  // From the right: Start 20 pixels from the edge, Open 40 to its left, Browse 10 further left.
  // The folder field fills from the Customize label to 10 short of Browse.
  const wxBitmap start = BaseButtonPicture("big", "normal", "Start ");
  const int start_x = width - 20 - start.GetWidth();
  dc.DrawBitmap(start, start_x, GetFaceRect("/face/outputwindow/start-button").y);
  const wxBitmap open = BaseButtonPicture("small", "normal", "Open");
  const wxBitmap browse = BaseButtonPicture("small", "current", "Browse");
  const int open_x = start_x - open.GetWidth() - 40;
  const int browse_x = open_x - browse.GetWidth() - 10;
  dc.DrawBitmap(open, open_x, row_y);
  dc.DrawBitmap(browse, browse_x, row_y);
  const int field_x = caption.x + customize_width + 10;
  dc.SetFont(GuiFont(9, false));
  DrawField(dc, wxRect(field_x, row_y, browse_x - 10 - field_x,
                       GetFaceRect("/face/outputwindow/textctrl").height),
            "/home/user/Documents/Corvane Tarnly");
}

// Copies the given screen rectangle into an image through the grabber.
wxImage ReadScreen(const wxRect& rect) {
  wxImage image;
  ScreenGrabber::Grab(rect, &image);
  return image;
}

// Each round handles pending events, yields, runs idle handlers and sleeps 10 ms, so 60 rounds
// give the windows about 600 ms to map and paint.
void Pump(int rounds) {
  for (int i = 0; i < rounds; ++i) {
    wxTheApp->ProcessPendingEvents();
    wxYield();
    wxTheApp->ProcessIdle();
    wxMilliSleep(10);
  }
}

// Builds a borderless shaped frame the size of the main picture, with rounded corners of radius
// 11. Panes cut from the same picture are placed at their face positions on a full-picture base
// window. After showing and refreshing, the screen area is grabbed.
void WriteSkinFrame(const wxString& path) {
  const wxBitmap screen = Load("image/screen1.png");
  const int width = screen.GetWidth();
  const int height = screen.GetHeight();
  auto* frame = new wxFrame(nullptr, wxID_ANY, AppUtil::GetProductName(), wxPoint(30, 30),
                            screen.GetSize(), wxBORDER_NONE | wxFRAME_SHAPED);
  WindowShape::SetRoundedRect(frame, 11);
  // The base window gets its own heap copy of the picture.
  auto* base = new ZqPieceWindow(frame, new wxBitmap(screen), 2005, wxPoint(0, 0), screen.GetSize());
  // Each pane's background is a fresh bitmap cut from the picture at the pane's face rectangle, so
  // its position and contents match.
  auto cut = [&](int x, int y, int w, int h) { return ImageUtil::NewCroppedBitmap(screen, x, y, w, h); };

  const FaceRect& title = GetFaceRect("/face/titlebar");
  new ReviewPane(base, cut(0, title.y, width, title.height), wxPoint(0, title.y),
                 [width](wxDC& dc) { DrawTitleExtras(dc, width); });
  const FaceRect& menu = GetFaceRect("/face/menubar");
  new ReviewPane(base, cut(menu.x, menu.y, width - menu.x, menu.height), wxPoint(menu.x, menu.y),
                 [](wxDC& dc) { DrawMenuExtras(dc); });
  const FaceRect& tool = GetFaceRect("/face/toolbar");
  new ReviewPane(base, cut(tool.x, tool.y, tool.width, tool.height), wxPoint(tool.x, tool.y),
                 [](wxDC& dc) { DrawToolExtras(dc); });
  const FaceRect& output = GetFaceRect("/face/outputwindow");
  // The callback captures the pointer variable by reference, since the pane does not exist until
  // the constructor returns. Painting only happens during Pump, after the assignment.
  ReviewPane* output_pane = nullptr;
  output_pane = new ReviewPane(base, cut(0, output.y, width, height - output.y),
                               wxPoint(0, output.y),
                               [&output_pane](wxDC& dc) { DrawOutputExtras(dc, output_pane); });
  const FaceRect& preview = GetFaceRect("/face/preview-window");
  ReviewPane* preview_pane = nullptr;
  preview_pane = new ReviewPane(base, cut(preview.x, preview.y, preview.width, preview.height),
                                wxPoint(preview.x, preview.y),
                                [&preview_pane](wxDC& dc) { DrawPreviewExtras(dc, preview_pane); });
  const FaceRect& range = GetFaceRect("/face/pagerange-window");
  ReviewPane* range_pane = nullptr;
  range_pane = new ReviewPane(base, cut(range.x, range.y, range.width, range.height),
                              wxPoint(range.x, range.y),
                              [&range_pane](wxDC& dc) { DrawRangeExtras(dc, range_pane); });
  const FaceRect& list = GetFaceRect("/face/selectwidow");
  new ReviewPane(base, cut(list.x, list.y, list.width, list.height), wxPoint(list.x, list.y),
                 [](wxDC& dc) { DrawGuideExtras(dc); });

  // Two rounds of pumping with a refresh in between give the shaped frame and all panes time to
  // paint before the grab.
  frame->Show();
  Pump(60);
  frame->Refresh();
  Pump(60);
  // Leave a margin of desktop around the frame so the rounded corners show.
  const wxRect shot(frame->GetPosition() - wxPoint(10, 10), frame->GetSize() + wxSize(20, 20));
  ReadScreen(shot).SaveFile(path, wxBITMAP_TYPE_PNG);
  // Destroy is deferred, so a few more rounds let the frame actually go away before returning.
  frame->Destroy();
  Pump(5);
}

}  // namespace

// Exit code 2 means bad arguments, 1 a display or face failure, 0 both pictures written.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <staged installation folder> <output folder>\n", argv[0]);
    return 2;
  }
  // The app instance must be set before wxEntryStart so that startup uses it.
  wxApp::SetInstance(new ReviewApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  const wxString install = wxString::FromUTF8(argv[1]);
  const wxString out = wxString::FromUTF8(argv[2]);
  // The executable path is set inside the staged folder before the face file is looked up, so
  // AppUtil resolves files from the installation being reviewed.
  AppUtil::SetExecutablePath(install + "/bin/tarnly");
  // Archive and image handlers are registered before the face file or any theme picture is loaded.
  wxFileSystem::AddHandler(new wxArchiveFSHandler);
  wxInitAllImageHandlers();
  if (LoadFace(AppUtil::GetFaceFile()) != 0) {
    std::fprintf(stderr, "no face description under %s\n", argv[1]);
    return 1;
  }
  // The review sheet is written before the frame is built; both read the face rectangles loaded
  // above.
  WriteReview(out + "/theme-review.png");
  WriteSkinFrame(out + "/skin-frame.png");
  // OnExit is called by hand because no main loop runs, then wx is shut down.
  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}
