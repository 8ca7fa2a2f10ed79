// Test support: UTF-16 blocks as callers hand them to the wide-text accessors of the controls, with
// and without their NUL unit, and the check that each is stored as a text that ends.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/runtime/memory.h"
#include "platform/runtime/values.h"

namespace qorv_test {

// For each form of the text "OK" (no NUL unit, an odd byte after the units, terminated already):
// `store` is given the block, `stored` answers a copy of what was stored (freed here) and `text` the
// text read back as GBK (freed here). Each must be "OK" followed by one NUL unit.
inline void expectEachUtf16FormStoredWithItsNul(const std::function<void(const rt::ByteBlock*)>& store,
                                                const std::function<rt::ByteBlock*()>& stored,
                                                const std::function<rt::TextValue()>& text) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"no NUL unit", {'O', 0, 'K', 0}},
        {"an odd byte after the units", {'O', 0, 'K', 0, 'x'}},
        {"terminated already", {'O', 0, 'K', 0, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        rt::ByteBlock* given = rt::makeByteBlock(k.bytes.data(), k.bytes.size());
        store(given);
        rt::release(given);
        rt::ByteBlock* copy = stored();
        EXPECT_EQ(rt::byteLength(copy), 6u);
        EXPECT_TRUE(copy && rt::byteLength(copy) == 6 && std::memcmp(copy->data, "O\0K\0\0\0", 6) == 0);
        rt::release(copy);
        rt::TextValue read = text();
        EXPECT_STREQ(read, "OK");
        rt::release(read);
    }
}

}  // namespace qorv_test
