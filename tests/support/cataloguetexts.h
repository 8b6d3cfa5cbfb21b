#pragma once
// Tests that assert a message as the user reads it need its text in the catalogue; a
// missing text fails the test rather than letting it pass unchecked.

#include "core/catalogue.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace meridan::testing {

inline void assertCatalogueTexts(std::initializer_list<int> ids)
{
    for (const int id : ids)
        ASSERT_FALSE(msgText(id).empty()) << "message " << id << " is missing from the catalogue";
}

} // namespace meridan::testing

// Ends the test with a failure when one of the messages has no text in the current language.
#define ASSERT_CATALOGUE_TEXTS(...) ASSERT_NO_FATAL_FAILURE(::meridan::testing::assertCatalogueTexts({__VA_ARGS__}))
