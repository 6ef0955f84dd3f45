// tarnly-convert: converts PDF pages to image files from the command line,
// on the same conversion service as the desktop program.  Each input gets a
// new folder named after it inside the output folder, as in the program.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/product_version.h"
#include "domain/service/domain_file_name.h"
#include "domain/service/domain_jpeg_encoder.h"
#include "domain/service/domain_page_list.h"
#include "domain/service/domain_page_notes.h"
#include "domain/service/pdf_service.h"

namespace {

// Ranges ParseCount enforces for the numeric options; kMaxSide matches the longest side the
// service allows for any format but WebP.
constexpr int kMinDpi = 1;
constexpr int kMaxDpi = 2400;
constexpr int kMinWorkers = 1;
constexpr int kMaxWorkers = 64;
constexpr int kMinSide = 1;
constexpr int kMaxSide = 65000;
constexpr int kMaxColumns = 1000;
constexpr int kMaxGap = 1000;
// Long options have no letter of their own; ApplyOption knows them by these.
constexpr char kJpegQualityOption = 'Q';
// ParseArguments accepts only f, p, r, j and o as short letters, so these letters are reachable
// through their long names alone: "-Q5" is an unknown option.
constexpr char kPasswordOption = 'P';
constexpr char kColorOption = 'C';
constexpr char kColumnsOption = 'N';
constexpr char kGapOption = 'G';
constexpr char kWidthOption = 'W';
constexpr char kHeightOption = 'H';
constexpr char kPageTimeoutOption = 'T';
constexpr int kMinPageTimeout = 1;
constexpr int kMaxPageTimeout = 86400;

const char kUsage[] =
    "Usage: tarnly-convert [options] [--] FILE.pdf...\n"
    "Converts the pages of PDF files into image files.  Each FILE gets a new\n"
    "folder named after it inside the output folder.\n"
    "\n"
    "Options (a value may also be attached, as in -r150):\n"
    "  -f FORMAT  jpg, tif, png, bmp, gif or webp (default png)\n"
    "  -p PAGES   pages such as 1,3,5-10 (default: all pages)\n"
    "  -r DPI     resolution in dots per inch, 1 to 2400 (default 150); a page\n"
    "             over 100 megapixels gets a lower one, which is reported\n"
    "  --width N  fit every page into N pixels across, 1 to 65000, keeping its\n"
    "             proportions (instead of -r; the 100 megapixels still hold)\n"
    "  --height N fit every page into N pixels down (with --width: into both)\n"
    "  -o FOLDER  output folder (default: the current folder; made if missing)\n"
    "  -j N       worker threads, 1 to 64 (default: one per processor core)\n"
    "  --jpeg-quality N  JPEG quality, 1 to 100 (default 90); also that of\n"
    "             lossy WebP\n"
    "  --lossless WebP without loss (-f webp only)\n"
    "  --color MODE  rgb (colour, the default), gray, or mono (black and white,\n"
    "             one bit a pixel: TIFF with CCITT Group 4, PNG and BMP with\n"
    "             1 bit, GIF with two colours; JPEG and WebP are written in gray)\n"
    "  --transparent  transparent where the page draws nothing (png, tif and\n"
    "             webp; not with --color mono)\n"
    "  --multipage  one multi-page TIFF per FILE, FILE.tif (-f tif only)\n"
    "  --join     the pages of each FILE joined into one image, FILE.FORMAT,\n"
    "             top to bottom; a joined image over 100 megapixels (or the\n"
    "             type's longest side) is drawn smaller, which is reported\n"
    "  --columns N  with --join: pages side by side in N columns, 1 to 1000\n"
    "  --gap PX   with --join: PX pixels between pages, 0 to 1000 (default 0)\n"
    "  --password PW     password of protected files (user or owner password)\n"
    "  --page-timeout SECONDS  longest time one page may take to draw, 1 to\n"
    "             86400 (default 120); a page that takes longer is cut off and\n"
    "             reported, and the other pages are still written\n"
    "  -q         no progress display and no list of the folders written\n"
    "             (problems are still reported)\n"
    "  -h, --help this text\n"
    "  --version  the product name and version\n"
    "  --         ends the options: every later argument is a FILE\n"
    "\n"
    "Exit status: 0 when every file was converted, 1 when a file failed or\n"
    "the output could not be written, 2 for a usage error, 130 when\n"
    "interrupted (SIGINT or SIGTERM: the pages under way are finished when\n"
    "they can be within 0.3 s, and a file's folder keeps the first\n"
    "pages of its list).\n";

// Defaults as handed to the service: a dpi or worker count of 0 lets the service choose (150 dpi,
// one thread per core).
struct Options {
  int format = PDF_FORMAT_PNG;
  std::string pages;  // empty: all pages
  int dpi = 0;
  int workers = 0;
  int jpeg_quality = DomainJpegEncoder::kDefaultQuality;
  int page_timeout = PDF_DEFAULT_PAGE_TIMEOUT;
  std::string password;
  std::string output_dir = ".";
  bool quiet = false;
  int color = PDF_COLOR_RGB;
  bool lossless = false;
  bool transparent = false;
  // Set to -1 by ApplyFlag when --multipage and --join are both given, which ConflictOf reports.
  int page_layout = PDF_LAYOUT_SEPARATE;
  int columns = 0;  // 0: not given
  // -1 rather than 0 lets ConflictOf tell "--gap 0" without --join from no gap at all.
  int gap = -1;     // -1: not given
  int fit_width = 0;
  int fit_height = 0;
  std::vector<std::string> inputs;
};

// Read by the signal handler; main sets it before installing the handler, so an interrupt during
// conversion reaches the service.
Pdf2xxService* g_inspector = nullptr;
volatile std::sig_atomic_t g_interrupted = 0;
// The first failed write to standard output (its errno), reported at exit.
int g_stdout_error = 0;

// Only lock-free stores happen here: the conversion finishes or cuts off
// its pages, and a page count or an opening under way ends at once.
void OnInterrupt(int) {
  // The flag is set first: ShowProgress answers -2 from then on, and ConvertAll starts no further
  // file.
  g_interrupted = 1;
  if (g_inspector != nullptr) {
    g_inspector->cancel(1);
    g_inspector->interrupt_inspections();
  }
}

void CatchInterrupts() {
  // sa_flags stays 0 after the memset; both signals share one handler, and a second interrupt only
  // repeats the same stores.
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void PrintToStdout(const std::string& text) {
  // Only the first failure is kept; an errno of 0 becomes EIO so that a nonzero value always marks
  // a failure for CheckStdout.
  if (std::fputs(text.c_str(), stdout) == EOF || std::fflush(stdout) == EOF) {
    if (g_stdout_error == 0) g_stdout_error = errno != 0 ? errno : EIO;
  }
}

void ReportFile(const std::string& input, const std::string& message) {
  std::fprintf(stderr, "tarnly-convert: %s: %s\n", input.c_str(), message.c_str());
}

// Exact, case-sensitive match: "PNG" is refused, while "tiff" and "jpeg" are accepted as second
// spellings.
bool ParseFormat(const std::string& name, int* format) {
  static const struct {
    const char* name;
    int code;
  } kFormats[] = {{"png", PDF_FORMAT_PNG}, {"tif", PDF_FORMAT_TIF},  {"tiff", PDF_FORMAT_TIF},
                  {"jpg", PDF_FORMAT_JPG}, {"jpeg", PDF_FORMAT_JPG}, {"bmp", PDF_FORMAT_BMP},
                  {"gif", PDF_FORMAT_GIF}, {"webp", PDF_FORMAT_WEBP}};
  for (const auto& entry : kFormats) {
    if (name == entry.name) {
      *format = entry.code;
      return true;
    }
  }
  return false;
}

// Same lookup as ParseFormat, with "grey" as a second spelling of gray.
bool ParseColor(const std::string& name, int* color) {
  static const struct {
    const char* name;
    int code;
  } kModes[] = {{"rgb", PDF_COLOR_RGB}, {"gray", PDF_COLOR_GRAY}, {"grey", PDF_COLOR_GRAY}, {"mono", PDF_COLOR_MONO}};
  for (const auto& entry : kModes) {
    if (name == entry.name) {
      *color = entry.code;
      return true;
    }
  }
  return false;
}

bool ParseCount(const std::string& text, int low, int high, int* value) {
  char* end = nullptr;
  // errno is cleared because strtol sets it only on overflow, so ERANGE then means this call
  // overflowed.
  errno = 0;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  // Empty text is refused on its own, since strtol leaves `end` at the terminator then; trailing
  // characters ("15x") fail on `*end`; out-of-range values leave `*value` unchanged.
  if (text.empty() || *end != '\0' || errno == ERANGE || parsed < low || parsed > high) return false;
  *value = static_cast<int>(parsed);
  return true;
}

std::string RangeHint(int low, int high) {
  // For example, "a whole number from 1 to 2400" for -r.
  return "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
}

// Takes the value of option `letter`; returns an empty hint when it is
// valid, or what a valid value looks like.
std::string ApplyOption(char letter, const std::string& value, Options* options) {
  // Every letter ParseArguments lets through has a case here, so the default is not reached from
  // the command line.
  switch (letter) {
    case 'f': return ParseFormat(value, &options->format) ? "" : "jpg, tif, png, bmp, gif or webp";
    case 'p':
      options->pages = value;
      // Only the syntax is checked here; whether the pages exist is checked per file in ConvertOne
      // against that file's page count.
      return DomainPageList::IsWellFormed(value.c_str()) ? "" : "pages such as 1,3,5-10";
    case 'r': return ParseCount(value, kMinDpi, kMaxDpi, &options->dpi) ? "" : RangeHint(kMinDpi, kMaxDpi);
    case 'j':
      return ParseCount(value, kMinWorkers, kMaxWorkers, &options->workers) ? ""
                                                                             : RangeHint(kMinWorkers, kMaxWorkers);
    // The value is stored even when empty; the hint then makes ParseArguments end with a usage
    // error.
    case 'o':
      options->output_dir = value;
      return value.empty() ? "a folder name; it must not be empty" : "";
    case kJpegQualityOption:
      return ParseCount(value, DomainJpegEncoder::kMinQuality, DomainJpegEncoder::kMaxQuality, &options->jpeg_quality)
                 ? ""
                 : RangeHint(DomainJpegEncoder::kMinQuality, DomainJpegEncoder::kMaxQuality);
    case kPasswordOption:
      options->password = value;
      return "";
    case kPageTimeoutOption:
      return ParseCount(value, kMinPageTimeout, kMaxPageTimeout, &options->page_timeout)
                 ? ""
                 : RangeHint(kMinPageTimeout, kMaxPageTimeout);
    case kColorOption: return ParseColor(value, &options->color) ? "" : "rgb, gray or mono";
    case kColumnsOption:
      return ParseCount(value, 1, kMaxColumns, &options->columns) ? "" : RangeHint(1, kMaxColumns);
    case kGapOption: return ParseCount(value, 0, kMaxGap, &options->gap) ? "" : RangeHint(0, kMaxGap);
    case kWidthOption:
      return ParseCount(value, kMinSide, kMaxSide, &options->fit_width) ? "" : RangeHint(kMinSide, kMaxSide);
    case kHeightOption:
      return ParseCount(value, kMinSide, kMaxSide, &options->fit_height) ? "" : RangeHint(kMinSide, kMaxSide);
    default: return "";
  }
}

// The letter ApplyOption knows a long option by ("--jpeg-quality"), 0 for
// an unknown one.
char LongOptionLetter(const std::string& name) {
  // Matched against the part before any '=', so "--gap=5" finds --gap.
  static const struct {
    const char* name;
    char letter;
  } kLongOptions[] = {{"--jpeg-quality", kJpegQualityOption}, {"--password", kPasswordOption},
                      {"--color", kColorOption},           {"--columns", kColumnsOption},
                      {"--gap", kGapOption},               {"--width", kWidthOption},
                      {"--height", kHeightOption},         {"--page-timeout", kPageTimeoutOption}};
  for (const auto& entry : kLongOptions) {
    if (name == entry.name) return entry.letter;
  }
  return 0;
}

const char kVersionText[] = "tarnly-convert (" TARNLY_PRODUCT_NAME ") " TARNLY_VERSION "\n";

// What ParseArguments found besides a run to make or a usage error (2).
constexpr int kShowHelp = -1;
// Negative, so neither can be mistaken for 0 (go on) or 2 (usage error).
constexpr int kShowVersion = -2;

// Options without a value; true when `arg` is one (and it is applied).
bool ApplyFlag(const std::string& arg, Options* options) {
  // Flags match the whole argument, so "--lossless=1" falls through and is then refused as an
  // unknown option.
  if (arg == "-q") {
    options->quiet = true;
  } else if (arg == "--lossless") {
    options->lossless = true;
  } else if (arg == "--transparent") {
    options->transparent = true;
  } else if (arg == "--multipage") {
    // Giving --join and --multipage one after the other sets -1, which ConflictOf reports once all
    // arguments are read.
    options->page_layout = options->page_layout == PDF_LAYOUT_JOINED ? -1 : PDF_LAYOUT_MULTIPAGE;
  } else if (arg == "--join") {
    options->page_layout = options->page_layout == PDF_LAYOUT_MULTIPAGE ? -1 : PDF_LAYOUT_JOINED;
  } else {
    return false;
  }
  return true;
}

// Options that do not go together, once all are read: what is wrong, or
// empty.
std::string ConflictOf(const Options& options, bool dpi_given) {
  // Run after every argument is read, so the order of options does not matter; only the first
  // conflict found is reported.
  const bool tiff = options.format == PDF_FORMAT_TIF;
  const bool webp = options.format == PDF_FORMAT_WEBP;
  const bool png = options.format == PDF_FORMAT_PNG;
  if (options.page_layout < 0) return "--multipage and --join cannot be used together";
  if (options.page_layout == PDF_LAYOUT_MULTIPAGE && !tiff) return "--multipage makes TIFF files only (-f tif)";
  // A columns count above 0 or a gap of 0 or more means the option was given, since both start
  // below those values.
  if (options.page_layout != PDF_LAYOUT_JOINED && (options.columns > 0 || options.gap >= 0)) {
    return "--columns and --gap go with --join";
  }
  if (options.lossless && !webp) return "--lossless is for WebP only (-f webp)";
  if (options.transparent && !(png || tiff || webp)) return "--transparent needs -f png, tif or webp";
  if (options.transparent && options.color == PDF_COLOR_MONO) {
    return "--transparent cannot be used with --color mono (one bit a pixel has no room for it)";
  }
  // A dpi above 0 can come only from -r, because ParseCount refuses anything below 1.
  if (dpi_given && (options.fit_width > 0 || options.fit_height > 0)) {
    return "-r cannot be used with --width or --height";
  }
  return std::string();
}

// Returns 0 to go on, 2 for a usage error, kShowHelp or kShowVersion.
int ParseArguments(int argc, char** argv, Options* options) {
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A lone "-", or any argument not starting with '-', is an input file, as is everything after
    // "--".
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      options->inputs.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    // Help and version end the parse at once, even if later arguments are wrong; an invalid option
    // before them still gives a usage error first.
    if (arg == "-h" || arg == "--help") return kShowHelp;
    if (arg == "--version") return kShowVersion;
    if (ApplyFlag(arg, options)) continue;
    const bool is_long = arg.compare(0, 2, "--") == 0;
    // "--name=value" or "--name value"; "-xvalue" or "-x value".
    const std::string name = is_long ? arg.substr(0, arg.find('=')) : arg.substr(0, 2);
    const char letter = is_long ? LongOptionLetter(name) : arg[1];
    if (letter == 0 || (!is_long && std::string("fprjo").find(letter) == std::string::npos)) {
      std::fprintf(stderr, "tarnly-convert: unknown option %s (see --help)\n", arg.c_str());
      return 2;
    }
    std::string value;
    // An attached value starts after the '=' or the letter: "--gap=5" gives "5", "--gap=" an empty
    // value that ParseCount refuses; otherwise the next argument is taken whatever it looks like,
    // so "-o -q" names the folder "-q".
    if (arg.size() > name.size()) {
      value = arg.substr(is_long ? name.size() + 1 : 2);  // attached, as in -r150
    } else if (i + 1 < argc) {
      value = argv[++i];
    } else {
      std::fprintf(stderr, "tarnly-convert: %s needs a value\n", name.c_str());
      return 2;
    }
    const std::string hint = ApplyOption(letter, value, options);
    if (!hint.empty()) {
      std::fprintf(stderr, "tarnly-convert: invalid value for %s: '%s' (%s)\n", name.c_str(), value.c_str(),
                   hint.c_str());
      return 2;
    }
  }
  // Conflicts are checked before the check for inputs, so a conflicting command line without files
  // reports the conflict.
  const std::string conflict = ConflictOf(*options, options->dpi > 0);
  if (!conflict.empty()) {
    std::fprintf(stderr, "tarnly-convert: %s\n", conflict.c_str());
    return 2;
  }
  if (options->inputs.empty()) {
    std::fprintf(stderr, "tarnly-convert: no input file (see --help)\n");
    return 2;
  }
  return 0;
}

// Makes `path` and any missing folders above it; `created` receives the
// folders this call made, outermost first.  False with a message on failure.
bool MakeOutputFolder(const std::string& path, std::vector<std::string>* created) {
  std::filesystem::path prefix;
  // Walks the path one component at a time, making each level; an absolute path starts with its
  // root, which exists and passes the EEXIST check.
  for (const std::filesystem::path& part : std::filesystem::path(path)) {
    prefix /= part;
    // "out/pages/" ends with an empty component, which would only repeat the previous folder.
    if (part.empty()) continue;  // after a trailing "/"
    const std::string folder = prefix.string();
    // The mode is reduced by the process umask; a folder made here is recorded so
    // RemoveEmptyFolders can take it back.
    if (::mkdir(folder.c_str(), 0777) == 0) {
      created->push_back(folder);
      continue;
    }
    struct stat info;
    if (errno == EEXIST && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    // An existing file where a folder is needed gives EEXIST; it is reported as ENOTDIR, which
    // names the real trouble.
    const int error = errno == EEXIST ? ENOTDIR : errno;
    std::fprintf(stderr, "tarnly-convert: cannot make the output folder %s: %s\n", folder.c_str(),
                 std::strerror(error));
    return false;
  }
  return true;
}

// Folders this run made and left empty go again, innermost first.
void RemoveEmptyFolders(const std::vector<std::string>& created) {
  // Innermost first, so a parent is empty by the time it is tried; rmdir fails on a folder that
  // holds anything, and that failure is ignored, so folders with output stay.
  for (auto folder = created.rbegin(); folder != created.rend(); ++folder) ::rmdir(folder->c_str());
}

// What the service reports while one file converts.
struct FileRun {
  std::string label;
  bool show_progress;
  DomainPageNotes notes;
};

// "\r" rewrites the same terminal line each time; once interrupted, the answer -2 stops the
// conversion even within a long page.
int ShowProgress(void* context, int done, int total) {
  FileRun* run = static_cast<FileRun*>(context);
  if (run->show_progress) {
    std::fprintf(stderr, "\r%s: %d/%d pages", run->label.c_str(), done, total);
    std::fflush(stderr);
  }
  return g_interrupted ? -2 : 0;
}

// Notes are only collected here and reported after convert returns, so they do not break into the
// progress line.
void NotePage(void* context, int page, int note, int value) {
  static_cast<FileRun*>(context)->notes.Add(page, note, value);
}

// What the service said, with the system's reason behind a write that
// failed ("... (disk full or I/O error): the disk is full"), in the words
// the program's window uses too.
std::string ResultWords(const PdfService& service, int result) {
  // For example, a write failure with ENOSPC yields the service's text for PDF_ERR_WRITE followed
  // by ": " and the disk-full words.
  std::string words = PdfServiceResultText(result);
  if ((result == PDF_ERR_WRITE || result == PDF_ERR_OUTPUT_DIR) && service.system_error != 0)
    words += std::string(": ") + PdfSystemErrorText(service.system_error);
  return words;
}

std::string PagesBeyondMessage(int page, int page_count) {
  // "1 page" but "2 pages".
  return "the page list names page " + std::to_string(page) + ", but the document has " +
         std::to_string(page_count) + (page_count == 1 ? " page" : " pages");
}

// Converts one file into a new folder and reports on it; true on success.
bool ConvertOne(PdfService* service, const Options& options, const std::string& input) {
  int damaged = 0;
  // The password is passed as a string even when none was given, an empty one; the conversion
  // itself gets null instead.
  const int page_count =
      g_inspector->page_count_checked(g_inspector, input.c_str(), options.password.c_str(), &damaged);
  // Only the pages the tree holds are there to convert; asked for all
  // pages, the file cannot give what it claims.
  const bool tree_damaged = page_count > 0 && damaged != 0;
  if (tree_damaged) {
    ReportFile(input, "the page tree is damaged: it holds " + std::to_string(page_count) +
                          (page_count == 1 ? " page" : " pages") + ", not the number it claims");
  }
  // A count of 0 or below is a negated result code; a password error with a password given means
  // that password was wrong.
  if (page_count <= 0) {
    ReportFile(input, page_count == -PDF_ERR_PASSWORD && !options.password.empty()
                          ? "the password is not right"
                          : PdfServiceResultText(-page_count));
    return false;
  }
  // Checked before the folder is made, so a page list that names a missing page leaves nothing
  // behind.
  const int beyond = DomainPageList::FirstPageBeyond(options.pages.c_str(), page_count);
  if (beyond > 0) {
    ReportFile(input, PagesBeyondMessage(beyond, page_count));
    return false;
  }
  // No list means every page the tree holds: 12 pages give "1-12".
  const std::string pages = options.pages.empty() ? "1-" + std::to_string(page_count) : options.pages;
  // The folder is named after the input's stem inside the output folder; an empty result means it
  // could not be made, with errno telling why.
  const std::string folder =
      DomainFileName::MakeUniqueFolder(options.output_dir, DomainFileName::StemOf(input));
  if (folder.empty()) {
    ReportFile(input, std::string("cannot make its folder: ") + std::strerror(errno));
    return false;
  }
  // Progress appears only when not quiet and standard error is a terminal, so redirected logs get
  // no "\r" lines.
  FileRun run{input, !options.quiet && ::isatty(STDERR_FILENO) != 0, DomainPageNotes()};
  run.notes.SetMaxSide(PdfFormatMaxSide(options.format));
  const int result =
      service->convert(service, input.c_str(), pages.c_str(), options.format, folder.c_str(), &run, ShowProgress);
  // Clears the progress line so notes and results start on a clean line.
  if (run.show_progress) std::fprintf(stderr, "\r\033[K");
  for (const std::string& sentence : run.notes.Sentences()) ReportFile(input, sentence);
  // When the notes already name the pages that failed, the general result is not repeated.
  const bool pages_named = run.notes.HasMissingPages();
  const bool page_failure = result == PDF_ERR_RENDER || result == PDF_ERR_PAGE_TREE ||
                            result == PDF_ERR_PAGE_MEMORY || result == PDF_ERR_PAGE_TIME;
  if (result != PDF_OK && !(page_failure && pages_named)) {
    ReportFile(input, ResultWords(*service, result));
  }
  // Only an empty folder goes: finished pages are kept and listed.
  const bool kept = result == PDF_OK || ::rmdir(folder.c_str()) != 0;
  if (kept && !options.quiet) PrintToStdout(input + ": " + folder + "\n");
  // All pages asked of a damaged tree counts as a failure even when every page it holds was
  // written, since the file could not give what it claims.
  return result == PDF_OK && !(tree_damaged && options.pages.empty());
}

int ConvertAll(const Options& options) {
  std::vector<std::string> created;
  // Folders made before the failure are removed again when empty.
  if (!MakeOutputFolder(options.output_dir, &created)) {
    RemoveEmptyFolders(created);
    return 1;
  }
  PdfService service;
  if (CreatePdfService(&service) != PDF_OK) return 1;
  service.dpi = options.dpi;
  service.jpeg_quality = options.jpeg_quality;
  // Points into `options`, which outlives the service; an empty password is passed as null.
  service.password = options.password.empty() ? nullptr : options.password.c_str();
  service.workers = options.workers;
  service.page_timeout = options.page_timeout;
  service.page_note = NotePage;
  service.color = options.color;
  service.lossless = options.lossless ? 1 : 0;
  service.transparent = options.transparent ? 1 : 0;
  service.page_layout = options.page_layout;
  service.join_columns = options.columns;
  // A gap that was not given (-1) becomes 0.
  service.join_gap = std::max(0, options.gap);
  service.fit_width = options.fit_width;
  service.fit_height = options.fit_height;
  int failures = 0;
  for (const std::string& input : options.inputs) {
    // Checked before each file, so after an interrupt the remaining files are skipped.
    if (g_interrupted) break;
    if (!ConvertOne(&service, options, input)) ++failures;
  }
  FreePdfService(&service);
  RemoveEmptyFolders(created);
  // 130 takes precedence over failures, even when the interrupt came during the last file.
  if (g_interrupted) return 130;
  return failures == 0 ? 0 : 1;
}

// A write error on standard output (a full disk, a closed pipe) fails the
// run like any other lost output.
int CheckStdout(int status) {
  // The final flush catches errors of output still buffered; a failure turns a status of 0 into 1
  // and keeps any other status.
  if (std::fflush(stdout) == EOF && g_stdout_error == 0) g_stdout_error = errno != 0 ? errno : EIO;
  if (g_stdout_error == 0) return status;
  std::fprintf(stderr, "tarnly-convert: cannot write to standard output: %s\n", std::strerror(g_stdout_error));
  return status == 0 ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  const int parsed = ParseArguments(argc, argv, &options);
  // Help and version are printed before any service is created.
  if (parsed == kShowHelp || parsed == kShowVersion) {
    PrintToStdout(parsed == kShowHelp ? kUsage : kVersionText);
    return CheckStdout(0);
  }
  if (parsed != 0) return parsed;
  // The folder part of argv[0] is passed to the inspection service.
  g_inspector = CreatePdf2xxService(std::filesystem::path(argv[0]).parent_path().string().c_str());
  if (g_inspector == nullptr) return 1;
  // Installed only once g_inspector is set; before this an interrupt ends the process with the
  // default action.
  CatchInterrupts();
  const int status = ConvertAll(options);
  FreePdf2xxService(g_inspector);
  return CheckStdout(status);
}
