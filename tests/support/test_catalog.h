// Translation catalogs made by the tests: a compiled gettext catalog (.mo)
// written from a table of English texts and their translations, so a test
// can switch the interface to a language whose texts it knows.
#ifndef TARNLY_TESTS_SUPPORT_TEST_CATALOG_H
#define TARNLY_TESTS_SUPPORT_TEST_CATALOG_H

#include <map>
#include <string>

namespace testsupport {

// Writes `path` (folders made as needed) as a UTF-8 catalog holding
// `translations` (English text -> translated text).
bool WriteCatalog(const std::string& path, const std::map<std::string, std::string>& translations);

}  // namespace testsupport

#endif
