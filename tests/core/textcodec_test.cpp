#include "core/textcodec.h"

#include <gtest/gtest.h>

namespace meridan {
namespace {

TEST(TextCodec, EveryByteSurvivesADecodeAndEncode)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::string utf8 = fromWindows1252(all);
    const Windows1252Text back = toWindows1252(utf8);
    EXPECT_TRUE(back.ok());
    EXPECT_EQ(back.bytes, all);
}

// Plain ASCII is tested many bytes at a time: a byte from 0x80 is found wherever it is.
TEST(TextCodec, ABytePastAsciiIsFoundAnywhere)
{
    const std::string plain(70, '7');
    EXPECT_TRUE(isAscii(plain));
    for (std::size_t at = 0; at < plain.size(); ++at) {
        std::string text = plain;
        text[at] = static_cast<char>(at % 2 == 0 ? 0x80 : 0xFF);
        EXPECT_FALSE(isAscii(text)) << at;
    }
}

TEST(TextCodec, SurveyorsCharactersDecodeToUtf8)
{
    EXPECT_EQ(fromWindows1252("caf\xE9 K\xF6ln 90\xB0 \x80 \x96"), "café Köln 90° € –");
    EXPECT_EQ(fromWindows1252("plain"), "plain");
    EXPECT_EQ(toWindows1252("Linienvergrösserung °").bytes, "Linienvergr\xF6sserung \xB0");
}

TEST(TextCodec, CharactersWithoutAByteAreRefusedNotReplaced)
{
    struct Case {
        std::string utf8;
        std::string refused;
        std::size_t offset;
        std::string bytesBefore;
    };
    const Case cases[] = {
        {"Gdańsk", "ń", 3, "Gda"},            // Polish n with acute: not in Windows-1252
        {"Szőlő", "ő", 2, "Sz"},
        {"pt \xE2\x80\x8B", "\xE2\x80\x8B", 3, "pt "}, // zero-width space
        {"a\xFF" "b", "\\xFF", 1, "a"},        // not UTF-8 at all
        {"\xC3", "\\xC3", 0, ""},              // cut-off sequence
        {"\xC0\xAF", "\\xC0", 0, ""},          // overlong form
        {"\xC2\x80", "\xC2\x80", 0, ""},       // U+0080: byte 0x80 is the euro sign
    };
    for (const auto& c : cases) {
        const Windows1252Text result = toWindows1252(c.utf8);
        EXPECT_FALSE(result.ok()) << c.utf8;
        EXPECT_EQ(result.refused, c.refused) << c.utf8;
        EXPECT_EQ(result.refusedOffset, c.offset) << c.utf8;
        EXPECT_EQ(result.bytes, c.bytesBefore) << c.utf8;
    }
}

} // namespace
} // namespace meridan
