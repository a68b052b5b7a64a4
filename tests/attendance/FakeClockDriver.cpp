// A clock-reader library for the tests, with the three functions of the
// clock reader's C interface (attendance/capture/ClockDriver.h). What it
// answers is set through the environment:
//   FAKE_CLOCK_RECORDS      the lines Clock_Download writes ("\n" between
//                           them; each is written with CR LF)
//   FAKE_CLOCK_NUMBER_FILE  the file Clock_ReadNumber writes and names
//   FAKE_CLOCK_NUMBER       the number written into it (may be empty)
//   FAKE_CLOCK_FAIL         set: every function fails with 3, writing nothing

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

std::string setting(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

bool failing()
{
    return std::getenv("FAKE_CLOCK_FAIL") != nullptr;
}

int copyText(const std::string &text, char *buffer, int size)
{
    if (size <= 0 || text.size() >= std::size_t(size))
        return 2;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int Clock_GetHeader(char *buffer, int size)
{
    return failing() ? 3 : copyText("Kovaldi test clock", buffer, size);
}

__attribute__((visibility("default"))) int Clock_Download(const char *recordsPath)
{
    if (failing())
        return 3;
    std::ofstream out(recordsPath, std::ios::binary);
    const std::string records = setting("FAKE_CLOCK_RECORDS");
    std::size_t start = 0;
    while (start < records.size()) {
        std::size_t end = records.find('\n', start);
        if (end == std::string::npos)
            end = records.size();
        out << records.substr(start, end - start) << "\r\n";
        start = end + 1;
    }
    return out ? 0 : 1;
}

__attribute__((visibility("default"))) int Clock_ReadNumber(char *buffer, int size)
{
    if (failing())
        return 3;
    const std::string path = setting("FAKE_CLOCK_NUMBER_FILE");
    std::ofstream(path, std::ios::binary) << setting("FAKE_CLOCK_NUMBER") << "\r\n";
    return copyText(path, buffer, size);
}
}
