// N_("text") marks an English text for the translation catalogs without
// translating it: the service and the converter use it as it is, and the
// windows look it up in the catalog of the interface language where they
// show it.
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_TEXT_MARK_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_TEXT_MARK_H

#ifndef N_
#define N_(text) text
#endif

#endif
