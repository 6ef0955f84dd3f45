// How a conversion run of the file list ended: what the list tells its
// observers with NOTIFY_CONVERT_ENDED.
#ifndef TARNLY_DOMAIN_DOMAIN_RUN_SUMMARY_H
#define TARNLY_DOMAIN_DOMAIN_RUN_SUMMARY_H

struct DomainRunSummary {
  int converted = 0;     // files whose every page was written
  int failed = 0;        // files that ended as "Failed"
  bool stopped = false;  // the run was stopped before its last file
};

#endif
