// How a conversion run of the file list ended: what the list tells its
// observers with NOTIFY_CONVERT_ENDED.
#ifndef TARNLY_DOMAIN_DOMAIN_RUN_SUMMARY_H
#define TARNLY_DOMAIN_DOMAIN_RUN_SUMMARY_H

#include <vector>

#include <wx/string.h>

#include "domain/domain_row_failure.h"

struct DomainRunSummary {
  int converted = 0;     // files whose every page was written
  int failed = 0;        // files that ended as "Failed"
  bool stopped = false;  // the run was stopped before its last file
  std::vector<DomainRowFailure> failures;  // why each of them failed, in order
  int log_error = 0;     // errno of the first run log line not written; 0: all were
  wxString log_file;     // the run log, when a line of it was not written
};

#endif
