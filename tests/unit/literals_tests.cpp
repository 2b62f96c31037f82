// The one text check that needs this build's own flags: the sources' Chinese
// literals become GBK bytes. The tables of tests/portable, built here and
// natively, spell their GBK texts in bytes (gbk_samples.h); the tests here
// that spell them in Chinese rely on this.
#include <gtest/gtest.h>

#include "gbk_samples.h"
#include "host/text.h"

namespace {

TEST(Text, LiteralsAreCompiledToGbk)
{
    EXPECT_EQ(Text("提取"), Text("\xCC\xE1\xC8\xA1"));
    EXPECT_EQ(Text("運"), yun);
    EXPECT_EQ(Text("質"), zhi);
}

}  // namespace
