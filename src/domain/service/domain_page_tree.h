// The page tree of a PDF checked against what it claims.  A damaged or
// hostile file may declare billions of pages in its /Count entries while
// holding one; MuPDF trusts those entries to count and find pages.  The
// check walks the tree once (each node at most once, so cycles and shared
// nodes end it), counts the pages it really holds and, where a /Count says
// otherwise, corrects it in memory (the file is never written), so that
// every page MuPDF is then asked for exists, in the order of the tree.
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_PAGE_TREE_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_PAGE_TREE_H

#include <cstdint>

extern "C" {
#include <mupdf/pdf.h>
}

class DomainPageTree {
 public:
  struct Count {
    int64_t claimed;  // what the root's /Count says (0 when absent) as MuPDF reads it
    int found;        // pages the tree holds, and now claims
  };

  virtual ~DomainPageTree() = default;

  // Checks and corrects the tree of `doc`; throws MuPDF's errors (a read
  // that fails, out of memory, a stop).
  static Count CheckAndCorrect(fz_context* ctx, pdf_document* doc);
};

#endif
