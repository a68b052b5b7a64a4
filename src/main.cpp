// Kovaldi: payroll and personnel for employers in South Africa, Namibia and
// Eswatini. The program folder is the working folder at launch.

#include "app/Startup.h"

int main(int argc, char *argv[])
{
    return kv::app::runProgram(argc, argv);
}
