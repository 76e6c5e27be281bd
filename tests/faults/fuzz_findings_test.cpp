// Inputs the fuzz targets found to fail, kept as regression tests. They are
// meant for the sanitizer build (make test runs them there too), where the
// faults they found are reported; in every build they check the results.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "master_index.h"
#include "master_index_access.h"

namespace {

using tabweld::testing::findRecord;
using tabweld::testing::insertRecord;

// A master record without the field that an M item or the key names gets an
// empty text without any data pointer. Copying it into the index once passed
// a null pointer to memcpy (undefined behaviour, reported by UBSan).
TEST(FuzzFindings, MasterRecordWithMissingFieldsIsStoredAndFound) {
    tabweld::MasterIndex index;
    const std::vector<std::string_view> values = {std::string_view(), "120", std::string_view()};
    ASSERT_TRUE(insertRecord(index, std::string_view(), values));

    tabweld::MasterValues found(nullptr);
    ASSERT_TRUE(findRecord(index, "", &found));
    EXPECT_EQ(found.next(), "");
    EXPECT_EQ(found.next(), "120");
    EXPECT_EQ(found.next(), "");
}

}  // namespace
