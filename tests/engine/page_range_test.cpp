/*
 * Checks how a typed page selection is cleaned up and stored, and how a stored one is tested
 * against a page count.
 */
#include <gtest/gtest.h>

#include "domain/page_range.h"

// A typed selection is stored whole, without its blanks, or not at all.
TEST(PageRange, TypedSelectionsAreReadWholeAndCheckedAgainstTenPages) {
  // Blanks are dropped, but zero, leading zeros, reversed or open ranges, empty pieces and stray
  // words make the whole entry refused; numbers past the page count are still stored and only fail
  // the check.
  const struct {
    const char* typed;
    const char* stored;  // "" when refused as malformed
    bool passes;         // the stored text with 10 pages
  } cases[] = {
      {"1,3,4,5-10", "1,3,4,5-10", true},
      {"  2-4", "2-4", true},
      {"2, 4-6", "2,4-6", true},
      {"\t9 ", "9", true},
      {"1,2-3,4,5-6", "1,2-3,4,5-6", true},
      {"10,1-10,3", "10,1-10,3", true},
      {"3-12", "3-12", false},
      {"11", "11", false},
      {"2-4 abc", "", false},
      {"1-2-3", "", false},
      {"5-3", "", false},
      {"7,,8", "", false},
      {"2-", "", false},
      {",5", "", false},
      {"5,", "", false},
      {"2 4", "", false},
      {"0", "", false},
      {"01", "", false},
      {"3-05", "", false},
      {"-3", "", false},
      {"", "", false},
  };
  for (const auto& c : cases) {
    const wxString stored = ReadTypedPageRange(c.typed);
    EXPECT_EQ(stored, c.stored) << c.typed;
    if (!stored.empty()) {
      EXPECT_EQ(CheckPageRange(stored, 10), c.passes) << c.typed;
    }
  }
}

// The check is looser than reading a typed entry: it accepts a trailing comma and an empty
// selection with zero pages.
TEST(PageRange, CheckReadsPiecesAsTheyStand) {
  EXPECT_FALSE(CheckPageRange("1,,2", 10)) << "an empty piece fails";
  EXPECT_TRUE(CheckPageRange("1,", 10)) << "a trailing comma leaves no piece";
  EXPECT_TRUE(CheckPageRange("3,3,1", 3)) << "repeats and order are kept";
  EXPECT_FALSE(CheckPageRange("4", 3));
  EXPECT_TRUE(CheckPageRange("", 0));
}
