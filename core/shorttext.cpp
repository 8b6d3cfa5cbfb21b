#include "core/shorttext.h"

#include <new>

namespace meridan::shorttext {

char* allocateBlock(std::string_view text)
{
    const std::size_t size = text.size();
    auto* block = static_cast<char*>(::operator new(sizeof size + size));
    std::memcpy(block, &size, sizeof size);
    std::memcpy(block + sizeof size, text.data(), size);
    return block;
}

void releaseBlock(char* block) noexcept { ::operator delete(block); }

std::string_view blockText(const char* block) noexcept
{
    std::size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    return {block + sizeof size, size};
}

} // namespace meridan::shorttext
