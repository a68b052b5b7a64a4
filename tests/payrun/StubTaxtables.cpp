// A stand-in for the tax-table library with the same entry points: each
// copies "StubAnswer.txt" of the current folder to "Antwoord.txt" as it
// stands, and writes nothing when there is no such file. The tests use it
// for the answers the real library never gives. With "StubRenames.txt" in
// the folder it writes a new file and renames it over "Antwoord.txt", as a
// library may.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

void answer()
{
    std::ifstream in("StubAnswer.txt", std::ios::binary);
    if (!in)
        return;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!std::ifstream("StubRenames.txt")) {
        std::ofstream("Antwoord.txt", std::ios::binary) << text;
        return;
    }
    std::ofstream("Antwoord.new", std::ios::binary) << text;
    std::rename("Antwoord.new", "Antwoord.txt");
}

}  // namespace

extern "C" {
__attribute__((visibility("default"))) void BelastRSA() { answer(); }
__attribute__((visibility("default"))) void BelastNAM() { answer(); }
__attribute__((visibility("default"))) void BelastSWAZ() { answer(); }
}
