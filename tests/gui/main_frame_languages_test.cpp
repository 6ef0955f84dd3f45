// The seven interface languages in the real main window: each loads its
// catalog from the program's "Language" folder, a switch relabels every
// pane in place (read back from the controls), a second switch leaves one
// set of translations, every language fits the skin and draws with the
// fonts of the machine, and a German desktop locale changes no number.
// Review pictures: languages/<language>.png of the window in each
// language (TARNLY_WRITE_DOCS=1 writes them into docs/).
#include "gui/main_frame_fixture.h"

#include <gtk/gtk.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include <wx/dcclient.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/fontutil.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/stockitem.h>
#include <wx/tokenzr.h>
#include <wx/translation.h>

#include "common/app_util.h"
#include "common/file_util.h"
#include "common/language_util.h"
#include "common/platform_util.h"
#include "domain/domain_events.h"
#include "gui/dialog_test_util.h"
#include "gui/screen_capture.h"
#include "support/temp_home.h"
#include "support/test_pdf.h"
#include "window/base/dh_radio_button.h"
#include "window/base/dh_static_text.h"
#include "window/base/dh_word_button.h"
#include "window/base/face_style.h"
#include "window/base/message_util.h"
#include "window/base/gtk/stock_button_labels.h"
#include "window/base/xy_grid.h"
#include "window/base/zl_menu_bar.h"
#include "window/base/zl_menu_button.h"
#include "window/base/zq_grid_cell_renderer.h"
#include "window/about_dialog_base.h"
#include "window/cjx_progress_dialog.h"
#include "window/main_frame_raz2odavo.h"
#include "window/output_window.h"
#include "window/preference_dialog.h"
#include "window/preview_window.h"
#include "window/select_window.h"
#include "window/zq_menu_bar.h"
#include "window/zq_page_range_window.h"
#include "window/zq_tool_bar.h"

namespace mainframetest {
namespace {

struct Language {
  int code;
  const char* name;  // of its catalog and its review picture
};
// The order matches the language menu read back in the French test: simplified Chinese,
// traditional Chinese, Deutsch, English, Français, Italiano, Japanese.
const Language kLanguages[] = {{46, "zh_CN"}, {47, "zh_TW"}, {89, "de"}, {58, "en"},
                               {80, "fr"},    {110, "it"},   {112, "ja"}};

std::string Utf8(const wxString& text) { return text.utf8_string(); }

// Separators become "-", so the expected lists show where each separator sits. GetItemLabelText
// drops mnemonics and accelerators, so only the visible words are compared.
std::vector<std::string> Labels(wxMenu* menu) {
  std::vector<std::string> labels;
  for (wxMenuItem* item : menu->GetMenuItems()) labels.push_back(item->IsSeparator() ? "-" : Utf8(item->GetItemLabelText()));
  return labels;
}

// The texts the sources mark for translation, read from the template.
std::vector<wxString> TemplateTexts() {
  // A "msgid " line starts a new text, following lines that begin with a quote continue it, and
  // any other line ends it. Texts that come out empty are dropped, so the header's `msgid ""`
  // (followed by msgstr) is skipped. A msgid "" followed by quoted lines becomes one joined text.
  const std::string pot = testsupport::ReadWholeFile(std::string(TARNLY_SOURCE_DIR) + "/po/tarnly.pot");
  std::vector<wxString> texts;
  std::string current;
  bool in_id = false;
  auto take = [&](const std::string& quoted) {
    // The text between the quotes, with the catalog's escapes undone.
    for (size_t i = quoted.find('"') + 1; i + 1 < quoted.size(); ++i) {
      // An escape is undone only if another character follows it before the closing quote. \n and
      // \t become control characters; any other escaped character, such as \" or \\, is kept as
      // itself.
      if (quoted[i] == '\\' && i + 2 < quoted.size()) {
        const char next = quoted[++i];
        current += next == 'n' ? '\n' : next == 't' ? '\t' : next;
      } else {
        current += quoted[i];
      }
    }
  };
  wxStringTokenizer lines(wxString::FromUTF8(pot), "\n");
  while (lines.HasMoreTokens()) {
    const std::string line = Utf8(lines.GetNextToken());
    if (line.rfind("msgid ", 0) == 0) {
      current.clear();
      in_id = true;
      take(line);
    } else if (in_id && line.rfind("\"", 0) == 0) {
      take(line);
    } else if (in_id) {
      if (!current.empty()) texts.push_back(wxString::FromUTF8(current));
      in_id = false;
    }
  }
  return texts;
}

// How many characters of `text` no font of this machine can draw in `font`
// (they would show as boxes), after the fonts' own fallbacks.
int MissingGlyphs(wxWindow* window, const wxString& text, const wxFont& font) {
  // Lays the text out with Pango on the widget's context, in the font's own description. Pango
  // counts the characters that end up with no glyph after font fallback. The -1 length means the
  // text runs up to its terminating NUL. The layout is released before returning.
  PangoLayout* layout = gtk_widget_create_pango_layout(window->GetHandle(), nullptr);
  pango_layout_set_font_description(layout, font.GetNativeFontInfo()->description);
  pango_layout_set_text(layout, text.utf8_str().data(), -1);
  const int missing = pango_layout_get_unknown_glyphs_count(layout);
  g_object_unref(layout);
  return missing;
}

class MainFrameLanguagesTest : public MainFrameTest {
 protected:
  std::vector<std::string> MenuTitles() const {
    std::vector<std::string> titles;
    for (ZlMenuButton* title : frame_->GetMenuBarPane()->GetTitleControl()->GetButtons())
      titles.push_back(Utf8(title->GetTitle()));
    return titles;
  }
  std::vector<std::string> ColumnTitles() const {
    std::vector<std::string> titles;
    // Reads all nine column titles, although FitProblems measures only the first six.
    for (int column = 0; column < 9; ++column) titles.push_back(Utf8(list_->GetGrid()->GetColLabelValue(column)));
    return titles;
  }
  std::vector<std::string> ToolCaptions() const {
    std::vector<std::string> captions;
    // The four tool buttons, always in this order: add file, add folder, delete, clear all.
    for (int id : {ZqToolBar::kAddFileId, ZqToolBar::kAddFolderId, ZqToolBar::kDeleteId, ZqToolBar::kClearAllId})
      captions.push_back(Utf8(frame_->GetToolBarPane()->GetButton(id)->GetText()));
    return captions;
  }
  std::vector<std::string> GuideTexts() const {
    std::vector<std::string> texts;
    // Pieces with an icon are skipped. The French guide therefore reads "1. Cliquez sur" then
    // "pour charger des fichiers.", with the Start button's picture between them.
    for (const MainFrameRAZ2ODAVO::GuideItem& item : frame_->LayOutGuide())
      if (item.icon == nullptr) texts.push_back(Utf8(item.text));
    return texts;
  }
  // What does not fit the skin in the current language.
  std::vector<std::string> FitProblems();
};

std::vector<std::string> MainFrameLanguagesTest::FitProblems() {
  // Starts from the general layout problems of the whole frame and appends the checks specific to
  // this window.
  std::vector<std::string> problems = dialogtest::LayoutProblems(frame_);

  // The guide: inside the list pane, no two pieces on top of each other.
  const wxRect pane(wxPoint(0, 0), list_->GetClientSize());
  const std::vector<MainFrameRAZ2ODAVO::GuideItem> guide = frame_->LayOutGuide();
  // Compares each pair of guide pieces once (j starts after i), and checks each piece against the
  // pane's client rectangle at the origin.
  for (size_t i = 0; i < guide.size(); ++i) {
    if (!pane.Contains(guide[i].rect)) problems.push_back("guide \"" + Utf8(guide[i].text) + "\" leaves the pane");
    for (size_t j = i + 1; j < guide.size(); ++j)
      if (guide[i].rect.Intersects(guide[j].rect))
        problems.push_back("guide \"" + Utf8(guide[i].text) + "\" overlaps \"" + Utf8(guide[j].text) + "\"");
  }

  // The page range description: every line within its box, all lines in it.
  DhStaticText* description = frame_->GetPageRangeWindow()->GetDescription();
  wxClientDC range_dc(description);
  range_dc.SetFont(description->GetFont());
  // With '\0' as the escape character nothing is treated as an escape, so each '\n' splits the
  // label.
  const wxArrayString lines = wxSplit(description->GetLabel(), '\n', '\0');
  // Line heights are summed to check the box's height. Each line's width is checked on its own
  // against the box's width.
  int height = 0;
  for (const wxString& line : lines) {
    const wxSize extent = range_dc.GetTextExtent(line);
    height += extent.y;
    if (extent.x > description->GetSize().x) problems.push_back("description line \"" + Utf8(line) + "\" is cut");
  }
  if (height > description->GetSize().y) problems.push_back("the description's last line is cut");

  // The output strip's title above its first choice.
  OutputWindow* output = frame_->GetOutputWindow();
  wxClientDC output_dc(output);
  output_dc.SetFont(FaceStyle::Font("/face/outputwindow/output-description-font", true));
  // The caption's box is built from where the window draws it and from its extent in the font the
  // skin names. It must end above the first radio button.
  const wxRect caption(output->GetCaptionPosition(), output_dc.GetTextExtent(output->GetCaption()));
  if (caption.GetBottom() >= output->GetSourceFolderRadio()->GetPosition().y)
    problems.push_back("the output title runs into the first choice");
  // Minimum widths in pixels. A longer translated label beside these fields must not shrink them
  // below 150 and 60.
  if (output->GetFolderField()->GetSize().x < 150) problems.push_back("the output folder field is squeezed");
  if (frame_->GetPageRangeWindow()->GetRangeField()->GetSize().x < 60) problems.push_back("the range field is squeezed");

  // Column titles: each as wide as its column allows, the columns as wide
  // as the list (no sideways scrolling on an empty list).
  XyGrid* grid = list_->GetGrid();
  wxClientDC grid_dc(grid);
  grid_dc.SetFont(grid->GetLabelFont());
  int columns_width = 0;
  // Only columns 0 to 5 are summed and measured. Their sum must fit the client width minus the row
  // labels: with an 800 px client and 40 px row labels, the six columns may total at most 760.
  for (int column = 0; column < 6; ++column) {
    columns_width += grid->GetColSize(column);
    if (grid_dc.GetTextExtent(grid->GetColLabelValue(column)).x > grid->GetColSize(column))
      problems.push_back("column title \"" + Utf8(grid->GetColLabelValue(column)) + "\" is cut");
  }
  if (columns_width > grid->GetClientSize().x - grid->GetRowLabelSize())
    problems.push_back("the columns are wider than the list (" + std::to_string(columns_width) + ")");

  ZLMenuBar* titles = frame_->GetMenuBarPane()->GetTitleControl();
  // The menu titles may be no wider than the menu bar pane holding them.
  if (titles->GetSize().x > frame_->GetMenuBarPane()->GetSize().x) problems.push_back("the menu titles are cut");
  return problems;
}

TEST_F(MainFrameLanguagesTest, EveryLanguageLoadsItsCatalogAndTheToolkitsOwnFromTheirFolders) {
  struct Case {
    int code;
    const char* edit;
    const char* add_file;
  };
  // One case per language: the second menu title and the first tool caption it must show. English
  // comes last.
  const Case cases[] = {{46, "编辑", "添加文件"},         {47, "編輯", "新增檔案"},
                        {89, "Bearbeiten", "Datei hinzufügen"}, {80, "Édition", "Ajouter un fichier"},
                        {110, "Modifica", "Aggiungi file"},  {112, "編集", "ファイルを追加"},
                        {58, "Edit", "Add File"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ChooseLanguage(c.code);
    EXPECT_EQ(MenuTitles()[1], c.edit);
    EXPECT_EQ(ToolCaptions()[0], c.add_file);
    // Choosing a language must also write its code, and only the code, to the language file.
    EXPECT_EQ(testsupport::ReadWholeFile(AppUtil::GetLanguageFile().utf8_string()), std::to_string(c.code));
    // The toolkit's own texts (the buttons of its dialogs) follow as well.
    const wxString yes = wxGetStockLabel(wxID_YES);
    // wxGetStockLabel gives "&Yes" from the toolkit's untranslated text. In any other language a
    // different label shows that the toolkit's own catalog was loaded too.
    if (c.code == LanguageUtil::kEnglish)
      EXPECT_EQ(yes, "&Yes");
    else
      EXPECT_NE(yes, "&Yes") << "the toolkit's catalog (Debian package wx3.2-i18n)";
  }
}

TEST_F(MainFrameLanguagesTest, AfterSwitchingToFrenchEveryPaneReadsFrenchWithoutARestart) {
  // The guide's picture and the Start icon's width are taken in English before the switch, to
  // prove a repaint afterwards.
  const wxImage english_guide = screencap::CaptureClientArea(list_);
  const int english_icon_width = frame_->GetStartIcon().GetWidth();
  ChooseLanguage(LanguageUtil::kFrench);

  EXPECT_EQ(ColumnTitles(), (std::vector<std::string>{"Fichier", "Taille", "Pages", "Format", "Pages choisies", "État",
                                                      "Chemin source", "Dossier source", "Nom de sortie"}));
  EXPECT_EQ(ToolCaptions(), (std::vector<std::string>{"Ajouter un fichier", "Ajouter un dossier", "Retirer", "Vider la liste"}));
  EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"Fichier", "Édition", "Aide"}));
  ZqMenuBar* bar = frame_->GetMenuBarPane();
  EXPECT_EQ(Labels(bar->GetFileMenu()), (std::vector<std::string>{"Ajouter des fichiers...", "Ajouter un dossier...", "-",
                                                                   "Ouvrir le dossier des journaux", "-", "Quitter"}));
  EXPECT_EQ(Labels(bar->GetEditMenu()), (std::vector<std::string>{"Retirer", "Vider la liste", "-", "Tout sélectionner",
                                                                   "Inverser la sélection", "-", "Préférences"}));
  EXPECT_EQ(Labels(bar->GetHelpMenu()), (std::vector<std::string>{"Aide", "Langue", "-", "Assistance", "-",
                                                                   "Rechercher des mises à jour", "-", "À propos"}));
  EXPECT_EQ(Labels(bar->GetLanguageMenu()),
            (std::vector<std::string>{"中文简体", "中文繁体", "Deutsch", "English", "Français", "Italiano", "日本語"}));

  ZqPageRangeWindow* range = frame_->GetPageRangeWindow();
  EXPECT_EQ(range->GetTitle()->GetLabel(), "Plage de pages");
  EXPECT_EQ(range->GetAllRadio()->GetLabel(), "Toutes");
  EXPECT_EQ(range->GetCurrentRadio()->GetLabel(), "Actuelle");
  EXPECT_EQ(range->GetRangeRadio()->GetLabel(), "Plage");
  EXPECT_EQ(range->GetOkButton()->GetText(), "OK");
  EXPECT_EQ(range->GetDescription()->GetLabel(),
            wxString::FromUTF8("Saisissez des pages et/ou des plages\nséparées par des virgules, par exemple :\n1,3,4,5-10."));
  EXPECT_EQ(range->GetRangeField()->GetToolTipText(), wxString::FromUTF8("Appuyez sur Entrée pour valider "));
  EXPECT_EQ(frame_->GetPreviewWindow()->GetPageField()->GetToolTipText(),
            wxString::FromUTF8("Appuyez sur Entrée pour valider "));

  OutputWindow* output = frame_->GetOutputWindow();
  EXPECT_EQ(output->GetCaption(), "Dossier de sortie");
  EXPECT_EQ(output->GetSourceFolderRadio()->GetLabel(), "Enregistrer dans le dossier source");
  EXPECT_EQ(output->GetCustomFolderRadio()->GetLabel(), wxString::FromUTF8("Personnalisé"));
  EXPECT_EQ(output->GetBrowseButton()->GetText(), "Parcourir");
  EXPECT_EQ(output->GetOpenButton()->GetText(), "Ouvrir");
  EXPECT_EQ(output->GetStartButton()->GetText(), wxString::FromUTF8("Démarrer "));
  EXPECT_EQ(output->GetStopButton()->GetText(), wxString::FromUTF8("Arrêter  "));

  EXPECT_EQ(GuideTexts(), (std::vector<std::string>{"Prise en main", "1. Cliquez sur", "pour charger des fichiers.",
                                                    "2. Choisissez le format, le dossier de sortie et les pages.",
                                                    "3. Cliquez sur", "pour lancer la conversion."}));
  // The guide was painted again, with the new Start button in it.
  EXPECT_NE(frame_->GetStartIcon().GetWidth(), english_icon_width);
  const wxImage french_guide = screencap::CaptureClientArea(list_);
  // Both captures have the same size, so width × height × 3 bytes covers the whole RGB picture.
  // Any difference means the guide was drawn again.
  ASSERT_EQ(french_guide.GetSize(), english_guide.GetSize());
  EXPECT_NE(memcmp(french_guide.GetData(), english_guide.GetData(), english_guide.GetWidth() * english_guide.GetHeight() * 3), 0);

  // Rows take the language of the moment, and follow the next switch.
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "brochure.pdf", 2)}));
  EXPECT_EQ(StatusOf(0)->GetText(), "Non converti");
  ChooseLanguage(LanguageUtil::kEnglish);
  EXPECT_EQ(StatusOf(0)->GetText(), "Not Converted");
  EXPECT_EQ(ColumnTitles()[0], "File Name");
  EXPECT_EQ(ToolCaptions()[3], "Clear All");
}

// The update dialog, left open on a failure, follows a language switch
// made meanwhile: its title, its closing button and the reason.
TEST_F(MainFrameLanguagesTest, AnOpenUpdateDialogFollowsALanguageSwitch) {
  CjxProgressDialog* update = frame_->GetMenuBarPane()->GetUpdateDialog();
  ASSERT_NE(update, nullptr);
  update->wxDialog::Show(true);  // shown without starting a check
  // A timed-out result is fed to the dialog the way its worker reports one, putting it in its
  // failure state without any network.
  wxCommandEvent result(EVT_UPDATE_RESULT);
  result.SetInt(kUpdateTimedOut);
  update->ProcessWindowEvent(result);
  // Looks the button up by id on every call, so the label is read again after the switch.
  const auto close_label = [update] { return Utf8(update->FindWindow(CjxProgressDialog::kCancelId)->GetLabel()); };
  EXPECT_EQ(Utf8(update->GetTitle()), "Check for Update");
  EXPECT_EQ(close_label(), "Close");
  EXPECT_EQ(Utf8(update->GetStatusText()), "Update failed! The server did not answer in time.");

  ChooseLanguage(LanguageUtil::kGerman);
  // The switch relabels the open dialog without closing it.
  EXPECT_TRUE(update->IsShown());
  EXPECT_EQ(Utf8(update->GetTitle()), "Nach Updates suchen");
  EXPECT_EQ(close_label(), "Schließen");
  EXPECT_EQ(Utf8(update->GetStatusText()), "Aktualisierung fehlgeschlagen! Der Server hat nicht rechtzeitig geantwortet.");
  for (const std::string& problem : dialogtest::LayoutProblems(update)) ADD_FAILURE() << problem;
  update->Hide();
}

TEST_F(MainFrameLanguagesTest, SwitchingTwiceLeavesOneSetOfTranslations) {
  ChooseLanguage(LanguageUtil::kFrench);
  // Keeps the address of the French translations object. After German, a different object must be
  // current.
  const wxTranslations* french = wxTranslations::Get();
  ChooseLanguage(LanguageUtil::kGerman);
  EXPECT_NE(wxTranslations::Get(), french) << "a new set replaced the French one";
  // Every text comes from the German catalog: none is left over from the
  // French one, which a second catalog stacked on the first would give.
  for (const auto& text : std::vector<std::pair<const char*, const char*>>{{"File", "Datei"},
                                                                           {"Delete", "Entfernen"},
                                                                           {"Getting Started", "Erste Schritte"},
                                                                           {"Not Converted", "Nicht konvertiert"},
                                                                           {"Ok", "OK"}})
    EXPECT_EQ(Utf8(wxGetTranslation(text.first)), text.second);
  EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"Datei", "Bearbeiten", "Hilfe"}));

  ChooseLanguage(LanguageUtil::kEnglish);
  // After English, every template text must come back unchanged, so no German or French entry
  // survives the switch.
  for (const wxString& text : TemplateTexts()) EXPECT_EQ(wxGetTranslation(text), text);
  EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"File", "Edit", "Help"}));
}

TEST_F(MainFrameLanguagesTest, EveryLanguageFitsTheSkinAndDrawsWithTheMachinesFonts) {
  const std::vector<wxString> texts = TemplateTexts();
  // Fewer texts would point to a parse of the template that found almost nothing, and would make
  // the glyph check meaningless.
  ASSERT_GT(texts.size(), 80u);
  const wxFont gui_font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  wxFont bold_font = gui_font;
  bold_font.MakeBold();
  // The check itself sees a character that no font has.
  ASSERT_GT(MissingGlyphs(frame_, wxString::FromUTF8("\xF3\xB0\x80\x80"), gui_font), 0);

  std::vector<std::string> samples;
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.name);
    ChooseLanguage(language.code);
    for (const std::string& problem : FitProblems()) ADD_FAILURE() << problem;
    // `missing` accumulates over all texts in both the regular and the bold font. The loop stops
    // at the first text with a missing glyph, so each language reports at most one such text.
    int missing = 0;
    for (const wxString& text : texts) {
      const wxString shown = wxGetTranslation(text);
      missing += MissingGlyphs(frame_, shown, gui_font) + MissingGlyphs(frame_, shown, bold_font);
      if (missing > 0) {
        ADD_FAILURE() << "no font draws \"" << Utf8(shown) << "\"";
        break;
      }
    }
    // A picture of the whole frame is saved per language, and its path is printed for review.
    const wxImage window = screencap::CaptureScreen(frame_->GetScreenRect());
    std::printf("[ PICTURE  ] %s\n",
                dialogtest::SaveReviewPicture(window, std::string("languages/") + language.name + ".png").c_str());
  }

  // With rows: the column titles over the cells, a state in each status.
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "brochure.pdf", 3),
                           testsupport::MakePdfInDir(source_dir_, "slides.pdf", 12)}));
  // The third file is added and then deleted from disk. Converting rows 0 and 2 then hits one row
  // whose source is gone. Row 1 stays unconverted and selected.
  const std::string gone = testsupport::MakePdfInDir(source_dir_, "moved-away.pdf", 2);
  ASSERT_TRUE(DropAndWait({gone}));
  std::remove(gone.c_str());
  list_->ConvertRows({0, 2});
  ASSERT_TRUE(WaitUntilIdle());
  SelectRows({1});
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.name);
    ChooseLanguage(language.code);
    for (const std::string& problem : FitProblems()) ADD_FAILURE() << problem;
    const wxImage window = screencap::CaptureScreen(frame_->GetScreenRect());
    std::printf("[ PICTURE  ] %s\n",
                dialogtest::SaveReviewPicture(window, std::string("languages/") + language.name + "-list.png").c_str());
  }
}

// Texts of static text controls below `top` that are wider or taller than
// the control shows.
std::vector<std::string> CutTexts(wxWindow* top) {
  // Walks the window tree depth first. A hidden child is skipped along with everything below it,
  // because `continue` also skips the recursion.
  std::vector<std::string> cut;
  for (wxWindow* child : top->GetChildren()) {
    if (!child->IsShown()) continue;
    if (dynamic_cast<wxStaticText*>(child) != nullptr || dynamic_cast<DhStaticText*>(child) != nullptr) {
      wxClientDC dc(child);
      dc.SetFont(child->GetFont());
      wxCoord width = 0;
      wxCoord height = 0;
      // Multi-line extent, so labels containing '\n' are measured on all their lines.
      dc.GetMultiLineTextExtent(child->GetLabel(), &width, &height);
      if (width > child->GetSize().x || height > child->GetSize().y) cut.push_back(Utf8(child->GetLabel()));
    }
    for (const std::string& text : CutTexts(child)) cut.push_back(text);
  }
  return cut;
}

// A label as GTK writes it ("&Cancel" -> "_Cancel").
std::string Gtk(const wxString& label) {
  // Every '&' is replaced, so the result matches the mnemonic form GTK shows, such as "_OK".
  wxString gtk = label;
  gtk.Replace("&", "_");
  return Utf8(gtk);
}

// Returns the first top-level window of type Dialog that is modal and visible on screen, or null
// when there is none.
template <typename Dialog>
Dialog* ShownModal() {
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<Dialog*>(window);
    if (dialog != nullptr && dialog->IsModal() && dialog->IsShownOnScreen()) return dialog;
  }
  return nullptr;
}

// What a GTK button shows ("_OK"; a stock item shows its id, "gtk-ok").
std::string ButtonText(GtkWidget* button) {
  // A null widget or a button without a label both give an empty string.
  const char* label = button != nullptr ? gtk_button_get_label(GTK_BUTTON(button)) : nullptr;
  return label != nullptr ? label : "";
}

class LanguageDialogsTest : public MainFrameLanguagesTest {
 protected:
  // The base fixture's dialog interception is switched off for these tests. TearDown switches it
  // back on before the base teardown, the reverse of SetUp.
  void SetUp() override {
    MainFrameLanguagesTest::SetUp();
    // The dialogs are shown for real here.
    dialogs_.Unregister();
  }
  void TearDown() override {
    dialogs_.Register();
    MainFrameLanguagesTest::TearDown();
  }
  // Shows every dialog of the program in the current language, checks that
  // nothing is cut or overlaps, and returns their pictures.
  std::vector<wxImage> ShowDialogs();
  // Adds a test failure whenever dialogtest::WhileModal returns false.
  static void WhileModal(const std::function<void()>& show, const std::function<void()>& act) {
    EXPECT_TRUE(dialogtest::WhileModal(show, act));
  }
  std::vector<std::string> message_buttons_;  // of the message boxes shown
  std::vector<std::string> password_buttons_;
  // Merges two kinds of problems, general layout problems and cut static texts, each prefixed with
  // the dialog's name.
  void Check(wxWindow* dialog, const std::string& which) {
    for (const std::string& problem : dialogtest::LayoutProblems(dialog)) ADD_FAILURE() << which << ": " << problem;
    for (const std::string& text : CutTexts(dialog)) ADD_FAILURE() << which << ": \"" << text << "\" is cut";
  }
};

std::vector<wxImage> LanguageDialogsTest::ShowDialogs() {
  // Shots are taken in this order: about (1), one per preferences page, the update check (4), the
  // password dialog (1) and two message boxes. With two preferences pages this gives the 10 the
  // test expects.
  std::vector<wxImage> shots;
  wxCommandEvent command;
  WhileModal([&] { frame_->GetMenuBarPane()->OnAbout(command); },
             [&] {
               auto* about = ShownModal<AboutDialogBase>();
               ASSERT_NE(about, nullptr);
               Check(about, "about");
               shots.push_back(screencap::CaptureScreen(about->GetScreenRect()));
               about->EndModal(0);
             });

  WhileModal([&] { frame_->ShowPreferences(); },
             [&] {
               auto* preferences = ShownModal<PreferenceDialog>();
               ASSERT_NE(preferences, nullptr);
               for (size_t page = 0; page < preferences->GetPageContainer()->GetPageCount(); ++page) {
                 // Each page is selected and given 200 ms to lay out before it is checked and
                 // pictured.
                 preferences->GetPageContainer()->SetSelection(page);
                 dialogtest::Settle(200);
                 Check(preferences, "preferences");
                 shots.push_back(screencap::CaptureScreen(preferences->GetScreenRect()));
               }
               preferences->EndModal(0);
             });

  // The update check as the menu shows it: asking, then the three outcomes
  // as its worker reports them.
  auto* update = new CjxProgressDialog;
  // Built directly, with its title translated in the current language at creation. Without a
  // worker, it shows only the states the events below put it in.
  update->Create(frame_, wxID_ANY, _("Check for Update"), wxDefaultPosition, wxSize(420, 170));
  update->CentreOnScreen();
  update->wxDialog::Show(true);  // shown without starting a check
  auto shoot_update = [&](const std::string& state) {
    dialogtest::Settle(300);
    Check(update, "update check, " + state);
    shots.push_back(screencap::CaptureScreen(update->GetScreenRect()));
  };
  shoot_update("connecting");
  // Three results in turn: the program's own version and "9.0.0" as found updates, then an empty
  // version as the proxy-login failure.
  for (const wxString& version : {AppUtil::GetVersion(), wxString("9.0.0"), wxString()}) {
    wxCommandEvent result(EVT_UPDATE_RESULT);
    result.SetString(version);
    // The longest reason a failure gives.
    result.SetInt(version.empty() ? kUpdateProxyNeedsLogin : kUpdateFound);
    update->ProcessWindowEvent(result);
    shoot_update(version.empty() ? "failed" : Utf8(version));
  }
  // Destroyed explicitly, because it was created with new and parented to the frame.
  update->Destroy();

  WhileModal(
      [&] {
        // The prompt joins the retry line (try 2 of 3) and the file's name the way the main window
        // builds them. The dialog lives on the stack of the show callback until its ShowModal
        // returns.
        wxPasswordEntryDialog ask(frame_,
                                  wxString::Format(_("The password is not right (try %d of %d)."), 2, 3) + "\n" +
                                      wxString::Format(_("\"%s\" is protected by a password.\nPassword:"), "annual-report.pdf"),
                                  AppUtil::GetProductName());
        StockButtonLabels::Translate(&ask);  // as the main window asks
        ask.ShowModal();
      },
      [&] {
        auto* ask = ShownModal<wxTextEntryDialog>();
        ASSERT_NE(ask, nullptr);
        Check(ask, "password");
        for (int id : {wxID_OK, wxID_CANCEL})
          password_buttons_.push_back(ButtonText(ask->FindWindow(id)->GetHandle()));
        shots.push_back(screencap::CaptureScreen(ask->GetScreenRect()));
        ask->EndModal(wxID_CANCEL);
      });

  // The toolkit's own message boxes, as the program shows them.
  auto shoot_message = [&](const std::function<void()>& show) {
    WhileModal(show, [&] {
      GtkWidget* box = dialogtest::ShownMessageBox();
      ASSERT_NE(box, nullptr);
      shots.push_back(screencap::CaptureScreen(dialogtest::ScreenRectOf(box)));
      message_buttons_.push_back(ButtonText(gtk_dialog_get_widget_for_response(GTK_DIALOG(box), GTK_RESPONSE_OK)));
      if (GtkWidget* cancel = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), GTK_RESPONSE_CANCEL))
        message_buttons_.push_back(ButtonText(cancel));
      gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
    });
  };
  // The confirmation carries OK and Cancel, the notice only OK, so the recorded labels run OK,
  // Cancel, OK.
  shoot_message([] { MessageUtil::Confirm(_("Are you sure you want to clear all the items from the list?")); });
  shoot_message([] {
    MessageUtil::Inform(_("Invalid format or out of range!\nfor example: 1,3,4,5-10") + "\nannual-report.pdf");
  });
  return shots;
}

TEST_F(LanguageDialogsTest, EveryDialogFitsItsTextsInEveryLanguage) {
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.name);
    ChooseLanguage(language.code);
    // Both label lists are cleared so that each language is compared only with its own dialogs.
    message_buttons_.clear();
    password_buttons_.clear();
    const std::vector<wxImage> shots = ShowDialogs();
    ASSERT_EQ(shots.size(), 10u);
    // The buttons GTK would label from its own stock read the interface's
    // language too: OK, Cancel; OK.
    const std::vector<std::string> expected = {Gtk(wxGetStockLabel(wxID_OK)), Gtk(wxGetStockLabel(wxID_CANCEL))};
    EXPECT_EQ(password_buttons_, expected);
    EXPECT_EQ(message_buttons_, (std::vector<std::string>{expected[0], expected[1], expected[0]}));
    // Outside English the Cancel label must not be the untranslated GTK mnemonic.
    if (language.code != LanguageUtil::kEnglish) {
      EXPECT_NE(expected[1], "_Cancel");
    }
    const std::string name = language.name;
    // Only German and Japanese get a combined picture, tiled three shots per row.
    if (name == "de" || name == "ja") {
      std::printf("[ PICTURE  ] %s\n",
                  dialogtest::SaveReviewPicture(dialogtest::Tile(shots, 3), "languages/dialogs-" + name + ".png").c_str());
    }
  }
}

TEST_F(MainFrameLanguagesTest, AGermanDesktopLocaleChangesNoNumberAndNoLogLine) {
  // A German C library locale as the toolkit takes it from the desktop at
  // start-up; made here, as a fresh Debian has none besides C.UTF-8.
  const std::string locales = testsupport::MakeScratchDir("locales");
  // Compiles a German locale into a scratch folder. LOCPATH makes the C library look there, and a
  // failing build skips the test.
  const std::string make = "localedef -i de_DE -f UTF-8 '" + locales + "/de_DE.UTF-8' 2>/dev/null";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "localedef or the German locale source is missing (Debian package locales)";
  // Copied into a std::string, because the pointer setlocale returns may be overwritten by the
  // next setlocale call.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  setenv("LOCPATH", locales.c_str(), 1);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
  // Precondition: with the German locale in force, 1536 bytes format with a decimal comma.
  EXPECT_EQ(Utf8(FileUtil::FormatSize(1536)), "1,5KB") << "the German locale is in force";

  // After KeepNumbersInCFormat and the German interface switch, the same 1536 must format with a
  // point. The size cell of a new row must match digits, a point, one digit and a unit.
  PlatformUtil::KeepNumbersInCFormat();
  ChooseLanguage(LanguageUtil::kGerman);
  const size_t log_start = LogSize();
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "bericht.pdf", 3)}));
  const std::string size = Utf8(list_->GetCellValue(0, 1));
  EXPECT_TRUE(std::regex_match(size, std::regex("[0-9]+\\.[0-9](B|KB|MB)"))) << size;
  EXPECT_EQ(Utf8(FileUtil::FormatSize(1536)), "1.5KB");
  list_->ConvertAll();
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_EQ(StatusOf(0)->GetText(), "100%");
  const std::vector<std::string> log = LogEntriesSince(log_start);
  // The conversion writes exactly three log entries. The first and last carry no locale-dependent
  // text.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "Begin [] [0]");
  EXPECT_EQ(log[2], "Finish [] [0]");
  const std::string whole_log = testsupport::ReadWholeFile(FileUtil::GetLogFile().utf8_string());
  // The log file must show a Finish line stamped with a two-digit hour, minute and second.
  EXPECT_TRUE(std::regex_search(whole_log, std::regex("\n# [0-9]{2}:[0-9]{2}:[0-9]{2} Finish"))) << whole_log;
  EXPECT_TRUE(dialogs_.Shown().empty()) << "no message about the locale";

  // Puts back the saved locale and drops LOCPATH for the tests that follow.
  std::setlocale(LC_ALL, saved.c_str());
  unsetenv("LOCPATH");
}

}  // namespace
}  // namespace mainframetest
