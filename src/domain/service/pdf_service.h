// PDF conversion service: a small C interface over MuPDF.
//
// Two records are offered.  The inspection service (one per process) answers
// page counts and open checks and renders single pages for the preview; the
// imager record (one per conversion run) writes the selected pages of a PDF
// into a folder as image files.  Every entry reports failures as result
// codes; nothing throws across this interface.
//
// Threads: every entry may be called from any thread at once.  Each call
// works on its own MuPDF context and document handle; a document kept open
// (open_document) has its own context, and renders on it take turns.
//
// Files written by a conversion appear under their final names only when
// complete: each image is written as an unnamed file in the output folder
// and linked under its name at the end (where the file system refuses
// unnamed files, under a hidden temporary name ".tarnly-XXXXXX.part" that
// is renamed), so a stop, a failure or a killed process never leaves a
// truncated image.
#ifndef TARNLY_DOMAIN_SERVICE_PDF_SERVICE_H
#define TARNLY_DOMAIN_SERVICE_PDF_SERVICE_H

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

// Result codes of the conversion entry (0 is success).
enum PdfServiceResult {
  PDF_OK = 0,
  PDF_ERR_NO_FILE = 1,     // the source file does not exist or cannot be opened
  PDF_ERR_NOT_PDF = 2,     // the file is not a PDF
  PDF_ERR_DAMAGED = 3,     // the PDF is damaged beyond repair
  PDF_ERR_PASSWORD = 4,    // the PDF needs a password
  PDF_ERR_PAGE_LIST = 5,   // the page list is malformed or names pages beyond the document
  PDF_ERR_OUTPUT_DIR = 6,  // the output folder does not exist or is not writable
  PDF_ERR_WRITE = 7,       // an image could not be written (disk full, I/O error)
  PDF_ERR_FORMAT = 8,      // unknown format code
  PDF_ERR_RENDER = 9,      // a page could not be rendered (the others were written)
  PDF_ERR_CANCELLED = 10,  // stopped by the cancel entry or a progress result of -2
  PDF_ERR_INTERNAL = 11,   // out of memory or another internal failure
  PDF_ERR_PAGE_TREE = 12,  // a page is missing from the damaged page tree (the others were written)
  PDF_ERR_TOO_LARGE = 13,  // the joined image cannot fit the format even at the lowest resolution
  PDF_ERR_OPTIONS = 14,    // options that do not go together (a multi-page file of a type other than TIFF)
  PDF_ERR_PAGE_MEMORY = 15,  // a page needed more memory than its budget (the others were written)
  PDF_ERR_PAGE_TIME = 16     // a page took longer than its time budget (the others were written)
};

// Format codes of the conversion entry.
enum PdfImageFormat {
  PDF_FORMAT_PNG = 0,
  PDF_FORMAT_TIF = 1,
  PDF_FORMAT_JPG = 2,
  PDF_FORMAT_BMP = 3,
  PDF_FORMAT_GIF = 4,
  PDF_FORMAT_WEBP = 5
};

// Colours of the images written.
enum PdfColorMode {
  PDF_COLOR_RGB = 0,   // colour, 8 bits a channel
  PDF_COLOR_GRAY = 1,  // gray, 8 bits
  // Black and white, 1 bit a pixel: text takes a threshold, pictures a
  // dither.  TIFF stores it with CCITT Group 4, PNG and BMP with one bit a
  // pixel, GIF with two colours; JPEG and WebP, which have no such pixels,
  // are written in gray.
  PDF_COLOR_MONO = 2
};

// How the pages of one PDF become files.
enum PdfPageLayout {
  PDF_LAYOUT_SEPARATE = 0,   // one image file per page
  PDF_LAYOUT_MULTIPAGE = 1,  // one TIFF file holding every page (TIFF only)
  PDF_LAYOUT_JOINED = 2      // one image of every page, stacked or in columns
};

// Returned by value by the open check: `readable` is nonzero when the file
// opens as a PDF whose pages can be read; otherwise `error` holds the reason
// as a PdfServiceResult.
typedef struct PdfOpenResult {
  int readable;
  int error;
} PdfOpenResult;

typedef struct Pdf2xxService Pdf2xxService;

// A document kept open to render several of its pages without reading the
// file again each time (the preview keeps the file it shows open).  One
// handle may be used from any thread; renders on one handle take turns.
typedef struct PdfDocumentHandle PdfDocumentHandle;

// The stop switch of one render: any thread may pull it while another
// renders with it, and the render then ends early without a picture.
typedef struct PdfRenderCookie PdfRenderCookie;

struct Pdf2xxService {
  // Asks every running conversion to stop (1), or clears that request (0);
  // a new imager record starts cleared.  A stopped conversion finishes the
  // pages it has under way if they are done within 0.3 s, cuts the
  // others off, and keeps no page after one that is missing, so that its
  // folder holds the first pages of its list; it ends within a second.
  void (*cancel)(int stop);
  PdfOpenResult (*open_check)(Pdf2xxService* service, const char* path_utf8);
  // Renders one page (counted from 1) as RGB bytes, 3 per pixel, rows top to
  // bottom, allocated with malloc (the caller frees them with free()).  The
  // page is scaled to fit max_width x max_height keeping its proportions
  // (a side of 0 does not constrain); with both 0 it is rendered at 96 dpi,
  // but no side longer than 4096 pixels.  Null on failure.
  unsigned char* (*render_page)(Pdf2xxService* service, const char* path_utf8, int page, int max_width,
                                int max_height, int* out_width, int* out_height);
  // Number of pages, or the negated PdfServiceResult when the file cannot be
  // read (always <= 0).
  int (*page_count)(Pdf2xxService* service, const char* path_utf8, int reserved);
  void* impl;

  // Opens a document for render_document_page; null when it cannot be read.
  // `password` (may be null) opens a protected document.  `page_count` (may
  // be null) receives the number of pages, or the negated PdfServiceResult
  // on failure.
  PdfDocumentHandle* (*open_document)(Pdf2xxService* service, const char* path_utf8, const char* password,
                                      int* page_count);
  // As render_page, for a page of an open document.  With a cookie, the
  // render can be abandoned from another thread (abort_render); it then
  // returns null.  The picture never exceeds a given box side.
  unsigned char* (*render_document_page)(PdfDocumentHandle* document, int page, int max_width, int max_height,
                                         PdfRenderCookie* cookie, int* out_width, int* out_height);
  // Releases a document; no render on it may still be running.  Null is
  // ignored.
  void (*close_document)(PdfDocumentHandle* document);
  // A fresh cookie (null when out of memory), pulling its switch, and
  // releasing it once no render uses it any more.
  PdfRenderCookie* (*new_render_cookie)(void);
  void (*abort_render)(PdfRenderCookie* cookie);
  void (*free_render_cookie)(PdfRenderCookie* cookie);
  // As page_count, opening a protected document with `password`: the
  // number of pages, or the negated PdfServiceResult (-PDF_ERR_PASSWORD for
  // a wrong or missing password).
  int (*page_count_with_password)(Pdf2xxService* service, const char* path_utf8, const char* password);
  // As page_count_with_password; `tree_damaged` (may be null) receives 1
  // when the document's page tree claims another number of pages than it
  // holds, else 0.  Every entry counts and works with the pages the tree
  // really holds.
  int (*page_count_checked)(Pdf2xxService* service, const char* path_utf8, const char* password,
                            int* tree_damaged);
  // Ends at once every inspection, open and render of this process under
  // way at this moment (they fail; page counts give -PDF_ERR_CANCELLED);
  // later ones run as usual.  For a process about to end.  Safe to call
  // from a signal handler.
  void (*interrupt_inspections)(void);
};

Pdf2xxService* CreatePdf2xxService(const char* folder_utf8);
void FreePdf2xxService(Pdf2xxService* service);

// Progress callback of a conversion: called on the calling thread as
// (context, pages done, pages in total), where total is the number of
// entries in the page list.  It is called once with 0 before the first page,
// once after each entry of the list is written, in list order, and also
// every 200 ms or so while a long page is being rendered (with an unchanged
// `done`), so that a stop answer is heard within the page.  Return 0 to go
// on, -2 to stop the conversion (it returns PDF_ERR_CANCELLED).
typedef int (*PdfProgressFunc)(void* context, int done, int total);

// What happened to a single page beyond the result code.
enum PdfPageNote {
  // Rendered below the requested resolution to keep its image within 100
  // megapixels and 65000 pixels a side (16383 for WebP); value: the dots
  // per inch used (a whole number, also written into the image file).
  PDF_NOTE_LOWER_RESOLUTION = 1,
  // The page's contents could not be drawn; nothing was written for it.
  PDF_NOTE_NOT_RENDERED = 2,
  // The page could not be found or read in the document's page tree;
  // nothing was written for it.
  PDF_NOTE_NOT_IN_PAGE_TREE = 3,
  // Drawn smaller so that the joined image as a whole stays within the
  // same limits; value: the dots per inch used.
  PDF_NOTE_JOINED_LOWER_RESOLUTION = 4,
  // Drawing the page needed more memory than the budget of a worker;
  // nothing was written for it.  Value: the budget in megabytes.
  PDF_NOTE_MEMORY_BUDGET = 5,
  // Drawing the page took longer than the time budget and was cut off;
  // nothing was written for it.  Value: the budget in seconds.
  PDF_NOTE_TIME_BUDGET = 6
};

// Page note callback of a conversion: called on the calling thread as
// (context, page, PdfPageNote, value) once per page that has a note, with
// the context given to the conversion entry; before the progress call that
// counts the page, or at the end for pages finished after a stop or a
// failure that ended the run.
typedef void (*PdfPageNoteFunc)(void* context, int page, int note, int value);

typedef struct PdfService PdfService;

struct PdfService {
  void* impl;
  // Writes the pages of `page_list` (syntax "1,3,5-10"; repeats allowed) of
  // `source` into the existing folder `output_dir` as
  // "<source name without extension>-<page>.<ext>" with the page number
  // zero-padded to the digits of the page count (ext: png, tif, jpg, bmp,
  // gif); the source name is shortened when that name would pass the 255
  // bytes a file name may have.  A page named more than once is written
  // once: every mention would produce the same file under the same name.
  // The source, the page list and the folder are all checked before
  // anything is written.  Pages are rendered on `workers` threads at `dpi`;
  // a page larger than 100 megapixels (or 65000 pixels a side) at that
  // resolution is rendered at the highest whole number of dots per inch
  // that fits, and its file records the resolution used.  PNG, TIFF
  // (deflate) and BMP are lossless, JPEG uses `jpeg_quality`, and GIF is exact
  // for pages of at most 256 colours and quantised to 256 otherwise.
  // Each worker draws a page within a memory budget and a time budget
  // (`memory_budget_mb`, `page_timeout`); a page that passes one is cut off
  // cleanly, fails alone and is named in a page note.
  // Returns a PdfServiceResult; PDF_ERR_RENDER, PDF_ERR_PAGE_TREE,
  // PDF_ERR_PAGE_MEMORY and PDF_ERR_PAGE_TIME mean the other pages were
  // written (`page_note` names the pages).
  int (*convert)(PdfService* self, const char* source_utf8, const char* page_list, int format,
                 const char* output_dir_utf8, void* context, PdfProgressFunc progress);
  // Tuning, read by `convert`: dots per inch (0 = 150) and worker threads
  // (0 = one per core; at most 64, and no more than the pages to write).
  // Set them after CreatePdfService.
  int dpi;
  int workers;
  // Optional (null after CreatePdfService): told which pages were rendered
  // at a lower resolution or could not be written, see PdfPageNoteFunc.
  PdfPageNoteFunc page_note;
  // JPEG quality from 1 to 100; 0 (after CreatePdfService) or any other
  // value means 90.
  int jpeg_quality;
  // The password of a protected source (user or owner password); null
  // after CreatePdfService.  Read by `convert`, which keeps no copy.
  const char* password;
  // Set by `convert`: the system's error number (errno) behind a result of
  // PDF_ERR_WRITE or PDF_ERR_OUTPUT_DIR, such as ENOSPC for a full disk; 0
  // when there is none or it is not known.
  int system_error;

  // What follows is 0 after CreatePdfService, which keeps the behaviour
  // described above.
  // A PdfColorMode.
  int color;
  // WebP only: lossless instead of lossy at `jpeg_quality`.
  int lossless;
  // A PdfPageLayout.  A multi-page TIFF is named "<source name>.tif", a
  // joined image "<source name>.<ext>"; either appears only once complete.
  // PDF_LAYOUT_MULTIPAGE with another format returns PDF_ERR_OPTIONS.
  int page_layout;
  // Joined images: pages in this many columns (0 or 1: one column, pages
  // stacked top to bottom), left to right then top to bottom, each centred
  // in its column; `join_gap` pixels of background between neighbours.
  // The whole image keeps within 100 megapixels and the format's longest
  // side (65000, WebP 16383): beyond that it is drawn at a lower
  // resolution, told by PDF_NOTE_JOINED_LOWER_RESOLUTION for every page.
  int join_columns;
  int join_gap;
  // Nonzero: where the page draws nothing the image is transparent (PNG,
  // TIFF and WebP in colour or gray; other images stay opaque).
  int transparent;
  // Nonzero: every page is fitted into this many pixels across and/or
  // down, proportions kept, the resolution worked out per page (instead
  // of `dpi`).  The caps above still apply.
  int fit_width;
  int fit_height;
  // Seconds one page may take to draw; 0 means PDF_DEFAULT_PAGE_TIMEOUT.
  int page_timeout;
  // Megabytes MuPDF may hold for one worker; 0 means
  // PDF_DEFAULT_MEMORY_BUDGET_MB.  Either way no more than a share of the
  // machine's memory for each worker.
  int memory_budget_mb;
  // Milliseconds the pages under way may still take after a stop before
  // they are cut off; 0 means PDF_DEFAULT_STOP_GRACE_MS.
  int stop_grace_ms;
};

enum {
  PDF_DEFAULT_PAGE_TIMEOUT = 120,
  PDF_DEFAULT_MEMORY_BUDGET_MB = 1024,
  PDF_DEFAULT_STOP_GRACE_MS = 300
};

// Fills a caller-owned record; returns 0 on success.
int CreatePdfService(PdfService* service);

// The longest side an image of a PdfImageFormat may have (0 for an unknown
// format).
int PdfFormatMaxSide(int format);
void FreePdfService(PdfService* service);

// Opens a file by a UTF-8 path (fopen semantics); null on failure.
FILE* Utf8Fopen(const char* path_utf8, const char* mode);

// A short English description of a PdfServiceResult, for logs and the
// command-line converter.
const char* PdfServiceResultText(int code);
// A short English description of a system error number (errno): words of
// our own for those met with files and folders ("the disk is full"), the C
// library's description for the others.  Never null.
const char* PdfSystemErrorText(int error);

#ifdef __cplusplus
}
#endif

#endif
