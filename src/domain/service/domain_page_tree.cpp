#include "domain/service/domain_page_tree.h"

#include <limits>
#include <unordered_set>
#include <vector>

namespace {

// A tree holding more pages than an int can number is cut there.
constexpr int kMaxPages = std::numeric_limits<int>::max() / 2;

// MuPDF's own rule for telling an inner node from a page while it looks a
// page up: a /Type of /Pages, or without a /Type, /Kids and no /MediaBox.
// Anything else in a /Kids array counts as one page.
bool IsInnerNode(fz_context* ctx, pdf_obj* kid) {
  pdf_obj* type = pdf_dict_get(ctx, kid, PDF_NAME(Type));
  if (type != nullptr) return pdf_name_eq(ctx, type, PDF_NAME(Pages));
  return pdf_dict_get(ctx, kid, PDF_NAME(Kids)) != nullptr && pdf_dict_get(ctx, kid, PDF_NAME(MediaBox)) == nullptr;
}

struct Walk {
  fz_context* ctx;
  std::unordered_set<pdf_obj*> seen;  // inner nodes, resolved
  int pages = 0;

  struct Frame {
    pdf_obj* node;
    int next_kid;
    int pages_before;  // pages counted when the node was entered
  };

  // A node reached a second time (a cycle, or one node hanging in two
  // places) is taken out of the array it was reached through: a tree
  // holds each node once.
  bool TakeNode(pdf_obj* node) { return seen.insert(node).second; }

  void SetCount(pdf_obj* node, int count) {
    pdf_obj* current = pdf_dict_get(ctx, node, PDF_NAME(Count));
    if (!pdf_is_int(ctx, current) || pdf_to_int64(ctx, current) != count)
      pdf_dict_put_int(ctx, node, PDF_NAME(Count), count);
  }

  void Run(pdf_obj* root) {
    std::vector<Frame> stack;
    TakeNode(root);
    stack.push_back(Frame{root, 0, 0});
    while (!stack.empty()) {
      Frame& frame = stack.back();
      pdf_obj* kids = pdf_dict_get(ctx, frame.node, PDF_NAME(Kids));
      if (frame.next_kid >= pdf_array_len(ctx, kids) || pages >= kMaxPages) {
        SetCount(frame.node, pages - frame.pages_before);
        stack.pop_back();
        continue;
      }
      const int index = frame.next_kid++;
      pdf_obj* kid = pdf_array_get(ctx, kids, index);
      if (!pdf_is_dict(ctx, kid)) {
        // A missing object or a stray value is no page at all.
        pdf_array_delete(ctx, kids, index);
        --frame.next_kid;
        continue;
      }
      if (!IsInnerNode(ctx, kid)) {
        ++pages;
        continue;
      }
      if (!TakeNode(pdf_resolve_indirect(ctx, kid))) {
        pdf_array_delete(ctx, kids, index);
        --frame.next_kid;
        continue;
      }
      stack.push_back(Frame{pdf_resolve_indirect(ctx, kid), 0, pages});
    }
  }
};

}  // namespace

DomainPageTree::Count DomainPageTree::CheckAndCorrect(fz_context* ctx, pdf_document* doc) {
  pdf_obj* root = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages");
  Count count{pdf_to_int64(ctx, pdf_dict_get(ctx, root, PDF_NAME(Count))), 0};
  if (!pdf_is_dict(ctx, root)) return count;
  Walk walk{ctx, {}, 0};
  walk.Run(pdf_resolve_indirect(ctx, root));
  count.found = walk.pages;
  return count;
}
