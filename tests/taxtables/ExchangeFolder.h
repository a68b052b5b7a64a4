#pragma once
// A fixture that makes a fresh temporary folder the current folder for the
// length of a test, with helpers to put a question to an entry point of the
// tax-table library and read its answer there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace kv::taxtables::test {

using Entry = void (*)();

class ExchangeFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "taxtables-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        std::filesystem::current_path(m_folder);
    }

    void TearDown() override
    {
        std::filesystem::current_path(m_previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    static void writeFile(const char *name, const std::string &bytes)
    {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    static std::optional<std::string> readFile(const char *name)
    {
        std::ifstream in(name, std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Writes the question file, calls the entry point and returns the whole
    // answer file ("<missing>" when there is none).
    static std::string ask(Entry entry, const std::string &question)
    {
        writeFile("Vraag.txt", question);
        entry();
        return readFile("Antwoord.txt").value_or("<missing>");
    }

    // The question of four lines with CR LF, as the program writes it.
    static std::string question(const std::string &taxable, const std::string &age, const std::string &periods,
                                const std::string &year)
    {
        return taxable + "\r\n" + age + "\r\n" + periods + "\r\n" + year + "\r\n";
    }

    const std::filesystem::path &folder() const { return m_folder; }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
};

}  // namespace kv::taxtables::test
