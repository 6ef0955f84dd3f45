// The command-line converter, run as a process on PDFs the tests make.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <png.h>
#include <tiffio.h>
#include <wx/image.h>
#include <wx/log.h>

#include "support/hostile_pdf.h"
#include "support/jpeg_file.h"
#include "support/small_disk.h"
#include "support/temp_home.h"
#include "support/test_pdf.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string output;  // stdout and stderr together, unless redirected
};

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// `redirection` replaces the default "2>&1" (both streams read back);
// `folder`, when given, is the working folder.
Outcome RunConverter(const std::string& arguments, const std::string& redirection = "2>&1",
                     const std::string& folder = std::string()) {
  Outcome outcome;
  const std::string command = (folder.empty() ? "" : "cd " + Quote(folder) + " && ") +
                              Quote(testsupport::StageDir() + "/bin/tarnly-convert") + " " + arguments + " " +
                              redirection;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return outcome;
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.output.append(buffer, got);
  const int status = pclose(pipe);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

// Empty for a folder that is not there.
std::set<std::string> FilesIn(const std::string& dir) {
  std::set<std::string> names;
  std::error_code error;
  for (auto it = fs::directory_iterator(dir, error); !error && it != fs::directory_iterator(); it.increment(error))
    names.insert(it->path().filename().string());
  return names;
}

// Processor seconds used by the children this process has waited for.
// Unlike the time on the wall it does not pass while other programs hold
// the processors, so the work a run did reads the same on a busy machine.
double ChildProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Replaces every "{name}" in `text` by its value.
std::string Expand(std::string text, const std::map<std::string, std::string>& values) {
  for (const auto& value : values) {
    const std::string key = "{" + value.first + "}";
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.second.size())) {
      text.replace(at, key.size(), value.second);
    }
  }
  return text;
}

// ---- Resolution fields, read with each format's own library --------------

double PngDpi(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return 0;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  double dpi = 0;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_read_info(png, info);
    png_uint_32 x = 0;
    png_uint_32 y = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &x, &y, &unit) != 0 && unit == PNG_RESOLUTION_METER && x == y) dpi = x * 0.0254;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return dpi;
}

double TiffDpi(const std::string& path) {
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (tiff == nullptr) return 0;
  float x = 0;
  float y = 0;
  uint16_t unit = 0;
  const bool read = TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) == 1 &&
                    TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y) == 1 &&
                    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit) == 1;
  TIFFClose(tiff);
  return read && unit == RESUNIT_INCH && x == y ? x : 0;
}

double JpegDpi(const std::string& path) {
  testsupport::JpegPixels jpeg;
  return testsupport::ReadJpegFile(path, false, &jpeg) ? jpeg.dpi : 0;
}

int JpegLuminanceDcStep(const std::string& path) {
  testsupport::JpegPixels jpeg;
  return testsupport::ReadJpegFile(path, false, &jpeg) ? jpeg.luminance_dc_step : 0;
}

// BMP has no library of its own here: the toolkit's reader, which gives the
// resolution in pixels per centimetre.
double BmpDpi(const std::string& path) {
  if (wxImage::FindHandler(wxBITMAP_TYPE_BMP) == nullptr) wxImage::AddHandler(new wxBMPHandler);
  wxLogNull quiet;
  wxImage image;
  if (!image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_BMP)) return 0;
  if (image.GetOptionInt(wxIMAGE_OPTION_RESOLUTIONUNIT) != wxIMAGE_RESOLUTION_CM) return 0;
  const int x = image.GetOptionInt(wxIMAGE_OPTION_RESOLUTIONX);
  return x == image.GetOptionInt(wxIMAGE_OPTION_RESOLUTIONY) ? x * 2.54 : 0;
}

// A two-page PDF that opens only with the password "s3cret".
std::string MakeLockedPdf(const std::string& path) {
  testsupport::TestPdfOptions options;
  options.page_count = 2;
  options.user_password = "s3cret";
  EXPECT_TRUE(testsupport::MakeTestPdf(path, options));
  return path;
}

// One converter run of a table of arguments: its exit status, what it
// says and what it leaves in the output folder.
const char* const kNoFolder = "";
struct ArgumentCase {
  const char* arguments;  // " -o {out}" is added unless it names -o itself
  int status;
  const char* text;    // in the answer
  const char* folder;  // what the output folder then holds: one folder's
                       // files, or kNoFolder (the folder was not made)
};

// Runs every case in `dir`, with "{name}" in the arguments replaced from
// `paths` (and "{out}" by a fresh output folder).  Usage errors must be
// found before any file is opened: their inputs do not exist, and the
// answer never says so.
void CheckArgumentCases(const std::string& dir, const std::map<std::string, std::string>& paths,
                        const std::vector<ArgumentCase>& cases) {
  static int run = 0;
  for (const ArgumentCase& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::string out = dir + "/out" + std::to_string(++run);
    std::map<std::string, std::string> values = paths;
    values["out"] = Quote(out);
    const std::string arguments =
        Expand(std::strstr(c.arguments, "-o ") == nullptr ? c.arguments + std::string(" -o {out}") : c.arguments,
               values);
    const Outcome outcome = RunConverter(arguments, "2>&1", dir);
    EXPECT_EQ(c.status, outcome.status) << outcome.output;
    EXPECT_NE(std::string::npos, outcome.output.find(c.text)) << outcome.output;
    if (c.status == 2) {
      EXPECT_EQ(std::string::npos, outcome.output.find("does not exist")) << outcome.output;
    }
    if (std::strcmp(c.folder, kNoFolder) == 0) {
      EXPECT_FALSE(fs::exists(out)) << "a failed run leaves no folder it made";
      continue;
    }
    ASSERT_EQ(1u, FilesIn(out).size());
    std::string files;
    for (const std::string& name : FilesIn(out + "/" + *FilesIn(out).begin())) {
      files += (files.empty() ? "" : " ") + name;
    }
    EXPECT_EQ(c.folder, files);
  }
}

class PdfServiceCli : public testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(testsupport::StageDir() + "/bin/tarnly-convert")) {
      GTEST_SKIP() << "tarnly-convert is not built in this tree";
    }
  }
};

TEST_F(PdfServiceCli, WritesOneNewFolderPerInputNamedAfterIt) {
  const std::string dir = testsupport::MakeScratchDir("cli");
  testsupport::TestPdfOptions options;
  options.page_count = 12;
  ASSERT_TRUE(testsupport::MakeTestPdf(dir + "/Jahres bericht.pdf", options));
  const std::string out = dir + "/out";

  const std::string args =
      "-f jpg -p 2,11 -r 72 -j 2 -o " + Quote(out) + " " + Quote(dir + "/Jahres bericht.pdf");
  const Outcome first = RunConverter(args);
  ASSERT_EQ(0, first.status) << first.output;
  EXPECT_EQ((std::set<std::string>{"Jahres bericht-02.jpg", "Jahres bericht-11.jpg"}),
            FilesIn(out + "/Jahres bericht"));
  // A second run never writes into the first one's folder.
  const Outcome second = RunConverter(args);
  ASSERT_EQ(0, second.status) << second.output;
  EXPECT_EQ((std::set<std::string>{"Jahres bericht", "Jahres bericht(1)"}), FilesIn(out));
  EXPECT_EQ(2u, FilesIn(out + "/Jahres bericht(1)").size());
}

// Linux file names are bytes: one that is not UTF-8 (Latin-1 here) still
// converts into a folder named after it.
TEST_F(PdfServiceCli, FileNameThatIsNotUtf8StillConverts) {
  const std::string dir = testsupport::MakeScratchDir("cli-latin1");
  const std::string stem = "caf\xe9";
  ASSERT_TRUE(testsupport::MakeTestPdf(dir + "/plain.pdf"));
  ASSERT_EQ(0, std::rename((dir + "/plain.pdf").c_str(), (dir + "/" + stem + ".pdf").c_str()));
  const std::string out = dir + "/out";
  const Outcome outcome = RunConverter("-q -f png -o " + Quote(out) + " " + Quote(dir + "/" + stem + ".pdf"));
  ASSERT_EQ(0, outcome.status) << outcome.output;
  EXPECT_EQ((std::set<std::string>{stem}), FilesIn(out));
  EXPECT_EQ((std::set<std::string>{stem + "-1.png"}), FilesIn(out + "/" + stem));
}

TEST_F(PdfServiceCli, ReportsEachFailedFileAndExitsNonZero) {
  const std::string dir = testsupport::MakeScratchDir("cli-fail");
  ASSERT_TRUE(testsupport::MakeTestPdf(dir + "/good.pdf"));
  ASSERT_TRUE(testsupport::MakeTextFile(dir + "/notes.pdf"));
  const std::string out = dir + "/out";
  const Outcome outcome = RunConverter("-f png -o " + Quote(out) + " " + Quote(dir + "/good.pdf") + " " +
                                       Quote(dir + "/notes.pdf") + " " + Quote(dir + "/missing.pdf"));
  EXPECT_EQ(1, outcome.status);
  EXPECT_NE(std::string::npos, outcome.output.find("notes.pdf: the file is not a PDF")) << outcome.output;
  EXPECT_NE(std::string::npos, outcome.output.find("missing.pdf: the file does not exist")) << outcome.output;
  // The good file is converted all the same; failed ones leave no folder.
  EXPECT_EQ((std::set<std::string>{"good"}), FilesIn(out));
  EXPECT_EQ((std::set<std::string>{"good-1.png"}), FilesIn(out + "/good"));
}

// A full disk is named as such, and leaves no cut image behind.
TEST_F(PdfServiceCli, AFullDiskIsNamedAsTheReason) {
  testsupport::SmallDisk disk(1024);
  if (!disk.IsMounted()) GTEST_SKIP() << disk.Error();
  const std::string dir = testsupport::MakeScratchDir("cli-full");
  ASSERT_TRUE(testsupport::MakeTestPdf(dir + "/page.pdf"));
  const Outcome outcome = RunConverter("-f bmp -o " + Quote(disk.Folder()) + " " + Quote(dir + "/page.pdf"));
  EXPECT_EQ(1, outcome.status);
  EXPECT_NE(std::string::npos,
            outcome.output.find("page.pdf: an image could not be written (disk full or I/O error): the disk is full"))
      << outcome.output;
  EXPECT_EQ(std::set<std::string>{}, FilesIn(disk.Folder()));
}

// Every form of argument, with its exit status, what it says and what it
// leaves in the output folder.  Usage errors are found before any file is
// opened: their input does not exist, and the answer never says so.
TEST_F(PdfServiceCli, ArgumentsAndExitCodes) {
  const std::string dir = testsupport::MakeScratchDir("cli-args");
  testsupport::MakePdfInDir(dir, "-x.pdf", 1);
  const std::map<std::string, std::string> paths = {
      {"pdf", Quote(testsupport::MakePdfInDir(dir, "doc.pdf", 3))},
      {"dash", "-x.pdf"},  // relative: the cases run in `dir`
      {"locked", Quote(MakeLockedPdf(dir + "/locked.pdf"))},
      {"missing", Quote(dir + "/missing.pdf")},
  };
  const std::vector<ArgumentCase> cases = {
      {"--help", 0, "-r DPI     resolution in dots per inch, 1 to 2400", kNoFolder},
      {"-h", 0, "-j N       worker threads, 1 to 64", kNoFolder},
      {"--help", 0, "--jpeg-quality N  JPEG quality, 1 to 100 (default 90)", kNoFolder},
      {"--jpeg-quality 0 {missing}", 2, "invalid value for --jpeg-quality: '0' (a whole number from 1 to 100)",
       kNoFolder},
      {"--jpeg-quality=101 {missing}", 2, "invalid value for --jpeg-quality: '101'", kNoFolder},
      {"--jpeg-qualty 5 {missing}", 2, "unknown option --jpeg-qualty", kNoFolder},
      {"-o {out} {missing} --jpeg-quality", 2, "--jpeg-quality needs a value", kNoFolder},
      {"-fjpg --jpeg-quality=40 -p1 -r20 {pdf}", 0, "", "doc-1.jpg"},
      {"--help", 0, "--password PW     password of protected files", kNoFolder},
      {"--help", 0, "--page-timeout SECONDS  longest time one page may take to draw", kNoFolder},
      {"--page-timeout 0 {missing}", 2, "invalid value for --page-timeout: '0' (a whole number from 1 to 86400)",
       kNoFolder},
      {"--page-timeout=5 -r 20 -p 1 {pdf}", 0, "", "doc-1.png"},
      {"-r 20 {locked}", 1, "locked.pdf: the PDF is protected by a password", kNoFolder},
      {"-r 20 --password wrong {locked}", 1, "locked.pdf: the password is not right", kNoFolder},
      {"-r 20 --password=s3cret {locked}", 0, "", "locked-1.png locked-2.png"},
      {"-o {out} {locked} --password", 2, "--password needs a value", kNoFolder},
      {"", 2, "no input file", kNoFolder},
      {"--frobnicate {missing}", 2, "unknown option --frobnicate", kNoFolder},
      {"-x {missing}", 2, "unknown option -x", kNoFolder},
      {"-f heic {missing}", 2, "invalid value for -f: 'heic' (jpg, tif, png, bmp, gif or webp)", kNoFolder},
      {"-r 0 {missing}", 2, "invalid value for -r: '0' (a whole number from 1 to 2400)", kNoFolder},
      {"-r2401 {missing}", 2, "invalid value for -r: '2401' (a whole number from 1 to 2400)", kNoFolder},
      {"-r 15x {missing}", 2, "invalid value for -r: '15x'", kNoFolder},
      {"-j0 {missing}", 2, "invalid value for -j: '0' (a whole number from 1 to 64)", kNoFolder},
      {"-j 65 {missing}", 2, "invalid value for -j: '65' (a whole number from 1 to 64)", kNoFolder},
      {"-o {out} -j", 2, "-j needs a value", kNoFolder},
      {"-o {out} {missing} -r", 2, "-r needs a value", kNoFolder},
      // An empty output folder would mean the root folder (the input does not
      // exist, so a converter that took it would still write nothing there).
      {"-o '' {missing}", 2, "invalid value for -o: '' (a folder name; it must not be empty)", kNoFolder},
      {"-p a {missing}", 2, "invalid value for -p: 'a' (pages such as 1,3,5-10)", kNoFolder},
      {"-p '' {missing}", 2, "invalid value for -p: ''", kNoFolder},
      {"-p 0 {missing}", 2, "invalid value for -p: '0'", kNoFolder},
      {"-p 3-1 {missing}", 2, "invalid value for -p: '3-1'", kNoFolder},
      {"-p 1,,2 {missing}", 2, "invalid value for -p: '1,,2'", kNoFolder},
      {"-p2- {missing}", 2, "invalid value for -p: '2-'", kNoFolder},
      // A list beyond the document says which page and how many there are.
      {"-p 5 {pdf}", 1, "doc.pdf: the page list names page 5, but the document has 3 pages", kNoFolder},
      {"-p 2-9 {pdf}", 1, "doc.pdf: the page list names page 9, but the document has 3 pages", kNoFolder},
      {"-p 1,4-6 {pdf}", 1, "names page 4, but", kNoFolder},
      // Attached values and the usual forms.
      {"-p2,3 -fjpg -r50 -j1 {pdf}", 0, "doc.pdf: ", "doc-2.jpg doc-3.jpg"},
      {"-q -p 1-3 -f bmp -r 20 -j 2 {pdf}", 0, "", "doc-1.bmp doc-2.bmp doc-3.bmp"},
      {"-p ' 1 , 3 ' -r 20 {pdf}", 0, "", "doc-1.png doc-3.png"},
      {"-r 20 -o {out} -- {dash}", 0, "-x.pdf: ", "-x-1.png"},
      {"-r 20 {dash}", 2, "unknown option -x.pdf", kNoFolder},
      {"-q -r 20 -o {out} -- -q", 1, "-q: the file does not exist", kNoFolder},
      {"{missing}", 1, "missing.pdf: the file does not exist", kNoFolder},
  };
  CheckArgumentCases(dir, paths, cases);
}

// The output options: what each makes, and the combinations refused as
// usage errors before any file is opened.
TEST_F(PdfServiceCli, OutputOptionsAndTheirErrors) {
  const std::string dir = testsupport::MakeScratchDir("cli-output");
  testsupport::TestPdfOptions strips;  // 300 x 1800 pixels a page at 600 dpi
  strips.page_count = 10;
  strips.width_pt = 36;
  strips.height_pt = 216;
  ASSERT_TRUE(testsupport::MakeTestPdf(dir + "/strips.pdf", strips));
  const std::map<std::string, std::string> paths = {
      {"pdf", Quote(testsupport::MakePdfInDir(dir, "doc.pdf", 3))},
      {"strips", Quote(dir + "/strips.pdf")},
      {"missing", Quote(dir + "/missing.pdf")},
  };
  const std::vector<ArgumentCase> cases = {
      {"--help", 0, "-f FORMAT  jpg, tif, png, bmp, gif or webp (default png)", kNoFolder},
      {"--help", 0, "--lossless WebP without loss (-f webp only)", kNoFolder},
      {"--help", 0, "--color MODE  rgb (colour, the default), gray, or mono", kNoFolder},
      {"--help", 0, "--multipage  one multi-page TIFF per FILE", kNoFolder},
      {"--help", 0, "--join     the pages of each FILE joined into one image", kNoFolder},
      {"--help", 0, "--columns N  with --join: pages side by side in N columns", kNoFolder},
      {"--help", 0, "--gap PX   with --join: PX pixels between pages", kNoFolder},
      {"--help", 0, "--transparent  transparent where the page draws nothing", kNoFolder},
      {"--help", 0, "--width N  fit every page into N pixels across", kNoFolder},
      {"--help", 0, "--height N fit every page into N pixels down", kNoFolder},
      {"-q -f webp -r 20 {pdf}", 0, "", "doc-1.webp doc-2.webp doc-3.webp"},
      {"-q -f webp --lossless -p 2 -r 20 {pdf}", 0, "", "doc-2.webp"},
      {"-q --color gray -p 1 -r 20 {pdf}", 0, "", "doc-1.png"},
      {"-q --color=mono -f tif -p 1 -r 20 {pdf}", 0, "", "doc-1.tif"},
      {"-q --color mono -f jpg -p 1 -r 20 {pdf}", 0, "", "doc-1.jpg"},
      {"-q --multipage -f tif -r 20 {pdf}", 0, "", "doc.tif"},
      {"-q --join -r 20 {pdf}", 0, "", "doc.png"},
      {"-q --join --columns 2 --gap=4 -f jpg -r 20 {pdf}", 0, "", "doc.jpg"},
      {"-q --transparent -f webp -p 1 -r 20 {pdf}", 0, "", "doc-1.webp"},
      {"-q --width 300 --height 300 -p 1 {pdf}", 0, "", "doc-1.png"},
      // A joined image past WebP's longest side is drawn smaller and says so.
      {"-q --join -f webp -r 600 {strips}", 0,
       "strips.pdf: the joined image was drawn at a lower resolution to stay within 100 megapixels and 16383 "
       "pixels a side: pages 1-10 at ",
       "strips.webp"},
      {"--color cmyk {missing}", 2, "invalid value for --color: 'cmyk' (rgb, gray or mono)", kNoFolder},
      {"-o {out} {missing} --color", 2, "--color needs a value", kNoFolder},
      {"--lossless {missing}", 2, "--lossless is for WebP only (-f webp)", kNoFolder},
      {"--multipage {missing}", 2, "--multipage makes TIFF files only (-f tif)", kNoFolder},
      {"-f jpg --multipage {missing}", 2, "--multipage makes TIFF files only (-f tif)", kNoFolder},
      {"-f tif --multipage --join {missing}", 2, "--multipage and --join cannot be used together", kNoFolder},
      {"--columns 2 {missing}", 2, "--columns and --gap go with --join", kNoFolder},
      {"--gap 3 {missing}", 2, "--columns and --gap go with --join", kNoFolder},
      {"--join --columns 0 {missing}", 2, "invalid value for --columns: '0' (a whole number from 1 to 1000)",
       kNoFolder},
      {"--join --gap -1 {missing}", 2, "invalid value for --gap: '-1' (a whole number from 0 to 1000)", kNoFolder},
      {"--transparent -f jpg {missing}", 2, "--transparent needs -f png, tif or webp", kNoFolder},
      {"--transparent -f gif {missing}", 2, "--transparent needs -f png, tif or webp", kNoFolder},
      {"--transparent --color mono {missing}", 2, "--transparent cannot be used with --color mono", kNoFolder},
      {"--width 0 {missing}", 2, "invalid value for --width: '0' (a whole number from 1 to 65000)", kNoFolder},
      {"--height 65001 {missing}", 2, "invalid value for --height: '65001'", kNoFolder},
      {"-r 100 --width 300 {missing}", 2, "-r cannot be used with --width or --height", kNoFolder},
      {"--height=300 -r 100 {missing}", 2, "-r cannot be used with --width or --height", kNoFolder},
  };
  CheckArgumentCases(dir, paths, cases);
}

TEST_F(PdfServiceCli, JpegQualityReachesTheFile) {
  const std::string dir = testsupport::MakeScratchDir("cli-quality");
  const std::string pdf = testsupport::MakePdfInDir(dir, "q.pdf", 1);
  const struct {
    const char* option;
    int step;
  } cases[] = {{"--jpeg-quality 10", 80}, {"", 3}, {"--jpeg-quality=95", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    const std::string out = testsupport::MakeScratchDir("cli-quality-out");
    const Outcome outcome = RunConverter(std::string("-q -f jpg -r 30 ") + c.option + " -o " + Quote(out) + " " + Quote(pdf),
                                         "2>&1", dir);
    ASSERT_EQ(0, outcome.status) << outcome.output;
    EXPECT_EQ(c.step, JpegLuminanceDcStep(out + "/q/q-1.jpg"));
  }
}

// At 1200 dpi an A4 page would have 139 megapixels: it is rendered at the
// highest whole resolution within 100 megapixels, every format records that
// resolution, and standard error names the page once.  The small page
// keeps the resolution asked for.
TEST_F(PdfServiceCli, LoweredResolutionIsRecordedInEveryFormatAndNamed) {
  const std::string dir = testsupport::MakeScratchDir("cli-cap");
  testsupport::TestPdfOptions options;
  options.page_count = 3;
  options.mixed_sizes = true;  // A4 portrait, Letter landscape, 2 x 3 inches
  ASSERT_TRUE(testsupport::MakeTestPdf(dir + "/doc.pdf", options));
  const double a4_inches[2] = {595.0 / 72, 842.0 / 72};
  const int lowered = static_cast<int>(std::floor(std::sqrt(100e6 / (a4_inches[0] * a4_inches[1]))));
  ASSERT_EQ(1017, lowered);

  const struct {
    const char* format;
    double (*dpi_of)(const std::string&);
    double tolerance;  // BMP's reader rounds to whole pixels per centimetre
  } formats[] = {{"png", PngDpi, 0.05}, {"tif", TiffDpi, 0}, {"jpg", JpegDpi, 0}, {"bmp", BmpDpi, 1.3}};
  for (const auto& f : formats) {
    SCOPED_TRACE(f.format);
    const std::string out = dir + "/" + f.format;
    const Outcome outcome =
        RunConverter(std::string("-q -r 1200 -j 1 -p 1,3 -f ") + f.format + " -o " + Quote(out) + " " +
                     Quote(dir + "/doc.pdf"));
    EXPECT_EQ(0, outcome.status) << outcome.output;
    const std::string message = "doc.pdf: rendered at a lower resolution to stay within 100 megapixels and "
                                "65000 pixels a side: page 1 at 1017 dpi\n";
    EXPECT_EQ(1u, CountOf(outcome.output, message)) << outcome.output;
    EXPECT_EQ(1u, CountOf(outcome.output, "\n")) << "one line per file: " << outcome.output;

    const std::string first = out + "/doc/doc-1." + f.format;
    const std::string third = out + "/doc/doc-3." + f.format;
    EXPECT_NEAR(lowered, f.dpi_of(first), f.tolerance);
    EXPECT_NEAR(1200, f.dpi_of(third), f.tolerance);
    if (std::string(f.format) == "png") {
      // The recorded resolution is the one the pixels have.
      png_image png;
      std::memset(&png, 0, sizeof png);
      png.version = PNG_IMAGE_VERSION;
      ASSERT_TRUE(png_image_begin_read_from_file(&png, first.c_str()));
      EXPECT_NEAR(a4_inches[0] * lowered, png.width, 1.0);
      EXPECT_NEAR(a4_inches[1] * lowered, png.height, 1.0);
      EXPECT_LE(static_cast<double>(png.width) * png.height, 100e6);
      png_image_free(&png);
    }
    fs::remove_all(out);  // the BMP alone is 300 MB
  }
}

// 255 bytes is the longest name a file may have: the images' names are cut
// in the source name, keeping the page and the extension, and the folder's
// in its stem, keeping "(1)".
TEST_F(PdfServiceCli, LongSourceNamesStillConvert) {
  const std::string dir = testsupport::MakeScratchDir("cli-long");
  const std::string with_extension = std::string(251, 'n') + ".pdf";
  const std::string without_extension(255, 'm');
  for (const std::string& name : {with_extension, without_extension}) {
    SCOPED_TRACE(name.substr(0, 1));
    ASSERT_EQ(255u, name.size());
    testsupport::MakePdfInDir(dir, name, 2);
    const std::string out = dir + "/out-" + name.substr(0, 1);
    for (int run = 0; run < 2; ++run) {
      const Outcome outcome = RunConverter("-q -r 20 -o " + Quote(out) + " " + Quote(dir + "/" + name));
      EXPECT_EQ(0, outcome.status) << outcome.output;
    }
    const std::set<std::string> folders = FilesIn(out);
    ASSERT_EQ(2u, folders.size());
    for (const std::string& folder : folders) {
      EXPECT_LE(folder.size(), 255u);
      EXPECT_EQ(name.substr(0, 200), folder.substr(0, 200));
      const std::set<std::string> images = FilesIn(out + "/" + folder);
      ASSERT_EQ(2u, images.size()) << folder;
      const std::string stem = name.substr(0, 255 - std::string("-1.png").size());
      EXPECT_EQ((std::set<std::string>{stem + "-1.png", stem + "-2.png"}), images);
    }
    // The stem of the second run's folder makes room for "(1)" only when it must.
    EXPECT_EQ(1u, folders.count(name.substr(0, name == with_extension ? 251 : 252) + "(1)"));
  }
}

// A page that cannot be drawn is named, and so is a page tree that claims
// more pages than it holds; every page there is gets written and the run
// fails.
TEST_F(PdfServiceCli, PagesThatCannotBeWrittenAreNamedAndTheOthersWritten) {
  const std::string dir = testsupport::MakeScratchDir("cli-broken");
  ASSERT_TRUE(testsupport::MakePdfWithUnrenderablePage(dir + "/third.pdf", 4, 3));
  ASSERT_TRUE(testsupport::MakePdfWithShortPageTree(dir + "/tree.pdf", 2));
  const struct {
    const char* name;
    const char* message;
    std::set<std::string> files;
  } cases[] = {
      {"third", "third.pdf: page 3 could not be rendered\n", {"third-1.png", "third-2.png", "third-4.png"}},
      {"tree", "tree.pdf: the page tree is damaged: it holds 2 pages, not the number it claims\n",
       {"tree-1.png", "tree-2.png"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = dir + "/out-" + c.name;
    const Outcome outcome =
        RunConverter("-r 30 -o " + Quote(out) + " " + Quote(dir + "/" + c.name + ".pdf"), "2>&1 >/dev/null");
    EXPECT_EQ(1, outcome.status);
    EXPECT_EQ(std::string("tarnly-convert: ") + dir + "/" + c.message, outcome.output);
    EXPECT_EQ(c.files, FilesIn(out + "/" + c.name));
  }
}

// Lost output is a failure, as with the usual tools.
TEST_F(PdfServiceCli, FailedWriteToStandardOutputExitsOne) {
  const std::string dir = testsupport::MakeScratchDir("cli-full");
  const std::string pdf = Quote(testsupport::MakePdfInDir(dir, "doc.pdf", 1));
  const struct {
    std::string arguments;
    int status;
  } cases[] = {
      {"-r 20 -o " + Quote(dir + "/a") + " " + pdf, 1},
      {"--help", 1},
      {"-q -r 20 -o " + Quote(dir + "/b") + " " + pdf, 0},  // writes nothing there
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome outcome = RunConverter(c.arguments, "2>&1 >/dev/full");
    EXPECT_EQ(c.status, outcome.status) << outcome.output;
    EXPECT_EQ(c.status == 1, outcome.output.find("cannot write to standard output: No space left on device") !=
                                 std::string::npos)
        << outcome.output;
  }
  EXPECT_TRUE(fs::exists(dir + "/a/doc/doc-1.png")) << "the conversion itself went on";
}

// Folders the run made for nothing go again; folders that were there stay.
TEST_F(PdfServiceCli, FailedRunLeavesNoFolderItMade) {
  const std::string dir = testsupport::MakeScratchDir("cli-cleanup");
  ASSERT_TRUE(testsupport::MakeEmptyFile(dir + "/empty.pdf"));
  const std::string good = testsupport::MakePdfInDir(dir, "good.pdf", 1);
  fs::create_directory(dir + "/kept");

  Outcome outcome = RunConverter("-o " + Quote(dir + "/a/b/c") + " " + Quote(dir + "/empty.pdf"));
  EXPECT_EQ(1, outcome.status) << outcome.output;
  EXPECT_FALSE(fs::exists(dir + "/a"));

  outcome = RunConverter("-o " + Quote(dir + "/kept/b/c/") + " " + Quote(dir + "/empty.pdf"));
  EXPECT_EQ(1, outcome.status) << outcome.output;
  EXPECT_TRUE(FilesIn(dir + "/kept").empty());

  // A file in the way of the output folder is reported as such.
  outcome = RunConverter("-o " + Quote(dir + "/good.pdf/x") + " " + Quote(good));
  EXPECT_EQ(1, outcome.status);
  const std::string in_the_way = "cannot make the output folder " + dir + "/good.pdf: Not a directory";
  EXPECT_NE(std::string::npos, outcome.output.find(in_the_way)) << outcome.output;

  // A run that wrote something keeps its folders.
  outcome = RunConverter("-q -r 20 -o " + Quote(dir + "/a/b") + " " + Quote(dir + "/empty.pdf") + " " + Quote(good));
  EXPECT_EQ(1, outcome.status) << outcome.output;
  EXPECT_EQ((std::set<std::string>{"good"}), FilesIn(dir + "/a/b"));
}

// Hostile files end in bounded time with what can be written written: a
// page tree claiming billions of pages, a file without a header, a page
// cut off by its time budget, also in a step MuPDF cannot interrupt (the
// run goes on without waiting for it).
TEST_F(PdfServiceCli, HostileFilesAreConvertedAsFarAsTheyCanBe) {
  const std::string dir = testsupport::MakeScratchDir("cli-hostile");
  auto write = [&dir](const std::string& name, std::vector<testsupport::HostilePage> pages, const char* header,
                      const char* claimed) {
    testsupport::HostilePdf pdf;
    pdf.pages = std::move(pages);
    if (header != nullptr) pdf.header = header;
    if (claimed != nullptr) pdf.claimed_pages = claimed;
    EXPECT_TRUE(pdf.Write(dir + "/" + name + ".pdf"));
  };
  write("lie", {testsupport::PlainPage(1)}, nullptr, "9999999999");
  write("bare", {testsupport::PlainPage(1)}, "", nullptr);
  write("slow", {testsupport::PlainPage(1), testsupport::SlowPage(), testsupport::PlainPage(3)}, nullptr, nullptr);
  write("stuck", {testsupport::PlainPage(1), testsupport::HugeImagePage(30000), testsupport::PlainPage(3)}, nullptr,
        nullptr);
  const struct {
    const char* name;
    const char* options;
    int status;
    const char* message;  // what standard error says, after "tarnly-convert: <pdf>: "
    std::set<std::string> files;
  } cases[] = {
      {"lie", "", 1, "the page tree is damaged: it holds 1 page, not the number it claims\n", {"lie-1.png"}},
      {"bare", "", 0, "", {"bare-1.png"}},
      {"slow", "--page-timeout 1", 1, "page 2 took longer than the 1 s a page may take and was cut off\n",
       {"slow-1.png", "slow-3.png"}},
      // Decoding the picture takes tens of seconds; one worker does every
      // page, so page 3 comes only when the run stops waiting for page 2.
      {"stuck", "--page-timeout 1 -j 1", 1, "page 2 took longer than the 1 s a page may take and was cut off\n",
       {"stuck-1.png", "stuck-3.png"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pdf = dir + "/" + c.name + ".pdf";
    const std::string out = dir + "/out-" + c.name;
    const double start = ChildProcessorSeconds();
    const Outcome outcome =
        RunConverter(std::string(c.options) + " -r 30 -o " + Quote(out) + " " + Quote(pdf), "2>&1 >/dev/null");
    const double seconds = ChildProcessorSeconds() - start;
    EXPECT_EQ(c.status, outcome.status);
    EXPECT_EQ(*c.message == '\0' ? std::string() : "tarnly-convert: " + pdf + ": " + c.message, outcome.output);
    EXPECT_EQ(c.files, FilesIn(out + "/" + c.name));
    EXPECT_LT(seconds, 8.0) << "processor seconds; the run waited for what it had given up on";
  }
}

// A converter started as its own process, its output in a file.
class RunningConverter {
 public:
  RunningConverter(const std::vector<std::string>& arguments, const std::string& log) {
    pid_ = fork();
    if (pid_ != 0) return;
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    std::vector<char*> argv;
    const std::string program = testsupport::StageDir() + "/bin/tarnly-convert";
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  ~RunningConverter() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // The files it has open, as their links read.
  std::vector<std::string> OpenFiles() const {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid_) + "/fd", error)) {
      const fs::path target = fs::read_symlink(fd.path(), error);
      if (!error) files.push_back(target.string());
    }
    return files;
  }
  bool HasOpen(const std::string& prefix) const {
    for (const std::string& file : OpenFiles())
      if (file.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
  }
  int Threads() const {
    std::error_code error;
    int count = 0;
    for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid_) + "/task", error);
         !error && it != fs::directory_iterator(); it.increment(error))
      ++count;
    return count;
  }
  bool Running() {
    if (!ended_ && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return !ended_;
  }

  // Sends `signal` and waits for the end; the exit status (-1 for any
  // other end), and the processor seconds the converter spent after the
  // signal (on a busy machine the wall clock also counts the time other
  // programs held the processors).
  int Signal(int signal, double* seconds) {
    *seconds = 0;
    if (Running()) {
      const double before = ProcessorSecondsSoFar();
      kill(pid_, signal);
      rusage usage{};
      wait4(pid_, &status_, 0, &usage);
      ended_ = true;
      *seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6 - before;
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }

 private:
  // User and system time so far, from /proc/<pid>/stat (fields 14 and 15,
  // counted after the parenthesised command name).
  double ProcessorSecondsSoFar() const {
    const std::string stat = testsupport::ReadWholeFile("/proc/" + std::to_string(pid_) + "/stat");
    const size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos) return 0;
    std::istringstream fields(stat.substr(name_end + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int index = 3; index <= 15 && fields >> field; ++index) {
      if (index == 14) user = std::stoull(field);
      if (index == 15) system = std::stoull(field);
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }

  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
};

// Waits for a state of the converter; the deadline is only reached by a hang.
template <typename Condition>
bool WaitFor(RunningConverter& converter, Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!condition()) {
    if (!converter.Running() || std::chrono::steady_clock::now() > deadline) return false;
    usleep(5000);
  }
  return true;
}

// SIGINT and SIGTERM end the converter at once (less than a processor
// second of work after the signal) in every phase of a
// conversion, with status 130 and nothing left behind: the output folder
// the run made for nothing goes again.
TEST_F(PdfServiceCli, SignalsEndTheConverterWithinASecondInEveryPhase) {
  const std::string dir = testsupport::MakeScratchDir("cli-signal");
  // Without its cross-reference table at the end, the file is rebuilt from
  // a gigabyte of zeros (that take no disk space) at every opening.
  testsupport::HostilePdf big;
  big.pages = {testsupport::PlainPage(1)};
  ASSERT_TRUE(big.Write(dir + "/open.pdf"));
  fs::resize_file(dir + "/open.pdf", std::uintmax_t{1} << 30);
  testsupport::HostilePdf slow;
  slow.pages = {testsupport::SlowPage(), testsupport::SlowPage()};
  ASSERT_TRUE(slow.Write(dir + "/page.pdf"));
  testsupport::HostilePdf noisy;
  noisy.pages = {testsupport::NoisyPage()};
  ASSERT_TRUE(noisy.Write(dir + "/encode.pdf"));

  const struct {
    const char* phase;
    std::vector<std::string> options;
  } phases[] = {
      {"open", {}},
      {"page", {}},
      {"encode", {"-f", "gif"}},  // quantising the noise takes many seconds
  };
  int run = 0;
  for (const auto& phase : phases) {
    for (int signal : {SIGINT, SIGTERM}) {
      SCOPED_TRACE(std::string(phase.phase) + (signal == SIGINT ? " SIGINT" : " SIGTERM"));
      const std::string input = dir + "/" + phase.phase + ".pdf";
      const std::string out = dir + "/out" + std::to_string(++run) + "/made";
      std::vector<std::string> arguments = phase.options;
      for (const std::string& argument : {std::string("-o"), out, input}) arguments.push_back(argument);
      RunningConverter converter(arguments, dir + "/log" + std::to_string(run));
      const std::string folder = out + "/" + phase.phase;
      bool reached = false;
      if (std::string(phase.phase) == "open") {
        reached = WaitFor(converter, [&] { return converter.HasOpen(input); });
      } else if (std::string(phase.phase) == "page") {
        // Its folder is made and the workers run.
        reached = WaitFor(converter, [&] { return fs::exists(folder) && converter.Threads() > 1; });
      } else {
        // A page is being written into its folder.
        reached = WaitFor(converter, [&] { return converter.HasOpen(folder + "/"); });
      }
      if (!reached) {
        ADD_FAILURE() << "the phase was not reached: " << testsupport::ReadWholeFile(dir + "/log" + std::to_string(run));
        continue;
      }
      double seconds = 0;
      EXPECT_EQ(130, converter.Signal(signal, &seconds));
      EXPECT_LT(seconds, 1.0) << "processor seconds after the signal";
      std::string left;
      std::error_code error;
      for (auto it = fs::recursive_directory_iterator(dir + "/out" + std::to_string(run), error);
           !error && it != fs::recursive_directory_iterator(); it.increment(error))
        left += " " + it->path().string();
      EXPECT_EQ("", left) << "no folder of the run is left";
    }
  }
}

}  // namespace
