/*
 * Loads the library named by TEST_LIBRARY, calls one of its exports, and checks that a failed load
 * or lookup is reported through the return value and errorString().
 */
#include "platform/os/Library.h"

#include <gtest/gtest.h>

namespace kv::os {
namespace {

TEST(Library, LoadsByPathAndResolvesItsExports)
{
    Library library;
    ASSERT_TRUE(library.load(QStringLiteral(TEST_LIBRARY))) << library.errorString().toStdString();
    const auto answer = library.function<int (*)()>("kovaldi_test_answer");
    // Stops the test here, since calling through a null pointer would crash it.
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(library.resolve("no_such_export"), nullptr);
    EXPECT_FALSE(library.errorString().isEmpty());
    library.unload();
    EXPECT_FALSE(library.isLoaded());
    // After unload() even a name that resolved before must give null, not the old address.
    EXPECT_EQ(library.resolve("kovaldi_test_answer"), nullptr);
}

TEST(Library, AMissingFileIsNotLoadedAndSaysWhy)
{
    Library library;
    EXPECT_FALSE(library.load(QStringLiteral("/nonexistent/libnothing.so")));
    EXPECT_FALSE(library.isLoaded());
    EXPECT_TRUE(library.errorString().contains(QStringLiteral("libnothing.so"))) << library.errorString().toStdString();
}

}  // namespace
}  // namespace kv::os
