#pragma once
// ShortText<N>: a text field of a record that is short as a rule (a code, a reference number,
// a remark of a few characters), kept in N + 1 bytes with no alignment of its own, so that a
// record read for every line of a large file stays small.
//
// A text of at most N bytes lives inside the object; a longer one in a block on the heap that
// the object owns. Copies are deep: a record copied into another array, an undo step or a
// grid edit owns its texts, as it did with std::string. The text is UTF-8 like every string
// inside the program; the interface is the part of std::string that record fields are used
// with, and the text converts to std::string_view wherever one is taken.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

namespace meridan {

namespace shorttext {
// A heap block: the length (std::size_t) followed by the bytes. Its address comes from
// operator new and is therefore even, which is what tells it from an inline text.
char* allocateBlock(std::string_view text);
void releaseBlock(char* block) noexcept;
std::string_view blockText(const char* block) noexcept;
} // namespace shorttext

template <std::size_t N>
class ShortText {
    // The heap form keeps a block address in the first bytes of the object.
    static_assert(N + 1 >= sizeof(std::uintptr_t), "room for a heap address");
    static_assert(N <= 127, "the inline length is kept in 7 bits");

public:
    static constexpr std::size_t kInlineCapacity = N;

    ShortText() noexcept { tag() = kInlineFlag; }
    explicit ShortText(std::string_view text) : ShortText() { assign(text); }
    ShortText(const ShortText& other) : ShortText() { assign(other.view()); }
    ShortText(ShortText&& other) noexcept
    {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.tag() = kInlineFlag;
    }
    ~ShortText() { release(); }

    ShortText& operator=(const ShortText& other)
    {
        assign(other.view());
        return *this;
    }
    ShortText& operator=(ShortText&& other) noexcept
    {
        if (this != &other) {
            release();
            std::memcpy(bytes_, other.bytes_, sizeof bytes_);
            other.tag() = kInlineFlag;
        }
        return *this;
    }
    // Also takes a std::string or a string literal. `text` may be a part of this text.
    ShortText& operator=(std::string_view text)
    {
        assign(text);
        return *this;
    }
    ShortText& operator+=(std::string_view text)
    {
        std::string joined(view());
        joined += text;
        assign(joined);
        return *this;
    }

    void assign(std::string_view text)
    {
        char* const old = block(); // still readable below: `text` may lie in it
        if (text.size() <= N) {
            moveInline(text.data(), text.size());
            tag() = static_cast<unsigned char>(text.size() << 1 | kInlineFlag);
        } else {
            storeBlock(shorttext::allocateBlock(text));
        }
        if (old)
            shorttext::releaseBlock(old);
    }
    void clear() noexcept
    {
        release();
        tag() = kInlineFlag;
    }

    std::string_view view() const noexcept
    {
        if (isInline())
            return {bytes_ + 1, static_cast<std::size_t>(tag() >> 1)};
        return shorttext::blockText(block());
    }
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(view()); }

    const char* data() const noexcept { return view().data(); }
    std::size_t size() const noexcept { return view().size(); }
    std::size_t length() const noexcept { return size(); }
    bool empty() const noexcept { return size() == 0; }
    char operator[](std::size_t i) const noexcept { return view()[i]; }
    char front() const noexcept { return view().front(); }
    char back() const noexcept { return view().back(); }
    const char* begin() const noexcept { return data(); }
    const char* end() const noexcept { return data() + size(); }
    // A copy of a part, as std::string::substr gives.
    std::string substr(std::size_t pos = 0, std::size_t count = std::string::npos) const
    {
        return std::string(view().substr(pos, count));
    }

    friend std::string operator+(std::string a, const ShortText& b)
    {
        a += b.view();
        return a;
    }
    friend std::string operator+(const ShortText& a, std::string_view b)
    {
        std::string joined(a.view());
        joined += b;
        return joined;
    }

    friend bool operator==(const ShortText& a, const ShortText& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const ShortText& a, std::string_view b) noexcept { return a.view() == b; }
    // Byte order, as std::string sorts (for ordered containers and sorting).
    friend bool operator<(const ShortText& a, const ShortText& b) noexcept { return a.view() < b.view(); }

private:
    static constexpr unsigned char kInlineFlag = 1;

    // bytes_[0] odd: an inline text of bytes_[0] >> 1 bytes in bytes_[1..]. Even: bytes_[0..8)
    // hold the address of the heap block, least significant byte first: on a little-endian
    // machine the address itself, which a leak checker finds where the text lies on a word
    // boundary (as a record keeps its texts).
    unsigned char& tag() noexcept { return reinterpret_cast<unsigned char&>(bytes_[0]); }
    unsigned char tag() const noexcept { return static_cast<unsigned char>(bytes_[0]); }
    bool isInline() const noexcept { return (tag() & kInlineFlag) != 0; }

    // Inline texts, most of them, free nothing and call nothing.
    void release() noexcept
    {
        if (!isInline())
            shorttext::releaseBlock(block());
    }

    // Puts `size` bytes (at most N) inline; `from` may lie in this text. A few bytes are moved
    // as the first and the last bytes of fixed width, read before anything is written, rather
    // than through a call to memmove: records assign such texts by the million.
    void moveInline(const char* from, std::size_t size) noexcept
    {
        char* const to = bytes_ + 1;
        if (size > 8) {
            std::memmove(to, from, size);
        } else if (size >= 4) {
            std::uint32_t head, tail;
            std::memcpy(&head, from, 4);
            std::memcpy(&tail, from + size - 4, 4);
            std::memcpy(to, &head, 4);
            std::memcpy(to + size - 4, &tail, 4);
        } else if (size >= 2) {
            std::uint16_t head, tail;
            std::memcpy(&head, from, 2);
            std::memcpy(&tail, from + size - 2, 2);
            std::memcpy(to, &head, 2);
            std::memcpy(to + size - 2, &tail, 2);
        } else if (size == 1) {
            to[0] = from[0];
        }
    }

    char* block() const noexcept
    {
        if (isInline())
            return nullptr;
        std::uintptr_t address = 0;
        for (std::size_t i = sizeof address; i-- > 0;)
            address = address << 8 | static_cast<unsigned char>(bytes_[i]);
        return reinterpret_cast<char*>(address);
    }
    void storeBlock(char* block) noexcept
    {
        auto address = reinterpret_cast<std::uintptr_t>(block);
        for (std::size_t i = 0; i < sizeof address; ++i, address >>= 8)
            bytes_[i] = static_cast<char>(address & 0xFF);
    }

    char bytes_[N + 1];
};

} // namespace meridan

template <std::size_t N>
struct std::hash<meridan::ShortText<N>> {
    std::size_t operator()(const meridan::ShortText<N>& text) const noexcept
    {
        return std::hash<std::string_view>()(text.view());
    }
};
