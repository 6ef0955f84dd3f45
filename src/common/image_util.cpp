#include "common/image_util.h"

#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/renderer.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "common/app_util.h"

namespace {

// "file:///.../Themes/default.zip#zip:image/screen1.png"
wxString ThemeEntryLocation(const wxString& name) {
  const wxString archive = AppUtil::GetThemeArchive();
  return wxFileSystem::FileNameToURL(wxFileName(archive)) + "#zip:" + name;
}

double& ThemeScaleOverride() {
  static double scale = 0;
  return scale;
}

// "image/screen1.png" -> "image/screen1@2x.png"
wxString DoubleSizeName(const wxString& name) {
  wxString stem;
  if (name.EndsWith(".png", &stem)) return stem + "@2x.png";
  return name + "@2x";
}

wxImage LoadThemeImage(const wxString& name, wxBitmapType type) {
  wxFileSystem file_system;
  std::unique_ptr<wxFSFile> file(file_system.OpenFile(ThemeEntryLocation(name), wxFS_READ));
  if (!file || !file->GetStream()) return wxImage();
  wxImage image;
  if (!image.LoadFile(*file->GetStream(), type) || !image.IsOk()) return wxImage();
  return image;
}

// Shows the face check message when (x, y, width, height) does not fit
// inside `source`.  Negative x or y are left to the copy, which leaves
// the uncovered part black.
void CheckCropRectangle(const wxBitmap& source, int x, int y, int width, int height) {
  const wxSize size = source.IsOk() ? ImageUtil::LogicalSize(source) : wxSize(0, 0);
  const int max_width = size.x;
  const int max_height = size.y;
  if (max_width >= x + width && max_height >= y + height) return;
  const wxString text = wxString::Format(
      " face config is wrong. x=%d,y=%d,width=%d,height=%d; \nMax width is %d,Max height is "
      "%d.\n(x+width) must <= Max width AND (y+height) must <= Max height",
      x, y, width, height, max_width, max_height);
  wxMessageBox(text, wxMessageBoxCaptionStr, wxOK | wxCENTRE);
}

// The copy itself: black where the source has no pixels or is masked out,
// alpha blended over black, and no mask or alpha left in the result.
wxBitmap CopyRectangle(const wxBitmap& source, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return wxBitmap();
  wxBitmap result;
  result.CreateWithDIPSize(width, height, source.IsOk() ? source.GetScaleFactor() : 1.0);
  if (!result.IsOk()) return wxBitmap();
  wxMemoryDC dc(result);
  dc.SetBackground(*wxBLACK_BRUSH);
  dc.Clear();
  if (source.IsOk()) dc.DrawBitmap(source, -x, -y, true);
  dc.SelectObject(wxNullBitmap);
  return result;
}

}  // namespace

double ImageUtil::GetThemeScale() {
  if (ThemeScaleOverride() > 0) return ThemeScaleOverride();
  // Pictures exist at 1x and 2x: a display of scale 1.5 gets the sharper
  // ones, drawn a little smaller.
  return wxDisplay().GetScaleFactor() >= 1.5 ? 2.0 : 1.0;
}

void ImageUtil::SetThemeScale(double scale) { ThemeScaleOverride() = scale; }

wxSize ImageUtil::LogicalSize(const wxBitmap& bitmap) {
  if (!bitmap.IsOk()) return wxSize(0, 0);
  const double scale = bitmap.GetScaleFactor();
  return wxSize(static_cast<int>(std::lround(bitmap.GetWidth() / scale)),
                static_cast<int>(std::lround(bitmap.GetHeight() / scale)));
}

wxBitmap ImageUtil::ScaledBitmap(const wxImage& image, double scale) {
  if (!image.IsOk()) return wxBitmap();
  return wxBitmap(image, wxBITMAP_SCREEN_DEPTH, scale);
}

wxBitmap ImageUtil::SubBitmap(const wxBitmap& bitmap, const wxRect& rect) {
  if (!bitmap.IsOk() || rect.width <= 0 || rect.height <= 0) return wxBitmap();
  const double scale = bitmap.GetScaleFactor();
  const wxImage image = bitmap.ConvertToImage();
  const wxRect pixels(static_cast<int>(std::lround(rect.x * scale)), static_cast<int>(std::lround(rect.y * scale)),
                      static_cast<int>(std::lround(rect.width * scale)),
                      static_cast<int>(std::lround(rect.height * scale)));
  const wxRect inside = pixels.Intersect(wxRect(image.GetSize()));
  if (inside.width <= 0 || inside.height <= 0) return wxBitmap();
  return ScaledBitmap(image.GetSubImage(inside), scale);
}

wxBitmap ImageUtil::Resized(const wxBitmap& bitmap, const wxSize& size, double scale) {
  if (!bitmap.IsOk() || size.x <= 0 || size.y <= 0) return wxBitmap();
  const int width = static_cast<int>(std::lround(size.x * scale));
  const int height = static_cast<int>(std::lround(size.y * scale));
  wxImage image = bitmap.ConvertToImage();
  if (image.GetWidth() != width || image.GetHeight() != height) {
    image = image.Scale(width, height, wxIMAGE_QUALITY_HIGH);
  }
  return ScaledBitmap(image, scale);
}

wxBitmap ImageUtil::DisabledLook(const wxBitmap& bitmap) {
  if (!bitmap.IsOk()) return wxBitmap();
  wxImage image = bitmap.ConvertToImage();
  if (!image.HasAlpha()) {
    if (image.HasMask()) {
      MaskToAlpha(image);
    } else {
      image.InitAlpha();
    }
  }
  // Grey by luminance, at a little under half its opacity: whatever lies
  // under the picture (the skin) shows through, so a flat picture of the
  // skin's own colour stays that colour and only its drawing fades.
  const int pixel_count = image.GetWidth() * image.GetHeight();
  unsigned char* rgb = image.GetData();
  unsigned char* alpha = image.GetAlpha();
  for (int i = 0; i < pixel_count; ++i, rgb += 3) {
    const auto grey = static_cast<unsigned char>((rgb[0] * 299 + rgb[1] * 587 + rgb[2] * 114) / 1000);
    rgb[0] = rgb[1] = rgb[2] = grey;
    alpha[i] = static_cast<unsigned char>(alpha[i] * 45 / 100);
  }
  return ScaledBitmap(image, bitmap.GetScaleFactor());
}

wxBitmap ImageUtil::LoadThemeBitmap(const wxString& name, wxBitmapType type) {
  // A missing entry or a broken picture is not the user's business: the
  // caller gets an invalid bitmap and nothing is shown or logged.
  wxLogNull quiet;
  const double scale = GetThemeScale();
  if (scale >= 2) {
    const wxImage sharp = LoadThemeImage(DoubleSizeName(name), type);
    if (sharp.IsOk()) return ScaledBitmap(sharp, 2.0);
  }
  // The picture as drawn for scale 1 (also where a theme has no larger one).
  const wxImage image = LoadThemeImage(name, type);
  if (!image.IsOk()) return wxBitmap();
  wxBitmap bitmap(image);
  return bitmap.IsOk() ? bitmap : wxBitmap();
}

wxBitmap* ImageUtil::NewThemeBitmap(const wxString& name, wxBitmapType type) {
  wxBitmap bitmap = LoadThemeBitmap(name, type);
  if (!bitmap.IsOk()) return nullptr;
  return new wxBitmap(bitmap);
}

wxBitmap ImageUtil::CropBitmap(const wxBitmap& source, int x, int y, int width, int height) {
  CheckCropRectangle(source, x, y, width, height);
  return CopyRectangle(source, x, y, width, height);
}

wxBitmap* ImageUtil::NewCroppedBitmap(const wxBitmap& source, int x, int y, int width,
                                      int height) {
  // After the face check message the layout goes on with the partly filled
  // copy: a wrong face description makes the window look wrong, not crash.
  CheckCropRectangle(source, x, y, width, height);
  wxBitmap copy = CopyRectangle(source, x, y, width, height);
  if (!copy.IsOk()) return nullptr;
  return new wxBitmap(copy);
}

void ImageUtil::MaskToAlpha(wxImage& image) {
  if (!image.IsOk() || !image.HasMask() || image.HasAlpha()) return;
  const unsigned char mask_red = image.GetMaskRed();
  const unsigned char mask_green = image.GetMaskGreen();
  const unsigned char mask_blue = image.GetMaskBlue();
  image.SetAlpha();
  const int pixel_count = image.GetWidth() * image.GetHeight();
  const unsigned char* rgb = image.GetData();
  unsigned char* alpha = image.GetAlpha();
  for (int i = 0; i < pixel_count; ++i, rgb += 3) {
    const bool masked = rgb[0] == mask_red && rgb[1] == mask_green && rgb[2] == mask_blue;
    alpha[i] = masked ? wxIMAGE_ALPHA_TRANSPARENT : wxIMAGE_ALPHA_OPAQUE;
  }
  image.SetMask(false);
}

wxBitmap ImageUtil::MakeRadioBitmap(wxWindow* window, bool selected) {
  wxRendererNative& renderer = wxRendererNative::Get();
  const wxSize size = renderer.GetCheckBoxSize(window);
  if (size.x <= 0 || size.y <= 0) return wxBitmap();
  // Drawn with as many pixels as the window shows.
  const double scale = window != nullptr ? std::max(1.0, window->GetContentScaleFactor()) : 1.0;

  // A black picture whose black is the mask: every pixel starts transparent.
  wxImage ground(static_cast<int>(std::lround(size.x * scale)), static_cast<int>(std::lround(size.y * scale)), true);
  ground.SetMaskColour(0, 0, 0);
  MaskToAlpha(ground);
  wxBitmap bitmap = ScaledBitmap(ground, scale);

  wxMemoryDC dc(bitmap);
  const int flags = selected ? static_cast<int>(wxCONTROL_CHECKED) : 0;
  renderer.DrawRadioBitmap(window, dc, wxRect(size), flags);
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}
