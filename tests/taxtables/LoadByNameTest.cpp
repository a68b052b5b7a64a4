// The library as the program uses it: loaded by path at run time, its entry
// points looked up by name.

#include "ExchangeFolder.h"

#include <dlfcn.h>

namespace kv::taxtables::test {
namespace {

class LoadByNameTest : public ExchangeFolder {
protected:
    void SetUp() override
    {
        ExchangeFolder::SetUp();
        m_handle = ::dlopen(TAXTABLES_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_handle, nullptr) << ::dlerror();
    }

    void TearDown() override
    {
        if (m_handle != nullptr)
            ::dlclose(m_handle);
        ExchangeFolder::TearDown();
    }

    Entry entry(const char *name) const { return reinterpret_cast<Entry>(::dlsym(m_handle, name)); }

private:
    void *m_handle = nullptr;
};

TEST_F(LoadByNameTest, EachCountrysEntryPointAnswersByItsOwnTables)
{
    // 10 000 a month, 120 000 a year in 2026. South Africa: 18% x 120 000 -
    // 17 235 = 4 365. Namibia: 18% x 20 000 = 3 600. Eswatini: 20 000 + 25%
    // x 20 000 - 8 200 = 16 800. Each divided by 12.
    const struct {
        const char *name;
        const char *answer;
    } entries[] = {{"BelastRSA", "363.75\r\n"}, {"BelastNAM", "300\r\n"}, {"BelastSWAZ", "1400\r\n"}};
    for (const auto &e : entries) {
        SCOPED_TRACE(e.name);
        const Entry call = entry(e.name);
        ASSERT_NE(call, nullptr) << ::dlerror();
        EXPECT_EQ(ask(call, question("10000", "40.5", "12", "2026")), e.answer);
    }
}

TEST_F(LoadByNameTest, OnlyTheEntryPointsAreVisible)
{
    // kv::taxtables::answerQuestionFile(kv::taxtables::Country)
    EXPECT_EQ(entry("_ZN2kv9taxtables18answerQuestionFileENS0_7CountryE"), nullptr);
}

}  // namespace
}  // namespace kv::taxtables::test
