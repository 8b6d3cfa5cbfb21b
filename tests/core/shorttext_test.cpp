/*
 * Checks that ShortText<N> behaves exactly like the text it holds, on both sides of its inline
 * capacity. It covers reading, copying, moving, assigning parts of itself, comparing and hashing.
 * Each test runs every entry of kTexts through one Text, so texts of up to 8 bytes and longer ones
 * are both tried. The text with a NUL inside must keep a size of 3, so its length cannot come from
 * a terminator. Several cases assign or append a view of the text's own bytes, so the source
 * refers to the storage being replaced.
 */
#include "core/shorttext.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace meridan {
namespace {

using Text = ShortText<8>;

// Texts on both sides of the inline capacity, UTF-8 included, and one with a NUL inside.
const std::vector<std::string> kTexts = {
    "", "7", "boom", "12345678", "123456789", "een langere opmerking, met komma's", "€€€", "€€€ €€€ €€€",
    std::string("a\0b", 3),
};

TEST(ShortTextTest, KeepsEveryTextWhole)
{
    for (const std::string& value : kTexts) {
        SCOPED_TRACE(value);
        Text text;
        text = value;
        // Each accessor is compared with std::string on the same bytes. For the NUL case, a length
        // found by a terminator would give 1 here instead of 3.
        EXPECT_EQ(std::string_view(text), value);
        EXPECT_EQ(text.size(), value.size());
        EXPECT_EQ(text.empty(), value.empty());
        EXPECT_EQ(text.str(), value);
        EXPECT_TRUE(text == value);
        // A text that matches except for one extra byte must still compare unequal, so matching a
        // prefix alone is not enough.
        EXPECT_TRUE(text != value + "x");
        // back and substr(1) need at least one byte, so the empty text skips these checks.
        if (!value.empty()) {
            EXPECT_EQ(text[0], value[0]);
            EXPECT_EQ(text.back(), value.back());
            EXPECT_EQ(text.substr(1), value.substr(1));
        }
    }
}

TEST(ShortTextTest, CopiesAndMovesOwnTheirText)
{
    for (const std::string& value : kTexts) {
        SCOPED_TRACE(value);
        Text original(value);
        // The copy must keep its bytes after the original is overwritten with "x". This would fail
        // if both shared one buffer.
        Text copy = original;
        original = "x";
        EXPECT_EQ(copy, value);

        Text assigned;
        assigned = copy;
        // Clearing the source after the copy-assignment shows that assigned holds its own bytes.
        copy.clear();
        EXPECT_EQ(assigned, value);
        EXPECT_TRUE(copy.empty());

        Text moved = std::move(assigned);
        EXPECT_EQ(moved, value);
        // target starts out longer than the inline capacity of 8, so each move replaces a longer
        // text, whether the moved value is inline or not.
        Text target("a text longer than eight bytes");
        target = std::move(moved);
        EXPECT_EQ(target, value);

        target = target; // a copy of itself changes nothing
        EXPECT_EQ(target, value);
    }
}

TEST(ShortTextTest, TakesAPartOfItself)
{
    const std::string longText = "0123456789abcdefghij";
    for (const std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{5}, std::size_t{15}}) {
        SCOPED_TRACE(from);
        Text text(longText);
        // The view refers to text's own bytes, so the assignment reads from the storage it
        // overwrites. longText has 20 bytes, so from 15 leaves 5 bytes: a longer text becomes an
        // inline one.
        text = std::string_view(text).substr(from);
        EXPECT_EQ(text, longText.substr(from));
        // A second cut of one byte. For from 15 this assigns bytes 16 to 19 of longText, which is
        // an inline text taking a part of itself.
        text = std::string_view(text).substr(1);
        EXPECT_EQ(text, longText.substr(from + 1));
    }
    Text grown("1234");
    grown += "56789";
    // Appending its own view doubles 9 bytes to 18. The result must read 123456789 twice even
    // though the source is the text that grows.
    grown += std::string_view(grown);
    EXPECT_EQ(grown, "123456789123456789");
}

// Inline texts of every length take every part of themselves, moved to the front or kept
// in place, in the inline capacity of the records (7) and in a larger one.
template <typename Inline>
void takesEveryPartOfItself()
{
    // Sixteen digits are enough for both capacities tried, 7 and 15. Every length, start and count
    // is tried, including count 0 and from equal to length.
    const std::string digits = "0123456789abcdef";
    for (std::size_t length = 0; length <= Inline::kInlineCapacity; ++length)
        for (std::size_t from = 0; from <= length; ++from)
            for (std::size_t count = 0; from + count <= length; ++count) {
                SCOPED_TRACE(::testing::Message() << length << " " << from << " " << count);
                Inline text(digits.substr(0, length));
                EXPECT_EQ(text, digits.substr(0, length));
                text = std::string_view(text).substr(from, count);
                EXPECT_EQ(text, digits.substr(from, count));
            }
}

TEST(ShortTextTest, InlineTextsTakeEveryPartOfThemselves)
{
    // Capacities 7 and 15 differ from the capacity of 8 used by Text above.
    takesEveryPartOfItself<ShortText<7>>();
    takesEveryPartOfItself<ShortText<15>>();
}

TEST(ShortTextTest, ComparesAndHashesAsItsText)
{
    EXPECT_LT(Text("01"), Text("02"));
    // Ordering goes by bytes, not by length: the 9-byte text starting with 1 sorts before the
    // one-byte "2".
    EXPECT_LT(Text("123456789"), Text("2"));
    EXPECT_FALSE(Text("b") < Text("a"));
    // Equality also works with a string literal or a std::string on the left.
    EXPECT_TRUE("90" == Text("90"));
    EXPECT_TRUE(std::string("90") == Text("90"));
    // std::unordered_set<Text> uses std::hash<Text>. A longer text and an inline one must each be
    // found by an equal text built separately.
    std::unordered_set<Text> set;
    set.insert(Text("een lange tekst die op de heap staat"));
    set.insert(Text("01"));
    EXPECT_EQ(set.count(Text("01")), 1u);
    EXPECT_EQ(set.count(Text("een lange tekst die op de heap staat")), 1u);
    EXPECT_EQ(set.count(Text("02")), 0u);
}

} // namespace
} // namespace meridan
