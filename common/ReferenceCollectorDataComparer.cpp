#include "common/ReferenceCollectorDataComparer.h"

#include "engine/platform/Utf16.h"

namespace Common {

int ReferenceCollectorDataComparer::Compare(const ReferenceCollectorData& x,
                                            const ReferenceCollectorData& y) const {
  // UTF-8 byte order and UTF-16 unit order differ for characters past U+FFFF against U+E000…U+FFFF, so
  // compare the units themselves.
  const std::u16string a = engine::Utf8ToUtf16(x.key);
  const std::u16string b = engine::Utf8ToUtf16(y.key);
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace Common
