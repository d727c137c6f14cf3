// SPDX-License-Identifier: MIT
#include "codec/text_case.h"

#include <gtest/gtest.h>

#include <string>

namespace gridmere {
namespace {

TEST(UpperCase, OneUnitForOneUnit) {
  struct Case {
    std::u16string in;
    std::u16string out;
  };
  const Case cases[] = {
      {u"tg", u"TG"},
      {u"s", u"S"},
      {u"\u00E9\u00DF", u"\u00C9\u00DF"},    // sharp s has no one-unit upper case
      {u"\u017F", u"S"},                     // long s
      {u"\xD83D\xDE00x", u"\xD83D\xDE00X"},  // a surrogate pair is left alone
      {u"1-", u"1-"},
  };
  for (const Case& c : cases) {
    std::u16string text = c.in;
    UpperCaseInPlace(text);
    EXPECT_EQ(text, c.out);
  }
}

}  // namespace
}  // namespace gridmere
